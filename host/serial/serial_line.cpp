/*
 * Drives serial devices through termios and ioctl, and waits on several of them at once.
 * OpenSerialLine and AdoptSerialLine wrap a descriptor in a TtyLine, which puts the terminal in
 * raw mode; Read and Write then move what they can at once and return 0 otherwise. A lasting error
 * or a hang-up sets hungUp_, which stays set and stops further reads and writes. WaitForLines and
 * Read share the counter inputWaits, through which input seen during a wait cuts short the pause
 * after an empty read.
 */
#include "host/serial/serial_line.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

#include "host/descriptor.h"
#include "host/errno_map.h"
#include "host/files/host_settings.h"

namespace host {
namespace {

// Long enough to spare a sender's blocks the system calls, short against a byte's time on a real line.
constexpr std::int64_t kEmptyPause = 100;
// Counts the waits that ended with input on some line; a line found empty before one is asked again at once.
std::uint64_t inputWaits = 0;

// The monotonic clock is not moved by changes of the date, so a pause measured with it keeps its
// length.
std::int64_t NowMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000 + now.tv_nsec / 1'000;
}

struct SpeedCode {
    std::uint32_t baud;
    speed_t code;
};

// Must stay in ascending order, because SpeedFor keeps the last entry that does not exceed the
// request.
constexpr std::array kSpeeds{
    SpeedCode{50, B50},         SpeedCode{75, B75},         SpeedCode{110, B110},       SpeedCode{134, B134},
    SpeedCode{150, B150},       SpeedCode{200, B200},       SpeedCode{300, B300},       SpeedCode{600, B600},
    SpeedCode{1200, B1200},     SpeedCode{1800, B1800},     SpeedCode{2400, B2400},     SpeedCode{4800, B4800},
    SpeedCode{9600, B9600},     SpeedCode{19200, B19200},   SpeedCode{38400, B38400},   SpeedCode{57600, B57600},
    SpeedCode{115200, B115200}, SpeedCode{230400, B230400}, SpeedCode{460800, B460800}, SpeedCode{921600, B921600},
};

// The nearest speed that the kernel names, at or below the one asked for.
speed_t SpeedFor(std::uint32_t baud) {
    // Starting from the first entry gives requests below 50 baud a valid code. A request for 14400
    // ends at 9600, the last entry not above it.
    speed_t code = kSpeeds.front().code;
    for (const SpeedCode& speed : kSpeeds)
        if (speed.baud <= baud) code = speed.code;
    return code;
}

class TtyLine final : public SerialLine {
public:
    explicit TtyLine(host::Descriptor descriptor) : descriptor_(std::move(descriptor)) {
        int bits = 0;
        // A pseudo-terminal has no modem lines and refuses this request; the refusal is what marks
        // the line as pseudo, and the values in bits are not used.
        pseudo_ = ioctl(descriptor_.Get(), TIOCMGET, &bits) != 0;
        termios settings{};
        if (tcgetattr(descriptor_.Get(), &settings) == 0) {
            cfmakeraw(&settings);
            // CLOCAL makes the terminal ignore the carrier line, so that losing carrier does not
            // hang it up; CREAD turns the receiver on.
            settings.c_cflag |= CREAD | CLOCAL;
            // With both values at 0, a read returns at once with whatever has arrived, even
            // nothing.
            settings.c_cc[VMIN] = 0;
            settings.c_cc[VTIME] = 0;
            tcsetattr(descriptor_.Get(), TCSANOW, &settings);
        }
        if (!pseudo_) ApplyFormat();
    }

