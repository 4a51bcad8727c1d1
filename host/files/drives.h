#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/files/volume.h"
#include "host/result.h"

namespace host {

// The most characters in a full path, an escape counting as one.
constexpr std::size_t kMaxPathLength = 255;

constexpr bool IsSeparator(char c) { return c == '\\' || c == '/'; }
constexpr bool HasDrive(std::string_view path) { return path.size() >= 2 && path[1] == ':'; }

// A place on a volume.
struct Location {
    Volume* volume;
    std::string path;
};

// The drive letters, with the volume and the current directory of each. Letters are taken in either case.
class Drives {
public:
    // A null volume frees the letter.
    void Mount(char letter, std::shared_ptr<Volume> volume);
    std::shared_ptr<Volume> VolumeOf(char letter) const;

    char CurrentDrive() const { return current_; }
    Status SelectDrive(char letter);
    // "C:\" or "C:\dir".
    std::string CurrentDirectory(char letter) const;
    // Selects the drive too.
    Status ChangeDirectory(std::string_view path);

    // The full form of a path, by its text alone: with a drive, "\" as separator, and no "." or "..". A final
    // separator and a mask stay. It is never cut, so one that is too long fails where it is used.
    std::string Expand(std::string_view path) const;
    // Where a path leads. As in DOS, dots and blanks at the end of a name are dropped; real ones are escapes.
    Result<Location> Resolve(std::string_view path) const;

    // The absolute host path, in the host's bytes; `InvalidDrive` on a drive that other programs cannot reach.
    Result<std::string> HostPathOf(std::string_view path) const;
    // The DOS path of an absolute host path: on the preferred drive if that holds it, else on the closest one.
    std::optional<std::string> DosPathOf(std::string_view hostPath, char preferred = 'C') const;
    // The same for the program's own directories, which it must reach however the letters are mapped. One that no
    // letter holds is given on "0:", the host's root, which no list of drives shows.
    std::string Reach(std::string_view hostPath);

private:
    struct Drive {
        std::shared_ptr<Volume> volume;
        std::string directory;
    };

    const Drive* Find(char letter) const;

    std::map<char, Drive> drives_;
    char current_ = 'C';
};

// How a path is shown to the user: one on "0:", the host's root that no list of drives shows, as the host names it.
std::string ShownPath(std::string_view path);

// The program's drives. There are none until `MountDrives` ("host/files/host_settings.h") or a test mounts them.
Drives& TheDrives();

}  // namespace host
