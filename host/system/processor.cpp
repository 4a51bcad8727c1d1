/*
 * Describes the processor with the CPUID instruction and measures its clock by counting time-stamp
 * ticks against the kernel's clock. The description is asked for once and then shared, and the
 * measurement uses its feature bits to learn whether there is a counter. On other architectures
 * the facts keep their defaults and the clock comes from the kernel's reported maximum.
 */
#include "host/system/processor.h"

#include <time.h>

#include <cstring>
#include <fstream>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define KORVALITH_HAS_CPUID 1
#endif

namespace host {
namespace {

constexpr std::uint32_t kCentaurLeaf = 0xC0000000;
constexpr std::uint32_t kBrandFirst = 0x80000002;
constexpr std::uint32_t kBrandLast = 0x80000004;
constexpr std::uint32_t kTimeStampCounter = 1U << 4;
constexpr long kNanosecondsPerMicrosecond = 1000;
constexpr long kMeasuringTime = 50'000'000;  // ns
constexpr char kMaxFrequency[] = "/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq";

// Text of blanks alone becomes empty: the search finds nothing, and adding 1 to `npos` wraps to 0,
// so the first erase removes it all.
std::string Trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

#ifdef KORVALITH_HAS_CPUID
struct Answer {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
};

Answer Cpuid(std::uint32_t leaf) {
    Answer a;
    __cpuid(leaf, a.eax, a.ebx, a.ecx, a.edx);
    return a;
}

// Copies the bytes in memory order, which is the order of the characters CPUID packs into a
// register.
void AppendRegister(std::string& text, unsigned value) {
    char bytes[4];
    std::memcpy(bytes, &value, sizeof bytes);
    text.append(bytes, sizeof bytes);
}

ProcessorFacts Ask() {
    ProcessorFacts facts;
    facts.hasCpuid = true;
    const Answer zero = Cpuid(0);
    facts.highestLeaf = zero.eax;
    // The vendor's twelve letters come in EBX, EDX, ECX, not in the order of the registers' names.
    AppendRegister(facts.vendor, zero.ebx);
    AppendRegister(facts.vendor, zero.edx);
    AppendRegister(facts.vendor, zero.ecx);
    if (facts.highestLeaf >= 1) {
        const Answer one = Cpuid(1);
        facts.signature = one.eax;
        facts.features = one.edx;
    }
    if (facts.highestLeaf >= 2) {
        const Answer two = Cpuid(2);
        const unsigned registers[] = {two.eax, two.ebx, two.ecx, two.edx};
        std::memcpy(facts.descriptors.data(), registers, sizeof registers);
    }
    facts.centaurLeaf = Cpuid(kCentaurLeaf).eax == kCentaurLeaf;
    // The brand leaves may be read only if the highest extended leaf covers them. Three leaves of
    // 16 bytes give up to 48 characters, cut at the first zero byte.
    if (Cpuid(0x80000000).eax >= kBrandLast) {
        std::string brand;
        for (std::uint32_t leaf = kBrandFirst; leaf <= kBrandLast; ++leaf) {
            const Answer part = Cpuid(leaf);
            for (unsigned value : {part.eax, part.ebx, part.ecx, part.edx}) AppendRegister(brand, value);
        }
        facts.brand = Trimmed(brand.substr(0, brand.find('\0')));
    }
    return facts;
}
#else
ProcessorFacts Ask() { return {}; }
#endif

// The raw clock is not adjusted by time synchronisation, which would otherwise distort a short
// measurement.
long NanosecondsNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_RAW, &now);
    return now.tv_sec * 1'000'000'000L + now.tv_nsec;
}

int ReportedMaximum() {
    std::ifstream file(kMaxFrequency);
    long kilohertz = 0;
    // The kernel gives kHz and the result is in MHz: 3600000 becomes 3600. An unreadable file
    // gives 0.
    return file >> kilohertz ? static_cast<int>(kilohertz / 1000) : 0;
}

}  // namespace

const ProcessorFacts& Processor() {
    static const ProcessorFacts facts = Ask();
    return facts;
}

int MeasureProcessorClock() {
#ifdef KORVALITH_HAS_CPUID
    if ((Processor().features & kTimeStampCounter) != 0) {
        const long start = NanosecondsNow();
        const unsigned long long counted = __rdtsc();
        long elapsed = 0;
        // A sleep may end early or late, so the time is read again after each one, and the
        // division uses what really passed instead of the 50 ms aimed at.
        while ((elapsed = NanosecondsNow() - start) < kMeasuringTime) {
            timespec pause{0, 1'000'000};
            nanosleep(&pause, nullptr);
        }
        const unsigned long long cycles = __rdtsc() - counted;
        const long microseconds = elapsed / kNanosecondsPerMicrosecond;
        // Cycles per microsecond are MHz, and adding half the divisor rounds to the nearest:
        // 149990000 cycles in 50000 microseconds give 3000, not 2999.
        return static_cast<int>((cycles + microseconds / 2) / microseconds);
    }
#endif
    return ReportedMaximum();
}

}  // namespace host
