/*
 * Keeps the command, directory, edit and view histories in one shared object and sets the rules
 * for adding, finding and dropping entries. An added entry replaces an earlier one with the same
 * text and inherits its pin. Commands grow at the back and the other lists at the front, so each
 * has its own way to find the oldest entry. Files are stored and looked up by their long name,
 * which is what lets a later search match.
 */
#include "app/history/histories.h"

#include <algorithm>
#include <utility>

#include "core/files/files.h"
#include "core/files/paths.h"
#include "tui/history/history_list.h"
#include "tui/settings.h"

using namespace core;
using namespace tui;

namespace app {
namespace {

constexpr std::size_t kMaxCommands = 49;
constexpr std::size_t kMaxDirs = 40;
constexpr std::size_t kMaxFiles = 20;

constexpr auto kUnpinned = [](const HistoryEntry& entry) { return !entry.pinned; };

template <class Entry>
auto FindEntry(std::vector<Entry>& list, std::string_view text) {
    return std::find_if(list.begin(), list.end(), [&](const Entry& entry) { return entry.text == text; });
}

// Takes the entry's earlier self out of the list, and its pin over.
template <class Entry>
void Supersede(std::vector<Entry>& list, Entry& entry) {
    // The pin is copied before the erase, which destroys the earlier entry. A text never seen
    // before keeps the pin state it came with.
    const auto earlier = FindEntry(list, entry.text);
    if (earlier == list.end()) return;
    entry.pinned = earlier->pinned;
    list.erase(earlier);
}

template <class Entry>
void RemoveOldestUnpinned(std::vector<Entry>& list) {
    // The search runs from the back and stops short of the first element, so the entry just added
    // cannot be the one dropped. If the others are all pinned, nothing goes and the list exceeds
    // its limit. The list must not be empty, since std::prev(rend()) needs an element.
    const auto newest = std::prev(list.rend());
    const auto oldest = std::find_if(list.rbegin(), newest, kUnpinned);
    // A reverse iterator's base() points one past its element, hence the step back before erasing.
    if (oldest != newest) list.erase(std::prev(oldest.base()));
}

template <class Entry>
void AddFirst(std::vector<Entry>& list, Entry entry, std::size_t limit) {
    Supersede(list, entry);
    list.insert(list.begin(), std::move(entry));
    if (list.size() > limit) RemoveOldestUnpinned(list);
}

template <class Entry>
const Entry* FindFile(std::vector<Entry>& list, InterfaceOption kept, std::string_view fileName) {
    if (!UiSettings().Has(kept)) return nullptr;
    const auto found = FindEntry(list, GetLongName(fileName));
    return found == list.end() ? nullptr : &*found;
}

// A directory ends in a separator, but a list's name does not.
std::string WithEndingFor(DriveKind kind, std::string path) {
    const bool isList =
        kind == DriveKind::FoundFiles || kind == DriveKind::ListFile || kind == DriveKind::ListInArchive;
    const bool isContainer = kind == DriveKind::Archive || kind == DriveKind::Tape;
    // A container given with or without a closing separator comes out with exactly one backslash,
    // so both spellings match as one entry. A list's name loses its separator. The path must not
    // be empty, because back() is read.
    if ((isList || isContainer) && IsSeparator(path.back())) path.pop_back();
    if (isContainer || (!isList && path.back() != '\\')) path += '\\';
    return path;
}

}  // namespace

Histories& GetHistories() {
    static Histories histories;
    return histories;
}

void AddCommandHistory(std::string_view text) {
    if (text.empty()) return;
    std::vector<HistoryEntry>& commands = GetHistories().commands;
    HistoryEntry entry{std::string(text)};
    Supersede(commands, entry);
    // Room is made before the new command goes in: with 49 entries the oldest unpinned one is
    // erased, leaving 48, and the push brings back 49. Pinned entries are stepped over, so a fully
    // pinned list still grows.
    for (auto older = commands.begin(); older != commands.end() && commands.size() >= kMaxCommands;) {
        older = older->pinned ? older + 1 : commands.erase(older);
    }
    commands.push_back(std::move(entry));
}

std::string CommandHistoryStr(int index) {
    const std::vector<HistoryEntry>& commands = GetHistories().commands;
    return index >= 0 && index < std::ssize(commands) ? commands[index].text : std::string();
}

void AddDirHistory(std::string_view path, DriveKind kind) {
    if (!UiSettings().Has(InterfaceOption::DirHistory)) return;
    // Only paths with a drive or a leading double backslash are recorded; a relative one would
    // mean something else later.
    if (!HasDrive(path) && !path.starts_with("\\\\")) return;
    AddFirst(GetHistories().dirs, {WithEndingFor(kind, GetLongName(path))}, kMaxDirs);
}

void AddEditHistory(std::string_view fileName, const WindowPlace& place, const EditorState& state) {
    if (!UiSettings().Has(InterfaceOption::EditHistory) || fileName.empty()) return;
    AddFirst(GetHistories().edits, {{GetLongName(fileName)}, place, state}, kMaxFiles);
}

void AddViewHistory(std::string_view fileName, const WindowPlace& place, ViewState state) {
    if (!UiSettings().Has(InterfaceOption::ViewHistory) || fileName.empty()) return;
    AddFirst(GetHistories().views, {{GetLongName(fileName)}, place, std::move(state)}, kMaxFiles);
}

void AddExternalViewHistory(std::string_view fileName, bool alternative) {
    AddViewHistory(fileName, {}, ExternalViewerState{alternative});
}

const EditHistoryEntry* FindEditHistory(std::string_view fileName) {
    return FindFile(GetHistories().edits, InterfaceOption::EditHistory, fileName);
}

const ViewHistoryEntry* FindViewHistory(std::string_view fileName) {
    return FindFile(GetHistories().views, InterfaceOption::ViewHistory, fileName);
}

void ClearUnpinnedHistories() {
    HistoryDeleteUnpinned();
    Histories& histories = GetHistories();
    std::erase_if(histories.commands, kUnpinned);
    std::erase_if(histories.dirs, kUnpinned);
    std::erase_if(histories.edits, kUnpinned);
    std::erase_if(histories.views, kUnpinned);
    // Erasing shifts the indexes, so browsing starts afresh just past the newest command, with no
    // saved line.
    histories.browsing = {.position = static_cast<int>(histories.commands.size())};
}

}  // namespace app
