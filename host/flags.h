#pragma once

#include <initializer_list>
#include <type_traits>

namespace host {

// A set of the bits that an enumeration names. It keeps bits without a name too, so stored words survive unchanged.
template <class Bit>
class Flags {
public:
    using Word = std::underlying_type_t<Bit>;

    constexpr Flags() = default;
    constexpr Flags(Bit bit) : bits_(static_cast<Word>(bit)) {}
    constexpr Flags(std::initializer_list<Bit> bits) {
        for (Bit bit : bits) Set(bit);
    }

    static constexpr Flags FromBits(Word bits) { return Flags(static_cast<Bit>(bits)); }
    constexpr Word Bits() const { return bits_; }

    constexpr bool Has(Flags all) const { return (bits_ & all.bits_) == all.bits_; }
    constexpr bool HasAny(Flags any) const { return (bits_ & any.bits_) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }

    constexpr void Set(Flags flags, bool on = true) { *this = on ? *this | flags : Without(flags); }
    constexpr void Clear(Flags flags) { Set(flags, false); }
    constexpr void Toggle(Flags flags) { bits_ ^= flags.bits_; }

    constexpr Flags Without(Flags flags) const { return FromBits(static_cast<Word>(bits_ & ~flags.bits_)); }
    constexpr Flags operator|(Flags other) const { return FromBits(static_cast<Word>(bits_ | other.bits_)); }
    constexpr Flags operator&(Flags other) const { return FromBits(static_cast<Word>(bits_ & other.bits_)); }
    constexpr bool operator==(const Flags&) const = default;

private:
    Word bits_ = 0;
};

}  // namespace host
