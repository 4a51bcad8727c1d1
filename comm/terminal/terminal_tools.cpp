// The text tools of the terminal: marking, sent lines, pasting, capture, showing a file, hanging up, settings.

#include <algorithm>

#include "app/settings/system_settings.h"
#include "app/setup/setup_dialogs.h"
#include "comm/modem/modem.h"
#include "comm/modem/modem_settings.h"
#include "comm/port/port.h"
#include "comm/terminal/marking.h"
#include "comm/terminal/terminal_view.h"
#include "core/clipboard/clipboard.h"
#include "core/files/files.h"
#include "resources/app/palettes.h"
#include "resources/comm/terminal.h"
#include "resources/editor/editor.h"
#include "resources/tui/commands.h"
#include "tui/events/keyboard.h"
#include "tui/files/file_dialog.h"
#include "tui/menus/menu_box.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"

namespace comm {

using namespace core;
using namespace tui;

namespace {

constexpr HistoryId kFileHistory = 100;
constexpr std::size_t kShowChunk = 20;
constexpr std::size_t kCaptureBuffer = 1024;
constexpr CommandId kRemember{1000};
constexpr CommandId kCopy{1001};

bool OutsideClipboardOn() { return app::GetSystemSettings().flags.Has(app::SystemFlag::OutsideClipboard); }

std::string AskForFile(TextId title) {
    return ExecFileDialog("*.*", GetString(title), GetString(Text::FileNameLabel), kSaveFileButtons, kFileHistory);
}

// Zero characters at the end count as blanks, so a row of nothing but zeros and blanks becomes
// empty.
std::string WithoutTrailingBlanks(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    return text;
}

}  // namespace

// The string is never destroyed, so the reference holds until the program ends.
std::string& TypedLine() {
    static std::string& line = *new std::string;
    return line;
}

// Runs its own key loop until Esc or a choice from the menu. The block is held in the screen's own
// coordinates, and `firstMark_` keeps it that way too, so it returns to the same cells even after
// scrolling.
void TTerminalView::MarkBlock() {
    mark_ = firstMark_.Empty() ? TRect(delta.x, delta.y, delta.x + 1, delta.y + 1) : firstMark_;
    // Reads the screen at the moment of the call. `At` checks no range, so the mark must lie
    // inside the screen.
    const auto markedRows = [&] {
        std::vector<std::string> rows;
        for (int y = mark_.a.y; y < mark_.b.y; ++y) {
            std::string text;
            for (int x = mark_.a.x; x < mark_.b.x; ++x) text.push_back(static_cast<char>(screen_->At(x, y) & 0xFF));
            rows.push_back(std::move(text));
        }
        return rows;
    };
    for (;;) {
        DrawView();
        TEvent event;
        WaitKeyDown(event);
        if (MoveMark(mark_, event.keyCode, ShiftHeld(), size)) continue;
        switch (event.keyCode) {
            case Key::Esc: break;
            case Key::Enter: {
                TMenu menu;
                menu.NewItem(GetString(Text::MarkRemember), kRemember);
                menu.NewItem(GetString(Text::MarkCopy), kCopy);
                const TPoint at = MakeGlobal(mark_.a - delta);
                TMenuBox box(TRect{at, at + TPoint{40, 4}}, menu);
                const CommandId choice = Application()->ExecView(box);
                if (choice == kRemember) {
                    for (const std::string& row : markedRows())
                        if (std::string text = WithoutTrailingBlanks(row); !text.empty()) TypedLines().push_back(text);
                } else if (choice == kCopy) {
                    ClipLines lines = markedRows();
                    for (std::string& line : lines) ZerosToBlanks(line);
                    ClipboardLines() = lines;
                    if (OutsideClipboardOn()) CopyClipboardToWindows();
                    CopyLinesToClipboard(lines);
                } else {
                    // A menu left without a choice goes back to the key loop with the mark as it
                    // was.
                    continue;
                }
                break;
            }
            default: continue;
        }
        // Reached by Esc and by a finished menu choice only. The `break` inside the switch leaves
        // just the switch, while the `continue` for other keys goes straight to the next round.
        break;
    }
    // Esc keeps the block as well, so the next marking starts from it.
    firstMark_ = mark_;
    mark_ = {};
    DrawView();
}

void TTerminalView::SentLinesDialog() {
    std::vector<std::string>& lines = TypedLines();
    // The newest line is selected at first; with an empty list the selection is 0, which the range
    // check below then rejects.
    Dlg::SentLinesData data{.lines = {.items = lines, .selection = std::max(static_cast<int>(lines.size()) - 1, 0)}};
    const CommandId answer = ExecResource(Dlg::SentLines, data);
    const int chosen = data.lines.selection;
    // No empties the list. Ok sends the chosen line followed by a CR, while Yes sends it without
    // one, so that it can still be completed.
    if (answer == Cmd::No) return lines.clear();
    if (answer != Cmd::Ok && answer != Cmd::Yes) return;
    if (chosen < 0 || chosen >= std::ssize(lines)) return;
    // A copy, so the text stays valid even if the list changes during sending.
    const std::string line = lines[chosen];
    SendString(line);
    if (answer == Cmd::Ok) SendChar('\r');
}

void TTerminalView::Paste() {
    if (OutsideClipboardOn()) PasteFromWindows(true);
    const ClipLines& lines = ClipboardLines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SendString(lines[i]);
        // CR LF goes between the lines but not after the last: three lines are sent with two line
        // breaks, and the user ends the last one.
        if (i + 1 < lines.size()) SendString("\r\n");
    }
}

