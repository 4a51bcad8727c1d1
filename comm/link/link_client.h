#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "comm/link/link_session.h"
#include "host/dos_error.h"

namespace comm {

enum class LinkStage : std::uint8_t { Opening, Creating, Receiving, Sending, Erasing };
enum class LinkSkip : std::uint8_t { Exists, NotNewer, DirectoryLink };

// What a requesting operation needs of its window: the idle work of the application (which drives the link), the
// progress, and the time-out or the user's abort.
class LinkWaiter {
public:
    virtual ~LinkWaiter() = default;
    // One pass of the idle work; gives whether the link is established.
    virtual bool Idle() = 0;
    // Restarts the inactivity time-out.
    virtual void Active() = 0;
    // True when the time-out ran out or the user confirmed an abort; the link is then restarted.
    virtual bool TimedOutOrAborted() = 0;
    // What is being done, and to which file; a transfer starts its clock with `Receiving` or `Sending`.
    virtual void Stage(LinkStage /*stage*/, std::string_view /*name*/) {}
    virtual void Progress(std::uint64_t /*done*/, std::uint64_t /*total*/) {}
    // Something that a copy passed over, as the user should know.
    virtual void Skipped(LinkSkip /*why*/, std::string_view /*name*/) {}
    // An error status of the peer.
    virtual void PeerError(std::uint16_t status) = 0;
};

// How a requesting operation ended.
enum class LinkOutcome : std::uint8_t { Done, Failed, Aborted };

struct LinkCopyResult {
    LinkOutcome outcome = LinkOutcome::Done;
    std::uint16_t status = 0;  // the first error, the peer's or this side's
    std::string name;          // what it was about
    explicit operator bool() const { return outcome == LinkOutcome::Done; }
};

// A copy's target that exists already, with the times and sizes that the overwrite question shows.
struct LinkExistingFile {
    std::string source;
    std::string target;
    host::FileTime sourceTime;
    std::int64_t sourceSize = 0;
    host::FileTime targetTime;
    std::int64_t targetSize = 0;
};

// What becomes of it: Stop ends the whole copy as an abort does.
enum class LinkExisting : std::uint8_t { Replace, Skip, SkipNotNewer, Stop };
using LinkExistingPolicy = std::function<LinkExisting(const LinkExistingFile&)>;

// The requesting side of the file link: every operation sends its request, keeps serving the peer while it waits,
// and takes the reply meant for it.
class LinkClient {
public:
    LinkClient(LinkSession& session, LinkWaiter& waiter) : session_(session), waiter_(waiter) {}

    std::optional<std::uint32_t> DriveMask();
    std::optional<LinkListing> List(std::string_view directory, std::string_view mask);
    std::optional<LinkDriveInfo> DriveInfo(std::string_view directory);
    // None when there was no answer.
    std::optional<bool> IsDirectory(std::string_view path);
    LinkCopyResult Erase(std::string_view path);
    LinkCopyResult RemoveTree(std::string_view path);
    // The directory and the typed names, each quoted, so that a name holding ";" stays one.
    void MakeDirectory(std::string_view directory, std::string_view name);

    // Asked before a copy replaces a file that exists at its target; without it, targets are replaced.
    void SetExistingPolicy(LinkExistingPolicy policy) { existing_ = std::move(policy); }

    // A local path and a remote one (full, with drive letter).
    LinkCopyResult Download(std::string_view remote, std::string_view local);
    LinkCopyResult Upload(std::string_view local, std::string_view remote);
    // Copies a directory and all below it; only "." and ".." are passed over.
    LinkCopyResult DownloadTree(std::string_view remoteDir, std::string_view localDir);
    LinkCopyResult UploadTree(std::string_view localDir, std::string_view remoteDir);

private:
    std::optional<LinkMessage> RequestAndWait(LinkMsg type, std::span<const std::uint8_t> data, bool whileDown = false);
    std::optional<LinkMessage> WaitReply();
    LinkCopyResult Fail(std::string_view name, std::uint16_t status);
    // A target that exists and is not replaced: passed over, or the end of the copy.
    LinkCopyResult Passed(LinkExisting choice, std::string_view name);
    // The outcome that a status reply gives; one of another kind breaks the rules and restarts the link.
    LinkCopyResult StatusResult(const std::optional<LinkMessage>& reply, std::string_view name);

    // The remote file of that full path, when there is one that is not a directory.
    std::optional<LinkListEntry> RemoteFile(std::string_view path);

    LinkSession& session_;
    LinkWaiter& waiter_;
    LinkExistingPolicy existing_;
};

}  // namespace comm
