#pragma once

#include <cstdint>

namespace app {

// What a file panel asks the event loop to remind it of.
struct PanelCues {
    // When the cursor last moved, by `core::GetTimeHundredths`; 0 for no reminder. Once it has rested a moment, the
    // desktop is sent `Cmd::CursorRested`.
    std::int32_t lastMoveTime = 0;
    // The application is sent `Cmd::CtrlReleased` when Ctrl is no longer held. It is dropped on a terminal that
    // reports no releases.
    bool openOnCtrlRelease = false;
};

inline PanelCues& GetPanelCues() {
    static PanelCues cues;
    return cues;
}

}  // namespace app
