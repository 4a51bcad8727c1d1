/*
 * Runs the history dialogs around one list box template that edits the live history vectors, and
 * then acts on the entry chosen. Choose loads a dialog, fills in the list and returns an index
 * with the closing command, or nothing. The index refers to the history as the dialog left it,
 * since entries can be moved or deleted meanwhile. Commands then go to the command line, files go
 * to the application as commands, and a directory is returned to the caller.
 */
#include "app/history/history_dialogs.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "app/dialog_list.h"
#include "app/history/histories.h"
#include "core/files/paths.h"
#include "core/system/speaker.h"
#include "core/text/strings.h"
#include "resources/app/commands.h"
#include "resources/app/histories.h"
#include "tui/events/keyboard.h"
#include "tui/lists/list_viewer.h"
#include "tui/program/input_box.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"
#include "tui/settings.h"

using namespace core;
using namespace tui;

namespace app {
namespace {

constexpr char kPinMark = '\xFE';
constexpr int kMaxTypedLength = 255;

enum class Listed { Commands, Directories, Files };

void RefuseWithBeep() {
    constexpr int kHertz = 500;
    constexpr int kTicks = 2;
    if (!UiSettings().historyErrorBeep) return;
    Sound(kHertz);
    DelayTicks(kTicks);
    NoSound();
}

// Works on the history itself, so its changes stay when the dialog is cancelled.
template <class Entry>
class THistoryListBox : public TListViewer {
public:
    THistoryListBox(const TRect& bounds, TScrollBar* bar, std::vector<Entry>& entries, Listed listed)
        : TListViewer(bounds, 1, nullptr, bar), entries_(entries), listed_(listed) {
        SetRange(static_cast<int>(entries_.size()));
    }

    std::string GetText(int item) const override {
        const Entry& entry = entries_[item];
        const bool isPath = listed_ != Listed::Commands;
        // The first character is the pin mark or a blank, so texts line up. Paths are fitted to
        // the width less 3 columns, while commands are passed on whole.
        return (entry.pinned ? kPinMark : ' ') + (isPath ? FitName(entry.text, size.x - 3) : entry.text);
    }

    bool IsSelected(int item) const override { return entries_[item].pinned; }

    void SelectItem(int item) override {
        entries_[item].pinned = !entries_[item].pinned;
        DrawView();
    }

    void HandleEvent(TEvent& event) override {
        // Act comes first, so that Shift with an arrow moves the entry and the base class does not
        // also treat it as a plain arrow. The range test guards the actions, which index entries_
        // with `focused` unchecked.
        if (range > 0 && Act(event)) return ClearEvent(event);
        TListViewer::HandleEvent(event);
    }

private:
    bool Act(const TEvent& event) {
        if (event.IsKey(Key::Del) || event.IsBroadcast(Cmd::DeleteHistoryEntry)) {
            DeleteFocused();
        } else if (event.IsBroadcast(Cmd::EditHistoryEntry)) {
            EditFocused();
        } else if (event.IsKey(Key::Left) || event.IsKey(Key::AltUp)) {
            FocusPinned(-1);
        } else if (event.IsKey(Key::Right) || event.IsKey(Key::AltDown)) {
            FocusPinned(1);
        } else if ((event.IsKey(Key::Up) || event.IsKey(Key::Down)) && ShiftHeld()) {
            MoveFocused(event.IsKey(Key::Up) ? -1 : 1);
        } else {
            return false;
        }
        return true;
    }

    void FocusPinned(int step) {
        // Looks for the next pinned entry in the given direction. There is no wrapping round: with
        // none left, the focus stays.
        for (int item = focused + step; item >= 0 && item < range; item += step) {
            if (entries_[item].pinned) return FocusItemNum(item);
        }
    }

    void MoveFocused(int step) {
        const int target = focused + step;
        if (target < 0 || target >= range) return;
        // The whole entry is swapped, with its pin and any saved window state. The focus goes
        // along, so repeated presses carry the same entry further.
        std::swap(entries_[focused], entries_[target]);
        FocusItemNum(target);
    }

    void DeleteFocused() {
        // The first directory is protected whether pinned or not. In the other lists the pin alone
        // protects an entry.
        if (listed_ == Listed::Directories && focused == 0) return ShowError(Text::CannotDeleteCurrentDir);
        if (entries_[focused].pinned) return RefuseWithBeep();

        int& browsed = GetHistories().browsing.position;
        // Keeps the command line's place in step with the shorter list: at position 5, deleting
        // entry 2 moves the browsed command to index 4, and the position follows. It stops at 0.
        if (listed_ == Listed::Commands && browsed >= focused && browsed > 0) --browsed;
        entries_.erase(entries_.begin() + focused);
        // The range must shrink with the vector, or the list would ask GetText for an item past
        // the end.
        SetRange(range - 1);
    }

    void EditFocused() {
        std::string text = TrimCopy(entries_[focused].text);
        // An entry already longer than 255 characters gets room for its full length, so that
        // opening it for editing does not call for a shorter one.
        const int room = std::max(kMaxTypedLength, static_cast<int>(text.size()));
        const CommandId answer =
            InputBox(GetString(Text::EditHistoryEntryTitle), GetString(Text::HistoryEntryLabel), text, room);
        // Cancelling or clearing the text leaves the entry as it was; deletion has its own
        // command.
        if (answer == Cmd::Ok && !text.empty()) entries_[focused].text = std::move(text);
        DrawView();
    }

