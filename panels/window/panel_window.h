#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/run/command_prompt.h"
#include "panels/window/half_views.h"
#include "tui/views/window.h"

namespace panels {

class TFilePanel;
class TPanelDivider;

enum class Side : std::uint8_t { Left, Right };
constexpr Side Opposite(Side side) { return side == Side::Left ? Side::Right : Side::Left; }

// The central window: two halves, each showing its file panel or, in its place, a tree, information or a quick view.
// The keys that it leaves go to the command line.
class TPanelWindow : public tui::TWindow, public app::FeedsCommandLine {
public:
    static constexpr std::uint16_t kObjType = 3340;

    // Both panels start in the current directory of a drive: 1 is A:, and 0 the current one.
    explicit TPanelWindow(const core::TRect& bounds, int drive = 0);
    explicit TPanelWindow(core::TStream& stream);
    void Store(core::TStream& stream) const override;
    void Awaken() override;

    void ChangeBounds(const core::TRect& bounds) override;
    tui::Palette GetPalette() const override;
    void HandleEvent(tui::TEvent& event) override;
    void SetState(tui::State bit, bool enable) override;
    void ReloadTexts() override;

    // A half keeps its file panel while it shows something else.
    TFilePanel& Panel(Side side) const { return *HalfOf(side).panel; }
    TCollapsibleView& View(Side side) const { return *HalfOf(side).view; }
    HalfMode Mode(Side side) const { return HalfOf(side).mode; }
    bool IsShown(Side side) const;
    Side ActiveSide() const;
    Side PassiveSide() const { return Opposite(ActiveSide()); }

    // Puts the divider's second column there, and keeps that proportion from now on.
    void MoveDivider(int column);

private:
    struct Half {
        TFilePanel* panel = nullptr;
        TCollapsibleView* view = nullptr;
        HalfMode mode = HalfMode::Files;
    };

    Half& HalfOf(Side side) { return halves_[static_cast<std::size_t>(side)]; }
    const Half& HalfOf(Side side) const { return halves_[static_cast<std::size_t>(side)]; }
    TCollapsibleView*& ViewOf(HalfMode mode) { return views_[static_cast<std::size_t>(mode)]; }
    TCollapsibleView* ViewOf(HalfMode mode) const { return views_[static_cast<std::size_t>(mode)]; }
    bool BothShown() const { return IsShown(Side::Left) && IsShown(Side::Right); }
    bool IsConsistent() const;

    // Layout
    core::TRect HalfBounds(Side side) const;
    void LayOut();
    void Place(const core::TRect& bounds);
    void FollowDesktop();

    // The halves
    void HideHalf(Side side);
    void ShowHalf(Side side);
    void ToggleHalf(Side side);
    void ShowOnly(Side side);
    void ToggleHalfZoom();
    void SwapHalves();
    void ToggleMode(HalfMode mode);
    void SetMode(Side side, HalfMode mode);
    void ChooseDrive(Side side);
    void ShowInPassiveHalf(const std::string& path);

    // Events
    bool HandleOwnCommand(const tui::TEvent& event);
    bool RouteCommand(tui::TEvent& event);
    void HandleBroadcast(tui::TEvent& event);
    bool HandleKey(tui::TEvent& event);
    void StepDivider(int direction);
    void InsertDirectory(Side side);
    void SendToPanels(const tui::TEvent& event);
    tui::TView* CurrentFileWatcher() const;
    std::string ListEntry() const;

    std::array<Half, 2> halves_;
    std::array<TCollapsibleView*, 6> views_{};  // by mode, those that were made
    TPanelDivider* divider_ = nullptr;
    core::TRect fullBounds_;    // from before a half was hidden
    core::TRect zoomBounds_;    // from before a half filled the window
    core::TPoint desktopSize_;  // that those two belong to
    bool halfZoomed_ = false;
};

// Gives the window, the file panel and their small views their stream type numbers.
void RegisterPanelViews();

}  // namespace panels
