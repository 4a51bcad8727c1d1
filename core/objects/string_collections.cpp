#include "core/objects/string_collections.h"

#include <algorithm>

#include "core/objects/registry.h"

namespace core {
namespace {

auto Depth(std::string_view path) {
    return std::ranges::count_if(path, [](char c) { return c == '\\' || c == '/'; });
}

}  // namespace

bool DeeperPathFirst::operator()(std::string_view left, std::string_view right) const {
    return Depth(left) > Depth(right);
}

void RegisterCollections() {
    RegisterType<TObjectCollection>(50);
    RegisterType<TStringCollection>(51);
    RegisterType<TPCharCollection>(69);
    RegisterType<TUnsortedStringCollection>(16344);
}

}  // namespace core
