#pragma once

#include "tools/resc/bytes.h"

// The stored form of the framework's views. The compiler writes it by itself, because the framework cannot be compiled
// before the compiler has run; the tests load every entry with the real types.

namespace resc {

namespace type {
enum : int {
    Frame = 2,
    ScrollBar = 3,
    ColorMark = 9,
    Dialog = 10,
    InputLine = 11,
    Button = 12,
    RadioButtons = 14,
    CheckBoxes = 15,
    ListBox = 16,
    StaticText = 17,
    Label = 18,
    History = 19,
    ParamText = 20,
    ColorSelector = 21,
    MonoSelector = 22,
    ColorDisplay = 23,
    ColorGroupList = 24,
    ColorItemList = 25,
    ColorDialog = 26,
    MultiCheckBoxes = 27,
    ColorPartSelector = 28,
    HexLineEditor = 29,
    MenuBar = 40,
    StatusLine = 42,
    StringTable = 52,
    FilterValidator = 81,
    RangeValidator = 82,
    HelpTopic = 10000,
    HelpIndex = 10001,
};
}  // namespace type

namespace state {
enum : int { Visible = 1, CursorVisible = 2, Shadow = 8 };
}  // namespace state

namespace option {
enum : int {
    Selectable = 1,
    TopSelect = 2,
    FirstClick = 4,
    PreProcess = 0x10,
    PostProcess = 0x20,
    Buffered = 0x40,
    Centred = 0x300,
    HiddenText = 0x800,
    NewLayout = 0x1000,
};
}  // namespace option

namespace grow {
enum : int { Left = 1, Top = 2, Right = 4, Bottom = 8 };
}  // namespace grow

namespace events {
enum : int { Usual = 0x111, WithBroadcasts = 0x311, All = 0xFFFF };
}  // namespace events

struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
    bool Overlaps(const Box& other) const {
        return x < other.Right() && other.x < Right() && y < other.Bottom() && other.y < Bottom();
    }
};

// The fields that every view begins with.
struct ViewFields {
    Box box;
    int cursorX = 0;
    int growMode = 0;
    int helpCtx = 0;
    int state = state::Visible;
    int options = 0;
    int eventMask = events::Usual;

    Bytes Stored() const {
        constexpr int kKeepTopInside = 0x20;
        Bytes out;
        out.Long(box.x).Long(box.y).Long(box.width).Long(box.height).Long(cursorX).Long(0);
        return out.Byte(growMode).Byte(kKeepTopInside).Word(helpCtx).Word(state).Word(options).Word(eventMask);
    }
};

}  // namespace resc
