/*
 * Builds and updates the status window of a running format. The constructor lays out framed text
 * boxes, two gauges and the Stop button, and each call of Show turns one status snapshot into
 * finished text and gauge positions. Nothing here halts the work: a stop is only recognised or
 * posted as a command, and the code that polls the events decides what follows.
 */
#include "disktools/format/format_status.h"

#include <algorithm>
#include <array>
#include <memory>

#include "core/text/numbers.h"
#include "resources/disktools/format.h"
#include "resources/tui/commands.h"
#include "tui/dialogs/button.h"
#include "tui/dialogs/static_text.h"
#include "tui/progress/gauges.h"
#include "tui/resources/strings.h"
#include "tui/text/format.h"

namespace disktools {

using namespace core;
using namespace tui;

namespace {

constexpr TRect kBounds{0, 0, 70, 18};
constexpr std::string_view kTitle = "Status";
constexpr std::string_view kComplete = "% Complete";
constexpr std::string_view kStop = "~S~top";
// The track line is centred in its box.
constexpr std::string_view kOperationFormat = "\x03%6s  Cyl %2d  Head %2d ";
constexpr std::int64_t kKilobyte = 1024;
constexpr std::int64_t kTicksPerSecond = 18;
constexpr std::int64_t kMinute = 60;

// Whole kilobytes, rounded down. Negative counts become 0, which Show relies on for its last size:
// with no track done yet, subtracting the system bytes from 0 would otherwise give a number below
// zero.
std::string Kilobytes(std::int64_t bytes) { return FormatLongSize(std::max<std::int64_t>(bytes, 0) / kKilobyte); }

// Hours, minutes and seconds of a tick count.
std::array<std::int64_t, 3> ClockOf(std::int64_t ticks) {
    // For example, 70000 ticks are 3888 seconds, which gives 1 hour, 4 minutes and 48 seconds.
    const std::int64_t seconds = ticks / kTicksPerSecond;
    return {seconds / (kMinute * kMinute) % kMinute, seconds / kMinute % kMinute, seconds % kMinute};
}

// The dialog takes over the text, so the pointer returned is for later updates only and must not
// be deleted.
TParamText* InsertFramedText(TDialog& dialog, const TRect& bounds, std::string format) {
    auto text = std::make_unique<TParamText>(bounds, std::move(format));
    text->options.Set(Option::Framed);
    return dialog.Insert(std::move(text));
}

}  // namespace

TFormatProgressDialog::TFormatProgressDialog(const std::string& summary, std::int64_t totalTracks)
    : TDialog(kBounds, std::string(kTitle)) {
    options.Set(kCentered);
    summary_ = InsertFramedText(*this, {3, 2, 67, 5}, "%s");
    summary_->SetParams({summary});
    // Empty until the formatter first tells how far it is, rather than the captions of numbers not yet known.
    operation_ = InsertFramedText(*this, {3, 7, 40, 12}, "%s");
    sizes_ = InsertFramedText(*this, {43, 7, 67, 12}, "%s");
    times_ = InsertFramedText(*this, {3, 14, 40, 16}, "%s");
    bar_ = Insert(std::make_unique<TBarGauge>(TRect{5, 9, 38, 10}, totalTracks));
    // Ends at column 18, where the caption starts, so that number and percent sign read as one.
    percent_ = Insert(std::make_unique<TPercentGauge>(TRect{15, 11, 18, 12}, totalTracks));
    Insert(std::make_unique<TStaticText>(TRect{18, 11, 29, 12}, std::string(kComplete)));
    Insert(std::make_unique<TButton>(TRect{45, 14, 65, 16}, std::string(kStop), Cmd::StopFormat,
                                     ButtonFlags{ButtonFlag::Default}))
        ->Select();
}

void TFormatProgressDialog::SetSummary(const std::string& summary) { summary_->SetParams({summary}); }

void TFormatProgressDialog::Show(const FormatStatus& status) {
    // Each box has the plain format "%s", so the whole text is put together here first and passed
    // as a single parameter.
    sizes_->SetParams(
        {FormatStr(GetString(Text::FormatSizes),
                   {Kilobytes(status.totalBytes), Kilobytes(status.systemBytes), Kilobytes(status.badBytes),
                    Kilobytes(status.bytesSoFar - status.badBytes - status.systemBytes)})});
    operation_->SetParams({FormatStr(kOperationFormat, {status.operation, status.cylinder, status.head})});
    const auto [estimatedHours, estimatedMinutes, estimatedSeconds] = ClockOf(status.estimatedTicks);
    const auto [hours, minutes, seconds] = ClockOf(status.elapsedTicks);
    times_->SetParams({FormatStr(GetString(Text::FormatTimes),
                                 {estimatedHours, estimatedMinutes, estimatedSeconds, hours, minutes, seconds})});
    bar_->SetValue(status.tracksDone);
    percent_->SetValue(status.tracksDone);
}

bool TFormatProgressDialog::IsStopRequest(const TEvent& event) const {
    return event.IsCommand(Cmd::StopFormat) || (event.IsKey(Key::Esc) && GetState(State::Focused));
}

void TFormatProgressDialog::HandleEvent(TEvent& event) {
    TDialog::HandleEvent(event);
    if (event.IsCommand(Cmd::GetWindowTitle)) event.Answer(GetString(Text::FormatTitle));
}

// Refusing Close keeps the dialog alive for the formatting session, which owns it and goes on
// updating it. The posted command comes back through the event queue, where IsStopRequest
// recognises it just like a press of the button.
bool TFormatProgressDialog::Valid(CommandId command) {
    if (command == Cmd::Quit) return false;
    if (command == Cmd::Close) {
        PutCommand(Cmd::StopFormat);
        return false;
    }
    return TDialog::Valid(command);
}

}  // namespace disktools
