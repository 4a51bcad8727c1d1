/*
 * Drives the process's own terminal through standard input and output. Bytes come from TypeAhead
 * first and then from the descriptor, pass through the decoder and leave NextInput as keys, mouse
 * reports or pastes; pictures go from the painter to WriteToTerminal. Outside the full screen no
 * picture is shown and no key is polled, while printed text is written at once instead of being
 * held. Resizes and continuations arrive as notices, which HeedSignals turns into a new
 * measurement and a whole repaint.
 */
#include "host/terminal/tty.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <utility>
#include <vector>

#include "host/environment.h"
#include "host/serial/serial_line.h"
#include "host/terminal/input_decoder.h"
#include "host/terminal/painter.h"
#include "host/terminal/signals.h"
#include "host/terminal/terminal_text.h"
#include "host/terminal/tty_mode.h"
#include "host/terminal/typed_line.h"
#include "host/terminal/wake_source.h"

namespace host {
namespace {

constexpr ScreenSize kUsualSize{80, 25};
// A tune of many tones is one ring.
constexpr Duration kBellInterval = 250 * kMillisecond;

ScreenSize MeasureTerminal() {
    winsize size{};
    // Output that is no terminal, or one that reports a zero size, counts as the usual size.
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return kUsualSize;
    return {size.ws_col, size.ws_row};
}

int BytesWaiting() {
    int count = 0;
    return static_cast<int>(TypeAhead().size()) + (ioctl(STDIN_FILENO, FIONREAD, &count) == 0 ? count : 0);
}

// Gives at most that many bytes, and possibly fewer, since one call does not mix typed-ahead bytes
// with those of the descriptor. Empty means the end of input or a failed read.
std::string ReadBytes(int most) {
    std::string bytes(static_cast<std::size_t>(most), '\0');
    if (!TypeAhead().empty()) {
        bytes.resize(TypeAhead().copy(bytes.data(), bytes.size()));
        TypeAhead().erase(0, bytes.size());
        return bytes;
    }
    ssize_t count = 0;
    do count = read(STDIN_FILENO, bytes.data(), bytes.size());
    while (count < 0 && errno == EINTR);
    bytes.resize(static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
    return bytes;
}

std::string Base64(std::string_view bytes) {
    constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::string_view group = bytes.substr(at, 3);
        unsigned bits = 0;
        for (std::size_t i = 0; i < 3; ++i) bits = bits << 8 | (i < group.size() ? std::uint8_t(group[i]) : 0u);
        // A group of n bytes gives n + 1 digits, and '=' fills the rest: "Hi" makes the bits
        // 0x486900 and so "SGk=".
        for (std::size_t i = 0; i < 4; ++i) text += i <= group.size() ? kDigits[bits >> (18 - 6 * i) & 0x3F] : '=';
    }
    return text;
}

class Tty final : public Terminal {
public:
    bool Open() override {
        if (InFullScreen()) return true;
        // Comes before the full screen is entered, so that a deadly signal from then on gives the
        // terminal back.
        InstallTerminalSignals();
        if (!EnterFullScreen()) return false;
        decoder_.SetBackspaceIsControlH(ErasesWithControlH());
        StartAfresh();
        return true;
    }

    void Close() override {
        LeaveFullScreen();
        // Written after leaving, so that the text lands on the ordinary screen. The exchange
        // empties the store, and a second Close prints nothing twice.
        WriteToTerminal(std::exchange(heldOutput_, {}));
    }

    ScreenSize Size() override {
        // A resize counts here even if nothing has been shown since it came.
        HeedSignals();
        return {std::clamp(realSize_.width, kSmallestScreen.width, kLargestScreen.width),
                std::clamp(realSize_.height, kSmallestScreen.height, kLargestScreen.height)};
    }

    void RequestSize(ScreenSize size) override {
        // Height comes first: 80 by 25 is sent as "\x1b[8;25;80t". `realSize_` stays as it is
        // until the terminal reports a resize.
        Send("\x1b[8;" + std::to_string(size.height) + ';' + std::to_string(size.width) + 't');
    }

    bool ReportsReleases() const override { return decoder_.ReportsReleases(); }
    void CatchCloseRequests(bool on) override { CatchTermination(on); }
    bool TakeCloseRequest() override { return TakeNotice(Notice::CloseRequested); }
    void Repaint() override { StartAfresh(); }
    // Merely stored; the next Show sends it if it differs from the title shown.
    void SetTitle(std::string_view title) override { title_ = TitleForTerminal(title); }

    void Bell() override {
        const Duration now = TheClock().Monotonic();
        if (now - lastBell_ < kBellInterval) return;
        lastBell_ = now;
        Send("\a");
    }

    void Print(std::string_view text) override {
        heldOutput_ += TextForTerminal(text);
        if (!InFullScreen()) WriteToTerminal(std::exchange(heldOutput_, {}));
    }

    void PrintRows(int count) override {
        WriteToTerminal(painter_.PaintAsLines(video, count, MeasureTerminal().width));
    }