void TTerminalView::Capture() {
    const std::string name = ExecFileDialog("*.*", GetString(Text::CaptureTitle), GetString(Text::FileNameLabel),
                                            kSaveFileButtons, kFileHistory);
    // A running capture ends here whatever the dialog returned, so cancelling the dialog is the
    // way to stop capturing.
    if (capture_) {
        if (!capture_->Close()) FileMessageBox(capture_->Path());
        capture_.reset();
    }
    if (name.empty()) return;
    // An existing file is opened and continued at its end; only when that fails is a new one
    // created.
    auto stream = std::make_unique<TBufStream>(name, StreamMode::ReadWrite, kCaptureBuffer);
    if (stream->Ok()) {
        stream->Seek(stream->GetSize());
    } else {
        stream = std::make_unique<TBufStream>(name, StreamMode::Create, kCaptureBuffer);
    }
    if (stream->Ok()) {
        capture_ = std::move(stream);
    } else {
        FileMessageBox(name);
    }
}

// Feeds the file to the emulation as if it had been received, 20 bytes at a time. Between the
// pieces the view is drawn and one event is handled, so the program still answers during a long
// file.
void TTerminalView::ShowFile() {
    const std::string name = AskForFile(Text::ShowFileTitle);
    if (name.empty()) return;
    TBufStream stream(name, StreamMode::Read, kCaptureBuffer);
    if (!stream.Ok()) return ShowError(Text::CannotReadText, name);
    std::array<std::uint8_t, kShowChunk> chunk{};
    TProgram* program = Application();
    while (stream.Ok()) {
        const std::size_t got = stream.ReadSome(chunk);
        if (got == 0) break;
        for (std::size_t i = 0; i < got; ++i) Feed(chunk[i]);
        KeepCursorInView();
        DrawView();
        TEvent event;
        PollEvent(event);
        // Esc stops the file only while this view is active; otherwise it goes to the program like
        // any other event.
        if (event.IsKey(Key::Esc) && GetState(State::Active)) break;
        if (!event.Empty()) program->HandleEvent(event);
        // The event may have closed this view or made another terminal the current one. The check
        // compares only the pointer and must come before any member is used again.
        if (CurrentTerminal() != this) return;
    }
}

void TTerminalView::HangUp() {
    TPort* port = ModemPort();
    if (!port) return;
    port->FlushInput();
    port->FlushOutput();
    // DTR is dropped twice and ends switched on, so that the modem is ready for the strings sent
    // next.
    for (bool on : {false, true, false, true}) port->SetDTR(on);
    const ModemSettings& settings = GetModemSettings();
    SendModemString(settings.hangUpString1 + "\r\n");
    SendModemString(settings.initString);
    DrawView();
}

void TTerminalView::Settings() {
    // When the dialog is not confirmed, the view keeps the settings it has.
    if (!app::TerminalSetup()) return;
    TakeSettings();
    DrawView();
}

}  // namespace comm
