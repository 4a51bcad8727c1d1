#include <random>
#include <string>

#include "bench/harness/case.h"
#include "comm/terminal/emulation.h"

namespace bench {
namespace {

constexpr std::size_t kStreamBytes = 10 * 1024 * 1024;
// A serial line carries a byte in ten bits: start, eight data bits and stop.
constexpr double kLineBitsPerSecond = 921600;
constexpr double kBitsPerByte = 10;

struct QuietSink : comm::EmulationSink {
    void SendAnswer(std::string_view) override {}
    void Bell() override {}
    void AddScrollbackLine(std::span<const comm::TermCell>) override { ++rows; }
    void CaptureByte(std::uint8_t) override {}
    std::size_t rows = 0;
};

// Lines of text with colour and cursor sequences, as a host prints them.
std::string SampleStream() {
    std::mt19937 random(10);
    std::string stream;
    while (stream.size() < kStreamBytes) {
        stream += "\033[1;3" + std::to_string(random() % 8) + "m" + std::string(random() % 40, 'x') + "\033[0m ";
        stream += std::string(random() % 30, 'y') + "\033[K\t|\r\n";
        if (random() % 50 == 0) stream += "\033[H\033[2J\x16\x01\x1F\x19-\x50\r\n";
    }
    return stream;
}

// The slowest emulation against the time that the fastest line would take to bring the stream.
Figures ShowTenMegabytes(test::Sandbox&) {
    const std::string stream = SampleStream();
    double slowest = 0;
    for (app::Emulation emulation : {app::Emulation::Tty, app::Emulation::Avatar, app::Emulation::Ansi,
                                     app::Emulation::Vt52, app::Emulation::Vt100}) {
        slowest = std::max(slowest, BestOf(3, [&] {
                               QuietSink sink;
                               comm::TTerminalScreen screen(80, 25, sink);
                               screen.emulation = emulation;
                               return Seconds([&] {
                                   for (char c : stream) screen.EmulateChar(static_cast<std::uint8_t>(c));
                               });
                           }));
    }
    return {slowest, static_cast<double>(stream.size()) * kBitsPerByte / kLineBitsPerSecond};
}

const Case kTerminal{"comm/emulate 10 MB of terminal output", "a 921,600 bit/s line", 1.0, ShowTenMegabytes};

}  // namespace
}  // namespace bench
