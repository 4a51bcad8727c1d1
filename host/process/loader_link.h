#pragma once

#include <map>
#include <optional>
#include <string>

#include "host/descriptor.h"
#include "host/process/channel.h"
#include "host/process/messages.h"

namespace host {

// The program's side of the channel. Without a loader the program has the number 0 and is never at a first start.
class LoaderLink {
public:
    // Hears the loader's welcome, if a loader started this process.
    void Connect();
    bool Present() const { return channel_.has_value(); }

    // What the loader said. Its memo goes back, with any changes, in the next request.
    messages::Welcome welcome{.firstStart = false};

    // Makes the directory that the last command left the current one. If that is where the command began, it has the
    // same drive letter as before.
    void RestoreDirectory() const;

    // Asks for something to be run, in the current directory and environment, once this process has ended.
    [[nodiscard]] bool Request(messages::RunRequest request);

    // The loader keeps a device open while the program is away, so that a call is not dropped. It stays held over any
    // number of restarts, until it is taken back; taking gives no descriptor for a device that is not held.
    void HoldPort(std::string device, Descriptor descriptor);
    Descriptor TakeHeldPort(const std::string& device);

private:
    std::optional<Channel> channel_;
    std::map<std::string, Descriptor> ports_;
};

LoaderLink& TheLoader();

}  // namespace host
