/*
 * Carries the program's state across the gap between two of its runs. Connect takes the loader's
 * welcome from an inherited socket and hands its parts to the type-ahead buffer, the signal code
 * and the held ports; Request gathers such state again and sends it along with the task. The memo
 * inside `welcome` is both what came in and the base of what goes out. Connect has to run first:
 * without its channel Request returns false, and without its memo RestoreDirectory has nowhere to
 * go.
 */
#include "host/process/loader_link.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "host/environment.h"
#include "host/files/drives.h"
#include "host/serial/serial_devices.h"
#include "host/terminal/signals.h"
#include "host/terminal/tty.h"

namespace host {
namespace {

std::string ProcessDirectory() { return GetHostEnv("PWD").value_or(""); }

}  // namespace

void LoaderLink::Connect() {
    const char* number = std::getenv(messages::kChannelVariable);
    const int socket = number ? std::atoi(number) : 0;
    unsetenv(messages::kChannelVariable);
    // An unset variable or text without a number gives 0, which the first test turns away along
    // with the standard descriptors. The fcntl call also fails for a number that is no open
    // descriptor, and close-on-exec keeps programs started from here from inheriting the channel.
    if (socket <= STDERR_FILENO || fcntl(socket, F_SETFD, FD_CLOEXEC) != 0) return;

    Channel channel{Descriptor(socket)};
    // `channel_` is set only once a whole welcome has arrived, so after a failure here Present()
    // stays false and `welcome` keeps its defaults.
    auto parcel = channel.Receive<messages::Welcome>();
    if (!parcel) return;
    channel_ = std::move(channel);
    welcome = std::move(parcel->message);
    TypeAhead() = welcome.typeAhead;
    if (welcome.closeRequested) HoldCloseRequest();
    // Names and descriptors belong together by position. The shorter list sets the bound, so a
    // name without a descriptor is passed over.
    for (std::size_t i = 0; i < std::min(welcome.memo.ports.size(), parcel->descriptors.size()); ++i) {
        HoldPort(welcome.memo.ports[i], std::move(parcel->descriptors[i]));
    }
}

void LoaderLink::RestoreDirectory() const {
    const messages::Memo& memo = welcome.memo;
    if (memo.directory.empty()) return;
    Drives& drives = TheDrives();
    const std::string reached = ProcessDirectory();
    const bool stayed = reached == memo.hostDirectory;
    if (stayed && drives.ChangeDirectory(memo.directory)) return;

    // From a place that no drive holds, the way leads back to where the command began.
    const auto path = drives.DosPathOf(reached, memo.directory.front());
    // If the place reached has no DOS path, or changing to it fails, the remembered directory is
    // tried, and a failure of that is ignored.
    if (!path || !drives.ChangeDirectory(*path)) (void)drives.ChangeDirectory(memo.directory);
}

bool LoaderLink::Request(messages::RunRequest request) {
    if (!channel_) return false;
    const Drives& drives = TheDrives();
    request.typeAhead = TypeAhead();
    request.memo = welcome.memo;
    request.memo.directory = drives.CurrentDirectory(drives.CurrentDrive());
    request.memo.hostDirectory = drives.HostPathOf(request.memo.directory).ValueOr(ProcessDirectory());
    for (char** variable = environ; variable && *variable; ++variable) request.environment.emplace_back(*variable);

    TheSerialDevices().HoldForRestart();
    request.memo.ports.clear();
    std::vector<Descriptor> descriptors;
    // The exchange empties `ports_` at once, so the ports are no longer held here even if Send
    // fails. Pushing both halves in the same turn keeps the pairing by position that Connect
    // relies on.
    for (auto& [device, descriptor] : std::exchange(ports_, {})) {
        request.memo.ports.push_back(device);
        descriptors.push_back(std::move(descriptor));
    }
    return channel_->Send(std::move(request), descriptors);
}

void LoaderLink::HoldPort(std::string device, Descriptor descriptor) {
    // An empty descriptor changes nothing, so it cannot displace one that is already held; a real
    // one replaces it.
    if (descriptor) ports_[std::move(device)] = std::move(descriptor);
}

Descriptor LoaderLink::TakeHeldPort(const std::string& device) {
    auto held = ports_.extract(device);
    return held ? std::move(held.mapped()) : Descriptor();
}

LoaderLink& TheLoader() {
    static LoaderLink link;
    return link;
}

}  // namespace host
