#include "host/process/instance_number.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>

namespace host {
namespace {

constexpr int kLastNumber = 9999;

Descriptor NewSocket() { return Descriptor(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)); }

// A socket address that begins with a zero byte names no file.
bool Bind(const Descriptor& socket, int number) {
    const std::string name = std::string(1, '\0') + "korvalith-instance-" + std::to_string(number);
    sockaddr_un address{.sun_family = AF_UNIX};
    name.copy(address.sun_path, sizeof address.sun_path);
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size());
    return bind(socket.Get(), reinterpret_cast<const sockaddr*>(&address), size) == 0;
}

}  // namespace

std::optional<InstanceNumber> InstanceNumber::Claim() {
    Descriptor socket = NewSocket();
    for (int number = 1; number <= kLastNumber; ++number) {
        if (Bind(socket, number)) return InstanceNumber(number, std::move(socket));
        if (errno != EADDRINUSE) break;
    }
    return std::nullopt;
}

bool InstanceNumber::IsLive(int number) { return !Bind(NewSocket(), number); }

int InstanceNumber::Starter() { return static_cast<int>(getppid()); }

bool InstanceNumber::Runs(int process) { return process > 0 && (kill(process, 0) == 0 || errno == EPERM); }

}  // namespace host
