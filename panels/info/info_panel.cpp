/*
 * Shows captions about a directory, its drive and the machine's memory, with a scrollable text
 * below them. Update empties lines_, sends it to the owner to be filled and adds the memory lines;
 * Draw formats what lines_ holds and leaves out what is empty or switched off in the panel
 * settings. delta_ is the scroll offset into the text and returns to zero when the text is read
 * anew. Update draws nothing itself, so HandleEvent follows it with DrawView.
 */
#include "panels/info/info_panel.h"

#include <algorithm>

#include "app/settings/panel_settings.h"
#include "core/files/name_column.h"
#include "core/files/paths.h"
#include "core/streams/stream.h"
#include "resources/app/commands.h"
#include "resources/panels/commands.h"
#include "resources/panels/file_panel.h"
#include "resources/panels/info_panel.h"
#include "tui/program/program.h"
#include "tui/text/hot_text.h"
#include "tui/views/group.h"

namespace panels {

using namespace core;
using namespace tui;
using app::InfoPanelOption;

namespace {

constexpr std::array<std::uint8_t, 2> kInfoPalette{0x17, 0x18};
// This and kFigureColor are positions in kInfoPalette, counted from 1.
constexpr int kNormalColor = 1;
constexpr int kFigureColor = 2;
constexpr char kLineChar = '\xC4';
constexpr std::size_t kExtendedRuleLength = 19;

bool Shows(InfoPanelOption option) { return app::GetPanelSettings().infoPanel.Has(option); }

}  // namespace

TInfoPanel::TInfoPanel(const TRect& bounds) : TCollapsibleView(bounds) {
    options.Set({Option::Selectable, Option::TopSelect});
    helpCtx = Help::InfoPanel;
    eventMask = EventMask{EventKind::KeyDown, EventKind::Command};
}

TInfoPanel::TInfoPanel(TStream& stream) : TCollapsibleView(stream) {
    delta_ = stream.ReadPoint();
    // Draw casts delta_.y to an unsigned index and uses delta_.x as a start in substr, so a stored
    // offset must not be negative.
    if (delta_.x < 0 || delta_.y < 0) stream.Reject();
}

void TInfoPanel::Store(TStream& stream) const {
    TCollapsibleView::Store(stream);
    stream.WritePoint(delta_);
}

Palette TInfoPanel::GetPalette() const { return kInfoPalette; }

void TInfoPanel::Expand() {
    // The lines are refreshed before the base class expands the view, so that anything it draws is
    // current.
    Update();
    TCollapsibleView::Expand();
}

void TInfoPanel::Update() {
    // Emptied first, because a caption that the drive does not set must not remain from the
    // previous directory. Without an owner just the memory lines are filled.
    lines_ = {};
    if (owner) SendCommand(owner, Cmd::FillInfoPanel, &lines_);
    FillMemoryLines(lines_);
    longest_ = 0;
    for (const std::string& line : lines_.textLines) longest_ = std::max(longest_, static_cast<int>(line.size()));
    delta_ = {};
}

void TInfoPanel::Draw() {
    std::vector<TDrawBuffer> rows;
    const ColorPair colors = GetColors(kNormalColor, kFigureColor);
    const auto centred = [&](std::string_view text) {
        TDrawBuffer line(colors.normal);
        // CStrLen leaves the "~" marks out of the width: "~3~ files" counts as 7, so in a view 40
        // wide it starts in column 16. A text wider than the view starts in column 0.
        line.MoveCStr(std::max(0, (size.x - CStrLen(text)) / 2), text, colors);
        rows.push_back(line);
    };
    const auto optional = [&](InfoPanelOption option, const std::string& text) {
        if (Shows(option) && !text.empty()) centred(text);
    };
    if (Shows(InfoPanelOption::Path)) {
        centred(lines_.title);
        // The path is no caption and may hold a "~" of its own, as in PROGRA~1, so Literal is
        // applied to it before the highlighting marks go around it.
        centred('~' + Literal(FormatNameColumn(lines_.path, std::max(1, size.x - 2))) + '~');
    }
    optional(InfoPanelOption::Contents, lines_.contents);
    if (!rows.empty()) rows.emplace_back(colors.normal);
    optional(InfoPanelOption::TotalSpace, lines_.totalSpace);
    optional(InfoPanelOption::FreeSpace, lines_.freeSpace);
    optional(InfoPanelOption::VolumeLabel, lines_.volumeLabel);
    optional(InfoPanelOption::SerialNumber, lines_.serialNumber);
    optional(InfoPanelOption::FileSystem, lines_.fileSystem);

    const std::size_t aboveMemory = rows.size();
    optional(InfoPanelOption::TotalMemory, lines_.totalMemory);
    optional(InfoPanelOption::UserMemory, lines_.programMemory);
    optional(InfoPanelOption::FreeHeap, lines_.unusedMemory);
    // The blank row is put in afterwards, when it is known that at least one memory line was
    // drawn; otherwise a stray gap would remain.
    if (rows.size() > aboveMemory)
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(aboveMemory), TDrawBuffer(colors.normal));
    const bool extended =
        (Shows(InfoPanelOption::Ems) && !lines_.ems.empty()) || (Shows(InfoPanelOption::Xms) && !lines_.xms.empty());
    if (extended && !rows.empty()) centred(std::string(kExtendedRuleLength, kLineChar));
    optional(InfoPanelOption::Ems, lines_.ems);
    optional(InfoPanelOption::Xms, lines_.xms);

