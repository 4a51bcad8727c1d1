/*
 * Runs a modal keypad that takes a track number from 1 to a count. Digit keys and button
 * broadcasts both end up in TrackEntryDigits, which holds the digits and checks the range; the
 * dialog shows its range in the title and closes with Ok as soon as a valid number comes back. A
 * ones digit ends the entry, so the tens have to be entered before it with one of the tens
 * buttons.
 */
#include "desk/cdplayer/cd_track_keypad.h"

#include <memory>
#include <string>

#include "resources/desk/cd_player.h"
#include "resources/tui/commands.h"
#include "resources/tui/message_box.h"
#include "tui/dialogs/button.h"
#include "tui/dialogs/dialog.h"
#include "tui/program/program.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"
#include "tui/views/frame.h"

using namespace tui;
using core::TRect;

namespace desk {
namespace {

constexpr int kTwoDigits = 10;
constexpr int kButtonWidth = 7;
constexpr char kToCome = '\xFE';

class TCdTrackDialog : public TDialog {
public:
    explicit TCdTrackDialog(int count)
        : TDialog(TRect(16, 4, 54, count >= kTwoDigits ? 15 : 14), ""), count_(count), digits_(count) {
        options.Set(kCentered);
        helpCtx = Help::CdKeypad;
        // From ten tracks on, the digits stand in rows of three with the tens beside them; below
        // that they fill two rows of five.
        const int perRow = count >= kTwoDigits ? 3 : 5;
        for (int i = 0; i < 10; ++i) {
            const int digit = (i + 1) % 10;
            const int x = 1 + i % perRow * kButtonWidth;
            const int y = 2 + i / perRow * 2;
            Insert(std::make_unique<TButton>(TRect(x, y, x + kButtonWidth, y + 2), "~" + std::to_string(digit) + "~",
                                             Cmd::CdKeypadDigit + digit, ButtonFlag::Broadcast));
        }
        const int rows = (10 + perRow - 1) / perRow;
        const int right = 1 + perRow * kButtonWidth + 1;
        if (count >= kTwoDigits) {
            // One tens button for each full ten on the disc, up to the four rows of the keypad: 25
            // tracks give +10 and +20.
            for (int tens = 1; tens <= rows && count >= 10 * tens; ++tens) {
                const int y = 2 + (tens - 1) * 2;
                Insert(std::make_unique<TButton>(TRect(right, y, right + kButtonWidth, y + 2),
                                                 "+~" + std::to_string(tens) + "~0", Cmd::CdKeypadDigit + 10 * tens,
                                                 ButtonFlag::Broadcast));
            }
            Insert(std::make_unique<TButton>(TRect(right + 8, 2, right + 18, 4), GetString(Text::CdKeypadClear),
                                             Cmd::CdKeypadClearPressed, ButtonFlag::Broadcast));
            Insert(std::make_unique<TButton>(TRect(right + 8, 4, right + 18, 6), GetString(Text::CdKeypadCancel),
                                             Cmd::Cancel));
        } else {
            Insert(
                std::make_unique<TButton>(TRect(13, size.y - 4, 25, size.y - 2), GetString(Text::Cancel), Cmd::Cancel));
        }
        ShowTitle();
        SelectNext(false);
    }

    std::optional<int> selected;

    void HandleEvent(TEvent& event) override {
        if (event.what == EventKind::KeyDown) {
            const char typed = static_cast<char>(static_cast<std::uint16_t>(event.keyCode) & 0xFF);
            // Digit keys are handled and cleared before TDialog sees them, so one key press enters
            // one digit.
            if (typed >= '0' && typed <= '9') {
                Enter(typed - '0');
                return ClearEvent(event);
            }
        }
        TDialog::HandleEvent(event);
        if (event.what != EventKind::Broadcast) return;
        if (event.command == Cmd::CdKeypadClearPressed) {
            digits_.Clear();
            ShowTitle();
        } else if (event.command >= Cmd::CdKeypadDigit && event.command < Cmd::CdKeypadTens) {
            Enter(event.command - Cmd::CdKeypadDigit);
        } else if (event.command >= Cmd::CdKeypadTens && event.command <= Cmd::CdKeypadLast) {
            // The tens buttons send CdKeypadDigit + 10 * tens, so the one for 20 gives 20 / 10 =
            // 2.
            digits_.Tens((event.command - Cmd::CdKeypadDigit) / 10);
            ShowTitle();
        } else {
            return;
        }
        ClearEvent(event);
    }

private:
    void Enter(int digit) {
        selected = digits_.Digit(digit);
        // None means that the number was out of range and has been cleared; the dialog then stays
        // open for another try.
        if (selected) return EndModal(Cmd::Ok);
        ShowTitle();
    }

    void ShowTitle() {
        std::string text = GetString(Text::CdKeypadTitle) + " (1.." + std::to_string(count_) + ")";
        if (count_ >= kTwoDigits) text += " " + digits_.Typed();
        title = text;
        if (frame) frame->DrawView();
    }

    int count_;
    TrackEntryDigits digits_;
};

}  // namespace

TrackEntryDigits::TrackEntryDigits(int count) : count_(count) { Clear(); }

void TrackEntryDigits::Clear() {
    tens_ = ones_ = 0;
    position_ = count_ >= kTwoDigits ? 1 : 2;
}

// A digit is taken as the ones and completes the number at once. With 25 tracks, 7 alone gives 7,
// and Tens(2) followed by Digit(3) gives 23.
std::optional<int> TrackEntryDigits::Digit(int digit) {
    if (position_ == 1) position_ = 2;  // a digit alone is the ones
    ones_ = static_cast<char>('0' + digit);
    position_ = 3;
    return Complete();
}

void TrackEntryDigits::Tens(int tens) {
    tens_ = static_cast<char>('0' + tens);
    position_ = 2;
}

std::optional<int> TrackEntryDigits::Complete() {
    const int number = (tens_ ? tens_ - '0' : 0) * 10 + (ones_ - '0');
    if (number >= 1 && number <= count_) return number;
    // 0 and numbers above the count are refused, as 27 is on a disc of 25. The tens are dropped
    // too, so the next entry starts afresh.
    Clear();
    return std::nullopt;
}

// The braces build a string of two characters: after Tens(2) it is '2' and kToCome.
std::string TrackEntryDigits::Typed() const { return {tens_ ? tens_ : kToCome, ones_ ? ones_ : kToCome}; }

std::optional<int> RunTrackKeypad(int count) {
    if (count <= 0) return std::nullopt;
    TCdTrackDialog dialog(count);
    if (detail::ExecOnDesktop(dialog) != Cmd::Ok) return std::nullopt;
    return dialog.selected;
}

}  // namespace desk
