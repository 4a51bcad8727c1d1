/*
 * Formats a message, sizes a box for it, runs the box and returns the command of the chosen
 * button. The public functions differ in how they get text and bounds, and meet in `RunBox`, or in
 * `PrintInstead` while there is no desktop. `RunBox` picks a plain text view or a scrolling one,
 * depending on whether the wrapped lines fit. A counter around the modal run tells
 * `MessageBoxActive` whether a box is open.
 */
#include "tui/program/message_box.h"

#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

#include "host/terminal/terminal.h"
#include "resources/tui/commands.h"
#include "resources/tui/message_box.h"
#include "tui/dialogs/button.h"
#include "tui/dialogs/dialog.h"
#include "tui/dialogs/static_text.h"
#include "tui/program/desktop.h"
#include "tui/resources/strings.h"
#include "tui/text/hot_text.h"
#include "tui/views/draw_buffer.h"
#include "tui/views/scroll_bar.h"

namespace tui {

using core::TPoint;
using core::TRect;

namespace {

constexpr int kMinTextWidth = 36;
constexpr int kMaxTextWidth = 70;
constexpr int kWidthPerButton = 13;
constexpr int kMinButtonWidth = 10;
constexpr int kButtonGap = 2;
constexpr int kFileNameWidth = 30;
// What the box needs around its text.
constexpr TPoint kMargins{6, 6};
constexpr TPoint kTextOrigin{3, 2};

struct StandardButton {
    BoxButton button;
    TextId text;
    CommandId command;
};

// The order of this table is the order of the buttons on screen. That is why `YesAfterNo` is an
// entry of its own behind `No`, with the same command as `Yes`.
constexpr StandardButton kStandardButtons[] = {
    {BoxButton::Yes, Text::Yes, Cmd::Yes},      {BoxButton::Ok, Text::Ok, Cmd::Ok},
    {BoxButton::No, Text::No, Cmd::No},         {BoxButton::Keep, Text::Keep, Cmd::Ok},
    {BoxButton::Append, Text::Append, Cmd::Ok}, {BoxButton::YesAfterNo, Text::YesAfterNo, Cmd::Yes},
    {BoxButton::All, Text::All, Cmd::Ok},       {BoxButton::Cancel, Text::Cancel, Cmd::Cancel},
};

// A count and not a flag, so that the end of a box opened over another one does not hide that the
// outer one still runs.
int boxesRunning = 0;

// Without the cast, characters from 0x80 up would be negative where char is signed, and would pass
// for control characters.
bool IsControl(char c) { return static_cast<unsigned char>(c) < ' '; }

HelpId HelpFor(BoxStyle style) {
    if (style.kind == BoxKind::About) return Help::AboutBox;
    // Tested before `Yes`, because a box with `All` may have `Yes` or `YesAfterNo` too.
    if (style.buttons.Has(BoxButton::All)) return Help::YesNoAllBox;
    if (style.buttons.HasAny({BoxButton::Yes, BoxButton::YesAfterNo})) {
        return style.buttons.Has(BoxButton::Cancel) ? Help::YesNoCancelBox : Help::YesNoBox;
    }
    // Relies on the help topics following each other in the order of `BoxKind`.
    return Help::WarningBox + static_cast<int>(style.kind);
}

int LongestLine(std::string_view text) {
    int longest = 0;
    int length = 0;
    for (char c : text) {
        // A CR starts again at 0 and other control characters take no room: "ab\rcdef" gives 4.
        length = c == '\r' ? 0 : length + !IsControl(c);
        longest = std::max(longest, length);
    }
    return longest;
}

// A box 42 wide leaves 37 columns, one more than the 36 characters for which `BoundsFor` makes it
// that wide.
int TextWidth(int boxWidth) { return boxWidth - kTextOrigin.x - 2; }

// Lines that have to be wrapped make the box taller, so that no part of a message is out of sight.
TRect BoundsFor(std::string_view text, BoxStyle style) {
    // Needs a desktop; `ShowText` checks for one before it calls.
    const TPoint room = Desktop()->size;
    const int forText = std::clamp(LongestLine(text), kMinTextWidth, kMaxTextWidth) + kMargins.x;
    // A text of 20 characters asks for 36 + 6 = 42 columns, but four buttons ask for 52, so the
    // box is 52 wide if the desktop has the room.
    const int width = std::min(std::max(forText, kWidthPerButton * std::popcount(style.buttons.Bits())), room.x);
    const auto lines = std::max<std::ptrdiff_t>(std::ssize(WrapText(text, TextWidth(width))),
                                                std::count(text.begin(), text.end(), '\r') + 1);
    // The height is limited to the desktop, yet not below 7, so that rows for the text remain even
    // on a very low one.
    const int height = static_cast<int>(std::min<std::ptrdiff_t>(lines + kMargins.y, std::max(room.y, kMargins.y + 1)));

    TRect bounds(0, 0, width, height);
    // A box taller than the desktop starts at its top row, not above it.
    bounds.Move((room.x - width) / 2, std::max(room.y - height, 0) / 2);
    return bounds;
}

void InsertButtons(TDialog& dialog, BoxButtons wanted) {
    // The buttons are collected first, because centring the row needs their total width.
    std::vector<std::unique_ptr<TButton>> buttons;
    int total = 0;
    for (const auto& [button, text, command] : kStandardButtons) {
        if (!wanted.Has(button)) continue;
        const std::string caption = GetString(text);
        const int width = std::max(kMinButtonWidth, CStrLen(caption) + 4);
        buttons.push_back(std::make_unique<TButton>(TRect(0, 0, width, 2), caption, command));
        total += width;
    }

    const int gaps = static_cast<int>(buttons.size()) - 1;
    // Two buttons of 10 in a box of 42 need 22 of 40 columns, so the gap stays 2 and the row
    // starts at (42 - 20 - 2) / 2 = 10. If they do not fit, the gap is dropped.
    const int gap = total + gaps * kButtonGap <= dialog.size.x - 2 ? kButtonGap : 0;
    int x = (dialog.size.x - total - gaps * gap) / 2;
    for (auto& button : buttons) {
        button->origin = {x, dialog.size.y - 3};
        x += button->size.x + gap;
        dialog.Insert(std::move(button));
    }
}

// The rows left by two above the text and three below it: a box 10 high has 5.
int TextRows(const TRect& bounds) { return bounds.b.y - bounds.a.y - kTextOrigin.y - 3; }

// A message taller than the screen can hold: its lines scroll beside a bar, with the arrow and page keys or the mouse.
class TScrolledText final : public TStaticText {
public:
    TScrolledText(const TRect& bounds, std::string shownText, TScrollBar& bar)
        : TStaticText(bounds, std::move(shownText)), bar_(bar), lines_(WrapText(text, size.x)) {
        // Needed for `HandleEvent` below to hear that the bar has moved.
        eventMask.Set(EventKind::Broadcast);
        // With 20 lines in 6 rows the bar runs from 0 to 14, where the last line is at the bottom.
        // A page is 5 lines, so one line stays in sight as a guide.
        const int last = std::max(0, static_cast<int>(lines_.size()) - size.y);
        bar_.SetParams(0, 0, last, std::max(1, size.y - 1), 1);
    }