    std::vector<Entry>& entries_;
    Listed listed_;
};

struct Choice {
    int index;
    CommandId answer;
};

template <class Record, class Entry>
std::optional<Choice> Choose(DialogFor<Record> id, std::vector<Entry>& entries, Listed listed, int focus = 0) {
    auto dialog = LoadDialog(id);
    if (!dialog) return std::nullopt;
    auto* list = InsertList<THistoryListBox<Entry>>(*dialog, Record::kEntries, entries, listed);
    list->FocusItemNum(focus);
    const CommandId answer = dialog.Exec();
    // The user may have deleted every entry in the dialog, so emptiness is tested before the
    // focused entry is read.
    if (answer == Cmd::Cancel || entries.empty() || entries[list->focused].text.empty()) return std::nullopt;
    return Choice{list->focused, answer};
}

bool IsKept(InterfaceOption history, TextId otherwise) {
    if (!UiSettings().Has(history)) ShowInformation(otherwise);
    return UiSettings().Has(history);
}

CommandId OpeningCommand(const ViewState& state) {
    constexpr int kHexMode = 1;
    if (const auto* viewer = std::get_if<FileViewerState>(&state)) {
        // Mode 1 reopens as hex; the remaining display modes all reopen as text.
        return viewer->displayMode == kHexMode ? Cmd::ViewFileAsHex : Cmd::ViewFileAsText;
    }
    if (const auto* external = std::get_if<ExternalViewerState>(&state)) {
        return external->alternative ? Cmd::ViewFileAlternative : Cmd::PanelView;
    }
    return std::holds_alternative<DbfViewState>(state) ? Cmd::PanelViewAsDatabase : Cmd::PanelViewAsSheet;
}

// The name of a file inside an archive is the format's sign, the archive's path and the inner path:
// "ZIP:C:\a.zip:\dir\file".
void OpenArchivedFile(const std::string& path, CommandId command) {
    // The caller has removed the format's sign, so the path reads "C:\a.zip:\dir\file". Searching
    // from position 2 skips the drive's colon and finds the one at 8, which splits it into
    // "C:\a.zip" and "\dir\file".
    const std::size_t colon = HasDrive(path) ? path.find(':', 2) : std::string::npos;
    if (colon == std::string::npos) return;

    ArchivedFile file{path.substr(0, colon), "\\", path.substr(colon + 1), command};
    // With a backslash in the inner path, the archive becomes the directory part of the whole
    // path, inner directory included. Otherwise the first guess stands: the bare archive path and
    // the root "\".
    if (file.path.find('\\') != std::string::npos) {
        file.archive = GetDirPart(path);
        file.directory = GetDirPart(file.path);
    }
    // The application receives a pointer to a local, so whatever it needs after this call it has
    // to copy.
    SendCommand(Application(), Cmd::OpenArchivedFile, &file);
}

}  // namespace

void ChooseFromCommandHistory() {
    Histories& histories = GetHistories();
    const int newest = static_cast<int>(histories.commands.size()) - 1;
    const auto choice = Choose(Dlg::CommandHistory, histories.commands, Listed::Commands, newest);
    TView* line = CommandLine();
    if (!choice || !line) return;

    DialogData text;
    // The text is copied out now, because the Down key below can change the history that the index
    // refers to.
    text.AddText(CommandHistoryStr(choice->index));
    // Browsing enters what was typed into the history, before it is replaced.
    SendKey(line, Key::Down);
    // Set after the key, which moves the browsing position itself; further paging then continues
    // from the chosen command.
    histories.browsing.position = choice->index;
    line->SetData(text);
    line->DrawView();
    SendKey(line, Key::End);
    // Yes just leaves the command on the line for editing; another accepting answer also presses
    // Enter.
    if (choice->answer != Cmd::Yes) SendKey(line, Key::Enter);
}

std::string ChooseFromDirHistory(DriveKind kind) {
    if (!IsKept(InterfaceOption::DirHistory, Text::DirHistoryIsOff)) return {};
    // The newest entry is where the panel stands, unless it shows a list that the history does not record.
    const int focus = kind == DriveKind::FoundFiles || kind == DriveKind::Temp ? 0 : 1;
    std::vector<HistoryEntry>& dirs = GetHistories().dirs;
    const auto choice = Choose(Dlg::DirHistory, dirs, Listed::Directories, focus);
    return choice ? dirs[choice->index].text : std::string();
}

void ChooseFromEditHistory() {
    if (!IsKept(InterfaceOption::EditHistory, Text::EditHistoryIsOff)) return;
    std::vector<EditHistoryEntry>& edits = GetHistories().edits;
    if (const auto choice = Choose(Dlg::EditHistory, edits, Listed::Files)) {
        SendCommand(Application(), Cmd::EditFile, edits[choice->index].text);
    }
}

void ChooseFromViewHistory() {
    if (!IsKept(InterfaceOption::ViewHistory, Text::ViewHistoryIsOff)) return;
    std::vector<ViewHistoryEntry>& views = GetHistories().views;
    const auto choice = Choose(Dlg::ViewHistory, views, Listed::Files);
    if (!choice) return;

    const ViewHistoryEntry& entry = views[choice->index];
    const std::size_t colon = entry.text.find(':');
    // A colon at 1 belongs to a drive, as in "C:\file", and no colon at all is a plain name too.
    // In "ZIP:C:\a.zip:\file" the first colon is at 3, which marks an archived file.
    if (colon == std::string::npos || colon < 2) {
        SendCommand(Application(), Cmd::ViewFileAsBefore, entry.text);
    } else {
        OpenArchivedFile(entry.text.substr(colon + 1), OpeningCommand(entry.state));
    }
}

}  // namespace app
