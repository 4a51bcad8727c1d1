#pragma once

#include <optional>
#include <utility>

#include "host/dos_error.h"

namespace host {

// The outcome of an operation that yields nothing: true when it succeeded.
class [[nodiscard]] Status {
public:
    constexpr Status() = default;
    constexpr Status(DosError error) : error_(error) {}

    constexpr explicit operator bool() const { return error_ == DosError::None; }
    constexpr DosError Error() const { return error_; }

private:
    DosError error_ = DosError::None;
};

// A value, or the reason why there is none.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(DosError error) : error_(error) {}

    explicit operator bool() const { return value_.has_value(); }
    DosError Error() const { return error_; }

    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }
    T&& operator*() && { return *std::move(value_); }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

    T ValueOr(T fallback) const& { return value_ ? *value_ : std::move(fallback); }

private:
    std::optional<T> value_;
    DosError error_ = DosError::None;
};

}  // namespace host
