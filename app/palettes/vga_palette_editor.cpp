/*
 * Edits the 16 colours directly in the display's palette, with a list, a grid and one or three
 * scroll bars. ShowColor is where a colour becomes the current one: it moves the controls to it
 * and fills the bars from the display. MixColor goes the other way, from the bars to the display.
 * The flag `showing_` keeps the first from setting off the second. EditVgaPalette takes a copy of
 * the palette beforehand, and restores it on Cancel or stores the result otherwise.
 */
#include "app/palettes/vga_palette_editor.h"

#include <memory>

#include "app/settings/configuration.h"
#include "core/screen/screen.h"
#include "core/screen/vga_palette.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "resources/app/palettes.h"
#include "resources/tui/commands.h"
#include "resources/tui/message_box.h"
#include "tui/colors/palette.h"
#include "tui/dialogs/button.h"
#include "tui/dialogs/dialog.h"
#include "tui/dialogs/label.h"
#include "tui/lists/list_box.h"
#include "tui/program/program.h"
#include "tui/resources/strings.h"
#include "tui/text/hot_text.h"
#include "tui/views/scroll_bar.h"

using namespace core;
using namespace tui;

namespace app {
namespace {

constexpr int kColorCount = 16;

// The 16 colours in four rows, on a ground of the current one. It broadcasts the colour that is clicked.
class TPaletteGrid : public TView {
public:
    using TView::TView;

    void Draw() override {
        for (int y = 0; y < size.y; ++y) {
            // The current colour becomes the background of the line: colour 3 gives 0x30. Cells
            // outside the grid's area keep it.
            TDrawBuffer line(static_cast<Attr>(color << 4));
            for (int x = 0; x < size.x; ++x) {
                if (const std::optional<int> shown = ColorAt({x, y})) line[x] = CellOf(*shown, x);
            }
            WriteLine(y, line);
        }
    }

    void HandleEvent(TEvent& event) override {
        TView::HandleEvent(event);
        if (!event.Is(EventKind::MouseDown)) return;
        // The dialog answers the broadcast by changing `color`, so the colour at the press is kept
        // here. Dragging off the grid goes back to it.
        const int before = color;
        do {
            Broadcast(owner, Cmd::VgaColorChosen, ColorAt(MakeLocal(event.where)).value_or(before));
        } while (WaitMouseEvent(event, EventKind::MouseMove));
        ClearEvent(event);
    }

    int color = 0;

private:
    static constexpr int kSide = 4;
    static constexpr int kCellWidth = 3;
    static constexpr TRect kArea{5, 1, 5 + kSide* kCellWidth, 1 + kSide};

    // The point (12, 3) lies at (7, 2) inside the area, which gives 2 * 4 + 7 / 3 = 10.
    static std::optional<int> ColorAt(TPoint local) {
        if (!kArea.Contains(local)) return std::nullopt;
        const TPoint inside = local - kArea.a;
        return inside.y * kSide + inside.x / kCellWidth;
    }

    // The mark goes in the middle of the current colour's three columns. In its own attribute,
    // colour 0 would be marked black on black, so it gets another.
    Cell CellOf(int shown, int x) const {
        constexpr Attr kBlackOnGrey = 0x70;
        const bool marked = shown == color && (x - kArea.a.x) % kCellWidth == 1;
        return {marked ? '\x08' : '\xDB', marked && shown == 0 ? kBlackOnGrey : static_cast<Attr>(shown)};
    }
};

// A caption, and a number behind it.
class TPaletteValueLabel : public TLabel {
public:
    TPaletteValueLabel(const TRect& bounds, TextId caption, TView* control)
        : TLabel(bounds, {}, control), caption_(GetString(caption)) {}

    void ShowValue(int value) {
        constexpr int kCaptionWidth = 9;
        SetText(caption_ + FillStr(kCaptionWidth - CStrLen(caption_), ' ') + ' ' + IntToStrWidth(value, 2));
    }

private:
    std::string caption_;
};

class TVgaPaletteDialog : public TDialog {
public:
    TVgaPaletteDialog(bool grey, int firstColor) : TDialog({6, 0, 56, 22}, GetString(Text::VgaPaletteTitle)) {
        options.Set(kCentered);
        helpCtx = Help::VgaPalette;
        InsertColorList();
        if (grey) {
            InsertLevel(6, Text::VgaGreyLabel);
        } else {
            // Three levels stand at rows 3, 6 and 9, in the order red, green, blue that MixColor
            // relies on; a single one takes the middle row.
            for (int i = 0; i < 3; ++i) InsertLevel(3 + 3 * i, Text::VgaRedLabel + i);
        }
        grid_ = Insert(std::make_unique<TPaletteGrid>(TRect{25, 12, 47, 18}));
        number_ = Insert(std::make_unique<TPaletteValueLabel>(TRect{24, 11, 38, 12}, Text::VgaNumberLabel, list_));
        InsertButtons();
        list_->Select();
        // This comes last, because it uses the grid, the number, the list and the levels. It also
        // clears `showing_`, which has been true until now to keep the set-up from mixing colours.
        ShowColor(firstColor);
    }

