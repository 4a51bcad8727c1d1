#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "host/serial/serial_line.h"

namespace test {

// A serial line whose other end is the test: it gives what the test queued and keeps what was written.
class ScriptedLine final : public host::SerialLine {
public:
    struct State {
        std::deque<std::uint8_t> incoming;
        std::string written;
        host::LineFormat format;
        host::ModemSignals signals{.cts = true, .dsr = true};
        bool dtr = false, rts = false, hungUp = false;
        // Called after each write, as a peer that answers what it was sent.
        std::function<void(State&)> answer;
    };

    explicit ScriptedLine(State& state) : state_(state) {}

    std::size_t Read(std::span<std::uint8_t> into) override;
    std::size_t Write(std::span<const std::uint8_t> bytes) override;
    void SetFormat(const host::LineFormat& format) override { state_.format = format; }
    host::LineFormat Format() const override { return state_.format; }
    void SetModemControl(bool dtr, bool rts) override {
        state_.dtr = dtr;
        state_.rts = rts;
    }
    host::ModemSignals Signals() override { return state_.hungUp ? host::ModemSignals{} : state_.signals; }
    void SendBreak() override {}
    void DiscardInput() override { state_.incoming.clear(); }
    bool HungUp() const override { return state_.hungUp; }
    int Descriptor() const override { return -1; }

private:
    State& state_;
};

}  // namespace test
