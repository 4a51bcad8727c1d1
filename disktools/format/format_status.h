#pragma once

#include <cstdint>
#include <string>

#include "tui/dialogs/dialog.h"

namespace tui {
class TParamText;
class TPercentGauge;
class TBarGauge;
}  // namespace tui

namespace disktools {

// What the status dialog shows of a diskette being formatted.
struct FormatStatus {
    std::string operation;  // "Format", "Verify" or "Write"
    int cylinder = 0;
    int head = 0;
    std::int64_t tracksDone = 0;
    std::int64_t totalBytes = 0;
    std::int64_t systemBytes = 0;
    std::int64_t badBytes = 0;
    std::int64_t bytesSoFar = 0;  // of the tracks done
    std::int64_t elapsedTicks = 0;
    std::int64_t estimatedTicks = 0;
};

// Stays on the desktop while a diskette is formatted: the summary of the format, the track being worked on with
// gauges of the whole, the sizes and times so far, and the Stop button. Closing it asks for the stop instead, and
// the program does not quit while it is there.
class TFormatProgressDialog : public tui::TDialog {
public:
    TFormatProgressDialog(const std::string& summary, std::int64_t totalTracks);

    void SetSummary(const std::string& summary);
    void Show(const FormatStatus& status);
    // True when the event asks to stop: the Stop button, or Esc while the dialog has the focus.
    bool IsStopRequest(const tui::TEvent& event) const;

    void HandleEvent(tui::TEvent& event) override;
    bool Valid(tui::CommandId command) override;

private:
    tui::TParamText* summary_;
    tui::TParamText* operation_;
    tui::TParamText* sizes_;
    tui::TParamText* times_;
    tui::TBarGauge* bar_;
    tui::TPercentGauge* percent_;
};

}  // namespace disktools
