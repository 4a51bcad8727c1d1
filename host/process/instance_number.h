#pragma once

#include <optional>

#include "host/descriptor.h"

namespace host {

// A number that no other running Korvalith on this machine has, so that all may share one swap directory. It is
// held as a name in the kernel, which frees it however the holder ends.
class InstanceNumber {
public:
    // The lowest that is free, from 1.
    static std::optional<InstanceNumber> Claim();
    static bool IsLive(int number);
    // The process that started this one (the loader, which outlives the program's restarts), and whether a process of
    // that number still runs: a number can be claimed again by another program once its holder has ended.
    static int Starter();
    static bool Runs(int process);

    int Value() const { return value_; }

private:
    InstanceNumber(int value, Descriptor name) : value_(value), name_(std::move(name)) {}

    int value_;
    Descriptor name_;
};

}  // namespace host
