#include "host/keys.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace host {
namespace {

struct NamedKey {
    std::string_view name;
    Key key;
};

#define HOST_NAME_KEY(name, code) {#name, Key::name},
constexpr NamedKey kNamedKeys[] = {HOST_KEY_CODES(HOST_NAME_KEY)};
#undef HOST_NAME_KEY

constexpr std::string_view kAltTapKey = "CtrlSpace";

bool SameLetter(unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); }

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    std::string joined(name);
    std::erase(joined, '+');
    // The key that a terminal sends for the lone tap of Alt.
    if (std::equal(joined.begin(), joined.end(), kAltTapKey.begin(), kAltTapKey.end(), SameLetter)) return Key::AltTap;
    for (const NamedKey& named : kNamedKeys) {
        if (std::equal(joined.begin(), joined.end(), named.name.begin(), named.name.end(), SameLetter))
            return named.key;
    }
    return std::nullopt;
}

std::string_view KeyName(Key key) {
    for (const NamedKey& named : kNamedKeys) {
        if (named.key == key) return named.name;
    }
    return {};
}

}  // namespace host
