/*
 * Shows a memo as plain lines in a modal dialog. `SplitLines` cuts the text once, with tabs
 * already turned into spaces, and `TMemoText` keeps its own copies of the lines. Their number and
 * greatest width set the scroll limits, and `Draw` paints the part of them that the scroll
 * position selects.
 */
#include "desk/dbf/dbf_memo_view.h"

#include <algorithm>

#include "resources/desk/database.h"
#include "resources/tui/commands.h"
#include "resources/tui/message_box.h"
#include "tui/dialogs/button.h"
#include "tui/dialogs/dialog.h"
#include "tui/program/program.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"
#include "tui/views/draw_buffer.h"
#include "tui/views/scroll_bar.h"

namespace desk {

using namespace core;
using namespace tui;

namespace {

constexpr TRect kMemoDialogBounds{0, 0, 70, 20};
constexpr char kTab = '\t';
constexpr int kTabSize = 8;

// Lines end at CR, LF or both; a soft return of some editors (8Dh) stays, for it is a letter in cp866.
std::vector<std::string> SplitLines(std::string_view text) {
    // There is at least one line, even for an empty text, and a line break at the very end adds an
    // empty one.
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else if (c == kTab) {
            // A tab fills up to the next multiple of 8: after 3 characters it adds 5 spaces, after
            // 8 it adds 8.
            lines.back().append(kTabSize - lines.back().size() % kTabSize, ' ');
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

}  // namespace

TMemoText::TMemoText(const TRect& bounds, TScrollBar* horizontalBar, TScrollBar* verticalBar, std::string_view text)
    : TScroller(bounds, horizontalBar, verticalBar), lines_(SplitLines(text)) {
    options.Set(Option::Selectable);
    int widest = 0;
    for (const std::string& line : lines_) widest = std::max(widest, static_cast<int>(line.size()));
    SetLimit(widest, static_cast<int>(lines_.size()));
}

void TMemoText::Draw() {
    const Attr color = GetColor(1);
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer line(color);
        const int index = y + delta.y;
        // A line may end left of the scrolled view, and `substr` throws when it starts past the
        // end. Rows without text are still written, which clears what stood there.
        if (index < std::ssize(lines_) && delta.x < std::ssize(lines_[index])) {
            line.MoveStr(0, std::string_view(lines_[index]).substr(delta.x, size.x), color);
        }
        WriteLine(y, line);
    }
}

void RunMemoDialog(std::string_view text) {
    TDialog dialog(kMemoDialogBounds, GetString(Text::DbfMemoTitle));
    dialog.options.Set(kCentered);
    dialog.helpCtx = Help::DatabaseWindow;
    const TPoint size = dialog.size;
    // The bar comes first because the text needs a pointer to it. The dialog owns both.
    auto* vertical = dialog.Insert(std::make_unique<TScrollBar>(TRect(size.x - 2, 2, size.x - 1, size.y - 4)));
    auto* memo =
        dialog.Insert(std::make_unique<TMemoText>(TRect(2, 2, size.x - 2, size.y - 4), nullptr, vertical, text));
    const int buttonWidth = 10;
    const int left = (size.x - buttonWidth) / 2;
    dialog.Insert(std::make_unique<TButton>(TRect(left, size.y - 3, left + buttonWidth, size.y - 1),
                                            GetString(Text::Ok), Cmd::Ok, ButtonFlag::Default));
    memo->Select();
    detail::ExecOnDesktop(dialog);
}

}  // namespace desk
