/*
 * Lays out two halves around a divider, changes what each of them shows, and passes commands,
 * broadcasts and keys between their views. A half always keeps its file panel, while its view is
 * that panel or an entry of `views_`. Hiding, showing and zooming end in `Place`, which goes
 * through `ChangeBounds` to `LayOut`, where the places follow from which views are visible and
 * from the divider's proportion. An event passes the window's own keys and commands first, then
 * the base window, and broadcasts are answered last.
 */
#include "panels/window/panel_window.h"

#include <algorithm>

#include "app/desktop/trash_can.h"
#include "app/run/name_macros.h"
#include "app/settings/panel_settings.h"
#include "app/usermenu/panel_files.h"
#include "core/files/files.h"
#include "core/files/name_column.h"
#include "core/files/paths.h"
#include "core/objects/registry.h"
#include "core/streams/stream.h"
#include "host/terminal/input.h"
#include "panels/drives/drive_menu.h"
#include "panels/operations/run_names.h"
#include "panels/panel/drive_letter_bar.h"
#include "panels/panel/file_panel.h"
#include "panels/panel/panel_info_line.h"
#include "panels/panel/panel_scroll_bar.h"
#include "panels/panel/panel_title.h"
#include "panels/window/panel_divider.h"
#include "resources/app/commands.h"
#include "resources/panels/commands.h"
#include "resources/panels/drives.h"
#include "resources/panels/file_panel.h"
#include "resources/tui/commands.h"
#include "tui/events/keyboard.h"
#include "tui/program/all_views.h"
#include "tui/program/program.h"
#include "tui/resources/strings.h"
#include "tui/views/command_set.h"
#include "tui/views/frame.h"

