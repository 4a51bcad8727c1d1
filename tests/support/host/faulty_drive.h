#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/files/volume.h"

namespace test {

enum class FileOp {
    Open,
    Read,
    Write,
    Truncate,
    Sync,
    Close,
    Info,
    List,
    Erase,
    Rename,
    MakeDirectory,
    RemoveDirectory,
    MakeLink,
    SetMetadata
};

struct FileCall {
    FileOp op;
    std::string path;  // a full DOS path; for a rename, the old one

    bool operator==(const FileCall&) const = default;
};

// While it lives, it stands before the volumes of some mounted drives, records their calls and fails the chosen ones.
// A call that fails does nothing, except `Close`, which drops the file and so abandons a `Replace`.
//
// To fail every call of a job in turn:
//
//     for (std::size_t n = 0;; ++n) {
//         TempDrive drive;  // and its files
//         FaultyDrive faults;
//         faults.FailCall(n);
//         RunTheJob();
//         if (!faults.HasFailed()) break;
//         CheckNothingIsLost();
//     }
class FaultyDrive {
public:
    // Decides each call before it is made; `None` lets it through. It may also change files behind the caller's back.
    using Rule = std::function<host::DosError(const FileCall&)>;

    explicit FaultyDrive(std::string_view letters = "C");
    FaultyDrive(const FaultyDrive&) = delete;
    FaultyDrive& operator=(const FaultyDrive&) = delete;
    ~FaultyDrive();

    // Each of these replaces the rule before it, and counts from 0 and from now.
    void SetRule(Rule rule);
    void FailCall(std::size_t index, host::DosError error = host::DosError::GeneralFailure);
    void FailNth(FileOp op, std::size_t index, host::DosError error = host::DosError::GeneralFailure);
    void FailAll(FileOp op, host::DosError error = host::DosError::GeneralFailure);

    // What the drives report as their free space.
    void SetFreeSpace(std::int64_t bytes);

    bool HasFailed() const;
    const std::vector<FileCall>& Calls() const;
    std::size_t Count(FileOp op) const;

    struct State;

private:
    std::shared_ptr<State> state_;
    std::vector<std::pair<char, std::shared_ptr<host::Volume>>> originals_;
};

}  // namespace test
