#include "core/text/country.h"

#include <numeric>

namespace core {

UpperCaseMap Cp866UpperCaseMap() {
    struct Run {
        int small;
        int capital;
        int count;
    };
    constexpr std::array kRuns{Run{0xA0, 0x80, 16}, Run{0xE0, 0x90, 16}, Run{0xF1, 0xF0, 1},
                               Run{0xF3, 0xF2, 1},  Run{0xF5, 0xF4, 1},  Run{0xF7, 0xF6, 1}};
    constexpr int kFirstCode = 0x80;

    UpperCaseMap map;
    std::iota(map.begin(), map.end(), kFirstCode);
    for (const auto& [small, capital, count] : kRuns) {
        const auto first = map.begin() + (small - kFirstCode);
        std::iota(first, first + count, capital);
    }
    return map;
}

TCountrySettings& CountrySettings() {
    static TCountrySettings settings;
    return settings;
}

}  // namespace core