    std::size_t Read(std::span<std::uint8_t> into) override {
        if (hungUp_ || into.empty()) return 0;
        // A line found empty is not asked again at once: a sender that looks for an answer between blocks, and every
        // port primitive that services the line, would otherwise cost two system calls each. A wait that saw input
        // ends the pause.
        const std::int64_t now = NowMicroseconds();
        // Times are in microseconds: after an empty read at 5000, a call at 5060 returns 0 without
        // asking the kernel, and one at 5100 reads again. A changed inputWaits ends the pause
        // sooner.
        if (emptySince_ >= 0 && now - emptySince_ < kEmptyPause && waitsSeen_ == inputWaits) return 0;
        const ssize_t got = read(descriptor_.Get(), into.data(), into.size());
        if (got > 0) {
            emptySince_ = -1;
            return static_cast<std::size_t>(got);
        }
        emptySince_ = now;
        waitsSeen_ = inputWaits;
        // A raw tty with no minimum answers 0 when nothing waits, and also once it is hung up; poll tells them apart.
        if (got < 0 ? errno != EAGAIN && errno != EINTR : HangUpSignalled()) hungUp_ = true;
        return 0;
    }

    std::size_t Write(std::span<const std::uint8_t> bytes) override {
        if (hungUp_ || bytes.empty()) return 0;
        const ssize_t put = write(descriptor_.Get(), bytes.data(), bytes.size());
        // The count may be less than was offered, and the caller has to offer the rest again. A 0
        // means either that there is no room now or that the line is gone; HungUp tells which.
        if (put > 0) return static_cast<std::size_t>(put);
        if (put < 0 && errno != EAGAIN && errno != EINTR) hungUp_ = true;
        return 0;
    }

    void SetFormat(const LineFormat& format) override {
        // Kept for a pseudo-terminal too, so that Format reports what was set although nothing is
        // applied.
        format_ = format;
        if (!pseudo_) ApplyFormat();
    }

    LineFormat Format() const override { return format_; }

    void SetModemControl(bool dtr, bool rts) override {
        if (pseudo_ || hungUp_) return;
        int bits = 0;
        // The current bits are read first because TIOCMSET writes the whole set, and the other
        // lines have to keep their state.
        if (ioctl(descriptor_.Get(), TIOCMGET, &bits) != 0) return;
        bits = dtr ? bits | TIOCM_DTR : bits & ~TIOCM_DTR;
        bits = rts ? bits | TIOCM_RTS : bits & ~TIOCM_RTS;
        ioctl(descriptor_.Get(), TIOCMSET, &bits);
    }

    ModemSignals Signals() override {
        if (hungUp_) return {};
        // With no modem lines to ask, the other end counts as present and ready, so that a program
        // waiting for CTS or DSR can go on. Ring and carrier stay off.
        if (pseudo_) return {.cts = true, .dsr = true};
        int bits = 0;
        if (ioctl(descriptor_.Get(), TIOCMGET, &bits) != 0) return {};
        return {.cts = (bits & TIOCM_CTS) != 0,
                .dsr = (bits & TIOCM_DSR) != 0,
                .ring = (bits & TIOCM_RNG) != 0,
                .carrier = (bits & TIOCM_CAR) != 0};
    }

    void SendBreak() override {
        if (!pseudo_ && !hungUp_) tcsendbreak(descriptor_.Get(), 0);
    }

    void DiscardInput() override {
        if (!hungUp_) tcflush(descriptor_.Get(), TCIFLUSH);
    }

    bool HungUp() const override { return hungUp_; }
    // A hung-up line gives -1, which WaitForLines passes over; poll would otherwise report the
    // hang-up at once on every wait.
    int Descriptor() const override { return hungUp_ ? -1 : descriptor_.Get(); }
    // Ownership goes to the caller even when the line is hung up, and this object can no longer
    // serve the line.
    int TakeDescriptor() override { return descriptor_.Release(); }

private:
    bool HangUpSignalled() const {
        pollfd watch{.fd = descriptor_.Get(), .events = POLLIN, .revents = 0};
        return poll(&watch, 1, 0) > 0 && (watch.revents & (POLLHUP | POLLERR));
    }

