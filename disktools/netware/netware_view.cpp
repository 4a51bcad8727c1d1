/*
 * Builds a text list of file servers and shows it in a collapsible view. Layout queries the shell
 * server by server and supplies the lines both to Draw and to NetWareLines. The lines are not
 * cached, so a redraw repeats the shell calls and is enough to bring the list up to date. The
 * caption is kept in the view, and Refresh asks the owner for it by a message.
 */
#include "disktools/netware/netware_view.h"

#include <algorithm>
#include <array>

#include "app/settings/desk_settings.h"
#include "core/files/device_errors.h"
#include "disktools/netware/netware_shell.h"
#include "resources/app/commands.h"
#include "resources/disktools/netware.h"
#include "tui/resources/strings.h"
#include "tui/text/format.h"
#include "tui/text/hot_text.h"
#include "tui/views/glyphs.h"
#include "tui/views/group.h"

using namespace tui;

namespace disktools {
namespace {

constexpr int kShownServers = 5;
constexpr int kRuleWidth = 19;
constexpr std::array<std::uint8_t, 2> kPalette{23, 24};
constexpr int kHighlightColor = 1;
constexpr int kNormalColor = 2;

// The lines between the heading rules are drawn from the left, the heading and the rules centred.
struct Line {
    std::string text;
    bool centred = false;
};

// Gives a heading, a rule, three lines per server or four with levels, and a closing rule. Two
// servers with levels make 3 + 2 * 4 = 11 lines; with no server the three frame lines remain.
std::vector<Line> Layout(bool withLevels) {
    const auto& box = glyph::kSingle;
    const std::string rule(kRuleWidth, box.horizontal);
    std::vector<Line> lines{{GetString(Text::NetWareHeading), true}, {rule, true}};
    for (int number = 1; number <= kShownServers; ++number) {
        // GetFileServerName may change its argument, so it gets a copy and the loop counter is
        // left alone.
        int asked = number;
        if (GetFileServerName(asked).empty()) continue;
        // Must come before the queries below, which name no server themselves and are answered for
        // the preferred one.
        SetPreferredConnection(static_cast<std::uint8_t>(number));
        const FileServerInfo server = GetFileServerInformation();
        const int connection = GetConnectionNumber();
        const ConnectionInfo login = GetConnectionInformation(static_cast<std::uint8_t>(connection));
        lines.push_back({std::string(1, box.topLeft) + GetString(Text::NetWareServer) + " ~" + server.name + "~ " +
                         std::to_string(server.version) + "." + std::to_string(server.subVersion)});
        if (withLevels) {
            lines.push_back({std::string(1, box.leftTee) + "SFT level " + std::to_string(server.sftLevel) +
                             " TTS level " + std::to_string(server.ttsLevel)});
        }
        lines.push_back({std::string(1, box.leftTee) + GetString(Text::NetWareConnections) + ": Max " +
                         FormatStr("%3d", {server.maxConnections}) + " Use " +
                         FormatStr("%3d", {server.connectionsInUse}) + " Peak " +
                         FormatStr("%3d", {server.peakConnections})});
        lines.push_back({std::string(1, box.bottomLeft) + "User " + login.userName + " Connect " +
                         FormatStr("%3d", {connection}) + " Logged " + login.loginTime});
    }
    lines.push_back({rule, true});
    return lines;
}

}  // namespace

std::vector<std::string> NetWareLines(bool withLevels) {
    std::vector<std::string> texts;
    for (Line& line : Layout(withLevels)) texts.push_back(std::move(line.text));
    return texts;
}

TNetWareInfoView::TNetWareInfoView(const core::TRect& bounds) : TCollapsibleView(bounds) {
    helpCtx = Help::NetWareInfo;
    eventMask = EventMask{EventKind::Command};
    options.Set(Options{Option::Selectable, Option::TopSelect});
}

TNetWareInfoView::TNetWareInfoView(core::TStream& stream) : TCollapsibleView(stream) {}

void TNetWareInfoView::Draw() {
    const std::vector<Line> lines = Layout(!app::GetDeskSettings().noLevelsInfo);
    const ColorPair colors = GetColors(kNormalColor, kHighlightColor);
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer row(colors.normal);
        if (y < static_cast<int>(lines.size())) {
            const Line& line = lines[static_cast<std::size_t>(y)];
            // The "~" marks do not count towards the width. The rule of 19 in a view 39 wide
            // starts at column 10, and a text wider than the view starts at 0.
            const int x = line.centred ? std::max(0, (size.x - CStrLen(line.text)) / 2) : 0;
            row.MoveCStr(x, line.text, colors);
        }
        WriteLine(y, row);
    }
}

Palette TNetWareInfoView::GetPalette() const { return kPalette; }

void TNetWareInfoView::HandleEvent(TEvent& event) {
    // The base class goes first and may consume the event, so the kind is tested only afterwards.
    TCollapsibleView::HandleEvent(event);
    if (event.what != EventKind::Command) return;
    if (event.command == Cmd::WhichNetWareView) {
        ClearEvent(event);
        // Set after the event is cleared, so that the sender finds the owner there as its answer.
        event.info = owner;
    } else if (event.command == Cmd::CurrentDirChanged || event.command == Cmd::RefreshNetWare) {
        // TellViewsOfChangedDisk sends CurrentDirChanged as well, so a disk tool's work also leads
        // here.
        Refresh();
        DrawView();
        ClearEvent(event);
    }
}

void TNetWareInfoView::Expand() {
    Refresh();
    TCollapsibleView::Expand();
}

void TNetWareInfoView::Refresh() {
    core::DeviceErrors().diskErrorFlag = false;
    // Emptied first, so that no old caption survives when there is no owner or the owner does not
    // answer. The owner fills it through the pointer in the message.
    caption.reset();
    if (owner) Message(owner, EventKind::Command, Cmd::NetWareCaption, &caption);
}

panels::TCollapsibleView* MakeNetWareInfoView(TGroup& window, const core::TRect& bounds) {
    // The window takes ownership of the view; the pointer returned is for use, not for deleting.
    return window.Insert(std::make_unique<TNetWareInfoView>(bounds));
}

}  // namespace disktools
