/*
 * Gives a host file descriptor a single owner that closes it; a negative number stands for none.
 */
#pragma once

#include <utility>

namespace host {

// Owns a file descriptor of the host, or none.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int number) : number_(number) {}
    Descriptor(Descriptor&& other) noexcept : number_(other.Release()) {}
    // The swap leaves the old descriptor in the parameter, whose destructor closes it.
    Descriptor& operator=(Descriptor other) noexcept {
        std::swap(number_, other.number_);
        return *this;
    }
    ~Descriptor();

    explicit operator bool() const { return number_ >= 0; }
    int Get() const { return number_; }
    int Release() { return std::exchange(number_, -1); }

private:
    int number_ = -1;
};

}  // namespace host
