/*
 * Holds the program's one temporary list, adds copies of records to it, and writes and reads its
 * entries. Additions pass over what is already held, sort the list and then have the panels
 * reread.
 */
#include "panels/drives/temp_list.h"

#include <unordered_map>
#include <unordered_set>

#include "panels/drives/drive.h"
#include "panels/records/stored_entries.h"
#include "resources/panels/drives.h"
#include "tui/program/message_window.h"
#include "tui/resources/strings.h"

namespace panels {
namespace {

using namespace core;
using namespace tui;

// With "C:\a.zip" and an empty directory this gives "C:\a.zip:\"; with "\dir" it gives
// "C:\a.zip:\dir".
std::string InArchive(std::string_view archive, std::string_view dir) {
    return std::string(archive) + ':' + std::string(dir.empty() ? "\\" : dir);
}

void AddMissing(const TFileRecList& files, std::string_view prefix) {
    const auto window = NewMessageWindow(GetString(Text::Working));
    std::unordered_set<FileKey> held = KeysOf(TempList());
    std::unordered_map<std::string_view, SharedPath> dirs;
    for (const FileRecPtr& rec : files) {
        UpdateMessageWindow(window.get());
        // Records from one directory share a single path object, made when the first of them comes
        // up.
        SharedPath& dir = dirs[rec->Directory()];
        if (!dir) dir = prefix.empty() ? SharePath(rec->Directory()) : SharePath(InArchive(prefix, rec->Directory()));
        // Compared under the new directory, with the archive's path in front, since that is how
        // the list holds it.
        if (rec->IsParent() || held.contains({*dir, rec->longName})) continue;

        TempList().Append(CloneFileRec(*rec, dir));
        // Added at once, so that a file that occurs twice in the input is cloned once.
        held.emplace(*TempList().Items().back());
    }
    TempList().Sort();
}

}  // namespace

TFileRecList& TempList() {
    static TFileRecList list(SortMode::Group);
    return list;
}

void AddToTempPanel(const TFileRecList& files, std::string_view prefix) {
    AddMissing(files, prefix);
    RereadPanelsForPath(kTempDriveName);
}

void StoreTempList(TStream& stream) {
    if (TempList().Empty()) return;
    const EntryWriter writer(TempList());
    writer.StoreDirs(stream);
    writer.StoreEntries(stream);
}

void LoadTempList(TStream& stream) {
    TFileRecList loaded;
    EntryReader(stream).LoadEntries(stream, loaded);
    // A list that already has entries is not replaced. Only the items move, so the list keeps its
    // own sort mode.
    if (stream.Ok() && TempList().Empty()) TempList().Items() = std::move(loaded.Items());
}

}  // namespace panels
