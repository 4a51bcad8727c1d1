/*
 * Switches the user's terminal between its original modes and raw input, and reads, writes and
 * measures it. The constructor saves the original modes once, and each later mode set is derived
 * from that copy, so repeated switches do not add up. The destructor puts the copy back.
 */
#include "loader/console.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "loader/system.h"

namespace loader {
namespace {

constexpr winsize kUsualWindow{.ws_row = 25, .ws_col = 80};

constexpr std::string_view kResetSequence =
    "\x1b[<u\x1b[>4m"                               // keyboard protocols
    "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l"  // mouse reports
    "\x1b[?1004l\x1b[?2004l\x1b[?1l\x1b>"           // focus reports, bracketed paste, cursor keys, keypad
    "\x1b[0m\x1b[?7h\x1b[0 q\x1b[?25h\x1b[?1049l"   // colours, wrapping, the cursor, the other screen
    "\x1b[23;0t\r\n";                               // the title that the program saved

}  // namespace

bool Console::Exists() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

Console::Console() {
    tcgetattr(STDIN_FILENO, &original_);
    // Must follow tcgetattr, since it builds the raw modes from what that saved.
    PassOutputThrough(false);
}

Console::~Console() { GiveBack(); }

void Console::GiveBack() { tcsetattr(STDIN_FILENO, TCSANOW, &original_); }

void Console::PassOutputThrough(bool on) {
    termios modes = original_;
    cfmakeraw(&modes);
    // cfmakeraw also turns output processing off. Restoring the output flags keeps the terminal's
    // own newline handling while no command's terminal does that work.
    if (!on) modes.c_oflag = original_.c_oflag;
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
}

winsize Console::Window() const {
    winsize window{};
    // A terminal may answer with zero rows or columns, which counts as not knowing.
    const bool known = ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) == 0 && window.ws_row > 0 && window.ws_col > 0;
    return known ? window : kUsualWindow;
}

host::ScreenSize Console::Size() const {
    const winsize window = Window();
    // A window of 300 by 10 gives a screen of 255 by 12, so the screen can be larger than the
    // window.
    return {std::clamp<int>(window.ws_col, host::kSmallestScreen.width, host::kLargestScreen.width),
            std::clamp<int>(window.ws_row, host::kSmallestScreen.height, host::kLargestScreen.height)};
}

std::optional<std::string> Console::Read() {
    char block[4096];
    const ssize_t count = read(STDIN_FILENO, block, sizeof block);
    if (count > 0) return std::string(block, static_cast<std::size_t>(count));
    // An empty string means nothing for now, so the caller may try again. End of input and other
    // errors give no value.
    if (count < 0 && (errno == EAGAIN || errno == EINTR)) return std::string();
    return std::nullopt;
}

void Console::Write(std::string_view bytes) { WriteAll(STDOUT_FILENO, bytes); }

void Console::Reset() { Write(kResetSequence); }

}  // namespace loader
