#include "host/terminal/tty_mode.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace host {
namespace {

// Nothing here asks the terminal a question: an answer could come after the program has ended. A terminal ignores the
// modes that it does not know.
constexpr std::string_view kEnter =
    "\x1b[22;0t"              // save the title
    "\x1b[?1049h"             // the alternate screen
    "\x1b[?7l"                // no wrapping at the margin
    "\x1b="                   // the keypad tells its keys apart
    "\x1b[?1002h\x1b[?1006h"  // buttons and drags, as SGR reports
    "\x1b[?2004h"             // bracketed paste
    "\x1b[>4;2m"              // modifyOtherKeys
    "\x1b[>31u";              // the kitty protocol: all keys, with releases, layouts and text

constexpr std::string_view kLeave =
    "\x1b[<u"
    "\x1b[>4m"
    "\x1b[?2004l"
    "\x1b[?1006l\x1b[?1002l"
    "\x1b>"
    "\x1b[?7h"
    "\x1b[0m\x1b[0 q\x1b[?25h"  // plain text, and the user's own cursor
    "\x1b[?1049l"
    "\x1b[23;0t";

termios foundModes;
std::atomic<pid_t> holder = 0;  // A forked child must not give back what its parent holds.
// Leaving the other screen twice would put the cursor back where the program started, above what the shell printed.
std::atomic<bool> suspended = false;

void TakeOver() {
    termios raw = foundModes;
    cfmakeraw(&raw);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXOFF);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    WriteToTerminal(kEnter);
}

}  // namespace

bool EnterFullScreen() {
    if (InFullScreen()) return true;
    if (!isatty(STDOUT_FILENO) || tcgetattr(STDIN_FILENO, &foundModes) != 0) return false;
    holder = getpid();
    TakeOver();
    return true;
}

void LeaveFullScreen() {
    if (holder != getpid()) return;
    // A program that ends while stopped has given the terminal back already, and may no longer own it.
    if (!suspended) {
        WriteToTerminal(kLeave);
        tcsetattr(STDIN_FILENO, TCSANOW, &foundModes);
    }
    holder = 0;
}

void SuspendFullScreen() {
    if (holder != getpid()) return;
    WriteToTerminal(kLeave);
    tcsetattr(STDIN_FILENO, TCSANOW, &foundModes);
    suspended = true;
}

void ResumeFullScreen() {
    if (!InFullScreen()) return;
    if (!suspended) WriteToTerminal(kLeave);
    TakeOver();
    suspended = false;
}

bool InFullScreen() { return holder != 0; }

bool ErasesWithControlH() { return foundModes.c_cc[VERASE] == '\b'; }

void WithKeyInput(const std::function<void()>& read) {
    termios found{};
    if (tcgetattr(STDIN_FILENO, &found) != 0) return read();
    termios editing = found;
    editing.c_iflag |= ICRNL;
    editing.c_lflag |= ISIG;
    editing.c_lflag &= ~(ICANON | ECHO);
    editing.c_cc[VMIN] = 1;
    editing.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &editing);
    read();
    tcsetattr(STDIN_FILENO, TCSANOW, &found);
}

void WriteToTerminal(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (errno == EAGAIN) {
            pollfd output{STDOUT_FILENO, POLLOUT};
            poll(&output, 1, -1);
        } else if (errno != EINTR) {
            return;
        }
    }
}

}  // namespace host
