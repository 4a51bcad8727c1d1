/*
 * Draws captioned items in columns and turns clicks, arrows, the space bar and hot keys into
 * changes of one 32-bit `value`. The base class finds the item, moves `sel` and draws, while the
 * radio buttons and both kinds of check box give `value` its meaning through `Press`, `MovedTo`,
 * `Mark` and `MultiMark`. Items are numbered down each column and then on to the next, and
 * drawing, hit testing and arrow steps all rely on that layout.
 */
#include "tui/dialogs/cluster.h"

#include <algorithm>
#include <bit>

#include "core/objects/string_collections.h"
#include "core/streams/stream.h"
#include "tui/dialogs/control.h"
#include "tui/text/hot_text.h"
#include "tui/views/dialog_data.h"

using namespace core;

namespace tui {
namespace {

enum Color { kNormal = 1, kSelected, kNormalHotKey, kSelectedHotKey, kDisabled };
constexpr std::uint8_t kPalette[] = {16, 17, 18, 18, 31};

constexpr int kValueBits = 32;
constexpr int kMarkOffset = 2;
constexpr int kIconWidth = 5;
constexpr std::string_view kRoundIcon = " ( ) ";
constexpr std::string_view kSquareIcon = " [ ] ";

// No bit for an item beyond the value's width.
constexpr std::uint32_t BitOf(int item) { return item >= 0 && item < kValueBits ? 1U << item : 0; }

}  // namespace

TCluster::TCluster(const TRect& bounds, std::vector<std::string> captions)
    : TView(bounds), strings(std::move(captions)) {
    options.Set({Option::Selectable, Option::FirstClick, Option::PreProcess, Option::PostProcess, Option::Versioned});
    SetCursor(kMarkOffset, 0);
    ShowCursor();
}

TCluster::TCluster(TStream& stream) : TView(stream) {
    const bool current = UpgradeLoadedView(*this);
    // Older streams hold a 16-bit value and no enable mask, so the mask then keeps its default of
    // all ones. The fields must be read in the order in which `Store` writes them.
    value = current ? stream.Read<std::uint32_t>() : stream.Read<std::uint16_t>();
    sel = stream.Read<std::int16_t>();
    if (current) enableMask = stream.Read<std::uint32_t>();
    strings = std::move(TUnsortedStringCollection(stream).Items());
    if (sel < 0 || sel >= std::max(Count(), 1)) stream.Reject();
    if (enableMask == 0) options.Clear(Option::Selectable);
}

void TCluster::Store(TStream& stream) const {
    TView::Store(stream);
    stream.Write<std::uint32_t>(value);
    stream.WriteChecked<std::int16_t>(sel);
    stream.Write<std::uint32_t>(enableMask);
    TUnsortedStringCollection captions(Count(), 0);
    captions.Items() = strings;
    captions.Store(stream);
}

// An item from 32 on has no bit and so counts as disabled, as does the index `Count()` that a
// failed hot key search yields.
bool TCluster::ButtonState(int item) const { return item < Count() && (enableMask & BitOf(item)) != 0; }

void TCluster::SetButtonState(int item, bool enable) {
    enableMask = enable ? enableMask | BitOf(item) : enableMask & ~BitOf(item);
    // A one for each item there is: 3 items give 8 - 1 = 7. From 32 items on `BitOf` gives 0, and
    // the subtraction wraps to all ones. Without this mask the spare high bits would keep a fully
    // disabled cluster selectable.
    const std::uint32_t present = BitOf(Count()) - 1;
    options.Set(Option::Selectable, (enableMask & present) != 0);
    DrawView();
}

void TCluster::SetValue(std::uint32_t newValue) {
    value = newValue;
    DrawView();
}

void TCluster::GetData(DialogData& data) const { data.AddNumber(value); }

// Goes through the virtual `SetValue`, so that radio buttons also move `sel` to the new choice.
void TCluster::SetData(DialogData& data) { SetValue(static_cast<std::uint32_t>(data.TakeNumber())); }

// Items have consecutive help topics: with `helpCtx` 100, item 2 gives 102.
HelpId TCluster::GetHelpCtx() const { return helpCtx == kNoHelp ? kNoHelp : helpCtx + sel; }

Palette TCluster::GetPalette() const { return kPalette; }

void TCluster::SetState(State bit, bool enable) {
    TView::SetState(bit, enable);
    if (bit == State::Selected) DrawView();
}

// Adds up the widths of the columns to the left of the item's own. With two rows and captions 3
// and 5 cells wide in the first column, item 2 starts at 5 + 5 + 1 = 11.
int TCluster::Column(int item) const {
    int start = 0;
    for (int first = 0; first + Rows() <= item; first += Rows()) {
        int widest = 0;
        for (int i = first; i < std::min(first + Rows(), Count()); ++i) widest = std::max(widest, CStrLen(strings[i]));
        start += kIconWidth + widest + 1;
    }
    return start;
}

std::optional<int> TCluster::FindSel(TPoint local) const {
    if (!GetExtent().Contains(local)) return std::nullopt;
    // Moves on while another column starts at or before the pointer, so the blank after a caption
    // belongs to the column on its left.
    int first = 0;
    while (first + Rows() < Count() && Column(first + Rows()) <= local.x) first += Rows();
    const int item = first + local.y;
    return item < Count() ? std::optional(item) : std::nullopt;
}

ColorPair TCluster::ItemColors(int item) const {
    if (!ButtonState(item)) return GetColors(kDisabled, kDisabled);
    if (item == sel && GetState(State::Selected)) return GetColors(kSelected, kSelectedHotKey);
    return GetColors(kNormal, kNormalHotKey);
}

void TCluster::DrawMultiBox(std::string_view icon, std::string_view marks) {
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer line(GetColor(kNormal));
        for (int item = y; item < Count(); item += Rows()) {
            const int x = Column(item);
            const ColorPair colors = ItemColors(item);
            // These blanks run to the right edge, so the columns have to be drawn from left to
            // right, each over the blanks of the one before.
            line.MoveChar(x, ' ', colors.normal, size.x - x);
            line.MoveCStr(line.MoveStr(x, icon, colors.normal), strings[item], colors);
            if (const int mark = MultiMark(item); mark < std::ssize(marks)) line[x + kMarkOffset].ch = marks[mark];
            if (ShowMarkers() && item == sel && GetState(State::Selected)) {
                line[x].ch = kSelectedMarkers.left;
                line[Column(item + Rows()) - 1].ch = kSelectedMarkers.right;
            }
        }
        WriteLine(y, line);
    }
    SetCursor(Column(sel) + kMarkOffset, Row(sel));
}