    std::string ReadLine() override {
        TypedLine line;
        WithKeyInput([&] {
            while (!line.Done()) {
                // One byte at a time, so that what follows the line end stays unread for the next
                // reader. At the end of input the line is what was typed so far.
                const std::string byte = ReadBytes(1);
                if (byte.empty()) return;
                WriteToTerminal(line.Feed(byte.front()));
            }
        });
        return TextFromTerminal(line.Text());
    }

private:
    void Show() override {
        if (!InFullScreen()) return;
        HeedSignals();
        // Clipped to the real size, not to the clamped one that Size gives, as the terminal may be
        // smaller than the smallest screen.
        std::string bytes = painter_.Paint(video, realSize_);
        if (title_ != shownTitle_) bytes += "\x1b]2;" + title_ + '\a';
        shownTitle_ = title_;
        WriteToTerminal(bytes);
    }

    // Reads no further than the input it returns, unless that is a paste. What was typed ahead then stays with the
    // terminal for whoever comes next, be it a command or the restarted program.
    std::optional<Input> NextInput() override {
        if (!InFullScreen()) return std::nullopt;
        if (decoder_.HasInput()) return decoder_.Take();
        // Precedes HeedSignals, because being stopped and continued leaves a notice that must be
        // heeded before anything is read.
        StepAsideInTheBackground();
        HeedSignals();

        const Duration now = TheClock().Monotonic();
        int waiting = BytesWaiting();
        if (waiting == 0) decoder_.Silence(now);
        while (waiting > 0 && !decoder_.HasInput()) {
            const int count = decoder_.InPaste() ? waiting : 1;
            for (char byte : ReadBytes(count)) decoder_.Feed(byte, now);
            waiting -= count;
        }
        // If five bytes wait and the first three complete a key, two are left over, and the
        // decoder learns that more came along with it.
        if (waiting > 0) decoder_.NoteBurst();
        return decoder_.Take();
    }

    void WaitForInput(Duration timeout) override {
        if (!InFullScreen()) return TheClock().Sleep(timeout);
        // Input is already there, so this returns without sleeping and refreshes no more than once
        // a tick.
        if (decoder_.HasInput() || BytesWaiting() > 0) return RefreshIfDue();
        Refresh();
        // Waking by the decoder's deadline lets the next Poll tell it of the silence.
        if (const auto deadline = decoder_.Deadline()) timeout = std::min(timeout, *deadline - TheClock().Monotonic());

        // Standard input must stay first, since the hangup test below looks at the front.
        std::vector<pollfd> descriptors{{STDIN_FILENO, POLLIN}};
        for (int descriptor : WakeSource::ArmedDescriptors()) descriptors.push_back({descriptor, POLLIN});
        PollUntilNotice(descriptors, timeout);

        if (descriptors.front().revents & (POLLHUP | POLLERR | POLLNVAL)) DieOf(SIGHUP);
        for (const pollfd& descriptor : descriptors) {
            if (descriptor.revents == 0) continue;
            WakeSource::Disarm(descriptor.fd);
            // An error or hangup on a port disarms it too, but does not count as line input.
            if (descriptor.fd != STDIN_FILENO && (descriptor.revents & POLLIN)) NoteLineInput();
        }
    }

    // Without its last line end, which would make a shell run what is pasted into it.
    void ExportClipboard(std::string_view text) override {
        std::string bytes = TextForTerminal(text);
        if (bytes.ends_with('\n')) bytes.pop_back();
        // Base64 keeps the text's own bytes from ending the sequence early.
        Send("\x1b]52;c;" + Base64(bytes) + '\a');
    }

    void HeedSignals() {
        const bool continued = TakeNotice(Notice::Continued);
        // The full screen must be back before the size is measured and the picture sent again.
        if (continued) ResumeFullScreen();
        // The resize notice is taken first, even after a continuation; left standing, it would
        // cause a second whole repaint.
        if (TakeNotice(Notice::Resized) || continued) StartAfresh();
    }

    void StartAfresh() {
        realSize_ = MeasureTerminal();
        painter_.Forget();
        // Makes the next Show send a title that is not empty again.
        shownTitle_.clear();
    }

    static void Send(std::string_view bytes) {
        if (InFullScreen()) WriteToTerminal(bytes);
    }

    Painter painter_{GuessColorDepth(GetHostEnv("TERM").value_or(""), GetHostEnv("COLORTERM").value_or(""))};
    InputDecoder decoder_;
    ScreenSize realSize_ = MeasureTerminal();
    std::string heldOutput_;
    std::string title_;
    std::string shownTitle_;
    // Lets the first ring through even when the clock starts at zero.
    Duration lastBell_ = -kBellInterval;
};

}  // namespace

// Bytes placed here are read before those of standard input. The string is never destroyed, so it
// stays usable while the process exits.
std::string& TypeAhead() {
    static std::string& bytes = *new std::string;
    return bytes;
}

Terminal& ProcessTerminal() {
    // Never destroyed, since a fault may be reported at any time.
    static Terminal& terminal = *new Tty;
    return terminal;
}

}  // namespace host
