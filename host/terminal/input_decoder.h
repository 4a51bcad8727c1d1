#pragma once

#include <deque>
#include <optional>
#include <string>

#include "host/clock.h"
#include "host/terminal/input.h"

namespace host {

class ControlSequence;

// Turns the bytes that a terminal sends into keys, mouse reports and pastes. What it does not understand it drops.
class InputDecoder {
public:
    static constexpr Duration kEscapeTimeout = 30 * kMillisecond;     // Until a lone ESC is the Esc key.
    static constexpr Duration kSequenceTimeout = 500 * kMillisecond;  // Until half a sequence is given up.
    static constexpr Duration kPasteTimeout = 5 * kSecond;            // Until a paste that lacks its end is ended.
    static constexpr Duration kReleaseTimeout = 100 * kMillisecond;   // Longer than between a held key's repeats.

    // For terminals whose Backspace key sends BS rather than DEL.
    void SetBackspaceIsControlH(bool is) { backspaceIsControlH_ = is; }

    void Feed(char byte, Duration now);

    // When silence will mean something, and the news that it has lasted until now.
    std::optional<Duration> Deadline() const;
    void Silence(Duration now);

    // More input is queued up, so the last key came in a burst rather than by being held down.
    void NoteBurst() { ReleaseLastKey(); }

    bool InPaste() const { return state_ == State::Paste; }
    bool HasInput() const { return !decoded_.empty(); }
    std::optional<Input> Take();

    bool ReportsReleases() const { return reportsReleases_; }

private:
    enum class State { Ground, Escape, Csi, Ss3, ConsoleFunctionKey, OldMouseReport, Character, Paste };

    void Begin(State state);
    void FeedGround(char byte, Modifiers modifiers);
    void FeedEscape(char byte);
    void FeedSequence(char byte);
    void FeedConsoleFunctionKey(char byte);
    void FeedCharacter(char byte);
    void FeedPaste(char byte);
    void EndCsi(const ControlSequence& sequence);
    void EndPaste();
    void DecodeMouse(const ControlSequence& sequence);

    void EmitKey(const std::optional<KeyStroke>& stroke);
    void EmitForeignCharacter(char32_t character);
    void EmitPress(const KeyStroke& stroke, bool guessRelease);
    void Emit(Input input);
    void ReleaseLastKey();
    Duration StateTimeout() const;

    State state_ = State::Ground;
    std::string pending_;
    Modifiers pendingModifiers_;
    Duration lastByte_ = 0;

    std::deque<Input> decoded_;
    MouseButtons buttons_;
    std::optional<std::uint8_t> unreleasedScan_;
    bool reportsReleases_ = false;
    bool backspaceIsControlH_ = false;
};

}  // namespace host
