#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fileops/copy/copy_plan.h"
#include "host/files/file.h"
#include "host/result.h"
#include "panels/records/file_rec_list.h"

namespace fileops {

class DeviceTarget;

// A target that exists, as the overwrite question shows it.
struct ExistingTarget {
    std::string source;
    std::string target;
    host::FileTime sourceTime;
    std::int64_t sourceSize = 0;
    host::FileTime targetTime;
    std::int64_t targetSize = 0;
    // The same job wrote it, so it may hold another of its sources: replacing it is not offered.
    bool writtenByJob = false;
};

struct OverwriteAnswer {
    enum class Choice : std::uint8_t { Overwrite, Append, Skip, Rename, Cancel };

    Choice choice = Choice::Skip;
    bool forAll = false;  // the same for the rest of the job
};

enum class UnreadableAnswer : std::uint8_t { Retry, Skip, SkipAll, Cancel };

struct CopyFailure {
    enum class Kind : std::uint8_t {
        OntoItself,          // the job stops
        SeveralOntoOneName,  // a move; the job stops before anything is moved
        IntoItself,          // the job stops before anything is copied
        CannotWrite,         // the job stops
        NotReadToEnd,        // the job stops
        VerifyFailed,        // the job stops
        CannotMakeTarget,    // the job stops
        CannotRename,        // the job stops
        TargetIsDirectory,   // the file is skipped
        CannotAppendLink,    // the file is skipped
        SourceChanged,       // a move keeps its source
        CannotEraseSource,   // a move keeps its source
        DescriptionsNotWritten,
    };

    Kind kind;
    std::string path;
    host::DosError error = host::DosError::None;
    std::string other;  // the target of a rename
};

// What the progress box shows.
struct CopyProgress {
    std::string_view source;
    std::string_view target;
    std::int64_t fileDone = 0;
    std::int64_t fileSize = 0;
    std::int64_t totalDone = 0;
    std::int64_t total = 0;
};

// A line of the progress box that tells what the job does besides copying.
enum class CopyStatus : std::uint8_t { None, Scanning, SkippedNotNewer, SkippedExisting };

// The user, as a copy job sees them.
class CopyObserver {
public:
    // True stops the job; the observer asks first if it must. It is called between pieces and files.
    virtual bool PollCopyCancel() = 0;
    virtual void ShowCopyProgress(const CopyProgress& progress) = 0;
    virtual void ShowCopyStatus(CopyStatus status) = 0;

    virtual OverwriteAnswer AskOverwrite(const ExistingTarget& existing) = 0;
    // Cancel skips the file.
    virtual std::optional<std::string> AskNewName(std::string_view target) = 0;
    // `None` for a device, a pipe or a socket, which hold no data to copy.
    virtual UnreadableAnswer AskUnreadable(std::string_view source, host::DosError error) = 0;
    // Yes goes on.
    virtual bool AskNoRoomForJob(char drive) = 0;
    enum class RoomAnswer : std::uint8_t { Skip, SkipAll, Cancel };
    virtual RoomAnswer AskNoRoomForFile(char drive, std::string_view source) = 0;

    virtual void Report(const CopyFailure& failure) = 0;
    // An entry of the request is wholly done; the panel takes it out of its selection.
    virtual void EntryDone(const panels::FileRecPtr& rec) = 0;

protected:
    ~CopyObserver() = default;
};

// Whether the plan would move several entries onto one name that is no directory, so that each would take the place
// of the one before.
bool MovesSeveralOntoOneName(const CopyPlan& plan, const panels::TFileRecList& files);

// Copies or moves entries with all they hold. Whatever fails and whenever it stops, each source file is whole at its
// source or whole at its target: a target is written under a name of its own and takes its place only when it is
// complete and closed, and a moved source is erased only after that.
class TCopyJob {
public:
    enum class Outcome : std::uint8_t { Done, Stopped };

    TCopyJob(CopyPlan plan, CopyObserver& observer) : plan_(std::move(plan)), observer_(observer) {}

    // Without a device, a device target copies nothing.
    void SetDevice(DeviceTarget* device) { device_ = device; }
    Outcome Run(const panels::TFileRecList& files);

    // The directories whose contents changed, for the panels.
    const std::vector<std::string>& ChangedDirs() const { return changedDirs_; }
    std::int64_t BytesWritten() const { return done_; }

private:
    struct Source;
    enum class Step : std::uint8_t { Done, Skipped, Stop, Taken };  // taken: a new target's name is not free

    bool Stopped() const { return stopped_; }
    bool Poll();
    Step Stop() {
        stopped_ = true;
        return Step::Stop;
    }
    Step Fail(CopyFailure::Kind kind, std::string_view path, host::DosError error = host::DosError::None,
              std::string_view other = {});

    bool Scan(const panels::TFileRecList& files);
    bool ScanTree(const std::string& dir);
    bool MayMeetUnderOneName(const panels::TFileRecList& files) const;
    std::string TargetFor(const panels::TFileRec& rec) const;

    Step CopyEntry(const panels::TFileRec& rec);
    Step CopyTree(const std::string& source, const std::string& target, const host::FileInfo& info);
    Step CopyAny(const std::string& source, const std::string& target, const host::FileInfo& info);
    Step CopyFile(const std::string& source, std::string target);
    Step CopyLinkEntry(const std::string& source, const std::string& target, const host::FileInfo& info);
    Step CopyToDevice(const std::string& source);
    Step MoveByRenaming(const std::string& source, const std::string& target, bool replace, bool& renamed);

    enum class Existing : std::uint8_t { Absent, Replace, Append, Skip, Stop };
    Existing Decide(const std::string& source, std::string& target, const host::FileInfo& info);
    Step WriteFile(const std::string& source, host::File& input, const host::FileInfo& info, const std::string& target,
                   Existing how);
    host::Result<host::FilePtr> OpenAppended(const std::string& target, host::FilePtr& oldContents);
    Step CopyOldContents(host::File& old, host::File& output, const std::string& target);
    Step Transfer(const std::string& source, host::File& input, const host::FileInfo& info, host::File& output,
                  std::int64_t start, const std::string& shownTarget);
    bool Verify(host::File& input, host::File& output, std::int64_t start, std::int64_t size);
    void Count(std::int64_t size);
    std::int64_t OnTarget(std::int64_t size) const;
    bool HasRoomFor(const std::string& target, std::int64_t bytes);
    Step EraseMovedSource(const std::string& source, const host::FileInfo& before);
    void NoteWritten(const std::string& target);
    void NoteChanged(std::string_view path);
    void CarryDescription(const panels::TFileRec& rec, const std::string& target);

    CopyPlan plan_;
    CopyObserver& observer_;
    DeviceTarget* device_ = nullptr;
    std::vector<std::string> changedDirs_;
    std::set<host::FileId> written_;  // every file that the job has put at a target, where two could meet
    bool noteWritten_ = true;
    std::vector<std::uint8_t> buffer_;
    std::int64_t total_ = 0;
    // What the files take on the target, each rounded up to whole clusters of it (1 byte when it does not say).
    std::int64_t totalOnTarget_ = 0;
    std::int64_t clusterSize_ = 1;
    std::int64_t done_ = 0;
    bool stopped_ = false;
    bool skipUnreadable_ = false;
    bool skipNoRoom_ = false;
    std::optional<std::int64_t> freeBytes_;
};

}  // namespace fileops
