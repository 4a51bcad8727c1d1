// What the keys and the mouse do in a file panel. The commands are in panel_commands.cpp.

#include <algorithm>
#include <array>
#include <charconv>

#include "app/panel_cues.h"
#include "app/run/command_prompt.h"
#include "app/settings/interface_settings.h"
#include "app/settings/panel_settings.h"
#include "app/settings/system_settings.h"
#include "core/files/paths.h"
#include "core/text/letter_case.h"
#include "panels/operations/drag_drop.h"
#include "panels/operations/run_names.h"
#include "panels/panel/drive_letter_bar.h"
#include "panels/panel/file_panel.h"
#include "panels/panel/navigation.h"
#include "panels/panel/panel_commands.h"
#include "panels/panel/panel_info_line.h"
#include "panels/panel/panel_scroll_bar.h"
#include "panels/quick/quick_search.h"
#include "panels/selection/selection.h"
#include "resources/app/commands.h"
#include "resources/panels/commands.h"
#include "resources/panels/drives.h"
#include "resources/tui/commands.h"
#include "tui/events/keyboard.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/settings.h"

namespace panels {

using namespace core;
using namespace tui;
using app::FileManagerOption;

namespace {

// The fewest columns that dragging may leave for a name; ResizeNames passes over mouse positions
// that would leave less.
constexpr int kMinNameWidth = 5;

bool Has(FileManagerOption option) { return app::GetPanelSettings().fileManager.Has(option); }

// The name that quick search and the cursor's column go by.
std::string SearchName(const TFilePanel& panel, const TFileRec& rec) {
    // The search goes by the name as displayed, so the same letters can find a file under its long
    // name and miss it under its short one.
    return panel.Drive().displayFlags.Has(DisplayFlag::LongName) ? rec.longName : rec.ShortName();
}

bool IsSearchChar(Key key) {
    // Takes 0x20 to 0xFE. The cast matters where char is signed: a letter such as 0x8E would be
    // negative there and fail the first test. Esc and Backspace have codes below 0x20, so
    // HandleQuickSearchKey has to list them by name.
    const auto ch = static_cast<unsigned char>(host::CharOf(key));
    return ch >= 0x20 && ch != 0xFF;
}

// Where the command line is hidden, a capital letter or another shifted character starts a quick search with it.
bool StartsSearchByTyping(Key key) {
    // The setting alone is not enough: a command line that is on screen at the moment still gets
    // the capitals. With Ctrl held the key is a shortcut, not typing.
    const TView* line = CommandLine();
    const bool lineShown = line && line->GetState(State::Visible);
    return UiSettings().Has(InterfaceOption::HideCommandLine) && !lineShown && IsSearchChar(key) && ShiftHeld() &&
           !CtrlHeld();
}

// Releases arrive as KeyDown events with key codes of their own, so code that reacts to any key
// has to sort them out first.
bool IsRelease(Key key) {
    return key == Key::UpReleased || key == Key::DownReleased || key == Key::DelReleased ||
           key == Key::BackspaceReleased;
}

}  // namespace

// A missing prompt reads as an empty line, so keys that want an empty line work without one too.
std::string CommandLineText() {
    const app::CommandPrompt* prompt = app::ThePrompt();
    return prompt ? prompt->Line() : std::string();
}

// Empty, and not by the Backspace or Del that is still held.
static bool CommandLineIdle() {
    // Backspace and Del repeat while held. Without JustEmptied, a Backspace that erased the last
    // character would go straight on to leave the directory, and a Del would go on to ask for
    // files to be erased.
    const app::CommandPrompt* prompt = app::ThePrompt();
    return !prompt || (prompt->Line().empty() && !prompt->JustEmptied());
}

// Quick search

static bool SeekMatch(TFilePanel& panel, int offset) {
    const int count = panel.files.Count();
    if (count == 0 || !panel.quickSearch) return false;
    for (int step = 0; step < count; ++step) {
        const int index = (panel.Current() + offset + step) % count;
        if (step > 0 && index == panel.Current()) break;
        if (QuickSearchMatches(SearchName(panel, *panel.files.At(index)), *panel.quickSearch)) {
            panel.SetCurrent(index);
            return true;
        }
    }
    return false;
}

static void EndQuickSearch(TFilePanel& panel) {
    if (!panel.quickSearch) return;
    panel.quickSearch.reset();
    panel.DrawAll();
}

// Needs an open search. A character that leaves no file matching is taken back at once, so the
// search text does not grow past what some file answers to.
static void TypeIntoSearch(TFilePanel& panel, Key key) {
    QuickSearchAddChar(*panel.quickSearch, key);
    if (!SeekMatch(panel, 0)) QuickSearchAddChar(*panel.quickSearch, Key::Backspace);
}

// Works as a switch: a second call ends the search. A first character that matches nothing is
// taken back, but the search stays open.
void StartQuickSearch(TFilePanel& panel, std::optional<Key> first) {
    // Dropped before anything else, so that letting go of a Ctrl used to start the search does not
    // also open the current file. This holds for an empty panel too.
    app::GetPanelCues().openOnCtrlRelease = false;
    if (panel.files.Empty()) return;
    if (panel.quickSearch) return EndQuickSearch(panel);
    panel.quickSearch.emplace();
    InitQuickSearch(*panel.quickSearch);
    if (first) TypeIntoSearch(panel, *first);
    panel.DrawAll();
}

// Gives true when the search took the key.
static bool HandleQuickSearchKey(TFilePanel& panel, TEvent& event) {
    if (!panel.quickSearch || event.what != EventKind::KeyDown) return false;
    const Key key = event.keyCode;
    // The release of a key that the search took, Backspace above all, is no new key.
    if (IsRelease(key)) return false;
    const bool taken = IsSearchChar(key) || key == Key::Esc || key == Key::CtrlEnter || key == Key::CtrlJ ||
                       key == Key::Backspace || key == Key::Ins;
    // Any other key ends the search and then does its usual work: Down, for one, closes the search
    // and still moves the cursor.
    if (!taken) {
        EndQuickSearch(panel);
        return false;
    }
    // These keep their panel meaning during a search. The test has to come before the typing
    // branch, or the grey keys would go into the search text as plain characters. The search is
    // left open here; the code that handles Ins and the grey star closes it.
    if (key == Key::GrayPlus || key == Key::GrayMinus || key == Key::GrayStar || key == Key::Ins) return false;
    if (key == Key::Esc) {
        EndQuickSearch(panel);
    } else if (key == Key::CtrlEnter || key == Key::CtrlJ) {
        SeekMatch(panel, 1);
    } else if (host::CharOf(key) == '\\') {
        // The text is copied first because EndQuickSearch destroys it. The command is queued ahead
        // of the characters, so that the directory prompt is there to receive them. The search's
        // own stars are left out: "DO*" types D and O.
        const std::string typed = panel.quickSearch->text;
        EndQuickSearch(panel);
        panel.PutCommand(Cmd::AskGoToDirectory);
        for (char ch : typed) {
            if (ch != '*') panel.PutEvent(TEvent::OfKey(host::MakeKey(0, ch)));
        }
    } else {
        TypeIntoSearch(panel, key);
    }
    panel.DrawAll();
    panel.ClearEvent(event);
    return true;
}

// Moving

static void ToggleAndMoveDown(TFilePanel& panel, Key key) {
    // Null where there is no current file, as in an empty panel; the key then does nothing.
    const FileRecPtr rec = panel.CurrentRec();
    if (!rec) return;
    panel.quickSearch.reset();
    panel.SetSelected(*rec, !rec->selected);
    const int before = panel.Current();
    panel.SetCurrent(before + 1);
    // On the last file the cursor cannot move, so no cursor change brings a redraw and the new
    // selection mark has to be drawn from here.
    if (panel.Current() == before) panel.DrawView();
    if (panel.infoLine) panel.infoLine->DrawView();
    static_cast<void>(key);
}

// Has two ways of working. An item at least two columns wider than the panel is scrolled sideways;
// otherwise the cursor jumps a whole column of files. False means the key had no effect, and
// HandlePanelKey then lets it go on to the scroll bar.
static bool StepColumns(TFilePanel& panel, int direction) {
    const int rows = panel.Rows();
    if (panel.ItemWidth() >= panel.size.x + 2) {
        // The same limit that Ctrl+End jumps to. An item 50 wide in a panel 38 wide gives 11, so
        // hScroll runs from 0 to 11.
        const int limit = panel.ItemWidth() - panel.size.x - 1;
        if (direction < 0 ? panel.hScroll <= 0 : panel.hScroll >= limit) return false;
        panel.hScroll += direction;
        panel.DrawAll();
        return true;
    }
    const int current = panel.Current();
    if (direction < 0) {
        if (panel.topItem == 0 && current <= rows) {
            if (current > 0) panel.SetCurrent(0);
            return true;
        }
        // In the leftmost column the list has to scroll along with the cursor. With 20 rows,
        // topItem 40 and the cursor on 45, topItem becomes 20 and the cursor 25, which keeps it on
        // the same row.
        if (current - panel.topItem < rows) panel.topItem = std::max(0, panel.topItem - rows);
        panel.SetCurrent(current - rows);
        return true;
    }
    const int oldTop = panel.topItem;
    const int target = std::min(current + rows, panel.files.Count() - 1);
    // A target beyond the visible page scrolls by one column. With 20 rows and a page of 60 from
    // topItem 0, going from 50 to 70 sets topItem to 20. It is set before SetCurrent, so that the
    // cursor lands inside the page.
    if (target - oldTop >= panel.PageSize()) panel.topItem = oldTop + rows;
    panel.SetCurrent(target);
    return true;
}

static bool StepToSelected(TFilePanel& panel, int direction) {
    // Does not wrap: past either end the cursor stays and the result is false.
    for (int index = panel.Current() + direction; index >= 0 && index < panel.files.Count(); index += direction) {
        if (panel.files.At(index)->selected) {
            panel.SetCurrent(index);
            return true;
        }
    }
    return false;
}

static void StepDriveLetter(TFilePanel& panel, TEvent& event) {
    if (!panel.driveBar || !panel.driveBar->GetState(State::Visible)) return;
    // Text in the command line keeps Ctrl+Left and Ctrl+Right from changing the drive, unless
    // Shift is held as well.
    if (!ShiftHeld() && !CommandLineText().empty()) return;
    // Without key releases there is no telling when Ctrl goes up: each key takes one step.
    panel.driveBar->BuildLetters();
    const std::string& shown = panel.driveBar->Shown();
    std::string letters;
    // The bar's text holds more than letters, so only A to Z and the star, which stands for TEMP:,
    // are stepped through.
    for (char ch : shown) {
        if ((ch >= 'A' && ch <= 'Z') || ch == '*') letters += ch;
    }
    if (letters.empty()) return;
    const char mark = panel.Kind() == DriveKind::Temp ? '*' : (panel.dirText.empty() ? 'A' : panel.dirText.front());
    const std::size_t at = letters.find(mark);
    const std::size_t count = letters.size();
    const bool back = event.keyCode == Key::CtrlLeft;
    // Wraps at both ends; adding count before subtracting keeps the unsigned value from going
    // below zero. With "ACD*" and the mark on A, back gives (0 + 4 - 1) % 4 = 3, the star. A drive
    // that is not in the bar starts from the last letter going back and from the first going
    // forward.
    const std::size_t next =
        at == std::string::npos ? (back ? count - 1 : 0) : (back ? (at + count - 1) % count : (at + 1) % count);
    const char letter = letters[next];
    SendCommand(&panel, Cmd::ChangeDrive, letter == '*' ? std::string("TEMP:") : std::string{letter, ':'});
    panel.driveBar->DrawView();
}

// Gives true when the key was the panel's.
static bool HandlePanelKey(TFilePanel& panel, TEvent& event) {
    const Key key = event.keyCode;
    const auto scan = host::ScanOf(key);
    const bool emptyLine = CommandLineText().empty();
    switch (key) {
        case Key::CtrlHome:
            panel.hScroll = 0;
            panel.DrawAll();
            return true;
        case Key::CtrlEnd:
            panel.hScroll = std::max(0, panel.ItemWidth() - panel.size.x - 1);
            panel.DrawAll();
            return true;
        case Key::Home: panel.SetCurrent(0); return true;
        case Key::End: panel.SetCurrent(panel.files.Count() - 1); return true;
        case Key::Up:
        // Only the cue is noted here; the scroll bar moves the cursor. Moving without Ctrl clears
        // a cue left from before.
        case Key::Down: app::GetPanelCues().openOnCtrlRelease = CtrlHeld(); return false;
        case Key::CtrlUp:
        case Key::CtrlDown:
            app::GetPanelCues().openOnCtrlRelease = true;
            // Rewritten in the event itself, because the scroll bar gets this same event next and
            // is to treat it as a plain arrow.
            event.keyCode = key == Key::CtrlUp ? Key::Up : Key::Down;
            return false;
        case Key::UpReleased:
        case Key::DownReleased: return true;
        case Key::Ins: ToggleAndMoveDown(panel, key); return true;
        case Key::Space:
            if (!emptyLine || !Has(FileManagerOption::SpaceSelects)) return false;
            ToggleAndMoveDown(panel, key);
            return true;
        case Key::AltQuote: panel.PutCommand(Cmd::ToggleHiddenFiles); return true;
        case Key::ShiftDel:
            if (emptyLine && Has(FileManagerOption::DelErases)) panel.PutCommand(Cmd::EraseCurrent);
            return true;
        case Key::AltF3: panel.PutCommand(Cmd::PanelViewAsText); return true;
        case Key::Esc:
            if (UiSettings().Has(InterfaceOption::HideCommandLine) &&
                UiSettings().Has(InterfaceOption::EscShowsUserScreen)) {
                SendCommand(Application(), Cmd::ShowUserScreen);
                return true;
            }
            return false;
        case Key::Backspace:
            // Shift goes up even while the command line holds text; without it the line must be
            // idle, or Backspace is left for editing.
            if (Has(FileManagerOption::BackspaceGoesUp) && (ShiftHeld() || CommandLineIdle())) {
                GoUp(panel);
                return true;
            }
            return false;
        case Key::CtrlR: panel.PutCommand(Cmd::RefreshPanel); return true;
        case Key::AltEnter: RunCurrent(panel, event); return true;
        case Key::CtrlEnter:
        case Key::CtrlJ: PasteName(panel); return true;
        case Key::Enter: EnterOrRun(panel, event); return true;
        case Key::CtrlBackslash: GoRoot(panel); return true;
        case Key::GrayStar:
        case Key::CtrlGrayStar:
            // The plain grey star is also a character to type, so a line with text keeps it; with
            // Ctrl it inverts the selection whatever the line holds.
            if (!emptyLine && key == Key::GrayStar) return false;
            panel.quickSearch.reset();
            InvertSelection(panel, key == Key::CtrlGrayStar);
            return true;
        case Key::GrayPlus:
        case Key::GrayMinus:
            if (!emptyLine) return false;
            SelectByMask(panel, key == Key::GrayPlus, ShiftHeld());
            return true;
        case Key::AltGrayPlus:
        case Key::AltGrayMinus:
            SelectAlike(panel, key == Key::AltGrayPlus, ShiftHeld() ? Likeness::OtherName : Likeness::Name);
            return true;
        case Key::CtrlGrayPlus:
        case Key::CtrlGrayMinus:
            SelectAlike(panel, key == Key::CtrlGrayPlus, ShiftHeld() ? Likeness::Extension : Likeness::Group);
            return true;
        case Key::Left: return StepColumns(panel, -1);
        case Key::Right: return StepColumns(panel, 1);
        case Key::Del:
            if (!CommandLineIdle() || !Has(FileManagerOption::DelErases)) return false;
            panel.PutCommand(Cmd::EraseFiles);
            return true;
        case Key::CtrlLeft:
        case Key::CtrlRight: StepDriveLetter(panel, event); return true;
        case Key::CtrlPgDn: EnterCurrent(panel); return true;
        case Key::AltMinus: panel.PutCommand(Cmd::ViewModeMenu); return true;
        case Key::CtrlPgUp: GoUp(panel); return true;
        case Key::CtrlIns:
        case Key::ShiftIns:
            // Shift+Ins alone is left to others as a paste; it copies names only when Ctrl is down
            // too.
            if (!CtrlHeld() && key == Key::ShiftIns) return false;
            NamesToClipboard(panel);
            return true;
        case Key::CtrlDel: TakeOutOfList(panel, ShiftHeld()); return true;
        case Key::AltUp: return StepToSelected(panel, -1);
        case Key::AltDown: return StepToSelected(panel, 1);
        case Key::AltIns:
            if (CtrlHeld()) {
                NamesToClipboard(panel);
            } else {
                panel.PutCommand(Cmd::EditDescription);
            }
            return true;
        default: break;
    }
    // The character test keeps out typed characters that share a scan code with these keys. View
    // modes count from 1, so Ctrl+1 gives mode 1.
    if (scan >= host::ScanOf(Key::Ctrl1) && scan <= host::ScanOf(Key::Ctrl0) && host::CharOf(key) == 0) {
        panel.Drive().SetViewMode(scan - host::ScanOf(Key::Ctrl1) + 1);
        panel.Relayout();
        return true;
    }
    if (scan >= host::ScanOf(Key::Alt1) && scan <= host::ScanOf(Key::Alt9) && host::CharOf(key) == 0) {
        // Slots count from 0, unlike view modes: Alt+1 passes 0.
        QuickDirectoryKey(panel, scan - host::ScanOf(Key::Alt1));
        return true;
    }
    return false;
}

// For writing key tables: the code of a key that neither the panel nor its scroll bar has a use for. Typed
// characters stay the command line's.
static void ShowUnusedKey(TFilePanel& panel, TEvent& event) {
    if (!app::GetInterfaceSettings().showKeyCode.Has(app::KeyCodeDisplay::InPanel)) return;
    // A key that the scroll bar took is no longer a KeyDown, so it is not reported.
    if (event.what != EventKind::KeyDown || host::CharOf(event.keyCode) != 0 || IsRelease(event.keyCode)) return;
    std::array<char, 8> digits{};
    const auto end =
        std::to_chars(digits.data(), digits.data() + digits.size(), static_cast<unsigned>(event.keyCode), 16);
    panel.ClearEvent(event);
    MessageBoxStr("\x03%s", {std::string(digits.data(), end.ptr)}, kInformationBox);
}

// Keys that the command line takes first while it holds text.
static bool LeaveToCommandLine(const TEvent& event) {
    const Key key = event.keyCode;
    const std::string text = CommandLineText();
    // These are offered to the command line even when it is empty. If it does not take them,
    // HandleEvent carries on with the panel's own handling.
    if (ShiftHeld() && (key == Key::Down || key == Key::Up || key == Key::GrayStar)) return true;
    if (key == Key::CtrlIns && !text.empty()) return true;
    if (text.empty() || host::CharOf(key) != 0) return false;
    const bool editing = key == Key::Right || key == Key::Left || key == Key::Home || key == Key::End;
    // The option swaps the roles of the arrows: with it on, only the shifted ones edit the line;
    // with it off, only the plain ones do.
    return editing && ShiftHeld() == Has(FileManagerOption::ArrowsStayInPanel);
}

static void HandleMouse(TFilePanel& panel, TEvent& event);

// A key is offered in a fixed order: command line, open quick search, keys that start a search,
// panel keys, scroll bar. Changing the order changes who wins; an open search, for one, has to see
// Esc and Backspace before the panel does.
void TFilePanel::HandleEvent(TEvent& event) {
    TCollapsibleView::HandleEvent(event);
    // The scroll bar's value is the real cursor position. It is copied here before any handler
    // reads the cursor, since the bar may have moved in the meantime.
    files.current = scrollBar ? scrollBar->value : files.current;

    switch (event.what) {
        case EventKind::KeyDown: {
            if (CommandLine() && LeaveToCommandLine(event)) {
                CommandLine()->HandleEvent(event);
                if (event.Empty()) return;
            }
            if (HandleQuickSearchKey(*this, event)) return;
            const app::QuickSearchKey start = app::GetPanelSettings().quickSearchKey;
            if ((start == app::QuickSearchKey::AltTap && event.keyCode == Key::AltTap) ||
                (start == app::QuickSearchKey::CtrlTap && event.keyCode == Key::CtrlTap)) {
                StartQuickSearch(*this, std::nullopt);
                return ClearEvent(event);
            }
            if (StartsSearchByTyping(event.keyCode)) {
                StartQuickSearch(*this, event.keyCode);
                return ClearEvent(event);
            }
            if (HandlePanelKey(*this, event)) return ClearEvent(event);
            if (scrollBar) scrollBar->HandleEvent(event);
            return ShowUnusedKey(*this, event);
        }
        case EventKind::MouseDown: return HandleMouse(*this, event);
        case EventKind::Command:
            if (event.command == Cmd::CursorRested) {
                NotifyCurrentFile();
                return;
            }
            if (event.command == Cmd::CopyJobEnded) {
                for (const FileRecPtr& rec : files) {
                    // A copy may have changed what the directories hold, so sizes counted earlier
                    // no longer stand.
                    if (rec->IsDirectory()) rec->sizeCounted = false;
                }
                DrawView();
                return;
            }
            if (event.command == Cmd::FileDone) {
                if (const auto* rec = event.info.Get<const TFileRec>()) FileDone(*rec);
                return ClearEvent(event);
            }
            if (event.command == Cmd::ProgramClosing) {
                // A desktop saved at exit comes back with this drive, so its files stay.
                if (!app::GetSystemSettings().shutdown.Has(app::ShutdownOption::SaveDesktop)) drive_->ReleaseFiles();
                return;
            }
            return HandlePanelCommand(*this, event);
        case EventKind::Broadcast:
            // Other scroll bars broadcast the same command, so the sender has to be compared.
            if (event.IsBroadcast(Cmd::ScrollBarChanged) && event.info.View() == scrollBar) {
                CursorMoved();
                return;
            }
            return HandlePanelBroadcast(*this, event);
        default: return;
    }
}

// The mouse

static void Track(TFilePanel& panel, TEvent& event) {
    // Works on a copy, so the caller still has to clear its own event. Holding the button above or
    // below the files moves the cursor one file per mouse event; beside the panel it stays put.
    // The current file is announced once, after the button is let go.
    TEvent mouse = event;
    while (panel.WaitMouseEvent(mouse, kMouseHeld)) {
        const TPoint at = panel.MakeLocal(mouse.where);
        if (at.y < panel.HeaderRows()) {
            panel.SetCurrent(panel.Current() - 1);
        } else if (at.y >= panel.size.y) {
            panel.SetCurrent(panel.Current() + 1);
        } else if (at.x >= 0 && at.x < panel.size.x) {
            const int index = panel.IndexAt(at);
            if (index >= 0 && index < panel.files.Count()) panel.SetCurrent(index);
        }
    }
    panel.NotifyCurrentFile();
}

// Dragging the line after the names widens or narrows them.
static bool ResizeNames(TFilePanel& panel, const TEvent& event) {
    TDrive& drive = panel.Drive();
    const TPoint at = panel.MakeLocal(event.where);
    const int width = std::max(1, panel.ItemWidth());
    // The line stands at the name width within each item. With items 13 wide and names 12 wide, x
    // = 25 is a hit, as 25 % 13 = 12, and lies in column 1.
    if (!drive.displayFlags.Has(DisplayFlag::LongName) || at.x % width != drive.nameWidth) return false;
    const int column = at.x / width;
    TEvent mouse = event;
    while (panel.WaitMouseEvent(mouse, kMouseHeld)) {
        const int x = panel.MakeLocal(mouse.where).x;
        if (x - column * panel.ItemWidth() - drive.extWidth < kMinNameWidth) continue;
        // The width is shared by all columns up to the mouse: in column 1, dragging to x = 31
        // gives 31 / 2 = 15. ItemWidth is read again on each turn because this changes it.
        drive.nameWidth = std::min(kMaxNameWidth, x / (column + 1));
        if (panel.owner) panel.owner->Redraw();
    }
    // A click on the line counts as handled even if the mouse never moved, so the cursor does not
    // jump.
    return true;
}

static void HandleMouse(TFilePanel& panel, TEvent& event) {
    if (panel.files.Empty()) return;
    panel.quickSearch.reset();
    if (!event.buttons.Has(MouseButton::Right) && ResizeNames(panel, event)) return panel.ClearEvent(event);
    const TPoint at = panel.MakeLocal(event.where);
    const bool right = event.buttons.Has(MouseButton::Right);
    const int index = panel.IndexAt(at);
    if (event.doubleClick && index == panel.Current()) {
        // Cleared before the action, so a fresh Enter event has to be made for EnterOrRun below.
        panel.ClearEvent(event);
        const FileRecPtr rec = panel.CurrentRec();
        if (!rec) return;
        if (rec->IsDirectory()) return EnterCurrent(panel);
        if (CtrlHeld()) return PasteName(panel);
        TEvent enter = TEvent::OfKey(Key::Enter);
        EnterOrRun(panel, enter);
        return;
    }
    if (at.y < panel.HeaderRows()) {
        // Holding a button on the column titles scrolls up; the right one selects on its way.
        if (right && panel.CurrentRec()) panel.dragSelect = !panel.CurrentRec()->selected;
        TEvent mouse = event;
        do {
            panel.SetCurrent(panel.Current() - 1);
        } while (panel.WaitMouseEvent(mouse, kMouseHeld));
        panel.dragSelect.reset();
        panel.RecountSelection();
        panel.ClearEvent(event);
        return;
    }
    if (right) {
        // A right click below the last file counts as one on that file: with 10 files, index 14
        // becomes 9. A left click there leaves the cursor alone. The check for an empty list above
        // keeps the range valid.
        const int target = std::clamp(index, 0, panel.files.Count() - 1);
        panel.dragSelect = !panel.files.At(target)->selected;
        // The cursor does not move in this case, so the file is marked here instead of on the way.
        // dragSelect keeps the opposite of the first file's state, and the whole drag gives that
        // one state.
        if (target == panel.Current()) {
            panel.SetSelected(*panel.files.At(target), *panel.dragSelect);
            panel.DrawAll();
        }
        panel.SetCurrent(target);
        Track(panel, event);
        // Must be reset once the button is up, or later cursor moves would go on selecting.
        panel.dragSelect.reset();
        panel.RecountSelection();
    } else {
        if (index >= 0 && index < panel.files.Count()) panel.SetCurrent(index);
        if (Has(FileManagerOption::DragFiles)) {
            TEvent mouse = event;
            // Dragging files replaces dragging the cursor. If the button goes up before the mouse
            // moves, this was a plain click and the cursor is already in place.
            if (panel.WaitMouseEvent(mouse, EventKind::MouseMove)) {
                StartDrag(panel, panel.Current(), mouse);
                panel.ClearEvent(event);
                return;
            }
        } else {
            Track(panel, event);
        }
    }
    panel.ClearEvent(event);
}

}  // namespace panels
