#pragma once

#include <cstdint>
#include <string>

#include "core/objects/geometry.h"
#include "host/flags.h"
#include "tui/resources/ids.h"
#include "tui/views/dialog_data.h"

// What the generated record of a dialog is made of.

namespace tui {

class TButton;
class TCheckBoxes;
class TInputLine;
class TLabel;
class TListBox;
class TMultiCheckBoxes;
class TRadioButtons;
class TScrollBar;
class TStaticText;
class TView;

// The entry of a dialog whose controls match the fields of `Record`.
template <class Record>
struct DialogFor {
    std::uint8_t number;

    constexpr DialogId Id() const { return DialogId{number}; }
    constexpr bool operator==(const DialogFor&) const = default;
};

// A control of a dialog, by its place in the order of insertion; the frame is 0.
template <class View>
struct Control {
    int position;
};

}  // namespace tui
