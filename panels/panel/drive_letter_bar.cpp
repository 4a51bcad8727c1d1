/*
 * Draws the line of drive letters that belongs to a panel, and turns clicks and dropped files on
 * it into commands for the panel, the owner or the source of the drop. BuildLetters collects the
 * drives, Compose fits them to the panel's width as `shown_`, and Draw adds the mark for the
 * panel's drive. CharAt reads a hit back from `shown_`, so the text composed last decides what a
 * click means.
 */
#include "panels/panel/drive_letter_bar.h"

#include <algorithm>

#include "app/desktop/trash_can.h"
#include "app/settings/confirmations.h"
#include "core/files/file_utils.h"
#include "core/streams/stream.h"
#include "panels/panel/file_panel.h"
#include "panels/tools/copy_tool.h"
#include "resources/app/commands.h"
#include "resources/panels/commands.h"
#include "resources/panels/drives.h"
#include "tui/program/program.h"

namespace panels {

using namespace core;
using namespace tui;

namespace {

constexpr std::array<std::uint8_t, 3> kBarPalette{0x29, 0x2A, 0x2B};
constexpr int kLettersColor = 1;
constexpr int kEndsColor = 2;
constexpr int kMarkColor = 3;
constexpr char kTempMark = '*';
constexpr std::string_view kTempName = "TEMP:";
constexpr std::size_t kMaxLetters = 29;

// 'C' gives "C:", and the mark '*' gives "TEMP:".
std::string DriveTarget(char ch) { return ch == kTempMark ? std::string(kTempName) : std::string{ch, ':'}; }

}  // namespace

TDriveLetterBar::TDriveLetterBar(const TRect& bounds, TFilePanel* filePanel)
    : TCollapsibleView(bounds), panel(filePanel) {
    eventMask = kMouseEvents | EventKind::Broadcast;
    BuildLetters();
}

// Reads in the order in which Store writes. The letters are not stored, since the drives may
// differ by the next start.
TDriveLetterBar::TDriveLetterBar(TStream& stream) : TCollapsibleView(stream) {
    BuildLetters();
    GetPeerViewPtr(stream, panel);
}

void TDriveLetterBar::Store(TStream& stream) const {
    TCollapsibleView::Store(stream);
    PutPeerViewPtr(stream, panel);
}

void TDriveLetterBar::BuildLetters() {
    letters_.clear();
    // One place is held back for the TEMP: mark, which is added last.
    for (char letter = 'A'; letter <= 'Z' && letters_.size() < kMaxLetters - 1; ++letter) {
        if (ValidDrive(letter)) letters_ += letter;
    }
    letters_ += kTempMark;
}

// Gives 0 when no letter fits, as for a directory that does not start with a drive.
char TDriveLetterBar::MarkedLetter() const {
    if (!panel) return 0;
    if (panel->Kind() == DriveKind::Temp) return kTempMark;
    const std::string& dir = panel->dirText;
    return dir.size() >= 2 && dir[1] == ':' ? dir[0] : 0;
}

// Picks the widest of three forms that fits. Five letters take 13 columns when spaced and 7 when
// packed, and the packed form needs a panel of at least 9. Below that, braces enclose a window
// that scrolls over the letters.
bool TDriveLetterBar::Compose() {
    const int letters = static_cast<int>(letters_.size());
    const int room = panel ? panel->size.x : size.x;
    const auto fitTo = [this](int width) {
        // False tells the caller to stop, as the text would be composed for a size that has just
        // changed.
        if (size.x == width && size.y == 1) return true;
        GrowTo(width, 1);
        return false;
    };
    if (2 * letters + 3 <= room) {
        if (!fitTo(2 * letters + 3)) return false;
        shown_ = "[ ";
        for (char letter : letters_) shown_ += std::string{letter, ' '};
        shown_ += ']';
    } else if (letters + 2 <= room - 2) {
        if (!fitTo(letters + 2)) return false;
        shown_ = '[' + letters_ + ']';
    } else {
        if (!fitTo(std::max(0, room - 2))) {
            firstShown_ = 0;
            return false;
        }
        const int width = std::max(0, size.x - 2);
        std::string window;
        for (int i = 0; i < width && letters > 0; ++i) {
            // The window wraps around: with "ABCD*", a first letter of 3 and a width of 4, it
            // shows "D*AB".
            window += letters_[static_cast<std::size_t>((firstShown_ + i) % letters)];
        }
        shown_ = '{' + window + '}';
    }
    return true;
}

void TDriveLetterBar::Draw() {
    if (!Compose()) return;
    const char marked = MarkedLetter();
    std::string text = shown_;
    // A letter missing from `shown_` may merely be scrolled out of the window. Only if `letters_`
    // lacks it too has a drive turned up since the list was built, and then the list is built
    // anew.
    if (marked && text.find(marked) == std::string::npos && letters_.find(marked) == std::string::npos) {
        BuildLetters();
        if (!Compose()) return;
        text = shown_;
    }
    if (const std::size_t at = marked ? text.find(marked) : std::string::npos; at != std::string::npos) {
        // The second tilde goes in first, so that `at` still points at the letter for the other.
        // The tildes switch the colour and are added to a copy, so the columns that CharAt counts
        // stay right.
        text.insert(at + 1, "~");
        text.insert(at, "~");
    }
    TDrawBuffer line(GetColor(kLettersColor));
    line.MoveCStr(0, text, GetColors(kLettersColor, kMarkColor));
    if (size.x > 0) {
        line.MoveAttr(0, GetColor(kEndsColor));
        line.MoveAttr(size.x - 1, GetColor(kEndsColor));
    }
    WriteLine(0, line);
}

Palette TDriveLetterBar::GetPalette() const { return kBarPalette; }

char TDriveLetterBar::CharAt(TPoint where) const {
    int x = MakeLocal(where).x;
    if (x < 0 || x >= static_cast<int>(shown_.size())) return 0;
    // In "[ A C * ]" the blank in column 3 counts as the 'A' in column 2, which makes the targets
    // wider.
    if (shown_[static_cast<std::size_t>(x)] == ' ' && x > 0) --x;
    return shown_[static_cast<std::size_t>(x)];
}

// A single click on the marked drive announces its present directory again, and on another drive
// changes to that one. A double click asks for the root, "C:\" for 'C', while TEMP: is sent
// without a backslash.
void TDriveLetterBar::ClickOn(char ch, bool doubleClick) {
    if (!panel) return;
    const bool letter = (ch >= 'A' && ch <= 'Z') || ch == kTempMark;
    if (letter) {
        if (!doubleClick && ch == MarkedLetter() && ch != kTempMark) {
            SendCommand(panel, Cmd::DirectoryChanged, panel->dirText);
        } else if (!doubleClick) {
            SendCommand(panel, Cmd::ChangeDrive, DriveTarget(ch));
        } else {
            SendCommand(panel, Cmd::ChangeDirectory, ch == kTempMark ? DriveTarget(ch) : DriveTarget(ch) + '\\');
        }
        return;
    }
    // At least 1, because the steps below divide by it.
    const int letters = std::max<int>(1, static_cast<int>(letters_.size()));
    switch (ch) {
        case '[': SendCommand(owner, Cmd::ToggleLeftPanel); break;
        case ']': SendCommand(owner, Cmd::ToggleRightPanel); break;
        case '}':
            firstShown_ = (firstShown_ + 1) % letters;
            DrawView();
            break;
        case '{':
            // Adding the count less one steps back without going below zero: from 0 it reaches the
            // last letter.
            firstShown_ = (firstShown_ + letters - 1) % letters;
            DrawView();
            break;
        default: break;
    }
}

void TDriveLetterBar::DropOn(char ch, const TEvent& event) {
    const auto* drop = event.info.Get<app::DroppedFiles>();
    if (!drop || !((ch >= 'A' && ch <= 'Z') || ch == kTempMark)) return;
    // The target travels in the shared preset and not in the message. It has to be set before the
    // broadcast, and it is cleared after it so that a later copy does not start from this drop.
    CopyPreset& preset = GetCopyPreset();
    preset.target = DriveTarget(ch);
    preset.skipDialog = !app::ConfirmOptions().Has(app::ConfirmOption::DragAndDrop);
    if (TView* source = drop->source.Get()) Broadcast(source, Cmd::CopyDroppedFiles, drop->files);
    preset = {};
}

void TDriveLetterBar::HandleEvent(TEvent& event) {
    TCollapsibleView::HandleEvent(event);
    if (event.IsBroadcast(Cmd::FilesDropped)) {
        const auto* drop = event.info.Get<app::DroppedFiles>();
        if (!drop || !MouseInView(drop->where)) return;
        const char ch = CharAt(drop->where);
        // DropOn reads the dropped files from the event, so it gets a copy taken before the event
        // is cleared.
        TEvent copy = event;
        ClearEvent(event);
        DropOn(ch, copy);
        return;
    }
    if (event.what != EventKind::MouseDown) return;
    const char ch = CharAt(event.where);
    const bool doubleClick = event.doubleClick;
    ClearEvent(event);
    ClickOn(ch, doubleClick);
}

}  // namespace panels
