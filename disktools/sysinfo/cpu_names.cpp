/*
 * Turns CPUID answers into a processor class and a name, and a measured clock into a nominal one.
 * ClassOfFamily gives a first class from the family alone; NameByCpuid then goes by family, vendor
 * and model, and may replace that class. An empty name from a family function is no failure: it
 * leaves the naming to ClassName or, for Cyrix parts, to CyrixName. Signatures that the tables do
 * not cover get the processor's own brand text instead. The functions keep no state, and the
 * numeric values of CpuClass are the keys of both the name and the clock tables.
 */
#include "disktools/sysinfo/cpu_names.h"

#include <algorithm>
#include <array>
#include <utility>

namespace disktools {
namespace {

// Bits 16 to 27. A signature such as 000106A5 has bit 16 set, so CpuTablesKnow turns it down,
// although its plain family is 6.
constexpr std::uint32_t kExtendedSignature = 0x0FFF0000;  // extended model and family
constexpr std::uint32_t kMmx = 1U << 23;
constexpr int kFamily386Class = 4;  // the families that name a "486" to "786" class
constexpr int kPentium4Family = 15;

using Entry = std::pair<int, const char*>;

// Keyed by the numeric value of CpuClass, so renumbering that enumeration means renumbering this
// table and kClockGroups. The numbers 23, 27, 28, 29 and 36 have no entry, and ClassName gives an
// empty text for them.
constexpr std::array kClassNames{
    Entry{8, "Intel 80286"},
    Entry{9, "Intel 80386SX"},
    Entry{10, "Intel 80386DX"},
    Entry{11, "Intel i386SL"},
    Entry{12, "IBM 386SLC"},
    Entry{13, "AMD Am386SX"},
    Entry{14, "AMD Am386DX"},
    Entry{15, "C&T 38600"},
    Entry{16, "C&T 38600SX"},
    Entry{17, "Intel RapidCAD"},
    Entry{18, "Intel i486SX"},
    Entry{19, "Intel i486DX or i487SX"},
    Entry{20, "IBM 486SLC"},
    Entry{21, "IBM 486SLC2"},
    Entry{22, "IBM 486BLX3 (Blue Lightning)"},
    Entry{24, "UMC U5S"},
    Entry{25, "UMC U5SD"},
    Entry{26, "AMD Am486SX"},
    Entry{30, "AMD K5"},
    Entry{31, "NexGen Nx586"},
    Entry{32, "Intel Pentium Pro"},
    Entry{33, "AMD K6"},
    Entry{34, "Intel/HP P7 (Merced)"},
    Entry{35, "Intel Pentium 4"},
    Entry{37, "AMD Am486DX"},
    Entry{38, "AMD K5"},
    Entry{39, "IDT/Centaur WinChip C6"},
    Entry{40, "Intel i486SL"},
    Entry{41, "AMD Athlon(tm)"},
    Entry{42, "IDT/Centaur WinChip 2"},
    Entry{43, "Rise mP6"},
    Entry{44, "Intel i376"},
    Entry{45, "IDT/Centaur WinChip 3"},
};

// Null when the key is not in the table, so a caller must test the result before making a string
// of it.
template <std::size_t N>
const char* Lookup(const std::array<Entry, N>& table, int key) {
    const auto found = std::ranges::find(table, key, &Entry::first);
    return found == table.end() ? nullptr : found->second;
}

// The clocks that parts were sold at, by the groups of classes that share them.
struct ClockGroup {
    std::initializer_list<int> classes;
    std::initializer_list<int> megahertz;
};

// A class number stands in one group at most; those in none, such as 17 or 31, keep their measured
// clock. Within a group the clocks lie at least 5 apart, which lets NominalClock accept up to 4
// MHz above a value without two of them matching.
const std::array kClockGroups{
    ClockGroup{{18, 19, 20, 21, 22, 23, 24, 25, 26, 37, 40}, {25, 33, 40, 50, 66, 75, 80, 100, 120, 133, 160, 0}},
    ClockGroup{{27, 28, 30, 33, 38}, {60,  66,  75,  90,  100, 120, 133, 150, 166, 185, 200,
                                      233, 250, 266, 300, 333, 350, 366, 380, 400, 450, 0}},
    ClockGroup{{29, 36}, {80, 100, 110, 120, 125, 133, 150, 166, 185, 200, 225, 233, 250, 300, 333, 0}},
    ClockGroup{{32, 34, 35, 43}, {133, 150, 167, 185, 200, 220, 240, 266, 300, 333, 350,
                                  366, 400, 433, 450, 466, 500, 533, 550, 600, 633}},
    ClockGroup{{39, 42, 45}, {180, 200, 225, 233, 240, 250, 266, 300, 333, 350, 366, 380, 400, 0}},
    ClockGroup{{41}, {300, 333, 350, 366, 380, 400, 450,  500,  550,  600, 650,
                      700, 750, 800, 850, 900, 950, 1000, 1050, 1100, 1150}},
};

CpuName Named(CpuClass cpuClass, std::string name) { return {cpuClass, std::move(name)}; }

// The vendor decides which model list applies, since makers number their models independently. The
// coprocessor bit then separates parts that share a model number. An unlisted vendor keeps the
// class passed in and is shown by its vendor text.
CpuName Family4(CpuClass cpuClass, const CpuidFacts& facts) {
    const int model = CpuModel(facts.signature);
    const bool onChip = (facts.features & 1) != 0;
    if (facts.vendor == "UMC UMC UMC ") {
        switch (model) {
            // Only the class is settled here; the empty name is later filled from kClassNames.
            case 1: return Named(CpuClass::UmcU5SD, {});
            case 2: return Named(CpuClass::UmcU5S, {});
            case 3: return Named(CpuClass::UmcU5SD, "UMC U486DX2");
            case 5: return Named(CpuClass::UmcU5S, "UMC U486SX2");
            default: return Named(CpuClass::UmcU5S, "Undistinguished UMC U486");
        }
    }
    if (facts.vendor == "GenuineIntel") {
        // Without a coprocessor on the chip the class passed in stands, which is also what makes
        // model 2 an i486SX rather than an i486DX2.
        if (onChip) cpuClass = CpuClass::I486Dx;
        switch (model) {
            case 0: return Named(cpuClass, "Intel i486DX");
            case 1: return Named(cpuClass, "Intel i486DX50");
            case 2: return Named(cpuClass, cpuClass == CpuClass::I486Dx ? "Intel i486DX2" : "Intel i486SX");
            // Signature 0435 is family 4, model 3, type 0 and gives the i486DX2; 1435 differs only
            // in its type of 1 and gives the OverDrive.
            case 3: return Named(cpuClass, CpuType(facts.signature) == 1 ? "Intel i486DX OverDrive" : "Intel i486DX2");
            case 4: return Named(cpuClass, "Intel i486SL");
            case 5: return Named(cpuClass, "Intel i486SX2");
            case 7: return Named(cpuClass, "Intel i486DX2WB");
            case 8: return Named(cpuClass, "Intel i486DX4");
            case 9: return Named(cpuClass, "Intel i486DX4WB");
            default: return Named(cpuClass, "Intel i486 (undistinguished model)");
        }
    }
    if (facts.vendor == "AuthenticAMD") {
        cpuClass = onChip ? CpuClass::Am486Dx : CpuClass::Am486Sx;
        switch (model) {
            case 3: return Named(cpuClass, "AMD Enhanced Am486DX2");
            case 7: return Named(cpuClass, "AMD Enhanced Am486DX2+");
            case 8: return Named(cpuClass, "AMD Enhanced Am486DX4");
            case 9: return Named(cpuClass, "AMD Enhanced Am486DX4+");
            // The same model number covers two different parts, and the coprocessor bit tells them
            // apart.
            case 10:
                return Named(cpuClass, onChip ? "AMD Enhanced Am486DX (undistinguished model)"
                                              : "AMD Elan SC400 Microcontroller");
            case 14: return Named(cpuClass, "AMD X5 (Am5x86)");
            case 15: return Named(cpuClass, "AMD X5+ (Am5x86+)");
            default: return Named(cpuClass, "AMD Enhanced Am486DX (undistinguished model)");
        }
    }
    return Named(cpuClass, "Unknown 486-class CPU (Make : " + facts.vendor + ")");
}

// The model picks the name first. The MMX bit and the processor type are used only where one model
// number covers several parts, and for models not listed. Models 0 and 1 get the early class, the
// others the later one.
CpuName IntelPentium(const CpuidFacts& facts) {
    const bool mmx = (facts.features & kMmx) != 0;
    const int type = CpuType(facts.signature);
    switch (CpuModel(facts.signature)) {
        case 0: return Named(CpuClass::PentiumEarly, "Intel Pentium (A-step)");
        case 1: return Named(CpuClass::PentiumEarly, "Intel Pentium");
        case 2: return Named(CpuClass::Pentium, mmx ? "Intel Pentium with MMX" : "Intel Pentium");
        case 3: return Named(CpuClass::Pentium, "Intel Pentium OverDrive for 486");
        case 4:
            return Named(CpuClass::Pentium,
                         type == 1 ? "Intel Pentium OverDrive for Pentium 3.3v" : "Intel Pentium with MMX");
        case 5: return Named(CpuClass::Pentium, "Intel OverDrive for i486DX4");
        case 6: return Named(CpuClass::Pentium, "Intel OverDrive for Pentium 5v");
        case 7: return Named(CpuClass::Pentium, mmx ? "Intel Pentium with MMX" : "Intel Pentium (> 133MHz)");
        case 8: return Named(CpuClass::Pentium, "SL28x Mobile Pentium with MMX");
        default:
            return Named(CpuClass::Pentium, type == 1   ? "Intel Pentium OverDrive"
                                            : type == 2 ? "Auxiliary Pentium (SMP)"
                                                        : "Intel Pentium");
    }
}

CpuName Family5(CpuClass cpuClass, const CpuidFacts& facts) {
    const int model = CpuModel(facts.signature);
    // Tested before the other vendors, because a processor that answers the Centaur leaf is taken
    // for a WinChip whatever its vendor text says.
    if (facts.vendor == "CentaurHauls" || facts.centaurLeaf) {
        switch (model) {
            case 4: return Named(CpuClass::WinChipC6, "IDT/Centaur Tech. WinChip C6");
            case 8: {
                // The stepping separates parts of model 8: signature 0587 has stepping 7 and is a
                // WinChip 2A, 0585 has stepping 5 and is a WinChip 2.
                const int stepping = CpuStepping(facts.signature);
                return Named(CpuClass::WinChip2, stepping >= 7 && stepping <= 9 ? "IDT/Centaur Tech. WinChip 2A"
                                                                                : "IDT/Centaur Tech. WinChip 2");
            }
            case 9: return Named(CpuClass::WinChip3, "IDT/Centaur Tech. WinChip 3");
            default: return Named(CpuClass::WinChipC6, "IDT/Centaur Tech. WinChip (unknown model)");
        }
    }
    if (facts.vendor == "CyrixInstead") return Named(cpuClass, {});  // by its registers, which only DOS can read
    if (facts.vendor == "NexGenDriven") {
        return Named(CpuClass::NexGen,
                     model == 0 ? "NexGen Nx586 or Nx586FPU" : "NexGen 586-class processor (undistinguished)");
    }
    if (facts.vendor == "AuthenticAMD") {
        switch (model) {
            case 0: return Named(CpuClass::AmdK5, "AMD SSA/5 (K5)");
            case 1: return Named(CpuClass::AmdK5, "AMD 5k86 (K5)");
            case 2:
            case 3: return Named(CpuClass::AmdK5Late, "AMD 5k86 (K5)");
            case 6:
            // These models take the plain name of their class from kClassNames.
            case 7: return Named(CpuClass::AmdK6, {});
            case 8: return Named(CpuClass::AmdK6, "AMD K6-2");
            case 9: return Named(CpuClass::AmdK6, "AMD K6-III");
            default: return Named(CpuClass::AmdK5, "AMD 586-class processor (undistinguished)");
        }
    }
    if (facts.vendor == "GenuineIntel") return IntelPentium(facts);
    if (facts.vendor == "RiseRiseRise") {
        switch (model) {
            case 0: return Named(CpuClass::RiseMp6, "Rise mP6 (0.25u)");
            case 2: return Named(CpuClass::RiseMp6, "Rise mP6 (0.18u)");
            case 8: return Named(CpuClass::RiseMp6, "Rise mP6 II (0.25u)");
            case 9: return Named(CpuClass::RiseMp6, "Rise mP6 II (0.18u)");
            default: return Named(CpuClass::RiseMp6, "Rise mP6 (undistinguished)");
        }
    }
    return Named(cpuClass, "Unknown 586-class CPU (Make : " + facts.vendor + ")");
}

CpuName IntelFamily6(const CpuidFacts& facts) {
    // The code comes from Level2CacheCode: 0 to 15 when a cache descriptor was found, 0xFF when
    // none was. In model 5, 1 gives a Celeron, 2 a Pentium IIe, 4 a Xeon, and both 3 and 0xFF fall
    // through to Pentium II. An unknown cache thus gets the last name of its chain, so new tests
    // should name their codes exactly rather than use a lower bound that 0xFF would meet.
    const int c = facts.cacheCode;
    const bool typeOne = CpuType(facts.signature) == 1;
    const auto named = [](const char* name) { return Named(CpuClass::PentiumPro, name); };
    switch (CpuModel(facts.signature)) {
        case 0: return named("Intel Pentium Pro (P6) A-Step");
        case 1: return named("Intel Pentium Pro (P6)");
        case 3: return named(typeOne ? "Intel Pentium Pro OverDrive" : "Intel Pentium II");
        case 4: return named("Intel iP55CT (OverDrive for iP54C socket)");
        case 5:
            return named(c == 2             ? "Intel Pentium IIe"
                         : c == 4 || c == 5 ? "Intel Pentium II Xeon"
                         : c <= 1           ? "Intel Celeron"
                                            : "Intel Pentium II");
        case 6:
            // Codes of 4 and more are taken for the mobile Pentium II of this model.
            return named(c == 2 ? "Intel Pentium IIe" : c <= 1 ? "Intel Celeron A" : "Intel Pentium II");
        case 7: return named(c == 4 || c == 5 ? "Intel Pentium III Xeon" : "Intel Pentium III");
        case 8: return named(c == 1 ? "Intel Celeron II" : "Intel Pentium III (Coppermine)");
        // An unlisted model keeps the class, and the empty name lets IdentifyCpu show the class
        // name.
        default: return named("");
    }
}

CpuName Family6(CpuClass cpuClass, const CpuidFacts& facts) {
    if (facts.vendor == "GenuineIntel") return IntelFamily6(facts);
    if (facts.vendor == "CyrixInstead") {
        // The name stays empty for CyrixName to supply. Model 0 alone changes the class here.
        return Named(CpuModel(facts.signature) == 0 ? CpuClass::Cyrix686 : cpuClass, {});
    }
    if (facts.vendor == "AuthenticAMD") {
        // Both names share one class, so they also share one list of nominal clocks.
        return Named(CpuClass::Athlon, CpuModel(facts.signature) == 3 ? "AMD Duron(tm)" : "AMD Athlon(tm)");
    }
    return Named(cpuClass, "Unknown 686-class CPU (Make : " + facts.vendor + ")");
}

}  // namespace

// The tables were written for processors whose signatures fit the first twelve bits.
bool CpuTablesKnow(const CpuidFacts& facts) {
    // The extended bits are tested first, because the plain family of a later processor can repeat
    // a number that the tables use for an older one.
    if ((facts.signature & kExtendedSignature) != 0) return false;
    const int family = CpuFamily(facts.signature);
    if (family >= kFamily386Class && family <= 8) return true;
    // Family 15 is accepted from Intel only; other makers' parts of that family are shown by their
    // brand text.
    return family == kPentium4Family && facts.vendor == "GenuineIntel";
}

// A first guess from the family alone, which the vendor branches refine. Families outside 4 to 7
// all give Pentium4.
CpuClass ClassOfFamily(int family) {
    switch (family) {
        case 4: return CpuClass::Generic486;
        case 5: return CpuClass::PentiumEarly;
        case 6: return CpuClass::PentiumPro;
        case 7: return CpuClass::Merced;
        default: return CpuClass::Pentium4;
    }
}

CpuName NameByCpuid(CpuClass cpuClass, const CpuidFacts& facts) {
    // The class passed in is kept with the brand text. The brand may be empty, and IdentifyCpu
    // then leaves the name empty too, since it falls back on ClassName only for signatures the
    // tables know.
    if (!CpuTablesKnow(facts)) return Named(cpuClass, facts.brand);
    switch (CpuFamily(facts.signature)) {
        case 4: return Family4(cpuClass, facts);
        case 5: return Family5(cpuClass, facts);
        case 6: return Family6(cpuClass, facts);
        case 7:
            if (facts.vendor == "GenuineIntel") return Named(CpuClass::Merced, {});
            return Named(cpuClass, "Unknown 786-class CPU (Make : " + facts.vendor + ")");
        default: return Named(CpuClass::Pentium4, {});
    }
}

std::string ClassName(CpuClass cpuClass) {
    const char* name = Lookup(kClassNames, static_cast<int>(cpuClass));
    // A std::string must not be built from a null pointer, so a missing entry becomes an empty
    // text.
    return name ? name : "";
}

// Names a part from its two identification registers. cpuClass goes in and out: the ranges of dir0
// from 32 to 71 and from 80 to 95 replace it, while other values leave the caller's class as it
// was. The family matters only for the MediaGX range.
std::string CyrixName(std::uint8_t dir0, std::uint8_t dir1, int family, CpuClass& cpuClass) {
    static constexpr std::array<const char*, 12> k486{"Cyrix Cx486SLC",  "Cyrix Cx486DLC",  "Cyrix Cx486SLC2",
                                                      "Cyrix Cx486DLC2", "Cyrix Cx486SRx",  "Cyrix Cx486DRx",
                                                      "Cyrix Cx486SRx2", "Cyrix Cx486DRx2", "Cyrix Cx486SRu",
                                                      "Cyrix Cx486DRu",  "Cyrix Cx486SRu2", "Cyrix Cx486DRu2"};
    // The clock modes of the 5x86 and the 6x86, in the order of the identification.
    static constexpr std::array<const char*, 8> kModes{"-S (clock x1 mode)", "-S (clock x2 mode)", "-P (clock x1 mode)",
                                                       "-P (clock x2 mode)", "-S (clock x4 mode)", "-S (clock x3 mode)",
                                                       "-P (clock x4 mode)", "-P (clock x3 mode)"};
    const bool ti = (dir1 & 0x80) != 0;
    // The values 0 to 11 index the table directly; the switch and the ranges below take the higher
    // ones.
    if (dir0 < k486.size()) return k486[dir0];
    switch (dir0) {
        case 16: return "Cyrix Cx486S";
        case 17: return "Cyrix Cx486S2";
        case 18:
        case 20:
        case 22: return "Cyrix Cx486Se";
        case 19:
        case 21:
        case 23: return "Cyrix Cx486S2e";
        case 26: return ti ? "Texas Instruments Ti486DX" : "Cyrix Cx486DX";
        case 27: return ti || dir1 == 0xB2 ? "Texas Instruments Ti486DX2" : "Cyrix Cx486DX2";
        case 31: return ti ? "Texas Instruments Ti486DX4" : "Cyrix Cx486DX4";
        case 0x81: return "Texas Instruments Ti486DX4";
        case 0xEF: return "Cyrix Cx486S_a";
        case 0xFD: return "Cyrix OverDrive";
        case 0xFE: return "Texas Instruments Ti486SXL (Potomac)";
        default: break;
    }
    if (dir0 >= 32 && dir0 <= 47) {
        cpuClass = CpuClass::Cyrix586;
        // The values 40 to 47 select modes 0 to 7, so 44 gives "Cyrix 5x86-S (clock x4 mode)".
        // Those from 32 to 39 carry no mode.
        return dir0 >= 40 ? std::string("Cyrix 5x86") + kModes[dir0 - 40] : "Cyrix 5x86 (M1sc)";
    }
    if (dir0 >= 48 && dir0 <= 63) {
        cpuClass = CpuClass::Cyrix586;
        // Has to return before the lookup below, because kModes has eight entries and only 48 to
        // 55 map to them. With dir0 53 and dir1 0x22 the lookup gives "Cyrix 6x86L-S (clock x3
        // mode)".
        if (dir0 > 55) return "Cyrix 6x86 (M1)";
        return std::string(dir1 >= 0x22 ? "Cyrix 6x86L" : "Cyrix 6x86") + kModes[dir0 - 48];
    }
    if (dir0 >= 64 && dir0 <= 71) {
        cpuClass = CpuClass::Cyrix586;
        const int x = dir0 - 64;
        // In family 4, only some values tell the multiplier: 69 gives x = 5 and the x3 mode, while
        // 64 gives x = 0 and falls through to the plain MediaGX name.
        if (family == 4) {
            if (x == 1 || x == 5 || x == 7) return "Cyrix MediaGX (clock x3 mode)";
            if (x == 4 || x == 6) return "Cyrix MediaGX (clock x4 mode)";
        }
        if (family == 5) {
            static constexpr std::array<const char*, 8> kGxm{"4", "6", "4", "6", "7", "8", "7", "5"};
            // x runs from 0 to 7 and the table has eight entries, so family 5 always gets a
            // multiplier; 68 gives x = 4 and "clock x7".
            return std::string("Cyrix GXm (clock x") + kGxm[x] + " mode)";
        }
        return "Cyrix MediaGX";
    }
    if (dir0 >= 80 && dir0 <= 95) {
        cpuClass = CpuClass::Cyrix686;
        // Both halves of the range repeat the same eight multipliers, hence the remainder. For 91,
        // 11 % 8 is 3 and 15 + 5 * 3 is 30, which reads "x3.0"; as 91 is not below 88, the name is
        // "Cyrix 6x86MX-P". Counting in tenths avoids floating-point formatting.
        const int step = (dir0 - 80) % 8;  // x1.5 to x5.0
        const int tenths = 15 + 5 * step;
        return std::string(dir0 < 88 ? "Cyrix 6x86MX-S" : "Cyrix 6x86MX-P") + " (clock x" +
               std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " mode)";
    }
    // Reached by values outside the cases and ranges above, among them the 0xFF that IdentifyCpu
    // passes for registers it cannot read.
    return "Cyrix/TI 486-class processor";
}

// The first descriptor from 0x40 to 0x4F decides, and its low four bits are the code, so 0x43
// gives 3. The answer 0xFF, for no leaf 2 or no such descriptor, cannot be mistaken for a code, as
// those end at 15.
std::uint8_t Level2CacheCode(std::uint32_t highestLeaf, std::span<const std::uint8_t, 16> descriptors) {
    if (highestLeaf < 2) return 0xFF;
    for (std::uint8_t byte : descriptors) {
        if (byte >= 0x40 && byte <= 0x4F) return byte & 0x0F;
    }
    return 0xFF;
}

// Rounds down only, by at most 4 MHz. For class 18, a measured 102 lies between 100 and 104 and
// gives 100, while 98 fits neither 80 to 84 nor 100 to 104 and is returned as measured.
int NominalClock(CpuClass cpuClass, int measuredMhz) {
    const int key = static_cast<int>(cpuClass);
    for (const ClockGroup& group : kClockGroups) {
        if (std::ranges::find(group.classes, key) == group.classes.end()) continue;
        int nominal = measuredMhz;
        for (int value : group.megahertz) {
            if (value <= measuredMhz && measuredMhz <= value + 4) nominal = value;
        }
        return nominal;
    }
    return measuredMhz;
}

}  // namespace disktools
