#pragma once

#include "tui/views/group.h"

namespace tui {

// Shows the screen from which the program was started, so that the last output stays in sight.
class TBackground : public TView {
public:
    TBackground(const core::TRect& bounds, char fill);
    explicit TBackground(core::TStream& stream);
    void Store(core::TStream& stream) const override;

    void Draw() override;
    Palette GetPalette() const override;

    char pattern;  // only stored
};

// The group between the menu bar and the status line that holds the windows.
class TDesktop : public TGroup {
public:
    explicit TDesktop(const core::TRect& bounds);
    explicit TDesktop(core::TStream& stream);
    void Store(core::TStream& stream) const override;

    void HandleEvent(TEvent& event) override;

    // Both arrange the visible windows that are `Option::Tileable`.
    void Tile(const core::TRect& area);
    void Cascade(const core::TRect& area);
    void CloseAllWindows();
    // There is no room to tile or cascade.
    virtual void TileError() {}

    TBackground* background = nullptr;
    bool tileColumnsFirst = false;

private:
    std::vector<TView*> TileableViews() const;
    void Cycle(bool backwards);
    void CycleToKind(bool backwards, bool sameKind);
};

// Null while there is no program.
TDesktop* Desktop();

// Scales bounds that were saved with a desktop of another size (0 for unknown). Bounds that are no use give the whole
// desktop.
core::TRect FitBoundsToDesktop(core::TRect bounds, core::TPoint savedSize);

void SetCommandLineVisible(bool visible);

}  // namespace tui
