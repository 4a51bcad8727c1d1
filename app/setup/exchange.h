#pragma once

#include <initializer_list>
#include <string>
#include <type_traits>

#include "app/settings/bit_order.h"
#include "tui/resources/dialogs.h"

namespace app {

// Copies between the fields of a dialog's record and the settings, one way or the other, so that one function tells
// which field stands for which setting.
class Exchange {
public:
    enum class Direction { Show, Keep };

    explicit Exchange(Direction direction) : showing_(direction == Direction::Show) {}

    // A text, a number, a choice whose buttons count as its values do, or check boxes in the order of the bits.
    template <class Field, class Setting>
    void operator()(Field& field, Setting& setting) const {
        showing_ ? Assign(field, setting) : Assign(setting, field);
    }

    void operator()(std::string& field, char& setting) const {
        if (showing_) field.assign(1, setting);
        setting = field.empty() ? ' ' : field.front();
    }

    // Check boxes for some of a word's bits, in the given order.
    template <class Box, class Bit>
    void operator()(host::Flags<Box>& boxes, host::Flags<Bit>& setting, std::initializer_list<Bit> order) const {
        if (showing_) boxes = static_cast<Box>(Gather(setting, order));
        if (!showing_) Scatter(static_cast<std::uint16_t>(boxes.Bits()), order, setting);
    }

private:
    template <class To, class From>
    static void Assign(To& to, const From& from) {
        if constexpr (requires { from.Bits(); }) {
            Assign(to, from.Bits());
        } else if constexpr (requires { to.Bits(); }) {
            to = To::FromBits(static_cast<typename To::Word>(from));
        } else {
            to = static_cast<To>(from);
        }
    }

    bool showing_;
};

template <class Record>
using Binding = void (*)(const Exchange&, Record&);

// Shows the settings in a dialog and, unless it is cancelled, takes them back.
template <class Record>
bool EditSettings(tui::LoadedDialog<Record>& dialog, std::type_identity_t<Binding<Record>> bind) {
    Record record;
    bind(Exchange(Exchange::Direction::Show), record);
    if (dialog.Exec(record) == Cmd::Cancel) return false;
    bind(Exchange(Exchange::Direction::Keep), record);
    return true;
}

template <class Record>
bool EditSettings(tui::DialogFor<Record> id, std::type_identity_t<Binding<Record>> bind) {
    tui::LoadedDialog<Record> dialog(id);
    return EditSettings(dialog, bind);
}

}  // namespace app
