#pragma once

#include <memory>

#include "tui/help/help_file.h"
#include "tui/views/window.h"

namespace tui {

class THelpViewer;

// The window of a help viewer, sized to suit the screen. It may be inserted or run modally; keep a `ViewRef` to it.
//
//     if (auto file = THelpFile::Open()) InsertWindow(std::make_unique<THelpWindow>(std::move(file), context));
class THelpWindow : public TWindow {
public:
    THelpWindow(std::unique_ptr<THelpFile> file, HelpId context);

    HelpId Context() const;
    void SwitchToTopic(HelpId context);
    void GoBack();

    Palette GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void SetState(State bit, bool enable) override;
    // The file of the old language no longer applies, so the window closes.
    void ReloadTexts() override { Dismiss(); }

private:
    void Dismiss();

    THelpViewer* viewer_;
};

}  // namespace tui
