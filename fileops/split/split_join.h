#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/dos_error.h"

namespace fileops {

struct SplitPlan {
    std::string source;
    std::string target;              // directory and base name: volumes get ".d01" and so on
    std::int64_t dataPerVolume = 0;  // 0 fills each disk
    int headerVersion = 2;           // 0 for none
    bool verify = false;
};

struct JoinPlan {
    std::string firstVolume;  // of number 1
    std::string target;       // the whole file's name
    bool verify = false;
};

struct SplitFailure {
    enum class Kind : std::uint8_t {
        CannotOpen,
        CannotRead,
        CannotWrite,
        CannotMakeVolume,
        TooManyVolumes,
        TooLargeForHeader,
        ForeignVolume,
        BadExtension,
        DiskFull,
    };

    Kind kind;
    std::string path;
    host::DosError error = host::DosError::None;
};

// The user, as a split or join sees them.
class SplitObserver {
public:
    // True stops the job; the observer asks first if it must.
    virtual bool PollSplitCancel() = 0;
    virtual void ShowSplitProgress(std::string_view volume, std::int64_t read, std::int64_t written,
                                   std::int64_t total) = 0;
    virtual bool AskReplace(std::string_view path) = 0;
    enum class OldVolume : std::uint8_t { Erase, Keep, Stop };
    // A volume of an earlier split of that name lies where a new one must find room.
    virtual OldVolume AskEraseOldVolume(std::string_view path) = 0;
    // A full disk: true when another one is in place for this volume.
    virtual bool AskNextDisk(int volume) = 0;
    // Too little room for even a volume's start: true when room has been made, or another disk put in.
    virtual bool AskForRoom() = 0;
    // Where the volume is, when it is not where the one before was; none stops the join.
    virtual std::optional<std::string> AskVolumeDirectory(int volume, std::string_view dir) = 0;
    virtual void Report(const SplitFailure& failure) = 0;

protected:
    ~SplitObserver() = default;
};

// Cuts a file into volumes. Nothing is written when it would take more than 255 volumes, or when a header cannot
// hold the size. A stopped split keeps the volumes that are whole, and removes the one that is not. True when done.
bool SplitFile(const SplitPlan& plan, SplitObserver& observer);

// Joins the volumes of one file, taking only those whose header agrees with the first, and no more bytes than it
// records. The joined file takes the place of an old one only once it is whole. True when done.
bool JoinVolumes(const JoinPlan& plan, SplitObserver& observer);

}  // namespace fileops
