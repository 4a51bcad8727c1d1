#include "host/process/channel.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace host {
namespace {

// Both ends come from one build and run on one machine, so numbers travel as they lie in memory. The stamp changes
// with the messages, for the day when the program is upgraded under a running loader.
constexpr std::uint32_t kStamp = 0x5156'0001;
constexpr std::size_t kMaxDescriptors = 8;

struct Header {
    std::uint32_t stamp = kStamp;
    std::uint32_t size = 0;
};

struct alignas(cmsghdr) ControlBuffer {
    char bytes[CMSG_SPACE(sizeof(int) * kMaxDescriptors)] = {};
};

template <class T>
concept HasFields = requires(T value) {
    value.Fields();
};

template <class T>
concept Plain = std::is_trivially_copyable_v<T> && !HasFields<T>;

// Walks a message once, and either writes or reads each value on the way.
class Wire {
public:
    Wire() = default;
    explicit Wire(std::string bytes) : bytes_(std::move(bytes)), reading_(true) {}

    const std::string& Bytes() const { return bytes_; }
    bool ReadAll() const { return !damaged_ && position_ == bytes_.size(); }

    template <Plain T>
    void Carry(T& value) {
        CarryBytes(&value, sizeof value);
    }

    template <HasFields T>
    void Carry(T& record) {
        std::apply([this](auto&... fields) { (this->Carry(fields), ...); }, record.Fields());
    }

    void Carry(std::string& text) {
        text.resize(CarryCount(text.size()));
        CarryBytes(text.data(), text.size());
    }

    template <class T>
    void Carry(std::vector<T>& items) {
        items.resize(CarryCount(items.size()));
        if constexpr (Plain<T>) {
            CarryBytes(items.data(), items.size() * sizeof(T));
        } else {
            for (T& item : items) Carry(item);
        }
    }

    void Carry(ScreenImage& screen) {
        Carry(screen.size);
        Carry(screen.cells);
        Carry(screen.cursor);
    }

    template <class... Kinds>
    void Carry(std::variant<Kinds...>& choice) {
        std::size_t wanted = choice.index();
        Carry(wanted);
        std::size_t index = 0;
        if (reading_) ((index++ == wanted ? void(choice = Kinds{}) : void()), ...);
        std::visit([this](auto& chosen) { Carry(chosen); }, choice);
    }

private:
    std::size_t CarryCount(std::size_t count) {
        Carry(count);
        return Available(count) ? count : 0;
    }

    void CarryBytes(void* place, std::size_t count) {
        if (count == 0 || !Available(count)) return;
        if (reading_) {
            std::memcpy(place, bytes_.data() + position_, count);
            position_ += count;
        } else {
            bytes_.append(static_cast<const char*>(place), count);
        }
    }

    bool Available(std::size_t count) {
        if (reading_ && count > bytes_.size() - position_) damaged_ = true;
        return !damaged_;
    }

    std::string bytes_;
    std::size_t position_ = 0;
    bool reading_ = false;
    bool damaged_ = false;
};

bool SendHeader(int socket, Header header, const std::vector<Descriptor>& descriptors) {
    if (descriptors.size() > kMaxDescriptors) return false;
    iovec data{&header, sizeof header};
    msghdr message{.msg_iov = &data, .msg_iovlen = 1};

    ControlBuffer control;
    if (!descriptors.empty()) {
        std::vector<int> numbers;
        for (const Descriptor& descriptor : descriptors) numbers.push_back(descriptor.Get());
        const std::size_t size = numbers.size() * sizeof(int);
        message.msg_control = control.bytes;
        message.msg_controllen = CMSG_SPACE(size);
        cmsghdr* rights = CMSG_FIRSTHDR(&message);
        rights->cmsg_len = CMSG_LEN(size);
        rights->cmsg_level = SOL_SOCKET;
        rights->cmsg_type = SCM_RIGHTS;
        std::memcpy(CMSG_DATA(rights), numbers.data(), size);
    }
    return sendmsg(socket, &message, MSG_NOSIGNAL) == sizeof header;
}

std::optional<Header> ReceiveHeader(int socket, std::vector<Descriptor>& descriptors) {
    Header header;
    ControlBuffer control;
    iovec data{&header, sizeof header};
    msghdr message{.msg_iov = &data, .msg_iovlen = 1, .msg_control = control.bytes, .msg_controllen = sizeof control};
    ssize_t received = 0;
    do {
        received = recvmsg(socket, &message, MSG_WAITALL | MSG_CMSG_CLOEXEC);
    } while (received < 0 && errno == EINTR);
    if (received != sizeof header) return std::nullopt;

    if (cmsghdr* rights = CMSG_FIRSTHDR(&message); rights && rights->cmsg_type == SCM_RIGHTS) {
        std::vector<int> numbers((rights->cmsg_len - CMSG_LEN(0)) / sizeof(int));
        std::memcpy(numbers.data(), CMSG_DATA(rights), numbers.size() * sizeof(int));
        for (int number : numbers) descriptors.emplace_back(number);
    }
    return header.stamp == kStamp ? std::optional(header) : std::nullopt;
}

bool SendAll(int socket, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno != EINTR) return false;
        if (sent > 0) bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

bool ReceiveAll(int socket, std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t received = recv(socket, bytes.data() + done, bytes.size() - done, 0);
        if (received == 0 || (received < 0 && errno != EINTR)) return false;
        if (received > 0) done += static_cast<std::size_t>(received);
    }
    return true;
}

}  // namespace

std::optional<std::pair<Channel, Channel>> Channel::Open() {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return std::nullopt;
    return std::pair(Channel(Descriptor(ends[0])), Channel(Descriptor(ends[1])));
}

template <class Message>
bool Channel::Send(Message message, const std::vector<Descriptor>& descriptors) {
    Wire wire;
    wire.Carry(message);
    const Header header{.size = static_cast<std::uint32_t>(wire.Bytes().size())};
    return SendHeader(Socket(), header, descriptors) && SendAll(Socket(), wire.Bytes());
}

template <class Message>
std::optional<Parcel<Message>> Channel::Receive() {
    Parcel<Message> parcel;
    const auto header = ReceiveHeader(Socket(), parcel.descriptors);
    if (!header) return std::nullopt;
    std::string bytes(header->size, '\0');
    if (!ReceiveAll(Socket(), bytes)) return std::nullopt;

    Wire wire(std::move(bytes));
    wire.Carry(parcel.message);
    if (!wire.ReadAll()) return std::nullopt;
    return parcel;
}

template bool Channel::Send(messages::Welcome, const std::vector<Descriptor>&);
template bool Channel::Send(messages::RunRequest, const std::vector<Descriptor>&);
template std::optional<Parcel<messages::Welcome>> Channel::Receive();
template std::optional<Parcel<messages::RunRequest>> Channel::Receive();

}  // namespace host
