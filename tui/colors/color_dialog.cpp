#include "tui/colors/color_dialog.h"

#include "core/objects/registry.h"
#include "core/screen/screen.h"
#include "core/streams/stream.h"
#include "resources/tui/colours.h"
#include "tui/colors/color_lists.h"
#include "tui/colors/color_selectors.h"
#include "tui/dialogs/label.h"
#include "tui/program/program.h"
#include "tui/resources/dialogs.h"

namespace tui {
namespace {

enum OptionItem { kDefaultColorsItem, kBlinkingItem };

void SetBlinkingSetting(bool on) {
    core::Screen().blinking = on;
    core::SetBlinking(on);
}

void ShowIf(bool shown, std::initializer_list<TView*> views) {
    for (TView* view : views) {
        if (shown) {
            view->Show();
        } else {
            view->Hide();
        }
    }
}

}  // namespace

// In the order of their stored references.
void TColorDialog::ForEachPart(auto& self, auto visit) {
    const auto each = [&](auto&... parts) { (visit(parts), ...); };
    each(self.display_, self.groups_, self.foregroundLabel_, self.foreground_, self.backgroundLabel_, self.background_,
         self.backgroundShade_, self.monoLabel_, self.foregroundShade_, self.mono_, self.options_);
}

TColorDialog::TColorDialog(core::TStream& stream) : TDialog(stream) {
    ForEachPart(*this, [&](auto*& part) {
        GetSubViewPtr(stream, part);
        if (!part) stream.Reject();
    });
    pal_ = stream.ReadBytes(stream.Read<std::uint8_t>());
    if (stream.Ok()) options_->value = core::Screen().blinking << kBlinkingItem;
}

void TColorDialog::Store(core::TStream& stream) const {
    TDialog::Store(stream);
    ForEachPart(*this, [&](const TView* part) { PutSubViewPtr(stream, part); });
    stream.WriteStr(core::AsText(pal_));
}

void TColorDialog::GetData(DialogData& data) const { data.AddText(std::string(core::AsText(pal_))); }

void TColorDialog::SetData(DialogData& data) {
    const std::string bytes = data.TakeText();
    SetPal({bytes.begin(), bytes.end()});
    SetIndexes();
    SetLayout();
}

void TColorDialog::SetIndexes() {
    const std::optional<ColorIndexes>& indexes = Colors().indexes;
    const bool fits = indexes && indexes->items.size() == groups_->groups.size();
    groupIndex_ = fits ? indexes->group : 0;
    for (std::size_t i = 0; i < groups_->groups.size(); ++i) groups_->groups[i].index = fits ? indexes->items[i] : 0;
}

ColorIndexes TColorDialog::GetIndexes() const {
    ColorIndexes indexes{static_cast<std::uint8_t>(groupIndex_)};
    for (const TColorGroup& group : groups_->groups) indexes.items.push_back(group.index);
    return indexes;
}

void TColorDialog::GetEvent(TEvent& event) {
    FollowOptions();
    TDialog::GetEvent(event);
}

void TColorDialog::FollowOptions() {
    if (options_->Mark(kBlinkingItem) != core::Screen().blinking) SetBlinkingSetting(!core::Screen().blinking);
    if (options_->Mark(kDefaultColorsItem) == defaultPal_) return;
    defaultPal_ = !defaultPal_;
    RestorePalette();
    ShowPalette();
}

void TColorDialog::HandleEvent(TEvent& event) {
    if (event.what == EventKind::Broadcast) {
        switch (event.command) {
            case Cmd::NewColorGroup: groupIndex_ = groups_->focused; break;
            case Cmd::ColorScreen: SwitchTo(PaletteKind::Color); break;
            case Cmd::BlackWhiteScreen: SwitchTo(PaletteKind::BlackWhite); break;
            case Cmd::MonoScreen: SwitchTo(PaletteKind::Mono); break;
            case Cmd::EditVgaColors:
                if (editVgaPalette) editVgaPalette();
                break;
        }
    }
    TDialog::HandleEvent(event);
    if (event.IsBroadcast(Cmd::NewColorIndex)) {
        const std::int64_t entry = event.info.Number();
        display_->SetColor(entry >= 1 && entry <= std::ssize(pal_) ? &pal_[entry - 1] : nullptr);
    }
}

void TColorDialog::SwitchTo(PaletteKind kind) {
    Colors().appPalette = kind;
    Colors().showMarkers = kind == PaletteKind::Mono;
    RestorePalette();
    SetLayout();
}

void TColorDialog::RestorePalette() {
    const PaletteKind kind = Colors().appPalette;
    Colors().Current() = defaultPal_ ? DefaultPalette(kind) : savedPalettes_[static_cast<std::size_t>(kind)];
    SetPal(Colors().Current());
}

// The display points into the old one.
void TColorDialog::SetPal(Attributes attributes) {
    display_->SetColor(nullptr);
    pal_ = std::move(attributes);
}

void TColorDialog::SetLayout() {
    const PaletteKind kind = Colors().appPalette;
    ShowIf(false, {foreground_, background_, foregroundShade_, backgroundShade_, mono_});
    ShowIf(kind != PaletteKind::Mono, {foregroundLabel_, backgroundLabel_});
    ShowIf(kind == PaletteKind::Color, {foreground_, background_});
    ShowIf(kind == PaletteKind::BlackWhite, {foregroundShade_, backgroundShade_});
    ShowIf(kind == PaletteKind::Mono, {monoLabel_, mono_});

    const bool shades = kind == PaletteKind::BlackWhite;
    foregroundLabel_->link = shades ? static_cast<TView*>(foregroundShade_) : foreground_;
    backgroundLabel_->link = shades ? static_cast<TView*>(backgroundShade_) : background_;
    ShowPalette();
    groups_->Select();
}

void TColorDialog::ShowPalette() {
    groups_->FocusItemNum(groupIndex_);
    if (Application()) Application()->Repaint();
}

void RegisterColorViews() {
    core::RegisterType<TColorSelector>(21);
    core::RegisterType<TMonoSelector>(22);
    core::RegisterType<TColorDisplay>(23);
    core::RegisterType<TColorGroupList>(24);
    core::RegisterType<TColorItemList>(25);
    core::RegisterType<TColorDialog>(26);
    core::RegisterType<TColorPartSelector>(28);
}

bool EditColors(std::function<void()> editVgaPalette) {
    RegisterColorViews();
    auto dialog = LoadDialog(Dlg::Colors);
    auto* colors = dialog ? dynamic_cast<TColorDialog*>(&*dialog) : nullptr;
    if (!colors) return false;
    colors->editVgaPalette = std::move(editVgaPalette);

    const ColorState before = Colors();
    const bool blinkingBefore = core::Screen().blinking;
    Dlg::ColorsData data{std::string(core::AsText(Colors().Current()))};
    const bool accepted = dialog.Exec(data) != Cmd::Cancel;
    if (accepted) {
        Colors().Current().assign(data.palette.begin(), data.palette.end());
        Colors().indexes = colors->GetIndexes();
    } else {
        Colors() = before;
        SetBlinkingSetting(blinkingBefore);
    }
    Application()->Repaint();
    return accepted;
}

}  // namespace tui
