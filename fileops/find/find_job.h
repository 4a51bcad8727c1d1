#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings/file_op_settings.h"
#include "core/files/masks.h"
#include "editor/search/stream_search.h"
#include "fileops/find/find_settings.h"
#include "panels/records/file_rec_list.h"

namespace fileops {

// What a search looks for.
struct FindQuery {
    std::string mask = "*.*";  // a list of masks, tidied; a bare word stands for all names that begin with it
    std::string text;          // none when empty
    host::Flags<app::FindOption> options = app::FindOption::Subdirectories;
    FindLimits limits;  // in force with `AdvancedLimits`
    bool showHidden = false;
};

// The user, as a search sees them.
class FindObserver {
public:
    // True stops the search; the observer asks first if it must. It is called for each entry.
    virtual bool PollFindCancel() = 0;
    // Called while the contents of a file are searched for the text: whether to go on, to pass over the file, or to
    // end the whole search.
    virtual editor::SearchVerdict PollTextSearch() {
        return PollFindCancel() ? editor::SearchVerdict::Cancel : editor::SearchVerdict::GoOn;
    }
    // What is being searched, and how many directories, or with a text how many files, so far.
    virtual void ShowSearching(std::string_view path, std::int64_t count, bool files) = 0;
    virtual void Found(const panels::FileRecPtr& rec) = 0;

protected:
    ~FindObserver() = default;
};

// Walks directories for the entries that a query finds. It follows no link to a directory, and passes over what it
// may not read.
class TFindJob {
public:
    TFindJob(FindQuery query, FindObserver& observer);

    // One start directory, with its subdirectories if the query says so.
    void Search(std::string_view startDir);

    bool Cancelled() const { return cancelled_; }
    bool PathTooLong() const { return pathTooLong_; }
    // The search ended early, with what it had found, because memory ran short.
    bool OutOfMemory() const { return outOfMemory_; }
    void StopForMemory() { outOfMemory_ = cancelled_ = true; }
    std::int64_t FoundCount() const { return found_; }

private:
    bool Poll();
    void SearchDirectory(const std::string& dir, std::vector<std::string>& pending);
    void SearchArchive(const std::string& archive, std::uint32_t archiveTime);
    bool Contains(const std::string& path);

    FindQuery query_;
    FindObserver& observer_;
    std::string maskList_;
    core::PreparedMaskList archiveExtensions_;
    std::int64_t searched_ = 0;
    std::int64_t found_ = 0;
    bool cancelled_ = false;
    bool pathTooLong_ = false;
    bool outOfMemory_ = false;
};

// The files and directories that a path with a mask names, as a list file gives them. Each entry is added once; a
// mask names nothing when it is empty, "*" or "*.*". True when it found an entry.
bool CollectFilesByMask(std::string_view pathMask, panels::TFileRecList& files);

}  // namespace fileops
