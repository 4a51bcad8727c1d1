/*
 * Checks how a processor's name, family, model, clock and cache code are worked out from the raw
 * facts that CPUID gives. The facts are made up by a helper, so the results do not depend on the
 * machine that runs the tests.
 */
#include "disktools/sysinfo/cpu_names.h"

#include <gtest/gtest.h>

#include "disktools/sysinfo/cpu_identification.h"

namespace disktools {
namespace {

// The defaults describe a processor that has CPUID but offers no brand text, so a name can then
// come only from the tables.
host::ProcessorFacts Facts(std::string vendor, std::uint32_t signature, std::string brand = "",
                           std::uint32_t features = 1) {
    host::ProcessorFacts facts;
    facts.hasCpuid = true;
    facts.vendor = std::move(vendor);
    facts.highestLeaf = 1;
    facts.signature = signature;
    facts.features = features;
    facts.brand = std::move(brand);
    return facts;
}

TEST(CpuNames, NameFromTheTablesOrFromTheProcessor) {
    struct Case {
        host::ProcessorFacts facts;
        const char* name;
    };
    // The low digits of a signature are family, model and stepping: 0x0473 is family 4, model 7,
    // stepping 3. A processor that is neither in the tables nor names itself gets an empty name,
    // as the last row shows, while an unknown vendor is still given a class by its family.
    const Case cases[] = {
        {Facts("GenuineIntel", 0x0473), "Intel i486DX2WB"},
        {Facts("GenuineIntel", 0x0533, "", 1U << 23), "Intel Pentium OverDrive for 486"},
        {Facts("GenuineIntel", 0x0672), "Intel Pentium III"},
        {Facts("AuthenticAMD", 0x0563), "AMD K6"},
        {Facts("AuthenticAMD", 0x0632), "AMD Duron(tm)"},
        {Facts("CentaurHauls", 0x0587), "IDT/Centaur Tech. WinChip 2A"},
        {Facts("OddVendorXYZ", 0x0521), "Unknown 586-class CPU (Make : OddVendorXYZ)"},
        // Registers that only DOS can read leave a Cyrix part unnamed by model.
        {Facts("CyrixInstead", 0x0520), "Cyrix/TI 486-class processor"},
        {Facts("GenuineIntel", 0x0F29), "Intel Pentium 4"},
        // Today's processors have extended signatures, which the tables do not know; they name themselves.
        {Facts("AuthenticAMD", 0x00A00F11, "AMD EPYC 7763 64-Core Processor"), "AMD EPYC 7763 64-Core Processor"},
        {Facts("AuthenticAMD", 0x00000F48, "AMD Athlon 64"), "AMD Athlon 64"},
        {Facts("GenuineIntel", 0x000906EA, "Intel(R) Core(TM) i7-8700"), "Intel(R) Core(TM) i7-8700"},
        {Facts("GenuineIntel", 0x000906EA), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IdentifyCpu(c.facts).name, c.name) << std::hex << c.facts.signature;
    }
}

TEST(CpuNames, ShownFamilyAndModelCountTheExtendedFields) {
    // Family 15 adds the extended family, here 0x0A: 15 + 10 = 25. Family 6 does not, but its
    // extended model 9 goes before model 0xE and makes 0x9E.
    EXPECT_EQ(ShownFamily(0x00A00F11), 25);
    EXPECT_EQ(ShownModel(0x00A00F11), 1);
    EXPECT_EQ(ShownFamily(0x000906EA), 6);
    EXPECT_EQ(ShownModel(0x000906EA), 0x9E);
    EXPECT_EQ(ShownModel(0x00010521), 2);  // the extended model counts only for families 6 and 15
}

TEST(CpuNames, CyrixNamesByIdentification) {
    // CyrixName also sets the class through this variable, which is passed on from call to call.
    // Each check of it speaks of the call just before.
    CpuClass cpuClass = CpuClass::Cyrix486;
    EXPECT_EQ(CyrixName(0xEF, 0, 4, cpuClass), "Cyrix Cx486S_a");
    EXPECT_EQ(CyrixName(27, 0xB2, 4, cpuClass), "Texas Instruments Ti486DX2");
    EXPECT_EQ(CyrixName(0x33, 0x22, 5, cpuClass), "Cyrix 6x86L-P (clock x2 mode)");
    EXPECT_EQ(cpuClass, CpuClass::Cyrix586);
    EXPECT_EQ(CyrixName(89, 0, 6, cpuClass), "Cyrix 6x86MX-P (clock x2.0 mode)");
    EXPECT_EQ(cpuClass, CpuClass::Cyrix686);
}

TEST(CpuNames, ClockRoundsDownToANominalOneWithinFourMegahertz) {
    // 68 is two above the nominal 66 and is taken down to it, while 71 is five above and stays. A
    // clock with no nominal one close below it, or of an unknown class, is given back unchanged.
    EXPECT_EQ(NominalClock(CpuClass::Generic486, 68), 66);
    EXPECT_EQ(NominalClock(CpuClass::Generic486, 71), 71);
    EXPECT_EQ(NominalClock(CpuClass::Athlon, 1003), 1000);
    EXPECT_EQ(NominalClock(CpuClass::Pentium4, 2445), 2445);
    EXPECT_EQ(NominalClock(CpuClass::Unknown, 33), 33);
}

TEST(CpuNames, LevelTwoCacheCodeIsTheFirstDescriptorOfItsRange) {
    std::array<std::uint8_t, 16> descriptors{0x01, 0x03, 0x43, 0x44};
    EXPECT_EQ(Level2CacheCode(2, descriptors), 3);
    EXPECT_EQ(Level2CacheCode(1, descriptors), 0xFF);
    // The elements not named become 0, so nothing of the longer list above remains. 0xFF is the
    // answer when no descriptor gives a code.
    descriptors = {0x01, 0x02};
    EXPECT_EQ(Level2CacheCode(2, descriptors), 0xFF);
}

}  // namespace
}  // namespace disktools