    void Draw() override {
        const Attr color = GetColor(1);
        for (int y = 0; y < size.y; ++y) {
            TDrawBuffer row(color);
            // Rows past the last line are still written, as blanks, so nothing old remains there.
            if (const auto index = static_cast<std::size_t>(y + bar_.value); index < lines_.size()) {
                const auto [words, centred] = lines_[index];
                row.MoveStr(centred ? (size.x - static_cast<int>(words.size())) / 2 : 0, words, color);
            }
            WriteLine(y, row);
        }
    }

    void HandleEvent(TEvent& event) override {
        TStaticText::HandleEvent(event);
        if (event.IsBroadcast(Cmd::ScrollBarChanged) && event.info.View() == &bar_) DrawView();
    }

private:
    TScrollBar& bar_;
    std::vector<WrappedLine> lines_;  // of `text`, which the view keeps
};

CommandId PrintInstead(std::string text) {
    // Must come before the erasing, which would take the CRs too and join the words on both sides.
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::erase_if(text, IsControl);
    host::TheTerminal().Print(text + "\n");
    return Cmd::Ok;
}

CommandId RunBox(const TRect& bounds, std::string text, BoxStyle style) {
    TDialog dialog(bounds, GetString(Text::WarningTitle + static_cast<int>(style.kind)));
    dialog.helpCtx = HelpFor(style);
    const TRect textBounds(kTextOrigin, {kTextOrigin.x + TextWidth(dialog.size.x), dialog.size.y - 3});
    if (std::ssize(WrapText(text, TextWidth(dialog.size.x))) > TextRows(bounds)) {
        const int barColumn = textBounds.b.x;
        // The bar is inserted before the text, which keeps a reference to it and sets its range on
        // construction. The dialog owns both.
        auto* bar = dialog.Insert(
            std::make_unique<TScrollBar>(TRect(barColumn, textBounds.a.y, barColumn + 1, textBounds.b.y)));
        bar->options.Set(Option::PostProcess);  // the keys reach it past the buttons
        dialog.Insert(std::make_unique<TScrolledText>(textBounds, std::move(text), *bar));
    } else {
        dialog.Insert(std::make_unique<TStaticText>(textBounds, std::move(text)));
    }
    InsertButtons(dialog, style.buttons);
    // Done once all views are in, to put the focus on the first button.
    dialog.SelectNext(false);

    ++boxesRunning;
    const CommandId answer = Desktop()->ExecView(dialog);
    --boxesRunning;
    return answer;
}

CommandId ShowText(const std::string& text, BoxStyle style) {
    return Desktop() ? RunBox(BoundsFor(text, style), text, style) : PrintInstead(text);
}

}  // namespace

CommandId MessageBoxStr(std::string_view format, FormatArgs args, BoxStyle style) {
    return ShowText(FormatStrEx(format, args), style);
}

CommandId MessageBoxId(TextId format, FormatArgs args, BoxStyle style) { return ShowText(Format(format, args), style); }

CommandId MessageBoxTitled(std::string_view format1, std::string_view format2, FormatArgs args1, FormatArgs args2,
                           BoxStyle style) {
    std::string first = FormatStrEx(format1, args1);
    // "A" and "B" become "A\rB". An empty first text adds no CR, as that would leave a blank line
    // at the top.
    if (!first.empty() && !first.ends_with('\r')) first += '\r';
    return ShowText(first + FormatStrEx(format2, args2), style);
}

CommandId MessageBoxRect(const TRect& bounds, std::string_view format, FormatArgs args, BoxStyle style) {
    const std::string text = FormatStrEx(format, args);
    return Desktop() ? RunBox(bounds, text, style) : PrintInstead(text);
}

// Esc answers `Cmd::Cancel` and so counts as a no.
bool Confirm(TextId format, FormatArgs args) { return MessageBoxId(format, args, kConfirmationBox) == Cmd::Yes; }

void FileMessageBox(std::string_view name) { ShowError(Text::CannotWriteFile, FitName(name, kFileNameWidth)); }

bool MessageBoxActive() { return boxesRunning > 0; }

}  // namespace tui
