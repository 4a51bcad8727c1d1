#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/serial/serial_line.h"
#include "tests/support/comm/queued_bytes.h"

namespace test {

// A peer played from a list: every byte that the program writes (a handshake, ACK or NAK) releases the next piece,
// as a peer answers each reply; with `releaseOn`, only that byte does (the end of a packet).
class ReplyingLine final : public host::SerialLine {
public:
    struct State {
        std::deque<std::string> pieces;
        std::deque<std::uint8_t> incoming;
        std::string written;
        host::LineFormat format;
        std::optional<std::uint8_t> releaseOn;
        // When set, a peer played by a function: it is given what is written and gives its answer.
        std::function<std::string(std::string_view)> answer;
        // When set, the line takes this many bytes in all, and nothing after them, as one that flow control holds.
        std::optional<std::size_t> takes;
    };
    explicit ReplyingLine(State& state) : state_(state) {}

    std::size_t Read(std::span<std::uint8_t> into) override { return TakeQueued(state_.incoming, into); }
    std::size_t Write(std::span<const std::uint8_t> bytes) override {
        if (state_.takes) bytes = bytes.first(std::min(bytes.size(), *state_.takes - state_.written.size()));
        if (state_.answer) {
            const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            state_.written += text;
            const std::string reply = state_.answer(text);
            state_.incoming.insert(state_.incoming.end(), reply.begin(), reply.end());
            return bytes.size();
        }
        for (std::uint8_t b : bytes) {
            state_.written.push_back(static_cast<char>(b));
            if (state_.pieces.empty() || (state_.releaseOn && b != *state_.releaseOn)) continue;
            state_.incoming.insert(state_.incoming.end(), state_.pieces.front().begin(), state_.pieces.front().end());
            state_.pieces.pop_front();
        }
        return bytes.size();
    }
    void SetFormat(const host::LineFormat& format) override { state_.format = format; }
    host::LineFormat Format() const override { return state_.format; }
    void SetModemControl(bool, bool) override {}
    // A line that took all it takes holds the sender with CTS.
    host::ModemSignals Signals() override {
        return {.cts = !state_.takes || state_.written.size() < *state_.takes, .dsr = true};
    }
    void SendBreak() override {}
    void DiscardInput() override { state_.incoming.clear(); }
    bool HungUp() const override { return false; }
    int Descriptor() const override { return -1; }

private:
    State& state_;
};

}  // namespace test
