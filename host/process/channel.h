#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "host/descriptor.h"
#include "host/process/messages.h"

namespace host {

// A message and the open descriptors that travel with it.
template <class Message>
struct Parcel {
    Message message;
    std::vector<Descriptor> descriptors;
};

// One end of the socket between the program and the loader. It carries a `Welcome` one way and a `RunRequest` the
// other.
class Channel {
public:
    explicit Channel(Descriptor socket) : socket_(std::move(socket)) {}

    // Both ends of a new channel.
    static std::optional<std::pair<Channel, Channel>> Open();

    int Socket() const { return socket_.Get(); }

    template <class Message>
    [[nodiscard]] bool Send(Message message, const std::vector<Descriptor>& descriptors);

    // Waits for a message. Gives nothing when the other end has closed, or sent something else.
    template <class Message>
    std::optional<Parcel<Message>> Receive();

private:
    Descriptor socket_;
};

}  // namespace host
