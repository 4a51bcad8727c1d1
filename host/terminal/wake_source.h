#pragma once

#include <vector>

namespace host {

// While it lives, data on a descriptor, such as a serial port's, ends Terminal::Wait. It does so once, and again only
// after Arm, so that a port that nobody reads does not keep the program awake. Call Arm whenever you have read.
class WakeSource {
public:
    explicit WakeSource(int descriptor);
    ~WakeSource();
    WakeSource(const WakeSource&) = delete;
    WakeSource& operator=(const WakeSource&) = delete;

    void Arm() { armed_ = true; }

    // For the terminal's wait.
    static std::vector<int> ArmedDescriptors();
    static void Disarm(int descriptor);

private:
    int descriptor_;
    bool armed_ = true;
};

}  // namespace host
