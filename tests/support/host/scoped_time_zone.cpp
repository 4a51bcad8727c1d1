/*
 * Changes TZ while an object lives, then restores the earlier value or its absence; tzset makes
 * the C library take up each change.
 */
#include "tests/support/host/scoped_time_zone.h"

#include <cstdlib>
#include <ctime>

namespace test {

ScopedTimeZone::ScopedTimeZone(const std::string& zone) {
    if (const char* now = std::getenv("TZ")) previous_ = now;
    setenv("TZ", zone.c_str(), 1);
    tzset();
}

ScopedTimeZone::~ScopedTimeZone() {
    if (previous_) {
        setenv("TZ", previous_->c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

}  // namespace test
