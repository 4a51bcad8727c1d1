#pragma once

#include <functional>

#include "tui/colors/palette.h"
#include "tui/dialogs/dialog.h"

namespace tui {

class TCheckBoxes;
class TColorDisplay;
class TColorGroupList;
class TColorPartSelector;
class TColorSelector;
class TLabel;
class TMonoSelector;

// Edits a copy of the application palette, which is its data, as one text. It has a layout for each kind of screen.
class TColorDialog : public TDialog {
public:
    explicit TColorDialog(core::TStream& stream);
    void Store(core::TStream& stream) const override;

    int DataSize() const override { return 1; }
    void GetData(DialogData& data) const override;
    void SetData(DialogData& data) override;
    void GetEvent(TEvent& event) override;
    void HandleEvent(TEvent& event) override;

    // Where the user is, for the next time.
    ColorIndexes GetIndexes() const;

    std::function<void()> editVgaPalette;

private:
    static void ForEachPart(auto& self, auto visit);
    void SwitchTo(PaletteKind kind);
    void RestorePalette();
    void SetPal(Attributes attributes);
    void SetLayout();
    void ShowPalette();
    void FollowOptions();
    void SetIndexes();

    TColorDisplay* display_ = nullptr;
    TColorGroupList* groups_ = nullptr;
    TLabel* foregroundLabel_ = nullptr;
    TColorSelector* foreground_ = nullptr;
    TLabel* backgroundLabel_ = nullptr;
    TColorSelector* background_ = nullptr;
    TColorPartSelector* backgroundShade_ = nullptr;
    TLabel* monoLabel_ = nullptr;
    TColorPartSelector* foregroundShade_ = nullptr;
    TMonoSelector* mono_ = nullptr;
    TCheckBoxes* options_ = nullptr;

    Attributes pal_;
    std::array<Attributes, kPaletteKinds> savedPalettes_ = Colors().palettes;
    int groupIndex_ = 0;
    bool defaultPal_ = false;
};

// Registers the dialog and its views.
void RegisterColorViews();

// Runs the colour dialog, applies what the user chose and repaints the screen. True when the settings are to be saved;
// Cancel leaves everything as it was. The function opens the editor of the 16 colours.
bool EditColors(std::function<void()> editVgaPalette);

}  // namespace tui
