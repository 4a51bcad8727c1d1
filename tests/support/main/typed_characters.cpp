/*
 * Finds the input lines within a group, and the characters that a key press fails to bring into
 * one of them. Each character is first inserted straight into the line, then sent as a key event
 * through the status line and the front view, and the two resulting texts are compared.
 */
#include "tests/support/main/typed_characters.h"

#include "host/terminal/keyboard.h"
#include "tui/input/input_line.h"
#include "tui/menus/status_line.h"
#include "tui/program/program.h"
#include "tui/views/group.h"

namespace test {

using namespace tui;

namespace {

constexpr unsigned kFirstPrintable = 0x20;
constexpr unsigned kLastPrintable = 0xFE;  // 255 is the blank that types nothing

}  // namespace

std::vector<TInputLine*> InputLinesOf(TGroup& group) {
    std::vector<TInputLine*> lines;
    for (int index = group.Count() - 1; index >= 0; --index) {
        TView* view = group.At(index);
        if (auto* line = dynamic_cast<TInputLine*>(view)) {
            lines.push_back(line);
        } else if (auto* inner = dynamic_cast<TGroup*>(view)) {
            // The lines of an inner group are spliced in at the place where the group itself
            // stands in this backward walk.
            const std::vector<TInputLine*> deeper = InputLinesOf(*inner);
            lines.insert(lines.end(), deeper.begin(), deeper.end());
        }
    }
    return lines;
}

std::string CharactersNotReaching(TView& front, TInputLine& line) {
    line.Select();
    std::string lost;
    for (unsigned code = kFirstPrintable; code <= kLastPrintable; ++code) {
        const auto character = static_cast<char>(code);
        line.SetText("");
        line.InsertChar(character);
        const std::string typed = line.GetText();
        // The line is emptied again so that both attempts start alike. A character that the
        // validator refuses leaves the same text both times, so it is not counted as lost.
        line.SetText("");
        TEvent event{.what = EventKind::KeyDown, .keyCode = host::PressCharacter(character).key};
        Application()->statusLine->HandleEvent(event);
        // The status line may have turned the key into a command or cleared it, and then the front
        // view must not see it.
        if (event.what == EventKind::KeyDown) front.HandleEvent(event);
        if (line.GetText() != typed) lost += character;
    }
    return lost;
}

}  // namespace test
