#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <typeinfo>

#include "core/objects/object.h"

namespace core {

// Joins a type to the number that stands for it in streams.
struct StreamRegistration {
    std::uint16_t objType;
    const std::type_info* type;
    std::unique_ptr<TObject> (*load)(TStream&);
};

// Registering a type twice is harmless. The number 0, or one that another type has, is reported on standard output and
// refused.
bool RegisterType(const StreamRegistration& registration);

// Registers a type that loads itself by `T(TStream&)`, or by `static std::unique_ptr<T> Load(TStream&)` if it has that.
// The factory suits an object that may be left out (null) although the stream is sound.
template <std::derived_from<TObject> T>
bool RegisterType(std::uint16_t objType) {
    const auto load = [](TStream& stream) -> std::unique_ptr<TObject> {
        if constexpr (requires { requires std::same_as<decltype(T::Load(stream)), std::unique_ptr<T>>; }) {
            return T::Load(stream);
        } else {
            return std::make_unique<T>(stream);
        }
    };
    return RegisterType({objType, &typeid(T), load});
}

// Null when nothing is registered so.
const StreamRegistration* FindRegistration(std::uint16_t objType);
const StreamRegistration* FindRegistration(const std::type_info& type);

}  // namespace core
