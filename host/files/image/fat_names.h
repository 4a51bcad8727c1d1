#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The two names of a FAT directory entry, and the program text that stands for them.
namespace host::fat {

// Name and extension, blank-padded, as the entry holds them.
using ShortName = std::array<std::uint8_t, 11>;

inline constexpr std::uint8_t kErasedMark = 0xE5;
inline constexpr std::uint8_t kErasedStandIn = 0x05;  // a name that really begins with E5h
inline constexpr std::size_t kMaxLongName = 255;
inline constexpr std::size_t kUnitsPerSlot = 13;

// Bits of the entry's case byte: the part is all small letters, though stored in capitals.
inline constexpr std::uint8_t kLowerCaseBase = 0x08;
inline constexpr std::uint8_t kLowerCaseExtension = 0x10;

// "README.TXT"; `caseBits` gives the small letters that the case byte asks for.
std::string ShortNameText(const ShortName& name, std::uint8_t caseBits = 0);
// The program text of a long name; none when it holds what no long name may.
std::optional<std::string> LongNameText(std::u16string_view units);

// The long name that a program name stands for; none when FAT cannot hold it.
std::optional<std::u16string> LongNameOf(std::string_view name);
// The name itself when it is a valid 8.3 name in capitals, which then needs no long name.
std::optional<ShortName> ExactShortName(std::string_view name);
// The 8.3 name that Windows would derive from a long one, with the tail "~n" when `number` is not 0.
ShortName DerivedShortName(std::u16string_view units, unsigned number);

std::uint8_t Checksum(const ShortName& name);

// The same text for every spelling of a name, since FAT ignores case.
std::string Folded(std::string_view name);

}  // namespace host::fat
