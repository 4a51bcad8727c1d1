#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/drive_kind.h"
#include "app/history/history_entry.h"

// What the user has typed, visited, edited and viewed. Names are compared exactly: `File` and `file` are two files.

namespace app {

// Where the command line stands while the user pages through its history.
struct CommandBrowsing {
    int position = 0;
    bool showsEntry = false;
    std::string savedLine;  // what was typed before the paging began
};

struct Histories {
    std::vector<HistoryEntry> commands;  // newest last
    std::vector<HistoryEntry> dirs;      // these three newest first
    std::vector<EditHistoryEntry> edits;
    std::vector<ViewHistoryEntry> views;
    CommandBrowsing browsing;
};

Histories& GetHistories();

void AddCommandHistory(std::string_view text);
// Empty for an index outside the list.
std::string CommandHistoryStr(int index);

// These do nothing while their history is switched off, or for an empty name.
void AddDirHistory(std::string_view path, DriveKind kind);
void AddEditHistory(std::string_view fileName, const WindowPlace& place, const EditorState& state);
void AddViewHistory(std::string_view fileName, const WindowPlace& place, ViewState state);
void AddExternalViewHistory(std::string_view fileName, bool alternative);

// The file's entry, valid until the history changes. Null when there is none or the history is switched off.
const EditHistoryEntry* FindEditHistory(std::string_view fileName);
const ViewHistoryEntry* FindViewHistory(std::string_view fileName);

// Drops all that is not pinned, from the input lines' histories too.
void ClearUnpinnedHistories();

}  // namespace app
