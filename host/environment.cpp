/*
 * Reads and changes the process's environment, converting between host bytes and program text on
 * the way; GetHostEnv alone skips that conversion.
 */
#include "host/environment.h"

#include <unistd.h>

#include <cstdlib>

#include "host/text/escaped_text.h"

namespace host {

std::string GetEnv(std::string_view name) { return ToProgramText(GetHostEnv(ToHostText(name)).value_or("")); }

bool SetEnv(std::string_view name, std::string_view value) {
    // The 1 replaces a value that is already set.
    return setenv(ToHostText(name).c_str(), ToHostText(value).c_str(), 1) == 0;
}

void UnsetEnv(std::string_view name) { unsetenv(ToHostText(name).c_str()); }

std::vector<EnvironmentVariable> ListEnvironment() {
    std::vector<EnvironmentVariable> variables;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view text = *entry;
        // Splits at the first equals sign: A=b=c gives the name A and the value b=c.
        if (const auto equals = text.find('='); equals != text.npos) {
            variables.push_back({ToProgramText(text.substr(0, equals)), ToProgramText(text.substr(equals + 1))});
        }
    }
    return variables;
}

std::optional<std::string> GetHostEnv(std::string_view name) {
    // getenv needs a terminated string, which a string_view does not promise.
    const char* value = std::getenv(std::string(name).c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace host
