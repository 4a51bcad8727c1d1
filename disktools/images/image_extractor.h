#pragma once

#include <cstdint>
#include <string_view>

namespace disktools {

enum class ExtractOutcome : std::uint8_t {
    Done,
    Failed,     // the image is damaged or unreadable, or a file could not be written: the user is told
    Cancelled,  // between two entries, which needs no message
};

// What the extraction tells and asks while it runs.
class ExtractObserver {
public:
    virtual ~ExtractObserver() = default;

    virtual void ShowFile(std::string_view /*name*/) {}
    // Whether the user wants to stop. A stop while a file is being copied makes that copy fail.
    virtual bool Cancelled() { return false; }
};

// Copies every file of a diskette image into a directory, keeping the image's tree, dates and attributes; with a
// label, below a directory of that name. The image is plain, or behind one of two known headers, and holds FAT12.
//
// Each name of the image, the label too, is one name below the target, whatever bytes it holds: nothing is written
// outside the target, and no link below it is followed. A file is written under a temporary name and takes its own
// only when it is complete, so that a file of the same name is kept until then.
ExtractOutcome ExtractDiskImage(std::string_view image, std::string_view target, ExtractObserver& observer);

}  // namespace disktools
