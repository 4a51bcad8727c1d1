#pragma once

#include <utility>

#include "core/text/country.h"
#include "core/text/letter_case.h"

namespace test {

// Puts other country settings in force while it lives.
class ScopedCountry {
public:
    explicit ScopedCountry(core::TCountrySettings settings = {})
        : previous_(std::exchange(core::CountrySettings(), std::move(settings))) {
        core::InitXlatTables();
    }
    ScopedCountry(const ScopedCountry&) = delete;

    ~ScopedCountry() {
        core::CountrySettings() = previous_;
        core::InitXlatTables();
    }

private:
    core::TCountrySettings previous_;
};

}  // namespace test
