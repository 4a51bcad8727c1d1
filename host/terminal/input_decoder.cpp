/*
 * Decodes terminal bytes one at a time with a state machine. Feed hands each byte to the handler
 * of the current state, pending_ gathers the unfinished part, and finished input queues up in
 * decoded_ until Take fetches it. Feed does not look at deadlines itself, so the caller has to
 * wait until Deadline and then call Silence, which settles a lone ESC, a broken sequence or an
 * open paste. Silence also supplies the release of a key on terminals that report none, tracked in
 * unreleasedScan_.
 */
#include "host/terminal/input_decoder.h"

#include <algorithm>
#include <utility>

#include "host/terminal/control_sequence.h"
#include "host/terminal/keyboard.h"
#include "host/terminal/terminal_text.h"
#include "host/terminal/video.h"
#include "host/text/cp866.h"

namespace host {
namespace {

constexpr char kEsc = 0x1B;
// pending_ may grow one beyond this, and that extra byte marks the sequence as too long. It is
// still read to its final letter, then dropped, so its tail does not turn into keys.
constexpr std::size_t kLongestParameters = 64;
constexpr std::size_t kOldMouseReportSize = 3;
constexpr int kPasteStart = 200;
constexpr std::string_view kPasteEnd = "\x1b[201~";

// The bits of a mouse report's first parameter. The two lowest number the button, or the wheel's direction.
enum class MouseBit : int { Shift = 4, Alt = 8, Ctrl = 16, Motion = 32, Wheel = 64, ExtraButton = 128 };
constexpr int kButtonNumber = 3;

bool IsContinuation(char byte) { return (byte & 0xC0) == 0x80; }

// The length of the UTF-8 sequence that a byte begins; 0 for one that begins none.
std::size_t SequenceLength(char first) {
    // C0h and C1h could only begin overlong forms, and bytes above F4h would pass the end of
    // Unicode. Continuation bytes begin nothing either.
    const auto byte = static_cast<unsigned char>(first);
    if (byte < 0x80) return 1;
    if (byte < 0xC2 || byte > 0xF4) return 0;
    return byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
}

// CapsLock is left out of the comparison, but any further modifier, such as Shift, makes it an
// ordinary key.
bool StandsForAltTap(const KeyStroke& stroke) {
    return stroke.key == Key::Space && stroke.modifiers.Without(Modifier::CapsLock) == Modifier::Ctrl;
}

}  // namespace

void InputDecoder::Feed(char byte, Duration now) {
    // Each byte restarts the wait, so timeouts count from the last byte and not from the start of
    // a sequence.
    lastByte_ = now;
    switch (state_) {
        case State::Ground: return FeedGround(byte, {});
        case State::Escape: return FeedEscape(byte);
        case State::Csi:
        case State::Ss3: return FeedSequence(byte);
        case State::ConsoleFunctionKey: return FeedConsoleFunctionKey(byte);
        case State::Character: return FeedCharacter(byte);
        case State::Paste: return FeedPaste(byte);
        // The three bytes after "ESC [ M" are swallowed, or they would be taken for typed
        // characters.
        case State::OldMouseReport:
            pending_ += byte;
            if (pending_.size() == kOldMouseReportSize) Begin(State::Ground);
    }
}

std::optional<Duration> InputDecoder::Deadline() const {
    // An unfinished state goes before a release that is due, which then waits for the same
    // deadline.
    if (state_ != State::Ground) return lastByte_ + StateTimeout();
    if (unreleasedScan_) return lastByte_ + kReleaseTimeout;
    return std::nullopt;
}

void InputDecoder::Silence(Duration now) {
    const auto deadline = Deadline();
    // A call that comes too early changes nothing.
    if (!deadline || now < *deadline) return;
    ReleaseLastKey();
    if (state_ == State::Escape) EmitKey(PressKey(Scan::Esc));
    // A paste that lacks its end still delivers what has arrived; other unfinished sequences are
    // dropped by the return to Ground.
    if (state_ == State::Paste) EndPaste();
    Begin(State::Ground);
}

std::optional<Input> InputDecoder::Take() {
    if (decoded_.empty()) return std::nullopt;
    std::optional<Input> input = std::move(decoded_.front());
    decoded_.pop_front();
    return input;
}

Duration InputDecoder::StateTimeout() const {
    return state_ == State::Escape ? kEscapeTimeout : state_ == State::Paste ? kPasteTimeout : kSequenceTimeout;
}

// Clears pending_, so callers read it before this call and append to it after.
void InputDecoder::Begin(State state) {
    state_ = state;
    pending_ = {};
}

// Also takes the byte that broke off another state, hence the reset at the start. A stray
// continuation byte is dropped.
void InputDecoder::FeedGround(char byte, Modifiers modifiers) {
    Begin(State::Ground);
    if (byte == kEsc) {
        Begin(State::Escape);
    } else if (byte == '\b' && backspaceIsControlH_) {
        EmitKey(PressKey(Scan::Backspace, modifiers));
    } else if (SequenceLength(byte) == 1) {
        EmitKey(KeyOfCharacter(static_cast<char32_t>(byte), modifiers));
    } else if (SequenceLength(byte) > 1) {
        Begin(State::Character);
        pending_ += byte;
        pendingModifiers_ = modifiers;
    }
}

void InputDecoder::FeedEscape(char byte) {
    if (byte == '[') return Begin(State::Csi);
    if (byte == 'O') return Begin(State::Ss3);
    // The state stays Escape, as the second ESC may begin a sequence: "ESC ESC [ A" is Esc, then
    // Up.
    if (byte == kEsc) return EmitKey(PressKey(Scan::Esc));
    FeedGround(byte, Modifier::Alt);
}

void InputDecoder::FeedSequence(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    // A byte that cannot belong to the sequence abandons it and is read afresh, so an ESC here
    // starts the next one.
    if (code < ' ' || code > '~') return FeedGround(byte, {});
    // Some terminals end their shifted keys with "$", which the standard counts among the inner characters.
    if (code < '@' && byte != '$') {
        if (pending_.size() <= kLongestParameters) pending_ += byte;
        return;
    }
    const bool csi = state_ == State::Csi;
    if (csi && pending_.empty() && byte == '[') return Begin(State::ConsoleFunctionKey);
    if (csi && pending_.empty() && byte == 'M') return Begin(State::OldMouseReport);

    const auto sequence = pending_.size() <= kLongestParameters ? ControlSequence::Parse(pending_, byte) : std::nullopt;
    // Ground comes before EndCsi, which may begin a paste that a later reset would cancel.
    Begin(State::Ground);
    if (!sequence) return;
    csi ? EndCsi(*sequence) : EmitKey(KeyOfSs3(*sequence));
}

// The Linux console sends F1 to F5 as "ESC [ [" and a letter.
void InputDecoder::FeedConsoleFunctionKey(char byte) {
    Begin(byte == kEsc ? State::Escape : State::Ground);
    // Counts on F1 to F5 having consecutive scan codes: "C" is F1 plus 2, so F3.
    if (byte >= 'A' && byte <= 'E') EmitKey(PressKey(static_cast<Scan>(static_cast<int>(Scan::F1) + byte - 'A')));
}

void InputDecoder::FeedCharacter(char byte) {
    if (!IsContinuation(byte)) return FeedGround(byte, {});
    pending_ += byte;
    if (pending_.size() < SequenceLength(pending_.front())) return;
    if (const auto character = DecodeUtf8(pending_)) {
        const auto stroke = KeyOfCharacter(character->value, pendingModifiers_);
        EmitKey(stroke);
        // With Alt held, a character that has no key is dropped rather than inserted.
        if (!stroke && pendingModifiers_.Empty()) EmitForeignCharacter(character->value);
    }
    Begin(State::Ground);
}

void InputDecoder::FeedPaste(char byte) {
    pending_ += byte;
    // Tested after each byte, so the end mark is found even when it arrives in pieces.
    if (!pending_.ends_with(kPasteEnd)) return;
    pending_.resize(pending_.size() - kPasteEnd.size());
    EndPaste();
}

void InputDecoder::EndPaste() {
    if (std::string text = TextFromTerminal(pending_); !text.empty()) Emit(Paste{std::move(text)});
    Begin(State::Ground);
}

void InputDecoder::EndCsi(const ControlSequence& sequence) {
    if (sequence.Marker() == '<') return DecodeMouse(sequence);
    if (sequence.Final() == '~' && sequence.Parameter(0) == kPasteStart) return Begin(State::Paste);
    const auto stroke = KeyOfCsi(sequence);
    stroke ? EmitKey(stroke) : EmitForeignCharacter(CharacterOfCsi(sequence));
}

// "CSI < bits ; column ; row M", with "m" for a release.
void InputDecoder::DecodeMouse(const ControlSequence& sequence) {
    const bool released = sequence.Final() == 'm';
    const auto bits = Flags<MouseBit>::FromBits(sequence.Parameter(0));
    const int number = bits.Bits() & kButtonNumber;
    if ((!released && sequence.Final() != 'M') || bits.Has(MouseBit::ExtraButton)) return;

    if (bits.Has(MouseBit::Wheel)) {
        // Bits 64 are Up and 65 Down; the sideways 66 and 67 are ignored. The release is guessed
        // even where the terminal reports releases, because a wheel has none.
        if (!released && number <= 1) EmitPress(PressKey(number == 0 ? Scan::Up : Scan::Down), true);
        return;
    }
    constexpr MouseButtons kButtons[] = {MouseButton::Left, {}, MouseButton::Right, {}};
    // Buttons 1 and 3 map to an empty set and change nothing. Motion leaves buttons_ alone, so a
    // drag reports the buttons held since their press.
    if (!bits.Has(MouseBit::Motion)) buttons_.Set(kButtons[number], !released);

    // Columns and rows count from 1 and the report from 0: "<0;10;5M" gives x 9 and y 4. Values
    // off the largest screen are moved to its edge.
    MouseReport report{buttons_, std::clamp(sequence.Parameter(1), 1, kLargestScreen.width) - 1,
                       std::clamp(sequence.Parameter(2), 1, kLargestScreen.height) - 1};
    report.modifiers.Set(Modifier::LeftShift, bits.Has(MouseBit::Shift));
    report.modifiers.Set(Modifier::Alt, bits.Has(MouseBit::Alt));
    report.modifiers.Set(Modifier::Ctrl, bits.Has(MouseBit::Ctrl));
    Emit(report);
}

void InputDecoder::EmitKey(const std::optional<KeyStroke>& stroke) {
    if (!stroke) return;
    if (stroke->scan & kScanReleased) {
        // The first real release shows that guessing is not needed. The guessed one is cancelled,
        // or Emit would put it before the real one.
        if (!std::exchange(reportsReleases_, true)) unreleasedScan_.reset();
        Emit(*stroke);
    } else if (StandsForAltTap(*stroke)) {
        Emit(PressKey(Scan::Alt, Modifier::Alt));
        Emit(ReleaseKey(kScanAlt));
    } else {
        EmitPress(*stroke, !reportsReleases_);
    }
}

// Its escape must not come as keys: the digits could be taken for hot keys.
void InputDecoder::EmitForeignCharacter(char32_t character) {
    if (IsControl(character)) return;
    std::string bytes;
    AppendUtf8(bytes, character);
    if (std::string text = TextFromTerminal(bytes); !text.empty()) Emit(Paste{std::move(text), true});
}

void InputDecoder::EmitPress(const KeyStroke& stroke, bool guessRelease) {
    // A repeat of the same key cancels its release before Emit can send it, so a held Down arrives
    // as Down, Down and a single release. With Up after Down, the release of Down comes between
    // them.
    if (unreleasedScan_ == stroke.scan) unreleasedScan_.reset();
    Emit(stroke);
    // Set after Emit, which would otherwise release the key at once.
    if (guessRelease && ReleaseMatters(stroke)) unreleasedScan_ = stroke.scan;
}

void InputDecoder::Emit(Input input) {
    ReleaseLastKey();
    decoded_.push_back(std::move(input));
}

// The exchange clears the scan code, so a press gets at most one guessed release.
void InputDecoder::ReleaseLastKey() {
    if (const auto scan = std::exchange(unreleasedScan_, std::nullopt)) decoded_.emplace_back(ReleaseKey(*scan));
}

}  // namespace host