    if (Shows(InfoPanelOption::InfoFile) && !lines_.textLines.empty()) {
        rows.emplace_back(colors.normal);
        TDrawBuffer heading(colors.normal);
        // The rule fills the row first and the name is then written over its middle: a text of 10
        // in a width of 40 starts in column 15.
        heading.MoveChar(0, kLineChar, colors.normal, size.x);
        const std::string_view name = InfoFileName(lines_.textKind);
        if (!name.empty()) {
            const std::string text = ' ' + std::string(name) + ' ';
            heading.MoveStr(std::max(0, (size.x - static_cast<int>(text.size())) / 2), text, colors.highlighted);
        }
        rows.push_back(heading);
        for (std::size_t i = static_cast<std::size_t>(delta_.y); i < lines_.textLines.size(); ++i) {
            if (static_cast<int>(rows.size()) >= size.y) break;
            const std::string& text = lines_.textLines[i];
            TDrawBuffer line(colors.normal);
            // A line that ends left of the scroll offset stays blank; the test also keeps substr
            // from starting beyond the end, which would throw.
            if (delta_.x < static_cast<int>(text.size())) line.MoveStr(0, text.substr(delta_.x), colors.normal);
            rows.push_back(line);
        }
    }
    // Each row of the view is written, so blank ones cover what stood there before, and rows
    // beyond the height are dropped.
    for (int y = 0; y < size.y; ++y) {
        WriteLine(y,
                  y < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(y)] : TDrawBuffer(colors.normal));
    }
}

void TInfoPanel::HandleEvent(TEvent& event) {
    TCollapsibleView::HandleEvent(event);
    if (event.what == EventKind::KeyDown) {
        const int lines = static_cast<int>(lines_.textLines.size());
        switch (event.keyCode) {
            case Key::Left:
                if (delta_.x > 0) --delta_.x;
                break;
            case Key::Right:
                // With longest_ at 100 and a width of 40 the last step goes from 61 to 62, which
                // leaves two blank columns after the longest line.
                if (delta_.x + size.x - 2 < longest_) ++delta_.x;
                break;
            case Key::Up:
                if (delta_.y > 0) --delta_.y;
                break;
            case Key::Down:
                // The last line can be scrolled up to the top of the text. Without any text the
                // limit is -1 and nothing moves.
                if (delta_.y < lines - 1) ++delta_.y;
                break;
            // Other keys are left uncleared for other views, while an arrow key is consumed even
            // when it cannot scroll further.
            default: return;
        }
        DrawView();
        return ClearEvent(event);
    }
    if (event.what != EventKind::Command) return;
    switch (event.command) {
        case Cmd::PanelEdit:
            // A description has no information file behind it that could be opened. The command is
            // cleared in either case.
            if (lines_.textKind != InfoTextKind::Description && !lines_.textLines.empty()) {
                SendCommand(Application(), Cmd::EditFile, MakePath(lines_.path, InfoFileName(lines_.textKind)));
            }
            break;
        case Cmd::CurrentDirChanged:
            Update();
            DrawView();
            break;
        case Cmd::CurrentFileChanged:
            ReadInfoDescription(event.info.Text(), lines_);
            delta_ = {};
            DrawView();
            break;
        default: return;
    }
    ClearEvent(event);
}

TCollapsibleView* MakeInfoPanel(TGroup& window, const TRect& bounds) {
    return window.Insert(std::make_unique<TInfoPanel>(bounds));
}

}  // namespace panels
