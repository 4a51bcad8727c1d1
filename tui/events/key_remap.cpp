/*
 * Turns a key stroke into the program's own key code by searching a constant table for its scan
 * code and modifiers. The stroke's modifiers are first reduced to Shift, Ctrl and Alt, and then
 * the rows are tried from the top until one fits. A row may cover a run of neighbouring scan
 * codes, in which case the distance from the first one is carried over to the resulting code. A
 * stroke that fits no row keeps the code it came with.
 */
#include "tui/events/key_remap.h"

#include <span>

#include "tui/settings.h"

namespace tui {

using host::Key;
using host::Modifier;
using host::Modifiers;

namespace {

// The scan codes of the keys that are remapped.
enum Scan : std::uint8_t {
    kOne = 0x02,
    kBackspace = 0x0E,
    kLeftBracket = 0x1A,
    kRightBracket = 0x1B,
    kEnter = 0x1C,
    kSemicolon = 0x27,
    kGrave = 0x29,
    kZ = 0x2C,
    kX = 0x2D,
    kN = 0x31,
    kComma = 0x33,
    kPeriod = 0x34,
    kSlash = 0x35,
    kSpace = 0x39,
    kF1 = 0x3B,
    kUp = 0x48,
    kGrayMinus = 0x4A,
    kLeft = 0x4B,
    kRight = 0x4D,
    kGrayPlus = 0x4E,
    kDown = 0x50,
    kIns = 0x52,
    kDel = 0x53,
    kF11 = 0x57,
};

// A key that comes up has the scan code of its press with this flag added, so press and release
// need separate rows.
constexpr int Released(Scan scan) { return scan | host::kScanReleased; }

// The empty set, which a row uses to match whatever is held. That is why the `kEnter` row with it
// stands below the other `kEnter` rows: higher up it would hide them.
constexpr Modifiers kAny;
constexpr Modifiers kShift = host::kAnyShift;
constexpr Modifiers kCtrl = Modifier::Ctrl;
constexpr Modifiers kAlt = Modifier::Alt;

// `count` neighbouring keys get neighbouring codes.
struct Remap {
    int scan;
    // Has to equal the held modifiers, not just be among them, so Ctrl+Alt needs rows of its own.
    Modifiers modifiers;
    Key key;
    int count = 1;
};

// The first match wins. The first row counts only while AltGr is taken for Alt.
constexpr Remap kKeyRemapTable[] = {
    {kOne, kAlt, Key::Alt1, 10},
    {kOne, kCtrl, Key::Ctrl1, 10},
    {kZ, kCtrl | kAlt, Key::CtrlAltZ},
    {kX, kCtrl | kAlt, Key::CtrlAltX},
    {kN, kCtrl | kAlt, Key::CtrlAltN},
    {kGrave, kShift | kCtrl, Key::CtrlShiftGrave},
    {kLeftBracket, kCtrl | kAlt, Key::CtrlAltLeftBracket},
    {kRightBracket, kCtrl | kAlt, Key::CtrlAltRightBracket},
    {kComma, kCtrl, Key::CtrlComma},
    {kPeriod, kCtrl, Key::CtrlPeriod},
    {Released(kDown), kAny, Key::DownReleased},
    {Released(kUp), kAny, Key::UpReleased},
    {kSemicolon, kAlt, Key::AltSemicolon},
    {kBackspace, kShift | kAlt, Key::AltShiftBackspace},
    {Released(kBackspace), kAny, Key::BackspaceReleased},
    {kBackspace, kAlt, Key::AltBackspace},
    {kF1, kCtrl | kAlt, Key::CtrlAltF1, 10},
    {kF11, kCtrl | kAlt, Key::CtrlAltF11, 2},
    {kOne, kShift | kCtrl, Key::CtrlShift1, 9},
    {kGrayPlus, kShift, Key::ShiftGrayPlus},
    {kGrayMinus, kShift, Key::ShiftGrayMinus},
    {kSpace, kAlt, Key::AltSpace},
    {kIns, kShift | kAlt, Key::ShiftIns},
    {kIns, kShift, Key::ShiftIns},
    {kDel, kShift, Key::ShiftDel},
    {kEnter, kCtrl, Key::CtrlEnter},
    {kEnter, kAlt, Key::AltEnter},
    {kEnter, kCtrl | kAlt, Key::CtrlEnter},
    {kEnter, kShift | kCtrl | kAlt, Key::CtrlEnter},
    {kEnter, kShift | kCtrl, Key::CtrlEnter},
    {kEnter, kAny, Key::Enter},
    {kSlash, kAlt, Key::AltSlash},
    {kSlash, kCtrl, Key::CtrlSlash},
    {kIns, kAlt, Key::AltIns},
    {kDel, kAlt, Key::AltDel},
    {kLeft, kAlt, Key::AltLeft},
    {kRight, kAlt, Key::AltRight},
    {Released(kDel), kAny, Key::DelReleased},
};

}  // namespace

Key RemapKey(const host::KeyStroke& stroke) {
    // NumLock and the like are dropped here, since they would spoil the comparison for equality.
    Modifiers held = stroke.modifiers & (kCtrl | kAlt);
    // Either Shift key sets the whole of `kShift`, so left and right match the same rows.
    held.Set(kShift, stroke.modifiers.HasAny(kShift));

    for (const Remap& remap : std::span<const Remap>(kKeyRemapTable).subspan(UiSettings().altGrAsAlt ? 0 : 1)) {
        const int offset = stroke.scan - remap.scan;
        if (offset < 0 || offset >= remap.count || (remap.modifiers != kAny && remap.modifiers != held)) continue;
        // Ctrl with scan code 0x04 fits the row that starts at `kOne`, 0x02: the offset is 2, and
        // the result is two scan codes above `Ctrl1`, with the same character part.
        return host::MakeKey(static_cast<std::uint8_t>(host::ScanOf(remap.key) + offset), host::CharOf(remap.key));
    }
    return stroke.key;
}

}  // namespace tui
