#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/result.h"
#include "panels/records/file_rec_list.h"

namespace fileops {

enum class EraseAnswer : std::uint8_t { Yes, All, No, Cancel };

struct EraseFailure {
    enum class Kind : std::uint8_t { File, Directory, MountPoint };

    Kind kind;
    std::string path;
    host::DosError error = host::DosError::None;
    std::string culprit;  // of a directory: the file in it that would not go, if that was the reason
};

// The user, as an erase job sees them.
class EraseObserver {
public:
    // Tells what is being erased; true stops the job. It is called for every entry.
    virtual bool PollEraseCancel(std::string_view name, bool isDirectory) = 0;
    virtual EraseAnswer AskReadOnly(std::string_view name) = 0;
    virtual EraseAnswer AskNotEmpty(std::string_view path) = 0;
    // A file would not go: whoever holds it open is to let go of it before the second try.
    virtual void ReleaseFile(std::string_view path) = 0;
    virtual void Report(const EraseFailure& failure) = 0;

protected:
    ~EraseObserver() = default;
};

// Erases files and whole trees. It follows no link, and enters no other file system.
class TEraseJob {
public:
    explicit TEraseJob(EraseObserver& observer) : observer_(observer) {}

    void Run(const panels::TFileRecList& files);

    // The entries that are gone.
    const std::vector<panels::FileRecPtr>& Erased() const { return erased_; }

    // The steps that a `FatEraseTool` shares. The two questions give true to erase, and may cancel the job.
    bool ConfirmReadOnlyErase(std::string_view name);
    bool ConfirmDirectoryErase(std::string_view path);
    bool PollEraseCancel(std::string_view name, bool isDirectory);
    bool Cancelled() const { return cancelled_; }
    // A failure at a directory stops the job.
    void Fail(const EraseFailure& failure);
    void NoteErased(panels::FileRecPtr rec) { erased_.push_back(std::move(rec)); }

private:
    bool Agrees(EraseAnswer answer);
    bool EraseEntry(const panels::TFileRec& rec);
    bool EraseFile(const panels::TFileRec& rec, const std::string& path, bool readOnly);
    bool EraseTreeByDos(const std::string& path);
    bool EraseContents(const std::string& path);

    EraseObserver& observer_;
    std::vector<panels::FileRecPtr> erased_;
    bool eraseAll_ = false;
    bool cancelled_ = false;
};

// Takes the lines of the erased entries out of their description files, and gives the files that could not be
// rewritten. A directory's line goes only with the directory itself, and always.
std::vector<std::pair<std::string, host::DosError>> DropDescriptionsOf(const std::vector<panels::FileRecPtr>& erased);

// Erases in a FAT volume's own sectors, which is much faster for large trees. Set through `panels::Wired`; it is tried
// while long names are off, for entries that all lie in one directory.
class FatEraseTool {
public:
    virtual ~FatEraseTool() = default;

    // False, with nothing done, when the drive does not allow it.
    virtual bool EraseAtFatLevel(const panels::TFileRecList& files, TEraseJob& job) = 0;
};

}  // namespace fileops
