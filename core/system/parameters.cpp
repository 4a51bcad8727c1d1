#include "core/system/parameters.h"

#include "core/text/letter_case.h"
#include "core/text/strings.h"
#include "host/environment.h"

namespace core {

std::optional<std::string> FindParam(std::span<const std::string> arguments, std::string_view name) {
    for (const std::string& argument : arguments) {
        if (StartsWithNoCase(argument, name)) return argument.substr(name.size());
    }
    if (!name.starts_with('/')) return std::nullopt;
    return FindParam(arguments, std::string("-").append(name.substr(1)));
}

std::string GetEnvCompact(std::string_view name) { return DelSpacesCopy(host::GetEnv(name)); }

}  // namespace core
