/*
 * Builds a dialog with one input line, runs it on the desktop and hands back the command that
 * ended it. Both public functions go through `Ask` and differ in the width they request. `Ask`
 * lets `InsertLine` and `InsertButtons` fill the dialog, presets the text, and copies it back
 * after the dialog has ended.
 */
#include "tui/program/input_box.h"

#include <algorithm>

#include "resources/tui/commands.h"
#include "resources/tui/message_box.h"
#include "tui/dialogs/button.h"
#include "tui/dialogs/dialog.h"
#include "tui/dialogs/label.h"
#include "tui/history/history.h"
#include "tui/input/input_line.h"
#include "tui/program/desktop.h"
#include "tui/resources/strings.h"
#include "tui/text/hot_text.h"

namespace tui {

using core::TRect;

namespace {

constexpr int kUsualWidth = 60;
constexpr int kWideWidth = 76;
constexpr int kHeight = 7;
constexpr int kLine = 2;
constexpr int kHistoryWidth = 3;
constexpr int kButtonWidth = 10;
constexpr int kButtonsFromRight = 45;

struct Button {
    TextId text;
    CommandId command;
    ButtonFlags flags;
};
constexpr Button kButtons[] = {
    {Text::Ok, Cmd::Ok, ButtonFlag::Default}, {Text::Cancel, Cmd::Cancel}, {Text::Help, Cmd::Help}};

TInputLine* InsertLine(TDialog& dialog, std::string_view label, int limit, HistoryId history) {
    // A label of 10 characters ends at column 13 and the line starts at 14. A long label gives way
    // instead: the line keeps at least `kButtonWidth` columns.
    const int labelEnd = 2 + CStrLen(label) + 1;
    const int lineEnd = dialog.size.x - (history != 0 ? 3 + kHistoryWidth : 2);
    const int lineStart = std::min(labelEnd + 1, lineEnd - kButtonWidth);
    // The line goes in first, because the history and the label are both constructed with a
    // pointer to it.
    auto* line = dialog.Insert(std::make_unique<TInputLine>(TRect(lineStart, kLine, lineEnd, kLine + 1), limit));
    if (history != 0) {
        dialog.Insert(
            std::make_unique<THistory>(TRect(lineEnd, kLine, lineEnd + kHistoryWidth, kLine + 1), line, history));
    }
    dialog.Insert(std::make_unique<TLabel>(TRect(2, kLine, lineStart - 1, kLine + 1), std::string(label), line));
    return line;
}

void InsertButtons(TDialog& dialog) {
    TRect bounds(0, kHeight - 3, kButtonWidth, kHeight - 1);
    // In a box 60 wide the buttons start at column 15 and take 30 columns. A narrow box starts
    // them at column 2.
    bounds.Move(std::max(dialog.size.x - kButtonsFromRight, 2), 0);
    for (const Button& button : kButtons) {
        dialog.Insert(std::make_unique<TButton>(bounds, GetString(button.text), button.command, button.flags));
        bounds.Move(kButtonWidth, 0);
    }
}

CommandId Ask(int width, std::string_view title, std::string_view label, std::string& text, int limit,
              HistoryId history, HelpId help = kNoHelp) {
    // Without a desktop nobody can be asked, so the caller's text stays as it was.
    if (!Desktop()) return Cmd::Cancel;
    TDialog dialog({0, 0, std::min(width, Desktop()->size.x), kHeight}, std::string(title));
    dialog.options.Set(kCentered);
    dialog.helpCtx = help != kNoHelp ? help : Help::InputBox;
    TInputLine* line = InsertLine(dialog, label, limit, history);
    InsertButtons(dialog);
    // Selected after all the inserts, so that typing goes to the line and not to a button.
    line->Select();
    line->SetText(text);

    const CommandId answer = Desktop()->ExecView(dialog);
    if (answer != Cmd::Cancel) text = line->GetText();
    return answer;
}

}  // namespace

CommandId InputBox(std::string_view title, std::string_view label, std::string& text, int limit, HistoryId history,
                   HelpId help) {
    return Ask(kUsualWidth, title, label, text, limit, history, help);
}

CommandId InputBoxWide(std::string_view title, std::string_view label, std::string& text, int limit,
                       HistoryId history) {
    return Ask(kWideWidth, title, label, text, limit, history);
}

}  // namespace tui
