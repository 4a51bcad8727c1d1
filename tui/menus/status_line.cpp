/*
 * Shows the keys and commands that suit the current help context, and turns keys and clicks into
 * those commands. `Update` takes the context from the top view and the held modifiers from the
 * keyboard, and redraws when either has changed. `Items` picks the definition for the context, and
 * `Layout` narrows it to what shows and gives it columns. Drawing and mouse hits share `Layout`,
 * whereas keys are matched against all the items of the definition.
 */
#include "tui/menus/status_line.h"

#include <algorithm>
#include <utility>

#include "core/streams/stream.h"
#include "core/text/letter_case.h"
#include "host/terminal/terminal.h"
#include "resources/tui/commands.h"
#include "resources/tui/message_box.h"
#include "tui/events/keyboard.h"
#include "tui/menus/item_colors.h"
#include "tui/resources/strings.h"
#include "tui/text/hot_text.h"
#include "tui/views/command_set.h"
#include "tui/views/glyphs.h"

namespace tui {

using namespace core;

// An item that shows, and its columns with the blank on either side.
struct TStatusLine::Slot {
    // Points into `defs`, as does `text`, so slots are good only until the definitions change.
    const TStatusItem* item;
    std::string_view text;
    int left;
    int right;
};

namespace {

constexpr char kCtrlAltPrefix = '^';
constexpr char kAltPrefix = '-';
constexpr char kCtrlPrefix = '+';
constexpr char kShiftPrefix = ':';
constexpr char kNoPrefix = 0;

// A mark at the start of an item's text tells which modifiers must be held for the item to show.
// It is not part of the shown text.
char PrefixOf(std::string_view text) {
    for (char prefix : {kCtrlAltPrefix, kAltPrefix, kCtrlPrefix, kShiftPrefix}) {
        if (text.starts_with(prefix)) return prefix;
    }
    return kNoPrefix;
}

char HeldPrefix() {
    // Elsewhere a modifier is known only for the instant of its key, and the line would flicker.
    if (!host::TheTerminal().ReportsReleases()) return kNoPrefix;
    if (AltHeld()) return CtrlHeld() ? kCtrlAltPrefix : kAltPrefix;
    if (CtrlHeld()) return kCtrlPrefix;
    return ShiftHeld() ? kShiftPrefix : kNoPrefix;
}

bool Works(const TStatusItem& item) { return item.command != kNoCommand && CommandAvailable(item.command); }

bool Matches(const TStatusItem& item, const TEvent& event) {
    // An ordinary item compares key codes; one marked `kHotKey` goes by the highlighted letter of
    // its text, in either case.
    if (item.keyCode != TStatusItem::kHotKey) return item.keyCode == event.keyCode;
    return event.CharCode() != 0 && HotKeyChar(item.text) == UpCase(event.CharCode());
}

}  // namespace

TStatusLine::TStatusLine(const TRect& bounds, std::vector<TStatusDef> definitions)
    : TView(bounds), defs(std::move(definitions)) {
    growMode = kGrowWithOwner | Grow::Top;
    eventMask.Set(EventKind::Broadcast);
}

TStatusLine::TStatusLine(TStream& stream) : TView(stream) {
    // Reads in the order that `Store` writes, and the braces below guarantee that the fields are
    // read from left to right. A failed stream ends both loops, whatever the counts said.
    for (int count = stream.Read<std::uint16_t>(); count > 0 && stream.Ok(); --count) {
        TStatusDef& def = defs.emplace_back(TStatusDef{stream.Read<HelpId>(), stream.Read<HelpId>()});
        for (int items = stream.Read<std::uint16_t>(); items > 0 && stream.Ok(); --items) {
            def.items.push_back({stream.ReadStr(), stream.Read<Key>(), stream.Read<CommandId>()});
        }
    }
}

void TStatusLine::Store(TStream& stream) const {
    TView::Store(stream);
    stream.WriteChecked<std::uint16_t>(defs.size());
    for (const TStatusDef& def : defs) {
        stream.Write(def.min);
        stream.Write(def.max);
        stream.WriteChecked<std::uint16_t>(def.items.size());
        for (const TStatusItem& item : def.items) {
            stream.WriteStr(item.text);
            stream.Write(item.keyCode);
            stream.Write(item.command);
        }
    }
}

void TStatusLine::Update() {
    const TView* top = TopView();
    const HelpId context = top ? top->GetHelpCtx() : kNoHelp;
    const char prefix = HeldPrefix();
    // Nothing is redrawn while both stay the same, so frequent calls are cheap.
    if (context == helpCtx && prefix == prefix_) return;
    helpCtx = context;
    prefix_ = prefix;
    DrawView();
}

std::span<const TStatusItem> TStatusLine::Items() const {
    for (const TStatusDef& def : defs) {
        // Both ends belong to the range, and where ranges overlap the earlier definition wins.
        if (def.min <= helpCtx && helpCtx <= def.max) return def.items;
    }
    return {};
}

// Takes the context as an argument, so it can be asked about one that is not showing. Only the
// first definition for that context counts: a key missing there is not looked for in later ones.
// The command is given even when it is unavailable.
std::optional<CommandId> TStatusLine::CommandOf(host::Key key, HelpId context) const {
    for (const TStatusDef& def : defs) {
        if (def.min > context || context > def.max) continue;
        const auto item = std::ranges::find(def.items, key, &TStatusItem::keyCode);
        if (item == def.items.end()) return std::nullopt;
        return item->command;
    }
    return std::nullopt;
}

std::string TStatusLine::Hint(HelpId context) const {
    return context == Help::AboutLogo ? GetString(Text::LogoHint) : std::string();
}

Palette TStatusLine::GetPalette() const { return kMenuPalette; }

// Items stand side by side, each with a blank before and after. In 20 columns, texts of 6 and 8
// take columns 0 to 8 and 8 to 18; a third of 4 would need 18 + 4 columns and is left out.
std::vector<TStatusLine::Slot> TStatusLine::Layout() const {
    std::vector<Slot> slots;
    int x = 0;
    for (const TStatusItem& item : Items()) {
        if (item.text.empty() || PrefixOf(item.text) != prefix_) continue;
        const std::string_view text = std::string_view(item.text).substr(prefix_ == kNoPrefix ? 0 : 1);
        const int length = CStrLen(text);
        // Stops rather than skips, so a shorter item further on does not take the place of one
        // that did not fit.
        if (x + length >= size.x) break;
        slots.push_back({&item, text, x, x + length + 2});
        x = slots.back().right;
    }
    return slots;
}

void TStatusLine::DrawSelect(const TStatusItem* selected) {
    const Attr normal = MenuColors(*this).normal;
    TDrawBuffer line(normal);
    int end = 0;
    for (const Slot& slot : Layout()) {
        // With no selection, `selected` is null and matches no slot.
        const ColorPair colors = MenuColors(*this, slot.item == selected, !CommandAvailable(slot.item->command));
        end = line.MoveChar(slot.left, ' ', colors.normal, slot.right - slot.left);
        line.MoveCStr(slot.left + 1, slot.text, colors);
    }
    // The hint follows the last item and needs at least three free columns: the bar, a blank and
    // some text.
    if (const std::string hint = Hint(helpCtx); !hint.empty() && end < size.x - 2) {
        line.MoveStr(end, std::string{glyph::kSingle.vertical, ' '} + hint, normal);
    }
    WriteLine(0, line);
}

// Null in the free space to the right of the items.
const TStatusItem* TStatusLine::ItemAt(TPoint where) const {
    for (const Slot& slot : Layout()) {
        if (TRect(slot.left, 0, slot.right, 1).Contains(MakeLocal(where))) return slot.item;
    }
    return nullptr;
}

void TStatusLine::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == EventKind::MouseDown) {
        TrackMouse(event);
    } else if (event.what == EventKind::KeyDown) {
        TranslateKey(event);
    } else if (event.IsBroadcast(Cmd::CommandSetChanged)) {
        DrawView();
    }
}

void TStatusLine::TrackMouse(TEvent& event) {
    do {
        // Shows the item under the mouse as selected for as long as the button is held.
        DrawSelect(ItemAt(event.where));
    } while (WaitMouseEvent(event, EventKind::MouseMove));

    // The place of the release decides, so the user can slide off an item to give it up.
    const TStatusItem* item = ItemAt(event.where);
    if (item && Works(*item)) PutCommand(item->command);
    // The click is used up even when it chose nothing.
    ClearEvent(event);
    DrawView();
}

void TStatusLine::TranslateKey(TEvent& event) {
    // The key before this one may have moved the focus, with no idle moment since.
    Update();
    for (const TStatusItem& item : Items()) {
        // Modifier marks play no part here, so a key works without its item showing. An item whose
        // command is unavailable is passed over, and a later one with the same key may take it.
        if (Matches(item, event) && Works(item)) {
            // The key stays known, for a progress box whose Esc the window behind it has bound.
            event = {.what = EventKind::Command, .keyCode = event.keyCode, .command = item.command};
            return;
        }
    }
}

}  // namespace tui
