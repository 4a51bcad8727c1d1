#pragma once

#include <cstdint>
#include <span>
#include <string>

// Naming the processor and its coprocessor, and rounding a measured clock to the speed the part was sold at. All of
// it is pure: what the processor answered goes in, a name comes out.

namespace disktools {

// The processor classes that the names and the clock groups are keyed on.
enum class CpuClass : std::uint8_t {
    Unknown = 0,
    I386Sx = 9,
    I386Dx = 10,
    Amd386Sx = 13,
    Amd386Dx = 14,
    Generic486 = 18,
    I486Dx = 19,
    Cyrix486 = 23,
    UmcU5S = 24,
    UmcU5SD = 25,
    Am486Sx = 26,
    PentiumEarly = 27,
    Pentium = 28,
    Cyrix586 = 29,
    AmdK5 = 30,
    NexGen = 31,
    PentiumPro = 32,
    AmdK6 = 33,
    Merced = 34,
    Pentium4 = 35,
    Cyrix686 = 36,
    Am486Dx = 37,
    AmdK5Late = 38,
    WinChipC6 = 39,
    I486Sl = 40,
    Athlon = 41,
    WinChip2 = 42,
    RiseMp6 = 43,
    WinChip3 = 45,
};

// What CPUID gave.
struct CpuidFacts {
    std::string vendor;
    std::uint32_t signature = 0;
    std::uint32_t features = 0;
    bool centaurLeaf = false;
    std::uint8_t cacheCode = 0xFF;  // the level-2 cache code of leaf 2
    std::string brand;              // the name that the processor gives itself
};

struct CpuName {
    CpuClass cpuClass;
    std::string name;  // empty: the class's name
};

constexpr int CpuFamily(std::uint32_t signature) { return signature >> 8 & 0xF; }
constexpr int CpuModel(std::uint32_t signature) { return signature >> 4 & 0xF; }
constexpr int CpuStepping(std::uint32_t signature) { return signature & 0xF; }
constexpr int CpuType(std::uint32_t signature) { return signature >> 12 & 0x3; }
// The family and model as the makers count them today, with the extended fields of the signature.
constexpr int ShownFamily(std::uint32_t signature) {
    const int family = CpuFamily(signature);
    return family == 15 ? family + static_cast<int>(signature >> 20 & 0xFF) : family;
}
constexpr int ShownModel(std::uint32_t signature) {
    const int family = CpuFamily(signature);
    const int extended = family == 6 || family == 15 ? static_cast<int>(signature >> 16 & 0xF) : 0;
    return extended << 4 | CpuModel(signature);
}

// Whether the tables name processors of this signature.
bool CpuTablesKnow(const CpuidFacts& facts);
// The class that the family gives before the vendor and the model refine it.
CpuClass ClassOfFamily(int family);
// Refines the class and names the processor. A signature that the tables do not know, such as one with an extended
// family or model, takes the name that the processor gives itself.
CpuName NameByCpuid(CpuClass cpuClass, const CpuidFacts& facts);
// Of a class: the name that stands when nothing more specific is known; empty for an unknown class.
std::string ClassName(CpuClass cpuClass);
// The name of a Cyrix or TI part by its device identification registers, which may refine the class.
std::string CyrixName(std::uint8_t dir0, std::uint8_t dir1, int family, CpuClass& cpuClass);

// The first descriptor byte from 40h to 4Fh gives the code in its low four bits; none gives FFh.
std::uint8_t Level2CacheCode(std::uint32_t highestLeaf, std::span<const std::uint8_t, 16> descriptors);

// The last of the class group's nominal clocks that lies at most 4 MHz below the measured one, or the measured one.
int NominalClock(CpuClass cpuClass, int measuredMhz);

}  // namespace disktools
