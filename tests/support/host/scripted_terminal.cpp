/*
 * Plays a scripted user against a program that polls for input. The builder methods append steps
 * to script_; WaitForInput runs the front one, and steps that send input put it into arrived_,
 * from which NextInput hands it out. Waiting moves the scripted clock, not real time. Waits that
 * bring nothing on are tallied until they count as endless, and then an exception ends the run
 * with a picture of the screen.
 */
#include "tests/support/host/scripted_terminal.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "host/terminal/keyboard.h"
#include "host/terminal/terminal_text.h"
#include "tests/support/host/key_names.h"

namespace test {
namespace {

using namespace host;

// Both must be passed before a wait counts as endless, so that long time-outs and quick animations can run out.
constexpr int kMostVainWaits = 5'000;
constexpr Duration kLongestVainTime = 120 * kSecond;
// No wait is free, or a program that waits for no time at all would never get anywhere.
constexpr Duration kShortestWait = kMillisecond;
constexpr Duration kLongestWait = 24 * 3600 * kSecond;
constexpr Duration kBetweenClicks = 10 * kTick;

int CountGlyphs(std::string_view utf8) {
    // Skips UTF-8 continuation bytes (10xxxxxx), so "é", which is C3 A9, counts as one.
    return static_cast<int>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

ScriptedTerminal::ScriptedTerminal(ScreenSize size) : previous_(SubstituteTerminal(this)), size_(size) {
    video.Reset(size);
}

ScriptedTerminal::~ScriptedTerminal() { SubstituteTerminal(previous_); }

ScriptedTerminal& ScriptedTerminal::Press(std::string_view names) {
    for (const KeyStroke& stroke : ParseKeys(names)) SendStroke(stroke);
    return *this;
}

ScriptedTerminal& ScriptedTerminal::Type(std::string_view text) {
    for (char character : TextFromTerminal(text)) {
        SendStroke(character == '\n'   ? PressKey(Scan::Enter)
                   : character == '\t' ? PressKey(Scan::Tab)
                                       : PressCharacter(character));
    }
    return *this;
}

ScriptedTerminal& ScriptedTerminal::Paste(std::string_view text) { return Send(host::Paste{TextFromTerminal(text)}); }

ScriptedTerminal& ScriptedTerminal::Send(Input input) {
    return Then([this, input = std::move(input)] { arrived_.push_back(input); });
}

ScriptedTerminal& ScriptedTerminal::SendStroke(const KeyStroke& stroke) {
    Send(stroke);
    // The release is a step of its own, so the program has polled the press before the key goes
    // up.
    return ReleaseMatters(stroke) ? Send(ReleaseKey(stroke.scan)) : *this;
}

ScriptedTerminal& ScriptedTerminal::Click(int x, int y, MouseButton button) {
    // Time passes before the press, which sets two Clicks in a row apart; DoubleClick adds its
    // second press without this gap.
    return Then([this] { clock.Advance(kBetweenClicks); }).Mouse(x, y, button).Mouse(x, y, {});
}

ScriptedTerminal& ScriptedTerminal::DoubleClick(int x, int y) {
    return Click(x, y).Mouse(x, y, MouseButton::Left).Mouse(x, y, {});
}

ScriptedTerminal& ScriptedTerminal::ClickOn(std::string text) {
    return WaitFor(text).Then([this, text] {
        const Place place = Find(text).value();
        // Click appends to the end of script_, so the steps still to come are set aside and put
        // back behind it. With A and B left, the script becomes pause, press, release, A, B.
        auto rest = std::exchange(script_, {});
        Click(place.x, place.y);
        script_.insert(script_.end(), rest.begin(), rest.end());
    });
}

ScriptedTerminal& ScriptedTerminal::Mouse(int x, int y, MouseButtons buttons) {
    return Send(MouseReport{buttons, x, y});
}

ScriptedTerminal& ScriptedTerminal::Resize(ScreenSize size) {
    return Then([this, size] { size_ = size; });
}

ScriptedTerminal& ScriptedTerminal::RequestClose() {
    return Then([this] { RequestCloseNow(); });
}

void ScriptedTerminal::RequestCloseNow() {
    if (!catchesClose_) throw std::runtime_error("A close request that the program does not catch has ended it.");
    closeRequested_ = true;
}

ScriptedTerminal& ScriptedTerminal::Idle(Duration duration) {
    // One Idle may span many waits, so the lambda keeps what is left between calls: 100 units
    // against time-outs of 40 pass as 40, 40 and 20. This time does not count as waited in vain.
    script_.push_back([this, left = duration](Duration timeout) mutable {
        const Duration passed = std::min(left, timeout);
        clock.Advance(passed);
        left -= passed;
        return left <= 0;
    });
    return *this;
}

ScriptedTerminal& ScriptedTerminal::WaitFor(std::string text) {
    script_.push_back([this, text = std::move(text)](Duration timeout) {
        if (Shows(text)) return true;
        WaitInVain(timeout, "The screen never showed \"" + text + "\".");
        return false;
    });
    return *this;
}

ScriptedTerminal& ScriptedTerminal::Then(std::function<void()> action) {
    script_.push_back([action = std::move(action)](Duration) {
        action();
        return true;
    });
    return *this;
}

ScriptedTerminal& ScriptedTerminal::TypeAhead(std::string_view names) {
    // These go straight into arrived_, without the releases that SendStroke may add.
    for (const KeyStroke& stroke : ParseKeys(names)) arrived_.emplace_back(stroke);
    return *this;
}

std::string ScriptedTerminal::Row(int y) const {
    std::string text;
    for (Cell cell : video.Row(y)) text += Glyph(cell.ch);
    // In a blank row nothing is found, and npos + 1 wraps round to 0, so the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string ScriptedTerminal::Text() const {
    std::string text;
    for (int y = 0; y < video.size.height; ++y) text += Row(y) + '\n';
    return text;
}

std::optional<ScriptedTerminal::Place> ScriptedTerminal::Find(std::string_view text) const {
    for (int y = 0; y < video.size.height; ++y) {
        // Row has dropped the trailing blanks, so enough are added back for a text that ends in
        // blanks to match at the end of a row.
        const std::string row = Row(y) + std::string(text.size(), ' ');
        if (const auto at = row.find(text); at != row.npos) {
            // The match is a byte offset, but a Place counts cells: behind "│ " (E2 94 82 20)
            // offset 4 becomes column 2.
            return Place{CountGlyphs(std::string_view(row).substr(0, at)), y};
        }
    }
    return std::nullopt;
}

void ScriptedTerminal::RequestSize(ScreenSize size) {
    if (grantsSizes) size_ = size;
}

bool ScriptedTerminal::TakeCloseRequest() { return std::exchange(closeRequested_, false); }

void ScriptedTerminal::SetTitle(std::string_view text) { title = TitleForTerminal(text); }

void ScriptedTerminal::Print(std::string_view text) { printed += TextForTerminal(text); }

void ScriptedTerminal::PrintRows(int count) {
    for (int y = 0; y < count; ++y) printed += Row(y) + '\n';
}

std::string ScriptedTerminal::ReadLine() { return TextFromTerminal(lineToRead); }

std::optional<Input> ScriptedTerminal::NextInput() {
    if (arrived_.empty()) return std::nullopt;
    Input input = std::move(arrived_.front());
    arrived_.pop_front();
    return input;
}

void ScriptedTerminal::WaitForInput(Duration timeout) {
    timeout = std::clamp(timeout, kShortestWait, kLongestWait);
    // No step is taken while input lies unread, so a step sees the screen after the program has
    // polled all that came before.
    if (!arrived_.empty()) return WaitInVain(kShortestWait, "The program waits, but leaves its input unread.");
    if (script_.empty()) return WaitInVain(timeout, "The script has run out, but the program still waits for input.");

    // The step is off the script while it runs, since it may add steps or make the program wait.
    Step step = std::move(script_.front());
    script_.pop_front();
    if (step(timeout)) {
        // A finished step is progress and clears the tally; an unfinished one goes back to the
        // front with the state it keeps.
        vainWaits_ = 0;
        vainTime_ = 0;
    } else {
        script_.push_front(std::move(step));
    }
}

void ScriptedTerminal::WaitInVain(Duration timeout, const std::string& complaint) {
    clock.Advance(timeout);
    vainTime_ += timeout;
    // Waits of one second pass the time limit at the 120th call but throw only at the 5000th;
    // waits of one millisecond pass the count after five seconds but throw only after 120.
    if (++vainWaits_ < kMostVainWaits || vainTime_ < kLongestVainTime) return;
    // Cleared before the throw, so that a caller who catches it and goes on waiting starts a new
    // tally.
    vainWaits_ = 0;
    vainTime_ = 0;
    throw std::runtime_error(complaint + " The screen:\n" + Text());
}

}  // namespace test