void TCluster::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (!options.Has(Option::Selectable)) return;
    if (event.what == EventKind::MouseDown) {
        HandleClick(event);
    } else if (event.what == EventKind::KeyDown && HandleKey(event.keyCode)) {
        ClearEvent(event);
    }
}

// The press takes effect on release, and only if the pointer is then on `sel`; until then the
// cursor shows whether it would. A click on a disabled item leaves `sel` alone. Off the items
// `itemUnderMouse` is empty, which never equals `sel`.
void TCluster::HandleClick(TEvent& event) {
    const auto itemUnderMouse = [&] { return FindSel(MakeLocal(event.where)); };
    if (const auto item = itemUnderMouse(); item && ButtonState(*item)) {
        sel = *item;
        DrawView();
    }
    do {
        SetState(State::CursorVisible, itemUnderMouse() == sel);
    } while (WaitMouseEvent(event, EventKind::MouseMove));
    ShowCursor();
    if (itemUnderMouse() == sel) PressSel();
    ClearEvent(event);
}

bool TCluster::HandleKey(Key key) {
    const bool focused = GetState(State::Focused);
    if (focused && (key == Key::Up || key == Key::Down || key == Key::Left || key == Key::Right)) {
        MoveSel(key);
        return true;
    }
    if (focused && host::CharOf(key) == ' ') {
        PressSel();
        return true;
    }
    // Hot keys are tried without the focus as well, since the pre- and post-processing options
    // bring in keys meant for other views.
    return PressHotKey(key);
}

void TCluster::PressSel() {
    if (ButtonState(sel)) Press(sel);
    DrawView();
}

// Sideways steps wrap to the next or the previous row.
int TCluster::Step(int from, Key arrow) const {
    const int last = Count() - 1;
    switch (arrow) {
        case Key::Up: return from == 0 ? last : from - 1;
        case Key::Down: return from == last ? 0 : from + 1;
        // With 5 items in 3 rows, Right goes 0, 3, 1, 4, 2 and back to 0: past the last column it
        // takes the first item of the next row.
        case Key::Right: {
            if (from + Rows() <= last) return from + Rows();
            const int nextRow = Row(from + 1);
            return nextRow <= last ? nextRow : 0;
        }
        default: {
            if (from >= Rows()) return from - Rows();
            // The last column may be short, hence the cap: with 5 items in 4 rows, Left from 3
            // aims at 4 + 3 - 1 = 6 and lands on 4.
            const int lastColumnTop = last - Row(last);
            return from == 0 ? last : std::min(lastColumnTop + from - 1, last);
        }
    }
}

