#pragma once

#include <optional>
#include <string>

namespace test {

// Puts the process in another time zone (a POSIX TZ text such as "XST-3") while it lives.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const std::string& zone);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> previous_;
};

}  // namespace test
