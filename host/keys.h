#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Every key code that has a name. A name is its modifiers, in the order Ctrl, Alt, Shift, and then its key.
// clang-format off
#define HOST_KEY_CODES(KEY)                                                                                           \
    /* Editing keys. */                                                                                               \
    KEY(None, 0x0000) KEY(Esc, 0x011B) KEY(AltEsc, 0x0100) KEY(Enter, 0x1C0D) KEY(CtrlEnter, 0x1C0A)                  \
    KEY(AltEnter, 0x1C00) KEY(Tab, 0x0F09) KEY(ShiftTab, 0x0F00) KEY(CtrlTab, 0x9400) KEY(AltTab, 0xA500)             \
    KEY(CtrlShiftTab, 0xA500) KEY(Backspace, 0x0E08) KEY(CtrlBackspace, 0x0E7F) KEY(AltBackspace, 0x0E00)             \
    KEY(AltShiftBackspace, 0x9700) KEY(Space, 0x3920) KEY(AltSpace, 0xC200)                                           \
    /* The cursor block. Shift changes only the codes of Ins and Del. */                                              \
    KEY(Home, 0x4700) KEY(Up, 0x4800) KEY(PgUp, 0x4900) KEY(Left, 0x4B00) KEY(Right, 0x4D00) KEY(End, 0x4F00)         \
    KEY(Down, 0x5000) KEY(PgDn, 0x5100) KEY(Ins, 0x5200) KEY(Del, 0x5300) KEY(CtrlHome, 0x7700) KEY(CtrlUp, 0x8D00)   \
    KEY(CtrlPgUp, 0x8400) KEY(CtrlLeft, 0x7300) KEY(CtrlRight, 0x7400) KEY(CtrlEnd, 0x7500) KEY(CtrlDown, 0x9100)     \
    KEY(CtrlPgDn, 0x7600) KEY(CtrlIns, 0x9200) KEY(CtrlDel, 0x9300) KEY(AltHome, 0x9700) KEY(AltUp, 0x9800)           \
    KEY(AltPgUp, 0x9900) KEY(AltLeft, 0x9B00) KEY(AltRight, 0x9D00) KEY(AltEnd, 0x9F00) KEY(AltDown, 0xA000)          \
    KEY(AltPgDn, 0xA100) KEY(AltIns, 0xA200) KEY(AltDel, 0xA300) KEY(ShiftIns, 0xC300) KEY(ShiftDel, 0xC400)          \
    /* The keypad. */                                                                                                 \
    KEY(GrayPlus, 0x4E2B) KEY(GrayMinus, 0x4A2D) KEY(GrayStar, 0x372A) KEY(GraySlash, 0xE02F) KEY(Center, 0x4C00)     \
    KEY(ShiftGrayPlus, 0xCE00) KEY(ShiftGrayMinus, 0xCA00) KEY(CtrlGrayPlus, 0x9000) KEY(CtrlGrayMinus, 0x8E00)       \
    KEY(CtrlGrayStar, 0x9600) KEY(CtrlGraySlash, 0x9500) KEY(CtrlCenter, 0x8F00) KEY(AltGrayPlus, 0x4E00)             \
    KEY(AltGrayMinus, 0x4A00) KEY(AltGrayStar, 0x3700) KEY(AltGraySlash, 0xA400)                                      \
    /* Function keys. */                                                                                              \
    KEY(F1, 0x3B00) KEY(F2, 0x3C00) KEY(F3, 0x3D00) KEY(F4, 0x3E00) KEY(F5, 0x3F00) KEY(F6, 0x4000) KEY(F7, 0x4100)   \
    KEY(F8, 0x4200) KEY(F9, 0x4300) KEY(F10, 0x4400) KEY(F11, 0x8500) KEY(F12, 0x8600) KEY(ShiftF1, 0x5400)           \
    KEY(ShiftF2, 0x5500) KEY(ShiftF3, 0x5600) KEY(ShiftF4, 0x5700) KEY(ShiftF5, 0x5800) KEY(ShiftF6, 0x5900)          \
    KEY(ShiftF7, 0x5A00) KEY(ShiftF8, 0x5B00) KEY(ShiftF9, 0x5C00) KEY(ShiftF10, 0x5D00) KEY(ShiftF11, 0x8700)        \
    KEY(ShiftF12, 0x8800) KEY(CtrlF1, 0x5E00) KEY(CtrlF2, 0x5F00) KEY(CtrlF3, 0x6000) KEY(CtrlF4, 0x6100)             \
    KEY(CtrlF5, 0x6200) KEY(CtrlF6, 0x6300) KEY(CtrlF7, 0x6400) KEY(CtrlF8, 0x6500) KEY(CtrlF9, 0x6600)               \
    KEY(CtrlF10, 0x6700) KEY(CtrlF11, 0x8900) KEY(CtrlF12, 0x8A00) KEY(AltF1, 0x6800) KEY(AltF2, 0x6900)              \
    KEY(AltF3, 0x6A00) KEY(AltF4, 0x6B00) KEY(AltF5, 0x6C00) KEY(AltF6, 0x6D00) KEY(AltF7, 0x6E00) KEY(AltF8, 0x6F00) \
    KEY(AltF9, 0x7000) KEY(AltF10, 0x7100) KEY(AltF11, 0x8B00) KEY(AltF12, 0x8C00) KEY(CtrlAltF1, 0xF100)             \
    KEY(CtrlAltF2, 0xF200) KEY(CtrlAltF3, 0xF300) KEY(CtrlAltF4, 0xF400) KEY(CtrlAltF5, 0xF500)                       \
    KEY(CtrlAltF6, 0xF600) KEY(CtrlAltF7, 0xF700) KEY(CtrlAltF8, 0xF800) KEY(CtrlAltF9, 0xF900)                       \
    KEY(CtrlAltF10, 0xFA00) KEY(CtrlAltF11, 0xFB00) KEY(CtrlAltF12, 0xFC00)                                           \
    /* Letters. */                                                                                                    \
    KEY(CtrlA, 0x1E01) KEY(CtrlB, 0x3002) KEY(CtrlC, 0x2E03) KEY(CtrlD, 0x2004) KEY(CtrlE, 0x1205) KEY(CtrlF, 0x2106) \
    KEY(CtrlG, 0x2207) KEY(CtrlH, 0x2308) KEY(CtrlI, 0x1709) KEY(CtrlJ, 0x240A) KEY(CtrlK, 0x250B) KEY(CtrlL, 0x260C) \
    KEY(CtrlM, 0x320D) KEY(CtrlN, 0x310E) KEY(CtrlO, 0x180F) KEY(CtrlP, 0x1910) KEY(CtrlQ, 0x1011) KEY(CtrlR, 0x1312) \
    KEY(CtrlS, 0x1F13) KEY(CtrlT, 0x1414) KEY(CtrlU, 0x1615) KEY(CtrlV, 0x2F16) KEY(CtrlW, 0x1117) KEY(CtrlX, 0x2D18) \
    KEY(CtrlY, 0x1519) KEY(CtrlZ, 0x2C1A) KEY(AltA, 0x1E00) KEY(AltB, 0x3000) KEY(AltC, 0x2E00) KEY(AltD, 0x2000)     \
    KEY(AltE, 0x1200) KEY(AltF, 0x2100) KEY(AltG, 0x2200) KEY(AltH, 0x2300) KEY(AltI, 0x1700) KEY(AltJ, 0x2400)       \
    KEY(AltK, 0x2500) KEY(AltL, 0x2600) KEY(AltM, 0x3200) KEY(AltN, 0x3100) KEY(AltO, 0x1800) KEY(AltP, 0x1900)       \
    KEY(AltQ, 0x1000) KEY(AltR, 0x1300) KEY(AltS, 0x1F00) KEY(AltT, 0x1400) KEY(AltU, 0x1600) KEY(AltV, 0x2F00)       \
    KEY(AltW, 0x1100) KEY(AltX, 0x2D00) KEY(AltY, 0x1500) KEY(AltZ, 0x2C00) KEY(CtrlAltN, 0x3111)                     \
    KEY(CtrlAltX, 0x2D0D) KEY(CtrlAltZ, 0x2C0C)                                                                       \
    /* Digits. */                                                                                                     \
    KEY(Alt1, 0x7800) KEY(Alt2, 0x7900) KEY(Alt3, 0x7A00) KEY(Alt4, 0x7B00) KEY(Alt5, 0x7C00) KEY(Alt6, 0x7D00)       \
    KEY(Alt7, 0x7E00) KEY(Alt8, 0x7F00) KEY(Alt9, 0x8000) KEY(Alt0, 0x8100) KEY(Ctrl1, 0xD100) KEY(Ctrl2, 0xD200)     \
    KEY(Ctrl3, 0xD300) KEY(Ctrl4, 0xD400) KEY(Ctrl5, 0xD500) KEY(Ctrl6, 0xD600) KEY(Ctrl7, 0xD700) KEY(Ctrl8, 0xD800) \
    KEY(Ctrl9, 0xD900) KEY(Ctrl0, 0xDA00) KEY(CtrlShift1, 0xE100) KEY(CtrlShift2, 0xE200) KEY(CtrlShift3, 0xE300)     \
    KEY(CtrlShift4, 0xE400) KEY(CtrlShift5, 0xE500) KEY(CtrlShift6, 0xE600) KEY(CtrlShift7, 0xE700)                   \
    KEY(CtrlShift8, 0xE800) KEY(CtrlShift9, 0xE900)                                                                   \
    /* Punctuation. */                                                                                                \
    KEY(CtrlMinus, 0x0C1F) KEY(CtrlLeftBracket, 0x1A1B) KEY(CtrlRightBracket, 0x1B1D) KEY(CtrlBackslash, 0x2B1C)      \
    KEY(CtrlComma, 0xEA00) KEY(CtrlPeriod, 0xEB00) KEY(CtrlSlash, 0x9500) KEY(CtrlShiftGrave, 0xFE00)                 \
    KEY(CtrlAltLeftBracket, 0x1A1A) KEY(CtrlAltRightBracket, 0x1B1B) KEY(AltMinus, 0x8200) KEY(AltEqual, 0x8300)      \
    KEY(AltLeftBracket, 0x1A00) KEY(AltRightBracket, 0x1B00) KEY(AltSemicolon, 0x2700) KEY(AltQuote, 0x2800)          \
    KEY(AltGrave, 0x2900) KEY(AltBackslash, 0x2B00) KEY(AltComma, 0x3300) KEY(AltPeriod, 0x3400)                      \
    KEY(AltSlash, 0xA400)                                                                                             \
    /* Taps and releases. */                                                                                          \
    KEY(AltTap, 0x3800) KEY(CtrlTap, 0x1D00) KEY(UpReleased, 0xC800) KEY(DownReleased, 0xD000)                        \
    KEY(DelReleased, 0xE000) KEY(BackspaceReleased, 0xFD00)
// clang-format on

namespace host {

// A key code: the scan code in the high byte and the cp866 character, or 0, in the low byte. Keys that type a
// character have codes too, though no names.
enum class Key : std::uint16_t {
#define HOST_DECLARE_KEY(name, code) name = code,
    HOST_KEY_CODES(HOST_DECLARE_KEY)
#undef HOST_DECLARE_KEY
};

constexpr Key MakeKey(std::uint8_t scan, char character) {
    return static_cast<Key>(scan << 8 | static_cast<std::uint8_t>(character));
}
constexpr std::uint8_t ScanOf(Key key) { return static_cast<std::uint8_t>(static_cast<unsigned>(key) >> 8); }
constexpr char CharOf(Key key) { return static_cast<char>(static_cast<unsigned>(key) & 0xFF); }

// The key named "CtrlPgUp" or "Ctrl+PgUp", in any case. "Ctrl+Space" is the tap of Alt, which terminals send so.
std::optional<Key> KeyFromName(std::string_view name);

// "CtrlPgUp"; empty for a code without a name.
std::string_view KeyName(Key key);

}  // namespace host