void TCluster::MoveSel(Key arrow) {
    int item = sel;
    // One step for each item at most, so the search ends with `sel` untouched when none is
    // enabled, and an empty cluster never calls `Step`.
    for (int steps = 0; steps < Count(); ++steps) {
        item = Step(item, arrow);
        if (!ButtonState(item)) continue;
        sel = item;
        MovedTo(sel);
        return DrawView();
    }
}

bool TCluster::PressHotKey(Key key) {
    const auto found = std::ranges::find_if(strings, [&](const auto& text) { return IsHotKey(*this, text, key); });
    const int item = static_cast<int>(found - strings.begin());
    if (!ButtonState(item)) return false;
    if (Focus()) {
        sel = item;
        MovedTo(sel);
        PressSel();
    }
    // The key is used up even when `Focus` fails, but then nothing is chosen.
    return true;
}

void TRadioButtons::Draw() { DrawMultiBox(kRoundIcon, " \x07"); }

void TRadioButtons::SetValue(std::uint32_t newValue) {
    // A number beyond the items is kept in `value` without moving `sel`, and then no button is
    // marked.
    if (newValue < strings.size()) sel = static_cast<int>(newValue);
    TCluster::SetValue(newValue);
}

void TCheckBoxes::Draw() { DrawMultiBox(kSquareIcon, " X"); }

bool TCheckBoxes::Mark(int item) const { return (value & BitOf(item)) != 0; }

void TCheckBoxes::Press(int item) { value ^= BitOf(item); }

// Three marks round up to 4 states, so the mask is 3 and each item takes 2 bits. The order of the
// members matters: the bit count needs the mask, and `marks` is measured before it is moved away.
TMultiCheckBoxes::TMultiCheckBoxes(const TRect& bounds, std::vector<std::string> captions, std::string marks)
    : TCluster(bounds, std::move(captions)),
      selRange_(static_cast<std::uint8_t>(marks.size())),
      stateMask_(static_cast<std::uint8_t>(std::bit_ceil(marks.size()) - 1)),
      bitsPerItem_(static_cast<std::uint8_t>(std::popcount(stateMask_))),
      states_(std::move(marks)) {}

TMultiCheckBoxes::TMultiCheckBoxes(TStream& stream)
    : TCluster(stream),
      selRange_(stream.Read<std::uint8_t>()),
      stateMask_(stream.Read<std::uint8_t>()),
      bitsPerItem_(stream.Read<std::uint8_t>()),
      states_(stream.ReadStr()) {}

void TMultiCheckBoxes::Store(TStream& stream) const {
    TCluster::Store(stream);
    stream.Write<std::uint8_t>(selRange_);
    stream.Write<std::uint8_t>(stateMask_);
    stream.Write<std::uint8_t>(bitsPerItem_);
    stream.WriteStr(states_);
}

void TMultiCheckBoxes::Draw() { DrawMultiBox(kSquareIcon, states_); }

std::optional<int> TMultiCheckBoxes::ShiftOf(int item) const {
    // With 2 bits each, item 16 would start at bit 32, past the value. Without a shift it shows
    // state 0 and ignores presses.
    const int shift = item * bitsPerItem_;
    return shift < kValueBits ? std::optional(shift) : std::nullopt;
}

int TMultiCheckBoxes::MultiMark(int item) const {
    const auto shift = ShiftOf(item);
    return shift ? static_cast<int>(value >> *shift & stateMask_) : 0;
}

void TMultiCheckBoxes::Press(int item) {
    const auto shift = ShiftOf(item);
    if (!shift) return;
    const int lower = MultiMark(item) - 1;
    // State 0 wraps to the highest one, and a state that has no mark drops to it too: three marks
    // go 2, 1, 0, 2.
    const std::uint32_t next = lower >= 0 && lower < selRange_ ? lower : selRange_ - 1;
    const std::uint32_t bits = std::uint32_t{stateMask_} << *shift;
    value = (value & ~bits) | (next << *shift & bits);
}

}  // namespace tui
