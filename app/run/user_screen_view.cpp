/*
 * Keeps a picture of the user's screen in a hidden view, so that it is stored and loaded along
 * with that view. A new view copies the startup screen, `Store` writes the copy, and the loading
 * constructor puts it back as the startup screen instead of keeping it in the view. The loading
 * constructor must read the fields in the order in which `Store` writes them.
 */
#include "app/run/user_screen_view.h"

#include "core/screen/screen.h"
#include "core/streams/stream.h"
#include "host/process/loader_link.h"
#include "host/terminal/terminal.h"
#include "resources/app/run.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"

namespace app {
namespace {

using namespace core;

constexpr int kBytesPerCell = 2;

// The first and last scan line, as the BIOS has them.
constexpr std::uint16_t kUnderlineCursor = 0x0607;
constexpr std::uint16_t kHiddenCursor = 0xFFFF;

// The stored size has 16 bits, so of a very large screen only the last rows are kept.
ScreenImage Storable(ScreenImage screen) {
    // An empty image may have no width, which the division below could not take.
    if (screen.cells.empty()) return screen;
    // At 80 columns a row takes 160 bytes and 409 rows fit, so a screen of 500 rows loses its
    // first 91.
    const int surplus = std::max(screen.size.height - UINT16_MAX / (screen.size.width * kBytesPerCell), 0);
    screen.cells.erase(screen.cells.begin(), screen.cells.begin() + surplus * screen.size.width);
    screen.size.height -= surplus;
    // The cursor moves up with the rows that remain, and stops at the top if its own row was
    // dropped.
    screen.cursor.y = std::max(screen.cursor.y - surplus, 0);
    return screen;
}

}  // namespace

TUserScreenView::TUserScreenView(bool check)
    : TView(TRect()), screen_(Storable(Screen().startupScreen.value_or(ScreenImage()))), check_(check) {
    Hide();
}

TUserScreenView::TUserScreenView(TStream& stream) : TView(stream), loaded_(true) {
    const int bytes = stream.Read<std::uint16_t>();
    const int columns = stream.Read<std::uint16_t>();
    ScreenImage screen;
    screen.cursor.shape = stream.Read<std::uint16_t>() == kHiddenCursor ? CursorShape::Hidden : CursorShape::Underline;
    screen.cursor.x = stream.Read<std::uint8_t>();
    screen.cursor.y = stream.Read<std::uint8_t>();
    check_ = stream.Read<bool>();
    // Without an image the present startup screen stays, and no warning is given about the command
    // either.
    if (bytes == 0) return;
    // Only whole rows are accepted: at 80 columns the size must be a multiple of 160. Zero columns
    // are tested first, before the division.
    if (columns == 0 || bytes % (columns * kBytesPerCell) != 0) stream.Reject();
    if (!stream.Ok()) return;

    screen.Reset({columns, bytes / (columns * kBytesPerCell)});
    for (Cell& cell : screen.cells) cell = {stream.Read<char>(), stream.Read<std::uint8_t>()};
    // An image that breaks off does not replace the startup screen.
    if (!stream.Ok()) return;
    Screen().startupScreen = std::move(screen);
    if (check_ && host::TheLoader().welcome.outcome.exitCode != 0) tui::ShowWarning(Text::CommandFailed);
}

void TUserScreenView::Store(TStream& stream) const {
    TView::Store(stream);
    // `Storable` has cut the image to fit: 409 rows of 160 bytes make 65440.
    stream.WriteChecked<std::uint16_t>(screen_.cells.size() * kBytesPerCell);
    stream.WriteChecked<std::uint16_t>(screen_.size.width);
    stream.Write<std::uint16_t>(screen_.cursor.shape == CursorShape::Hidden ? kHiddenCursor : kUnderlineCursor);
    stream.WriteChecked<std::uint8_t>(screen_.cursor.x);
    stream.WriteChecked<std::uint8_t>(screen_.cursor.y);
    stream.Write(check_);
    for (const Cell cell : screen_.cells) {
        stream.Write<char>(cell.ch);
        stream.Write<std::uint8_t>(cell.attr);
    }
}

TUserScreenView* ShowUserScreenWindow(bool check) {
    // The view has to be made first, since it copies the old startup screen, which the lines below
    // replace with the terminal's present picture.
    TUserScreenView* view = tui::Desktop()->Insert(std::make_unique<TUserScreenView>(check));
    ScreenImage present = host::TheTerminal().video;
    present.cursor = {};
    Screen().startupScreen = std::move(present);
    return view;
}

}  // namespace app
