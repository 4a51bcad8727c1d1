#include <algorithm>
#include <utility>

#include "core/text/code_pages.h"
#include "core/text/letter_case.h"
#include "core/time/date_text.h"
#include "resources/tui/commands.h"
#include "tui/events/keyboard.h"
#include "tui/input/input_line.h"
#include "tui/input/line_tools.h"
#include "tui/program/program.h"
#include "tui/resources/dialogs.h"
#include "tui/views/dialog_data.h"

// What the keys and the clipboard commands do to an input line.

using namespace core;

namespace tui {
namespace {

constexpr char kCtrlB = host::CharOf(Key::CtrlB);
constexpr char kCtrlP = host::CharOf(Key::CtrlP);

constexpr std::pair<CommandId, Key> kCommandKeys[] = {
    {Cmd::Copy, Key::CtrlIns}, {Cmd::Cut, Key::ShiftDel}, {Cmd::Paste, Key::ShiftIns}, {Cmd::Clear, Key::CtrlDel}};

bool IsTyped(char c) { return static_cast<std::uint8_t>(c) >= ' ' && c != '\xFF'; }

std::string ClipboardLine() { return SendCommand(Application(), Cmd::GetClipboardLine).Text(); }

LineText::Conversion CaseConversion(Key key) {
    switch (key) {
        case Key::CtrlLeftBracket:
        case Key::CtrlAltLeftBracket: return UpStrCopy;
        case Key::CtrlRightBracket:
        case Key::CtrlAltRightBracket: return LowStrCopy;
        case Key::CtrlBackslash: return CapitalizeCopy;
        default: return nullptr;
    }
}

std::optional<int> CursorTarget(const LineText& line, Key key) {
    switch (key) {
        case Key::Left: return std::max(line.curPos - 1, 0);
        case Key::Right: return std::min(line.curPos + 1, line.Length());
        case Key::Home: return 0;
        case Key::End: return line.Length();
        case Key::CtrlLeft:
        case Key::CtrlComma: return line.WordLeft();
        case Key::CtrlRight:
        case Key::CtrlPeriod: return line.WordRight();
        default: return std::nullopt;
    }
}

// Empty for another key, and for a slot that is not set.
std::string QuickDirectoryOf(Key key) {
    const char digit = GetAltChar(key);
    if (digit < '1' || digit > '9' || !LineTools().quickDirectory) return {};
    return LineTools().quickDirectory(digit - '0');
}

// A dialog that runs over the whole screen would hide a window on the desktop.
TGroup& GroupAbove(const TView& view) {
    for (const TGroup* group = view.owner; group; group = group->owner) {
        if (group == Desktop()) return *Desktop();
    }
    return *Application();
}

}  // namespace

void TInputLine::HandleCommand(TEvent& event) {
    if (event.command == Cmd::Copy && Hidden()) return;
    for (const auto& [command, key] : kCommandKeys) {
        if (event.command != command) continue;
        ClipboardKey(key);
        return ClearEvent(event);
    }
}

void TInputLine::HandleKey(TEvent& event) {
    const LineText saved = line;
    const Outcome outcome = RunKey(event.keyCode);
    if (outcome == Outcome::NotHandled) return;
    if (outcome == Outcome::Deselect) line.Deselect();
    if (line.data != saved.data) CheckValid(saved, true);
    Changed();
    ClearEvent(event);
}

TInputLine::Outcome TInputLine::RunKey(Key key) {
    switch (std::exchange(prefix_, Prefix::None)) {
        case Prefix::Block: return BlockKey(key);
        case Prefix::Quick: return QuickKey(key);
        case Prefix::None: break;
    }
    if (key == Key::CtrlK || key == Key::CtrlQ) {
        prefix_ = key == Key::CtrlK ? Prefix::Block : Prefix::Quick;
        return Outcome::KeepSelection;
    }
    for (const auto handler : {&TInputLine::MoveKey, &TInputLine::CaseKey, &TInputLine::ClipboardKey,
                               &TInputLine::ToolKey, &TInputLine::EditKey}) {
        if (const Outcome outcome = (this->*handler)(key); outcome != Outcome::NotHandled) return outcome;
    }
    return Outcome::NotHandled;
}

TInputLine::Outcome TInputLine::BlockKey(Key key) {
    const auto conversion = CaseConversion(key == Key::CtrlSlash ? Key::CtrlBackslash : key);
    if (!conversion) return Outcome::Deselect;
    line.ConvertSelection(conversion);
    return Outcome::KeepSelection;
}

TInputLine::Outcome TInputLine::QuickKey(Key key) {
    const char controlLetter = GetCtrlChar(key);
    switch (controlLetter ? controlLetter : UpCase(host::CharOf(key))) {
        case 'D': InsertText(CurrentDateStr()); return Outcome::KeepSelection;
        case 'T': InsertText(CurrentTimeStr()); return Outcome::KeepSelection;
        case 'Y':
            line.data.resize(line.curPos);
            line.Clamp();
            return Outcome::KeepSelection;
        default: return Outcome::Deselect;
    }
}

TInputLine::Outcome TInputLine::MoveKey(Key key) {
    const auto target = CursorTarget(line, key);
    if (!target) return Outcome::NotHandled;
    if (!line.HasSelection()) line.Deselect();
    const int anchor = line.curPos == line.selEnd ? line.selStart : line.selEnd;
    line.curPos = *target;
    if (!ShiftHeld() && key != Key::CtrlComma && key != Key::CtrlPeriod) return Outcome::Deselect;
    line.Select(anchor, line.curPos);
    return Outcome::KeepSelection;
}

TInputLine::Outcome TInputLine::CaseKey(Key key) {
    if (key == Key::CtrlSlash) {
        line.ToggleCase();
    } else if (key == Key::AltF12) {
        line.ConvertSelection(SwapKeyboardLayout);
    } else if (const auto conversion = CaseConversion(key); !conversion) {
        return Outcome::NotHandled;
    } else if (ShiftHeld()) {
        line.Convert(0, line.Length(), conversion);
    } else {
        line.ConvertWord(conversion);
    }
    return Outcome::KeepSelection;
}

TInputLine::Outcome TInputLine::ClipboardKey(Key key) {
    switch (key) {
        case Key::CtrlIns: CopySelection(); return Hidden() ? Outcome::Deselect : Outcome::KeepSelection;
        case Key::ShiftDel: CopySelection(); [[fallthrough]];
        case Key::CtrlDel: DeleteSelect(); return Outcome::Deselect;
        case Key::ShiftIns: InsertText(ClipboardLine()); return Outcome::KeepSelection;
        default: return Outcome::NotHandled;
    }
}

void TInputLine::CopySelection() const {
    if (line.HasSelection() && !Hidden()) SendCommand(Application(), Cmd::SetClipboardLine, line.Selection());
}

TInputLine::Outcome TInputLine::ToolKey(Key key) {
    if (const char c = host::CharOf(key); c == kCtrlB || c == kCtrlP) {
        PickCharacter();
        return Outcome::Deselect;
    }
    if (key == Key::CtrlF6) {
        Calculate();
        return Outcome::KeepSelection;
    }
    const std::string directory = QuickDirectoryOf(key);
    if (directory.empty()) return Outcome::NotHandled;
    InsertText(directory);
    return Outcome::KeepSelection;
}

TInputLine::Outcome TInputLine::EditKey(Key key) {
    switch (key) {
        case Key::Backspace:
            if (line.curPos == 0) break;
            line.firstPos = std::max(line.firstPos - 1, 0);
            line.Erase(line.curPos - 1, line.curPos);
            break;
        case Key::Del:
            if (!line.HasSelection()) line.Select(line.curPos, line.curPos + 1);
            line.DeleteSelect();
            break;
        case Key::CtrlBackspace: line.EraseRunLeft(); break;
        case Key::CtrlY: line = {}; break;
        case Key::Ins: SetState(State::BlockCursor, !GetState(State::BlockCursor)); break;
        default:
            if (!IsTyped(host::CharOf(key))) return Outcome::NotHandled;
            InsertChar(host::CharOf(key));
            return Outcome::KeepSelection;
    }
    return Outcome::Deselect;
}

void TInputLine::Calculate() {
    if (Hidden() || !LineTools().openCalculator) return;
    // The calculator takes the focus, which may select this line afresh.
    LineText operand = line;
    if (!operand.HasSelection()) operand.Select(0, operand.Length());
    const std::string result = LineTools().openCalculator(operand.Selection());
    if (result.empty()) return;
    line = operand;
    InsertText(result);
}

void TInputLine::PickCharacter() {
    TLineTools& tools = LineTools();
    const std::unique_ptr<TView> table = tools.newAsciiTable ? tools.newAsciiTable() : nullptr;
    if (!table) return;

    TGroup& group = GroupAbove(*this);
    if (!FitsOrSaysWhyNot(*table, group)) return;
    DialogData preset;
    preset.AddNumber(tools.lastCharacter);
    table->SetData(preset);

    for (CommandId answer = Cmd::Yes; answer == Cmd::Yes;) {
        if (tools.asciiTableOrigin && group.GetExtent().Contains(*tools.asciiTableOrigin)) {
            table->options.Clear(kCentered);
            table->MoveTo(tools.asciiTableOrigin->x, tools.asciiTableOrigin->y);
        }
        const LineText before = line;
        answer = group.ExecView(*table);
        line = before;

        DialogData chosen;
        table->GetData(chosen);
        tools.lastCharacter = static_cast<int>(chosen.TakeNumber());
        tools.asciiTableOrigin = table->origin;
        if (answer == Cmd::Ok || answer == Cmd::Yes) InsertChar(static_cast<char>(tools.lastCharacter));
    }
}

}  // namespace tui