    int EditedColor() const { return grid_->color; }

    void HandleEvent(TEvent& event) override {
        if (event.IsBroadcast(Cmd::ScrollBarChanged) && !showing_) MixColor(event.info.View());
        TDialog::HandleEvent(event);
        if (event.IsBroadcast(Cmd::StandardVgaPalette)) {
            // The colours are restored before the controls are, since ShowColor reads the bars'
            // values from the display.
            RestorePalette(false);
            ShowColor(EditedColor());
        } else if (event.IsBroadcast(Cmd::VgaColorChosen)) {
            ShowColor(static_cast<int>(event.info.Number()));
        } else if (!showing_ && list_->focused != EditedColor()) {
            ShowColor(list_->focused);
        }
    }

private:
    // Insert has given both to the dialog, so these pointers own nothing.
    struct Level {
        TScrollBar* bar;
        TPaletteValueLabel* label;
    };

    void InsertColorList() {
        auto* bar = Insert(std::make_unique<TScrollBar>(TRect{21, 2, 22, 18}));
        auto list = std::make_unique<TListBox>(TRect{3, 2, 21, 18}, 1, bar);
        std::vector<std::string> names;
        for (int color = 0; color < kColorCount; ++color) names.push_back(GetString(Text::VgaBlack + color));
        list->NewList(std::move(names));
        list_ = Insert(std::move(list));
        Insert(std::make_unique<TLabel>(TRect{2, 1, 17, 2}, GetString(Text::VgaColorsLabel), list_));
    }

    void InsertLevel(int row, TextId caption) {
        constexpr int kPageStep = 8;
        auto bar = std::make_unique<TScrollBar>(TRect{25, row, 47, row + 1});
        bar->SetParams(0, 0, host::kFullIntensity, kPageStep, 1);
        bar->options.Set({Option::Selectable, Option::FirstClick});
        TScrollBar* inserted = Insert(std::move(bar));
        auto label = std::make_unique<TPaletteValueLabel>(TRect{24, row - 1, 45, row}, caption, inserted);
        levels_.push_back({inserted, Insert(std::move(label))});
    }

    void InsertButtons() {
        const auto insert = [this](int left, int right, TextId caption, CommandId command, ButtonFlags flags = {}) {
            Insert(std::make_unique<TButton>(TRect{left, 19, right, 21}, GetString(caption), command, flags));
        };
        // Sent as a broadcast, which is the form that HandleEvent looks for.
        insert(2, 16, Text::VgaDefaultButton, Cmd::StandardVgaPalette, ButtonFlag::Broadcast);
        insert(18, 28, Text::Ok, Cmd::Ok, ButtonFlag::Default);
        insert(28, 38, Text::Cancel, Cmd::Cancel);
        insert(38, 48, Text::Help, Cmd::Help);
    }

    void ShowColor(int index) {
        showing_ = true;
        grid_->color = index;
        grid_->DrawView();
        number_->ShowValue(index);
        list_->FocusItemNum(index);

        const Color color = GetDacColor(index);
        // The components 30, 20 and 10 show as 20. The display keeps its colour until the bar is
        // moved, and then all three components become equal.
        const int grey = (color.red + color.green + color.blue) / 3;
        const std::array<int, 3> values{levels_.size() == 1 ? grey : color.red, color.green, color.blue};
        for (std::size_t i = 0; i < levels_.size(); ++i) {
            levels_[i].bar->SetValue(values[i]);
            levels_[i].label->ShowValue(values[i]);
        }
        showing_ = false;
    }

    // With one level, that is all three components.
    void MixColor(const TView* movedBar) {
        const auto component = [this](std::size_t i) {
            // With one level, i % 1 is 0 for each component; with three, i % 3 picks the
            // component's own bar.
            return static_cast<std::uint8_t>(levels_[i % levels_.size()].bar->value);
        };
        for (const Level& level : levels_) {
            // The list's scroll bar broadcasts its changes too, and matches no level.
            if (level.bar != movedBar) continue;
            level.label->ShowValue(level.bar->value);
            SetDacColor(EditedColor(), {component(0), component(1), component(2)});
        }
    }

    TListBox* list_ = nullptr;
    TPaletteGrid* grid_ = nullptr;
    TPaletteValueLabel* number_ = nullptr;
    std::vector<Level> levels_;
    bool showing_ = true;  // the controls are being set, not moved by the user
};

}  // namespace

void EditVgaPalette() {
    static int lastEdited = 0;
    // Read before the dialog exists, as each move of a bar changes the display at once.
    const Palette16 before = ReadPalette16();
    TVgaPaletteDialog dialog(Colors().appPalette != PaletteKind::Color, lastEdited);
    const CommandId answer = Application()->ExecDialog(dialog);
    // Kept on Cancel too, so the next call starts at the same colour.
    lastEdited = dialog.EditedColor();
    if (answer == Cmd::Cancel) return SetPalette16(before);
    Screen().palette = ReadPalette16();
    MarkConfigChanged();
}

}  // namespace app
