/*
 * Gives each action that asks first its own bit in a 16-bit set, and offers the default set and
 * access to the one in use.
 */
#pragma once

#include <cstdint>

#include "host/flags.h"

namespace app {

// The actions before which the program asks.
enum class ConfirmOption : std::uint16_t {
    EraseOne = 0x001,
    EraseSeveral = 0x002,  // a second question
    EraseNonEmptyDirectory = 0x004,
    EraseReadOnly = 0x008,
    CreateDirectory = 0x010,
    CloseCdPlayer = 0x020,
    DragAndDrop = 0x040,
    Quit = 0x080,
    FormatUnderOs2 = 0x100,
};

// CreateDirectory, CloseCdPlayer and DragAndDrop start switched off.
inline constexpr host::Flags<ConfirmOption> kDefaultConfirmOptions{
    ConfirmOption::EraseOne,      ConfirmOption::EraseSeveral, ConfirmOption::EraseNonEmptyDirectory,
    ConfirmOption::EraseReadOnly, ConfirmOption::Quit,         ConfirmOption::FormatUnderOs2};

host::Flags<ConfirmOption>& ConfirmOptions();

}  // namespace app
