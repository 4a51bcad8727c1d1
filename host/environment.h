#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct EnvironmentVariable {
    std::string name;
    std::string value;

    bool operator==(const EnvironmentVariable&) const = default;
};

// The process's environment as program text. Names are case-exact. What cp866 lacks is escaped, so a value that is
// read and written back keeps its bytes.
std::string GetEnv(std::string_view name);                   // Empty when it is not set.
bool SetEnv(std::string_view name, std::string_view value);  // False for a name that cannot be one.
void UnsetEnv(std::string_view name);
std::vector<EnvironmentVariable> ListEnvironment();

// A value as the host's own bytes, for one that holds a host path.
std::optional<std::string> GetHostEnv(std::string_view name);

}  // namespace host
