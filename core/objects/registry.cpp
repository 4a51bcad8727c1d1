#include "core/objects/registry.h"

#include <algorithm>
#include <cstdio>
#include <forward_list>

namespace core {
namespace {

// Newest first. A list, because a loader may register further types while its own record is in use.
std::forward_list<StreamRegistration>& Registry() {
    static std::forward_list<StreamRegistration> registry;
    return registry;
}

const StreamRegistration* FindFirst(auto matches) {
    const auto found = std::ranges::find_if(Registry(), matches);
    return found == Registry().end() ? nullptr : &*found;
}

}  // namespace

bool RegisterType(const StreamRegistration& registration) {
    const StreamRegistration* earlier = FindRegistration(registration.objType);
    if (registration.objType == 0 || (earlier && *earlier->type != *registration.type)) {
        std::printf("RegisterError, ObjType=%d\n", registration.objType);
        return false;
    }
    if (!earlier) Registry().push_front(registration);
    return true;
}

const StreamRegistration* FindRegistration(std::uint16_t objType) {
    return FindFirst([&](const StreamRegistration& entry) { return entry.objType == objType; });
}

const StreamRegistration* FindRegistration(const std::type_info& type) {
    return FindFirst([&](const StreamRegistration& entry) { return *entry.type == type; });
}

}  // namespace core
