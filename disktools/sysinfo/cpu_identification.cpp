#include "disktools/sysinfo/cpu_identification.h"

#include "resources/disktools/system_info.h"
#include "tui/resources/strings.h"

namespace disktools {
namespace {

constexpr std::uint32_t kFpuOnChip = 1U << 0;

struct Detected {
    CpuIdentity identity;
    int measuredMhz = 0;
};

const Detected& Detection() {
    static const Detected detected = [] {
        const int measured = host::MeasureProcessorClock();
        return Detected{IdentifyCpu(host::Processor()), measured};
    }();
    return detected;
}

}  // namespace

CpuIdentity IdentifyCpu(const host::ProcessorFacts& facts) {
    CpuIdentity identity;
    if (!facts.hasCpuid) return identity;  // the instruction tests that tell older parts apart need real mode

    identity.signature = facts.signature;
    identity.fpuOnChip = (facts.features & kFpuOnChip) != 0;
    // Every processor with CPUID is a 486 or later, so the clock never tells an 80386 from AMD's here.
    const CpuClass cpuClass = ClassOfFamily(CpuFamily(facts.signature));

    const CpuidFacts cpuid{
        .vendor = facts.vendor,
        .signature = facts.signature,
        .features = facts.features,
        .centaurLeaf = facts.centaurLeaf,
        .cacheCode = Level2CacheCode(facts.highestLeaf, facts.descriptors),
        .brand = facts.brand,
    };
    CpuName named = NameByCpuid(cpuClass, cpuid);
    identity.cpuClass = named.cpuClass;
    if (named.name.empty() && CpuTablesKnow(cpuid)) {
        const bool cyrix = named.cpuClass == CpuClass::Cyrix486 || named.cpuClass == CpuClass::Cyrix586 ||
                           named.cpuClass == CpuClass::Cyrix686 || cpuid.vendor == "CyrixInstead";
        // The identification registers are behind ports that only a DOS program may use; they read as absent.
        named.name =
            cyrix ? CyrixName(0xFF, 0, CpuFamily(facts.signature), identity.cpuClass) : ClassName(named.cpuClass);
    }
    identity.name = named.name;
    return identity;
}

std::string GetCpuName() {
    const std::string& name = Detection().identity.name;
    return name.empty() ? tui::GetString(Text::UnknownPart) + " CPU" : name;
}

std::string GetFpuName() {
    // The emulation bit of the machine status word cannot be read outside real mode, so no emulation is reported.
    if (Detection().identity.fpuOnChip) return tui::GetString(Text::FpuIntegrated);
    return tui::GetString(Text::NoCoprocessor);
}

int GetNominalClock() { return NominalClock(Detection().identity.cpuClass, Detection().measuredMhz); }

std::uint32_t CpuSignature() { return Detection().identity.signature; }

}  // namespace disktools
