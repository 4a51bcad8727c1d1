#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comm/link/link_packets.h"
#include "host/files/file.h"

namespace comm {

// The messages of the file link. Numbers in the data are little-endian; a path is its characters alone, unless a
// length byte is said.
enum class LinkMsg : std::uint8_t {
    DriveMaskRequest = 0,
    DriveMask = 5,           // 4 bytes: bit 25 - (letter - 'A') for every drive served
    ListRequest = 9,         // options, sort, directory and mask (each with a length byte)
    DriveInfoRequest = 13,   // directory
    Listing = 17,            // size KB, free KB, count, entries
    DriveInfo = 21,          // the 27-byte record
    OpenReadRequest = 25,    // path
    FileData = 29,           // up to 8192 bytes
    FileInfo = 33,           // the 10-byte block
    WriteData = 37,          // up to 8192 bytes
    OpenWriteRequest = 41,   // the 10-byte block, path
    IsDirRequest = 45,       // path
    EraseRequest = 49,       // path
    RemoveTreeRequest = 53,  // path
    MakeDirRequest = 57,     // paths separated by ";", each may be quoted
    Status = 61,             // result kind, status word, handle
};

inline constexpr std::size_t kLinkDataBlock = 8192;
inline constexpr std::size_t kLinkMaxPath = 255;
inline constexpr std::size_t kLinkMaxEntries = 1500;
// A listing ends before the entry that might not fit below 32767 bytes.
inline constexpr std::size_t kLinkListingRoom = 32767 - 275;
inline constexpr std::uint32_t kLinkFreeUnknown = 0xFFFFFFFF;
// A listed entry's attribute bits. A symbolic link keeps the directory bit of what it leads to and carries the link
// bit besides, a bit that no file attribute uses, so that a tree walk leaves it alone.
inline constexpr std::uint8_t kLinkAttrDirectory = 0x10;
inline constexpr std::uint8_t kLinkAttrSymlink = 0x40;
// The status of a directory test on something else.
inline constexpr std::uint16_t kLinkNotDirectory = 18;
// The status of a file that a 32-bit size cannot carry, or a request that breaks the rules.
inline constexpr std::uint16_t kLinkRefused = 1;

// The file information block: size, packed DOS time, attribute, a zero.
struct LinkFileBlock {
    std::uint32_t size = 0;
    std::uint32_t time = 0;
    std::uint8_t attr = 0;
    std::vector<std::uint8_t> Bytes() const;
    static std::optional<LinkFileBlock> Parse(std::span<const std::uint8_t> b);
};

struct LinkStatusReply {
    std::uint16_t status = 0;
    bool Ok() const { return status == 0; }
};

struct LinkListEntry {
    std::string name;       // the long name, or NAME.EXT
    std::string shortName;  // NAME.EXT
    std::uint8_t attr = 0;
    std::uint32_t time = 0;
    std::uint32_t size = 0;
};

struct LinkListing {
    std::uint32_t sizeKB = 0;
    std::uint32_t freeKB = 0;
    std::uint16_t count = 0;
    std::vector<LinkListEntry> entries;
    bool complete = true;  // false when the drive failed or the listing was cut short
};

struct LinkDriveInfo {
    std::string label;
    std::uint32_t sizeKB = 0, freeKB = 0, bytes = 0;
    std::uint16_t entries = 0;
};

// Whether a name given by the peer is one plain name of this directory.
bool IsSafePeerName(std::string_view name);
// Parses the reply to a list request; none when it breaks the format.
std::optional<LinkListing> ParseListing(std::span<const std::uint8_t> data, bool longNames);
std::optional<LinkDriveInfo> ParseDriveInfo(std::span<const std::uint8_t> data);
// Double quotes around an item of a directory list.
std::string QuoteLinkPath(std::string_view path);

// One side of the file link: it serves the peer's requests on this PC's mapped drives and keeps the answers to its
// own requests. Both sides run it at once.
class LinkSession {
public:
    static std::unique_ptr<LinkSession> Start(LinkLine& line, bool longNames);
    ~LinkSession();

    // Empties both queues and starts the handshake again; this also ends the peer's transfer.
    void Restart();
    // Receives, serves what it can, and says whether the link is established.
    bool Idle();
    bool CanSend(std::uint32_t maxBytes = 32768, std::uint16_t maxMessages = 5) const {
        return link_->CanSend(maxBytes, maxMessages);
    }
    void Send(LinkMsg type, std::span<const std::uint8_t> data);
    void SendPath(LinkMsg type, std::string_view path);
    std::optional<LinkMessage> TakeReply();
    bool LongNames() const { return link_->LongNames(); }
    Link& Packets() { return *link_; }
    // The file of the serving job, empty when there is none, and whether it is being written here.
    std::string JobFile() const;
    bool JobWrites() const;
    bool Busy() const { return job_ != nullptr; }
    // The files whose transfer this side served and ended because the peer fell silent, each once.
    std::vector<std::string> TakeNotCopied();

    struct Job;

private:
    LinkSession() = default;
    void Receive();
    void Serve(LinkMessage& request);
    void SendStatus(std::uint16_t status);
    void Breach();

    std::unique_ptr<LinkLine> ownLine_;
    std::unique_ptr<Link> link_;
    std::deque<LinkMessage> requests_, replies_;
    std::unique_ptr<Job> job_;
    bool restartWanted_ = false;
    std::vector<std::string> notCopied_;
};

}  // namespace comm