    void ApplyFormat() {
        // Starts from the terminal's present settings, so the raw mode set in the constructor
        // survives a change of format.
        termios settings{};
        if (tcgetattr(descriptor_.Get(), &settings) != 0) return;
        cfsetspeed(&settings, SpeedFor(format_.baud));
        constexpr std::array kSizes{CS5, CS6, CS7, CS8};
        settings.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
        // Data bits 5 to 8 become indexes 0 to 3; the mask keeps other values inside the array, so
        // 9 wraps to CS5.
        settings.c_cflag |= kSizes[(format_.dataBits - 5U) & 3U];
        if (format_.stopBits == 2) settings.c_cflag |= CSTOPB;
        // 1 is odd, 2 even, 3 mark and 4 space. CMSPAR fixes the parity bit, and PARODD then
        // chooses mark over space. Other values leave parity off.
        switch (format_.parity) {
            case 1: settings.c_cflag |= PARENB | PARODD; break;
            case 2: settings.c_cflag |= PARENB; break;
            case 3: settings.c_cflag |= PARENB | CMSPAR | PARODD; break;
            case 4: settings.c_cflag |= PARENB | CMSPAR; break;
            default: break;
        }
        tcsetattr(descriptor_.Get(), TCSANOW, &settings);
    }

    host::Descriptor descriptor_;
    LineFormat format_;
    bool pseudo_ = false;
    bool hungUp_ = false;
    std::int64_t emptySince_ = -1;  // when a read last found nothing, or -1 since one found something
    // The value of inputWaits at the last empty read; a difference means that a wait has seen
    // input since.
    std::uint64_t waitsSeen_ = 0;
};

}  // namespace

Result<std::unique_ptr<SerialLine>> OpenSerialLine(const std::string& devicePath) {
    // O_NONBLOCK keeps the opening from waiting for a carrier and later calls from blocking.
    // O_NOCTTY keeps the device from becoming the controlling terminal, and O_CLOEXEC closes it
    // when another program is executed.
    Descriptor descriptor{open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)};
    if (!descriptor) return LastError(DosError::PathNotFound);
    if (!isatty(descriptor.Get())) return DosError::AccessDenied;
    return std::unique_ptr<SerialLine>(std::make_unique<TtyLine>(std::move(descriptor)));
}

std::unique_ptr<SerialLine> AdoptSerialLine(int descriptor) {
    return std::make_unique<TtyLine>(Descriptor{descriptor});
}

void WaitForLines(std::span<const LineWait> lines, Duration most) {
    if (most <= 0) return;
    std::array<pollfd, kComPorts> watch{};
    std::size_t count = 0;
    for (const LineWait& line : lines)
        if (line.descriptor >= 0 && count < watch.size())
            watch[count++] = {.fd = line.descriptor,
                              .events = static_cast<short>(POLLIN | (line.sending ? POLLOUT : 0)),
                              .revents = 0};
    // When there is nothing to watch, or time is not the machine's own, the wait goes to TheClock
    // instead of poll.
    if (count == 0 || !MachineClockRuns()) return TheClock().Sleep(most);
    const Duration start = TheClock().Monotonic();
    // Rounded up to whole milliseconds: a wait shorter than one would otherwise become 0, and poll
    // would return at once.
    const int timeout = static_cast<int>((most + kMillisecond - 1) / kMillisecond);
    if (poll(watch.data(), count, timeout) <= 0) return;
    // Runs over all lines before any return, so that input is noted even when another line is
    // ready as well.
    for (std::size_t i = 0; i < count; ++i)
        if (watch[i].revents & POLLIN) NoteLineInput();
    for (std::size_t i = 0; i < count; ++i)
        if (watch[i].revents & (POLLIN | POLLOUT)) return;
    // Only hang-up or error flags woke poll, and they would do so again at once. Sleeping through
    // the rest keeps a waiting caller from spinning.
    TheClock().Sleep(most - (TheClock().Monotonic() - start));
}

void NoteLineInput() { ++inputWaits; }

namespace {

std::string ComPortName(int comIndex) { return "COM" + std::to_string(comIndex + 1); }

}  // namespace

std::string ComPortDevice(int comIndex) {
    const auto& ports = TheHostSettings().ports;
    if (const auto mapped = ports.find(ComPortName(comIndex)); mapped != ports.end()) return mapped->second;
    // Without a setting, COM1 is /dev/ttyS0. ComPortMapped does not count this fallback.
    return "/dev/ttyS" + std::to_string(comIndex);
}

bool ComPortMapped(int comIndex) { return TheHostSettings().ports.contains(ComPortName(comIndex)); }

}  // namespace host
