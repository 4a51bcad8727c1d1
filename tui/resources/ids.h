#pragma once

#include <concepts>
#include <cstdint>

// The numbers by which code and resource files know texts, commands, dialogs and help topics. Their names (`Text::X`,
// `Cmd::X`, `Dlg::X`, `Help::X`) are declared in resources/ and reach the code through generated headers.

namespace tui {

// A text of the language file.
enum class TextId : std::uint16_t {};

// A command or a broadcast.
enum class CommandId : std::uint16_t {};

// An entry of the dialog file: a dialog, a menu bar, the status line or a key table.
enum class DialogId : std::uint8_t {};

// A help context, which also chooses the keys of the status line.
enum class HelpId : std::uint16_t {};

inline constexpr CommandId kNoCommand{0};
inline constexpr HelpId kNoHelp{0};

template <class Id>
concept ResourceId =
    std::same_as<Id, TextId> || std::same_as<Id, CommandId> || std::same_as<Id, DialogId> || std::same_as<Id, HelpId>;

template <ResourceId Id>
constexpr std::uint16_t Number(Id id) {
    return static_cast<std::uint16_t>(id);
}

// For runs of numbers: `Text::January + month`, `command - Cmd::FirstDrive`.
template <ResourceId Id>
constexpr Id operator+(Id first, std::integral auto offset) {
    return static_cast<Id>(Number(first) + offset);
}

template <ResourceId Id>
constexpr int operator-(Id id, Id first) {
    return Number(id) - Number(first);
}

}  // namespace tui