namespace panels {

using namespace core;
using namespace tui;

namespace {

// The window's colours, as entries of the application's palette.
constexpr std::array<std::uint8_t, 48> kWindowPalette{
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,
    0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x77, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0xA5,
    0xAC, 0xAD, 0xAE, 0xAF, 0xB0, 0xB1, 0xB4, 0xB5, 0xBA, 0xBB, 0xBC, 0xC0, 0xC1, 0xC2, 0xC3, 0xC4};

// The least width `HideHalf` leaves when the left half goes; `ShowHalf` wants twice as much for
// two halves.
constexpr int kMinHalfWidth = 16;
constexpr int kDividerWidth = 2;
constexpr int kListEntryWidth = 51;

// The commands that make sense while this window is selected; `SetState` enables and disables them
// as a set.
const TCommandSet& PanelWindowCommands() {
    static const TCommandSet commands = [] {
        TCommandSet set = TCommandSet::Range(Cmd::ToggleTree, CommandId{219});
        set.Add(Cmd::ZoomFullWidth);
        return set;
    }();
    return commands;
}

// The commands that every file panel of the window is told.
constexpr std::array kPanelNotices{Cmd::RereadDirectory, Cmd::DirectoryChanged, Cmd::RefreshSettings,
                                   Cmd::DesktopLoaded,   Cmd::ArchiverWillRun,  Cmd::LinkClosed};

}  // namespace

TPanelWindow::TPanelWindow(const TRect& bounds, int drive) : TWindow(bounds, std::string(), Numbering::Numbered) {
    options.Set(Option::Tileable);
    eventMask = kAllEvents;
    flags.Set(WindowFlag::FullWidth);
    // At a width of 80 the divider takes columns 39 and 40. It has to be inserted before the
    // panels, because `HalfBounds` reads its position.
    const int split = size.x / 2 - 1;
    divider_ = Insert(std::make_unique<TPanelDivider>(TRect{split, 1, split + kDividerWidth, size.y - 1}, size.x));
    desktopSize_ = owner ? owner->size : size;
    for (const Side side : {Side::Left, Side::Right}) {
        Half& half = HalfOf(side);
        // The half has no view yet, so it counts as not shown and `HalfBounds` gives its share of
        // the split, even for the right half when the left one is already visible.
        half.panel = &TFilePanel::InsertInto(*this, HalfBounds(side), drive);
        half.view = half.panel;
        half.mode = HalfMode::Files;
    }
    // With the right half active, `ToggleMode` puts the information or the tree of the start mode
    // into the left one, which is passive.
    Panel(Side::Right).Select();
    switch (app::GetPanelSettings().defaults.startMode) {
        case app::StartMode::Information: PutCommand(Cmd::ToggleInfoPanel); break;
        case app::StartMode::Tree: PutCommand(Cmd::ToggleTree); break;
        case app::StartMode::Hidden: PutCommand(Cmd::ToggleLeftPanel); break;
        case app::StartMode::Files: break;
    }
}

TPanelWindow::TPanelWindow(TStream& stream) : TWindow(stream) {
    fullBounds_ = stream.ReadRect();
    zoomBounds_ = stream.ReadRect();
    halfZoomed_ = stream.Read<bool>();
    // The left mode takes 16 bits and the right one 8, as `Store` writes them.
    const auto left = stream.Read<std::uint16_t>();
    const auto right = stream.Read<std::uint8_t>();
    const auto validMode = [](int mode) { return mode >= 1 && mode <= static_cast<int>(HalfMode::NetWare); };
    // Checked before the casts, since a mode is used as an index into `views_`.
    if (!validMode(left) || !validMode(right)) {
        stream.Reject();
        return;
    }
    HalfOf(Side::Left).mode = static_cast<HalfMode>(left);
    HalfOf(Side::Right).mode = static_cast<HalfMode>(right);
    GetSubViewPtr(stream, divider_);
    GetSubViewPtr(stream, HalfOf(Side::Left).view);
    GetSubViewPtr(stream, HalfOf(Side::Right).view);
    GetSubViewPtr(stream, HalfOf(Side::Left).panel);
    GetSubViewPtr(stream, HalfOf(Side::Right).panel);
    for (const HalfMode mode : {HalfMode::Information, HalfMode::NetWare, HalfMode::Tree, HalfMode::QuickView}) {
        // The information and NetWare views have a pointer in every stream, null or not. The tree
        // and the quick view have a flag first, and a pointer follows only when the flag is set.
        const bool stored = mode == HalfMode::Information || mode == HalfMode::NetWare || stream.Read<bool>();
        if (stored) GetSubViewPtr(stream, ViewOf(mode));
    }
    if (!IsConsistent()) stream.Reject();
}

// The rest of the class dereferences the divider, panels and views without a test, so all five
// must be there. The view must also match the mode: the half's own panel for files, otherwise the
// entry of `views_` for that mode.
bool TPanelWindow::IsConsistent() const {
    if (!divider_) return false;
    for (const Side side : {Side::Left, Side::Right}) {
        const Half& half = HalfOf(side);
        if (!half.panel || !half.view) return false;
        if (half.mode != HalfMode::Files && half.view != ViewOf(half.mode)) return false;
        if (half.mode == HalfMode::Files && half.view != half.panel) return false;
    }
    return true;
}

// The order and the widths must stay in step with the stream constructor.
void TPanelWindow::Store(TStream& stream) const {
    TWindow::Store(stream);
    stream.WriteRect(fullBounds_);
    stream.WriteRect(zoomBounds_);
    stream.Write(halfZoomed_);
    stream.Write<std::uint16_t>(static_cast<std::uint16_t>(Mode(Side::Left)));
    stream.Write<std::uint8_t>(static_cast<std::uint8_t>(Mode(Side::Right)));
    PutSubViewPtr(stream, divider_);
    PutSubViewPtr(stream, HalfOf(Side::Left).view);
    PutSubViewPtr(stream, HalfOf(Side::Right).view);
    PutSubViewPtr(stream, HalfOf(Side::Left).panel);
    PutSubViewPtr(stream, HalfOf(Side::Right).panel);
    for (const HalfMode mode : {HalfMode::Information, HalfMode::NetWare, HalfMode::Tree, HalfMode::QuickView}) {
        const bool optional = mode == HalfMode::Tree || mode == HalfMode::QuickView;
        if (optional) stream.Write(ViewOf(mode) != nullptr);
        if (!optional || ViewOf(mode)) PutSubViewPtr(stream, ViewOf(mode));
    }
}

void TPanelWindow::Awaken() {
    TWindow::Awaken();
    for (const Side side : {Side::Left, Side::Right}) {
        // A quick view shows the current file of the other half, so it is the opposite panel that
        // has to report its moves.
        if (Mode(side) == HalfMode::QuickView) Panel(Opposite(side)).notifyCurrent = true;
    }
    if (Mode(Side::Left) == HalfMode::QuickView || Mode(Side::Right) == HalfMode::QuickView) {
        SendToPanels(TEvent::OfCommand(Cmd::WantCurrentFile));
    }
}

// Layout

bool TPanelWindow::IsShown(Side side) const {
    const TCollapsibleView* view = HalfOf(side).view;
    return view && view->GetState(State::Visible);
}

// Right is also the answer when nothing is selected, or when the selected view belongs to neither
// half. A caller to whom that matters has to look at `current` as well, as `SetMode` does.
Side TPanelWindow::ActiveSide() const {
    const TView* selected = current;
    return selected && selected == HalfOf(Side::Left).view ? Side::Left : Side::Right;
}

TRect TPanelWindow::HalfBounds(Side side) const {
    const int bottom = size.y - 1;
    // A half that stands alone gets the whole interior. A hidden half falls through and gets the
    // place it would have in the split.
    if (!BothShown() && IsShown(side)) return {1, 1, size.x, bottom};
    // Scales the divider's position to the present width. With position 40 at scale 80, a window
    // of 80 gives split 39, so the left half has columns 1 to 39 and the right one 41 to 79; at
    // 120 the split is 59. The clamp keeps the divider off the outer borders. The last column of a
    // half lies on the divider or the frame, which is where its scroll bar goes.
    const int split =
        std::clamp(size.x * divider_->position / std::max(1, divider_->scale) - 1, 1, std::max(1, size.x - 3));
    return side == Side::Left ? TRect{1, 1, split + 1, bottom} : TRect{split + kDividerWidth, 1, size.x, bottom};
}

void TPanelWindow::LayOut() {
    const DrawLock lock(this);
    const bool both = BothShown();
    if (both) {
        const TRect left = HalfBounds(Side::Left);
        if (!divider_->GetState(State::Visible)) divider_->Expand();
        // The left half ends one column past the split, so one less is the divider's first column.
        // `Collapse` left it without width, hence the full rectangle.
        divider_->Locate({left.b.x - 1, 1, left.b.x - 1 + kDividerWidth, size.y - 1});
    } else {
        divider_->Collapse();
    }
    for (const Side side : {Side::Left, Side::Right}) {
        // A hidden view is passed over and keeps its zero width.
        if (IsShown(side)) View(side).ChangeBounds(HalfBounds(side));
    }
}

// Sets its own size first, because `LayOut` computes the halves from it. The halves follow the
// divider's proportion here.
void TPanelWindow::ChangeBounds(const TRect& bounds) {
    const DrawLock lock(this);
    SetBounds(bounds);
    if (frame) frame->ChangeBounds(GetExtent());
    LayOut();
    DrawView();
}

void TPanelWindow::Place(const TRect& bounds) {
    Locate(bounds);
    // Lays out once more from the bounds the window ended up with, so a half that was just shown
    // or collapsed is taken into account even when the rectangle is the old one.
    ChangeBounds(GetBounds());
}

void TPanelWindow::MoveDivider(int column) {
    divider_->position = column;
    divider_->scale = size.x;
    ChangeBounds(GetBounds());
}

void TPanelWindow::FollowDesktop() {
    if (owner) desktopSize_ = owner->size;
}

Palette TPanelWindow::GetPalette() const { return kWindowPalette; }

// The halves

void TPanelWindow::HideHalf(Side side) {
    // The last visible half cannot be hidden, and nothing is hidden while one half fills the
    // window. Otherwise the window shrinks to the half that stays, after its bounds are kept for
    // `ShowHalf`.
    if (halfZoomed_ || !BothShown()) return;
    fullBounds_ = GetBounds();
    FollowDesktop();
    TRect bounds = GetBounds();
    if (side == Side::Left) {
        // The remaining half keeps its width and its place on the screen. In a window of 80
        // columns from 0, the right half starts at 41, so the left edge moves to 40 and 39 columns
        // remain inside the frame. This has to be worked out before the layout below moves the
        // views.
        bounds.a.x += View(Side::Right).origin.x - 1;
        // A narrow right half grows to the left until the window has 16 columns.
        if (bounds.b.x - bounds.a.x <= kMinHalfWidth) bounds.a.x = bounds.b.x - kMinHalfWidth;
    } else {
        bounds.b.x = bounds.a.x + divider_->origin.x + 1;
    }
    View(side).Collapse();
    // The focus must not stay in a collapsed view, which takes no events.
    if (View(side).GetState(State::Selected) || current == &View(side)) View(Opposite(side)).Select();
    Place(bounds);
}

void TPanelWindow::ShowHalf(Side side) {
    if (halfZoomed_ || IsShown(side)) return;
    TRect bounds = GetBounds();
    // Only the columns come back from before the hiding; the rows stay as they are now, so a
    // change of height in between is kept.
    bounds.a.x = fullBounds_.a.x;
    bounds.b.x = fullBounds_.b.x;
    // Under 32 columns there is no room for two halves, and the window takes the owner's whole
    // width instead.
    if (bounds.b.x - bounds.a.x < 2 * kMinHalfWidth && owner) {
        bounds.a.x = 0;
        bounds.b.x = owner->size.x;
    }
    // Comes before `Place`, because the layout decides by visibility whether to split the window.
    View(side).Expand();
    Place(bounds);
    if (owner) owner->DrawView();
}

void TPanelWindow::ToggleHalf(Side side) {
    // `HideHalf` would refuse to hide the only visible half, so the command for the user screen is
    // put instead.
    if (IsShown(side) && !IsShown(Opposite(side))) {
        PutCommand(Cmd::UserScreenWindow);
        return;
    }
    IsShown(side) ? HideHalf(side) : ShowHalf(side);
}

void TPanelWindow::ShowOnly(Side side) {
    // Showing comes first: `HideHalf` does nothing unless both halves are visible.
    ShowHalf(side);
    HideHalf(Opposite(side));
    View(side).Select();
}

void TPanelWindow::ToggleHalfZoom() {
    if (halfZoomed_) {
        // The flag is cleared first, or `ShowHalf` would return at once. The window goes back to
        // the narrow bounds, and `ShowHalf` then widens it to the columns of `fullBounds_`.
        halfZoomed_ = false;
        Place(zoomBounds_);
        ShowHalf(PassiveSide());
        return;
    }
    if (!BothShown()) return;
    const Side passive = PassiveSide();
    // Sets `fullBounds_` and shrinks the window. With 80 columns from 0 and the right half active,
    // `zoomBounds_` becomes columns 40 to 79 and the remaining half is then placed over all 80.
    // The flag is set after this call, which it would otherwise block.
    HideHalf(passive);
    zoomBounds_ = GetBounds();
    halfZoomed_ = true;
    Place(fullBounds_);
}

void TPanelWindow::SwapHalves() {
    if (halfZoomed_) return;
    std::optional<Side> hidden;
    for (const Side side : {Side::Left, Side::Right}) {
        if (!IsShown(side)) hidden = side;
    }
    // Both halves are made visible for the exchange. If the left one was hidden, its contents end
    // up on the right, and hiding the right half below leaves the same contents visible as before,
    // now on the left.
    if (hidden) ShowHalf(*hidden);
    // Read before the swap. Afterwards the view that had the focus is on the opposite side, and
    // that is where it is selected again.
    const Side active = ActiveSide();
    std::swap(halves_[0], halves_[1]);
    // The bounds of the window have not changed, so nothing else would move the views. `HideHalf`
    // also needs their new origins.
    LayOut();
    if (hidden) HideHalf(Opposite(*hidden));
    View(Opposite(active)).Select();
    DrawView();
}

void TPanelWindow::SetMode(Side side, HalfMode mode) {
    Half& half = HalfOf(side);
    if (half.mode == mode) return;
    TCollapsibleView* old = half.view;
    TCollapsibleView* view = mode == HalfMode::Files ? half.panel : ViewOf(mode);
    // The mode has no view yet: the half stays as it is. `ToggleMode` makes the view before it
    // calls this.
    if (!view) return;
    // Both answers are taken before `Collapse` hides the old view and may move the focus.
    const bool shown = IsShown(side);
    const bool active = ActiveSide() == side && current == old;
    old->Collapse();
    half.view = view;
    half.mode = mode;
    // In a hidden half the new view stays collapsed until `ShowHalf` expands it.
    if (shown) {
        view->Expand();
        view->ChangeBounds(HalfBounds(side));
    }
    if (active) view->Select();
    // The file panel is kept, since the half returns to it. For another view, the zero width from
    // `Collapse` says that it can go.
    if (old != half.panel && old->size.x == 0) {
        // A view that no half shows is made afresh the next time.
        for (TCollapsibleView*& made : views_) {
            if (made == old) made = nullptr;
        }
        old->Destroy();
    }
    DrawView();
}

// A mode that is already in a half is taken away when visible, giving the file panel back, and
// brought out when that half is hidden. A mode in neither half goes into the passive one, and its
// view is made on first use.
void TPanelWindow::ToggleMode(HalfMode mode) {
    for (const Side side : {Side::Left, Side::Right}) {
        if (Mode(side) != mode) continue;
        if (IsShown(side)) {
            SetMode(side, HalfMode::Files);
            if (mode == HalfMode::QuickView) SendToPanels(TEvent::OfCommand(Cmd::DropCurrentFile));
        } else {
            ShowHalf(side);
        }
        return;
    }
    // Both are settled before the maker runs: if the new view became the current one, `ActiveSide`
    // would answer Right whatever side was active.
    const Side passive = PassiveSide();
    TCollapsibleView& active = View(Opposite(passive));
    if (!ViewOf(mode)) {
        HalfViewMaker maker = MakerOf(mode);
        if (!maker) return;
        ViewOf(mode) = maker(*this, HalfBounds(passive));
        // The maker could not make the view, and the half keeps what it shows.
        if (!ViewOf(mode)) return;
        // Starts out collapsed like any view outside a half; `SetMode` expands it if the passive
        // half is visible.
        ViewOf(mode)->Collapse();
    }
    SetMode(passive, mode);
    // A new view may have taken the focus as it came in: the active half keeps it.
    active.Select();
    if (!IsShown(passive)) ShowHalf(passive);
    if (mode == HalfMode::QuickView) {
        // The quick view needs the file panel to report its current file, so the panel is asked
        // even if another view covers it. For the other modes the active view itself is asked.
        SendCommand(&Panel(ActiveSide()), Cmd::WantCurrentFile);
    } else {
        SendCommand(&View(ActiveSide()), Cmd::ShowCurrentFile);
    }
}

// Shift makes the half active. A terminal tells no release, so the Shift of the key that asked for the menu counts as
// much as one held while the drive is chosen.
void TPanelWindow::ChooseDrive(Side side) {
    const bool shifted = ShiftHeld();
    TFilePanel& panel = Panel(side);
    if (Mode(side) == HalfMode::Files && IsShown(side)) {
        // A visible panel handles the choice itself. Otherwise the menu opens here, and the half
        // changes only once a drive has been chosen.
        SendCommand(&panel, Cmd::ChooseDrive);
    } else {
        const TRect bounds = HalfBounds(side);
        const TPoint centre = MakeGlobal({(bounds.a.x + bounds.b.x) / 2, 3});
        const std::string& dir = panel.dirText;
        // The menu is given the panel's present drive: `C:\WORK` gives `C`, and a text without a
        // colon in second place gives a zero character.
        const std::string choice =
            DriveMenu(centre, dir.size() >= 2 && dir[1] == ':' ? dir[0] : '\0', DriveChoice::Everything);
        if (choice.empty()) return;
        SendCommand(&panel, Cmd::ChangeDrive, choice);
        if (Mode(side) != HalfMode::Files) SetMode(side, HalfMode::Files);
        if (!IsShown(side)) ShowHalf(side);
    }
    if ((shifted || ShiftHeld()) && ActiveSide() != side) View(side).Select();
}

void TPanelWindow::ShowInPassiveHalf(const std::string& path) {
    const Side passive = PassiveSide();
    // The panel gets the path while it may still be covered or hidden, and is then brought into
    // view.
    SendCommand(&Panel(passive), Cmd::ShowPath, path);
    if (Mode(passive) != HalfMode::Files) SetMode(passive, HalfMode::Files);
    if (!IsShown(passive)) ShowHalf(passive);
}

// Events

void TPanelWindow::SendToPanels(const TEvent& event) {
    for (const Side side : {Side::Left, Side::Right}) {
        // Each panel gets its own copy, so one that clears the event does not keep it from the
        // other. Panels are reached even when hidden or covered.
        TEvent copy = event;
        Panel(side).HandleEvent(copy);
    }
}

// A visible quick view comes before the information view, and while one half fills the window the
// information view is not considered.
TView* TPanelWindow::CurrentFileWatcher() const {
    if (TCollapsibleView* quick = ViewOf(HalfMode::QuickView); quick && quick->GetState(State::Visible)) return quick;
    if (halfZoomed_) return nullptr;
    TCollapsibleView* info = ViewOf(HalfMode::Information);
    return info && info->GetState(State::Visible) ? info : nullptr;
}

std::string TPanelWindow::ListEntry() const {
    const std::string label = GetString(Text::PanelWindowName);
    // The two directories share this width, and the comma comes on top. If the label leaves 40, a
    // left path of 8 gives the right one 32, a short right path does the same for the left, and
    // two long ones get 20 each.
    const int width = kListEntryWidth - static_cast<int>(label.size());
    std::string left = Panel(Side::Left).dirText;
    std::string right = Panel(Side::Right).dirText;
    const int half = width / 2;
    if (static_cast<int>(left.size()) < half) {
        right = FormatNameColumn(right, width - static_cast<int>(left.size()));
    } else if (static_cast<int>(right.size()) < half) {
        left = FormatNameColumn(left, width - static_cast<int>(right.size()));
    } else {
        left = FormatNameColumn(left, width - half);
        right = FormatNameColumn(right, half);
    }
    return label + left + ',' + right;
}

// True means the command is used up. Zoom returns false on purpose: a passive half is hidden
// beside a quick view, and the base window then does the zooming.
bool TPanelWindow::HandleOwnCommand(const TEvent& event) {
    switch (event.command) {
        case Cmd::Zoom:
            if (Mode(ActiveSide()) == HalfMode::QuickView) HideHalf(PassiveSide());
            return false;
        case Cmd::ZoomFullWidth: ToggleHalfZoom(); break;
        case Cmd::ToggleTree: ToggleMode(HalfMode::Tree); break;
        case Cmd::ToggleQuickView:
            // In these two cases no quick view is opened, and the active view is asked for its
            // current file instead.
            if (halfZoomed_ || Mode(ActiveSide()) == HalfMode::Information) {
                SendCommand(&View(ActiveSide()), Cmd::ShowCurrentFile);
            } else {
                ToggleMode(HalfMode::QuickView);
            }
            break;
        case Cmd::SwapPanels: SwapHalves(); break;
        case Cmd::ToggleLeftPanel: ToggleHalf(Side::Left); break;
        case Cmd::ToggleRightPanel: ToggleHalf(Side::Right); break;
        case Cmd::LeftDrive: ChooseDrive(Side::Left); break;
        case Cmd::RightDrive: ChooseDrive(Side::Right); break;
        case Cmd::ToggleInfoPanel:
            if (!halfZoomed_) ToggleMode(HalfMode::Information);
            break;
        case Cmd::TogglePassivePanel:
            if (!halfZoomed_) ToggleHalf(PassiveSide());
            break;
        case Cmd::ToggleNetWareInfo:
            if (!halfZoomed_) ToggleMode(HalfMode::NetWare);
            break;
        case Cmd::ShowLeftPanel: ShowOnly(Side::Left); break;
        case Cmd::ShowRightPanel: ShowOnly(Side::Right); break;
        case Cmd::ShowInPassivePanel: ShowInPassiveHalf(event.info.Text()); break;
        case Cmd::PasteLeftDirectory: InsertDirectory(Side::Left); break;
        case Cmd::PasteRightDirectory: InsertDirectory(Side::Right); break;
        default: return false;
    }
    return true;
}

// True makes `HandleEvent` clear the command; false lets the base window have it too, even if it
// was already answered or passed on here.
bool TPanelWindow::RouteCommand(TEvent& event) {
    const CommandId command = event.command;
    if (std::find(kPanelNotices.begin(), kPanelNotices.end(), command) != kPanelNotices.end()) {
        SendToPanels(event);
        return true;
    }
    switch (command) {
        case Cmd::GetWindowTitle: event.Answer(ListEntry()); return false;
        case Cmd::CurrentDirChanged:
            for (const Side side : {Side::Left, Side::Right}) {
                // Tells just the views that stand in place of a file panel.
                if (&View(side) != &Panel(side)) SendCommand(&View(side), command, event.info);
            }
            return false;
        case Cmd::DriveInUse:
            // The passive panel counts directory sizes from the tree as much as the focused one.
            if (TCollapsibleView* tree = ViewOf(HalfMode::Tree)) SendCommand(tree, command, event.info);
            SendToPanels(event);
            return true;
        case Cmd::TreeChanged:
        case Cmd::PanelDirChanged:
            if (TCollapsibleView* tree = ViewOf(HalfMode::Tree)) SendCommand(tree, command, event.info);
            // The panel's own change of directory ends here, while a changed tree is also passed
            // to the base window.
            return command == Cmd::PanelDirChanged;
        case Cmd::WantCurrentFile:
        case Cmd::DropCurrentFile: SendToPanels(event); return true;
        case Cmd::CompareWithList: SendCommand(&Panel(PassiveSide()), command, event.info); return true;
        case Cmd::GetOtherDirectory:
        case Cmd::GetOtherDiskDirectory:
            SendCommand(&View(Side::Left), command, event.info);
            SendCommand(&View(Side::Right), command, event.info);
            return true;
        case Cmd::ChangeDirectory: {
            const bool withTree = ViewOf(HalfMode::Tree) != nullptr;
            // Once a tree has been made, the passive half is the target, so with the tree in the
            // active half the command reaches the view across from it.
            TView* target = withTree ? &View(PassiveSide()) : &View(ActiveSide());
            SendCommand(target, command, event.info);
            return true;
        }
        case Cmd::CurrentFileChanged:
            if (TView* watcher = CurrentFileWatcher()) SendCommand(watcher, command, event.info);
            return true;
        case Cmd::QuickViewNotice: return true;
        case Cmd::FillInfoPanel: {
            // Takes the half that shows files, the active one first.
            const Side side = Mode(ActiveSide()) == HalfMode::Files ? ActiveSide() : PassiveSide();
            SendCommand(&Panel(side), command, event.info);
            return true;
        }
        default: return false;
    }
}

// Clearing the event tells the sender that it was taken, so each case clears it only when it
// really applies: `IsRightPanel` is cleared for the right panel and left alone for any other view.
void TPanelWindow::HandleBroadcast(TEvent& event) {
    switch (event.command) {
        case Cmd::FindPanelWindow: ClearEvent(event); break;
        case Cmd::IsRightPanel:
            if (event.info.View() == &Panel(Side::Right)) ClearEvent(event);
            break;
        case Cmd::ChangeDrive:
        case Cmd::ChangeDirectory:
            if (GetState(State::Selected)) {
                SendCommand(&Panel(ActiveSide()), event.command, event.info);
                ClearEvent(event);
            }
            break;
        case Cmd::QueryActiveDir: {
            const TFilePanel& panel = Panel(ActiveSide());
            // The panel's text counts only if the active half shows files from a disk; otherwise
            // the answer is the current directory.
            event.Answer(Mode(ActiveSide()) == HalfMode::Files && panel.OnDisk() ? panel.dirText : GetDirEx());
            break;
        }
        case Cmd::QueryPanelFiles:
        case Cmd::QueryPanelFileLists:
            // An event that carries something else gives null here and is left uncleared.
            if (auto* query = event.info.Get<app::PanelFilesQuery>()) {
                const bool names = event.command == Cmd::QueryPanelFileLists;
                // The name lists are filled only for the second command; the first passes null for
                // them.
                FillPanelFile(Panel(ActiveSide()), query->active, names ? &query->activeNames : nullptr);
                FillPanelFile(Panel(PassiveSide()), query->other, names ? &query->otherNames : nullptr);
                ClearEvent(event);
            }
            break;
        case Cmd::FillCurrentFileNames:
            if (auto* names = event.info.Get<app::CurrentFileNames>()) {
                names->active = CurrentFileName(Panel(ActiveSide()));
                names->other = CurrentFileName(Panel(PassiveSide()));
                ClearEvent(event);
            }
            break;
        default: break;
    }
}

void TPanelWindow::InsertDirectory(Side side) {
    const std::string word = CommandWord(WithSeparator(Panel(side).dirText));
    // Nothing is sent without a command line or with an empty word.
    if (CommandLine() && !word.empty()) SendCommand(CommandLine(), Cmd::InsertIntoCommandLine, word);
}

void TPanelWindow::StepDivider(int direction) {
    const Side side = Mode(ActiveSide()) == HalfMode::Files ? ActiveSide() : PassiveSide();
    // With Shift the step is the width of one item in the panel, and at least 1 so that the
    // divider always has a step to take.
    const int step = ShiftHeld() ? std::max(1, Panel(side).ItemWidth()) : 1;
    if (direction < 0) {
        if (divider_->position > step) divider_->position -= step;
        divider_->scale = size.x;
    } else {
        divider_->scale = size.x;
        // With 80 columns and a step of 12, position 67 still moves, to 79, and `HalfBounds` then
        // clamps the split to 77.
        if (divider_->position < divider_->scale - step) divider_->position += step;
    }
    ChangeBounds(GetBounds());
}

// True means the key is used up. On false it goes on to the base window, as Alt with an arrow does
// when only one half is visible.
bool TPanelWindow::HandleKey(TEvent& event) {
    const host::Flags<app::FileManagerOption> options = app::GetPanelSettings().fileManager;
    switch (event.keyCode) {
        case Key::CtrlLeftBracket:
        case Key::CtrlAltLeftBracket: InsertDirectory(Side::Left); return true;
        case Key::CtrlRightBracket:
        case Key::CtrlAltRightBracket: InsertDirectory(Side::Right); return true;
        case Key::AltLeft:
        case Key::AltRight:
            if (!BothShown()) return false;
            StepDivider(event.keyCode == Key::AltLeft ? -1 : 1);
            return true;
        case Key::CtrlLeft:
        case Key::CtrlRight: {
            if (!options.Has(app::FileManagerOption::CtrlArrowsChooseSide) || !BothShown()) return false;
            // A terminal does not tell the two Ctrl keys apart: the arrow's direction stands for the key's side.
            const bool left = event.keyCode == Key::CtrlLeft;
            // With the second option the left arrow stands for the passive half and the right
            // arrow for the active one. The chosen view gets the key whether or not it has the
            // focus.
            const Side side = options.Has(app::FileManagerOption::CtrlArrowsChoosePassive)
                                  ? (left ? PassiveSide() : ActiveSide())
                                  : (left ? Side::Left : Side::Right);
            View(side).HandleEvent(event);
            return true;
        }
        default: break;
    }
    const auto digit = static_cast<unsigned>(event.keyCode);
    // The range from Alt1 to Alt0 also spans codes with a low byte that is not zero; the mask
    // leaves those out.
    if (digit >= static_cast<unsigned>(Key::Alt1) && digit <= static_cast<unsigned>(Key::Alt0) && (digit & 0xFF) == 0 &&
        options.Has(app::FileManagerOption::AltDigitsChooseSide)) {
        // Nor the two Alt keys: the digit goes to the half that has the cursor.
        const Side side = IsShown(Side::Left) && ActiveSide() == Side::Left ? Side::Left : Side::Right;
        View(side).HandleEvent(event);
        return true;
    }
    return false;
}

void TPanelWindow::HandleEvent(TEvent& event) {
    // The window's keys are taken before the base window can pass them to the focused view.
    if (event.what == EventKind::KeyDown && HandleKey(event)) return ClearEvent(event);
    if (event.what == EventKind::Command) {
        if (HandleOwnCommand(event)) return ClearEvent(event);
        if (RouteCommand(event)) return ClearEvent(event);
    }
    TWindow::HandleEvent(event);
    // `what` is read again, since a subview may have cleared the broadcast in the base class.
    if (event.what == EventKind::Broadcast) HandleBroadcast(event);
}

void TPanelWindow::SetState(State bit, bool enable) {
    TWindow::SetState(bit, enable);
    if (bit == State::Selected) {
        if (enable) {
            EnableCommands(PanelWindowCommands());
        } else {
            DisableCommands(PanelWindowCommands());
        }
        // The trash can is shown while this window is not selected.
        if (app::TrashCan()) app::TrashCan()->SetState(State::Visible, !enable);
    }
    // The divider's colour and lines depend on the window's state, so it has to be redrawn. The
    // pointer is null until the constructor has inserted it.
    if ((bit == State::Dragging || bit == State::Active || bit == State::Selected) && divider_) divider_->DrawView();
}

void TPanelWindow::ReloadTexts() {
    TWindow::ReloadTexts();
    // Goes through `Panel`, so that a file panel covered by another view gets its new texts as
    // well.
    for (const Side side : {Side::Left, Side::Right}) Panel(side).ReloadTexts();
    if (TCollapsibleView* info = ViewOf(HalfMode::Information)) SendCommand(info, Cmd::CurrentDirChanged);
}

// Covers the window and the views around its file panels; the tree, information and quick views
// are not among them.
void RegisterPanelViews() {
    RegisterType<TPanelWindow>(TPanelWindow::kObjType);
    RegisterType<TPanelDivider>(TPanelDivider::kObjType);
    RegisterType<TFilePanel>(TFilePanel::kObjType);
    RegisterType<TFilePanelScrollBar>(TFilePanelScrollBar::kObjType);
    RegisterType<TDriveLetterBar>(TDriveLetterBar::kObjType);
    RegisterType<TPanelInfoLine>(TPanelInfoLine::kObjType);
    RegisterType<TPanelTitle>(TPanelTitle::kObjType);
}

}  // namespace panels
