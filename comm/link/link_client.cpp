/*
 * Carries out the requesting end of file work over the link: drive masks, listings, erasing,
 * making directories and copying either way. Operations that need an answer go through
 * `RequestAndWait`, which keeps the waiter's idle work running, sends one request and takes one
 * reply. A copy goes on from its opening request to a stream of data blocks. Replies are matched
 * to requests by order alone, so an operation has to take what its request brings before the next
 * one starts, and a reply of the wrong kind restarts the link. The session and the waiter are held
 * by reference and must outlive the client.
 */
#include "comm/link/link_client.h"

#include <cstdio>

#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/unique_file.h"
#include "panels/tree/make_directories.h"

namespace comm {

namespace {

using host::DosError;

std::uint16_t Code(DosError e) { return static_cast<std::uint16_t>(e); }

// Adds a separator where `dir` does not end in one: "C:\" and "A" give "C:\A", as "C:" and "A" do.
// An empty `dir` gives "\A".
std::string Join(std::string_view dir, std::string_view name) {
    std::string s(dir);
    if (s.empty() || s.back() != '\\') s += '\\';
    return s + std::string(name);
}

// Keeps the separator of a root, since "C:" alone would mean the current directory of that drive.
// "C:\F" has its last separator at 2 and gives "C:\"; "C:\A\F" has it at 4 and gives "C:\A".
// Without a separator the result is empty.
std::string Parent(std::string_view path) {
    const auto at = path.rfind('\\');
    if (at == std::string_view::npos) return {};
    return std::string(path.substr(0, at <= 2 ? at + 1 : at));
}

bool Is(const LinkMessage& m, LinkMsg type) { return m.type == static_cast<std::uint8_t>(type); }

// The status is in bytes 1 and 2, low byte first, so 05 00 there gives 5. A message too short to
// hold it counts as a refusal instead of being read past its end.
std::uint16_t StatusOf(const LinkMessage& m) {
    return m.data.size() >= 3 ? static_cast<std::uint16_t>(m.data[1] | m.data[2] << 8) : kLinkRefused;
}

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// A new file beside the one it is to become, so that nothing is lost until the data is whole.
host::Result<core::UniqueFile> CreateAside(std::string_view dir) {
    // A name already taken leads to the next number, up to 100 tries; another error would meet
    // each name alike and is returned at once. The name is 8 hex digits and 4 more characters,
    // which with the closing zero fit the 16 bytes.
    for (std::uint32_t n = core::NewUniqueNumber(), tries = 0; tries < 100; ++n, ++tries) {
        char name[16];
        std::snprintf(name, sizeof name, "%08X.$LK", n);
        const std::string path = Join(dir, name);
        auto file = core::OpenFile(path, host::OpenMode::CreateScratch);
        if (file) return core::UniqueFile{path, std::move(*file)};
        if (file.Error() != DosError::FileExists) return file.Error();
    }
    return DosError::FileExists;
}

}  // namespace

// A skipped target gives the outcome Done, so a tree copy goes on with its next entry. Stop gives
// Aborted, which every level of the tree passes up.
LinkCopyResult LinkClient::Passed(LinkExisting choice, std::string_view name) {
    if (choice == LinkExisting::Stop) return {LinkOutcome::Aborted, 0, std::string(name)};
    waiter_.Skipped(choice == LinkExisting::SkipNotNewer ? LinkSkip::NotNewer : LinkSkip::Exists, name);
    return {};
}

LinkCopyResult LinkClient::Fail(std::string_view name, std::uint16_t status) {
    return {LinkOutcome::Failed, status, std::string(name)};
}

// Waits for a message that follows from an earlier request. The reply is looked for before the
// state of the link is judged, so one that came in just before the link went down still counts. It
// does not restart the time-out; callers do that as data moves.
std::optional<LinkMessage> LinkClient::WaitReply() {
    for (;;) {
        const bool up = waiter_.Idle();
        if (auto reply = session_.TakeReply()) return reply;
        if (!up || waiter_.TimedOutOrAborted()) return std::nullopt;
    }
}

// Sends the request once, as soon as the link is up and the session has room, and looks for a
// reply only after that. With `whileDown` a link that is not up is waited for until the time-out;
// without it the wait ends at once. An empty result means link lost, time-out or abort.
std::optional<LinkMessage> LinkClient::RequestAndWait(LinkMsg type, std::span<const std::uint8_t> data,
                                                      bool whileDown) {
    waiter_.Active();
    bool sent = false;
    for (;;) {
        const bool up = waiter_.Idle();
        if (!up && !whileDown) return std::nullopt;
        if (!sent && up && session_.CanSend()) {
            session_.Send(type, data);
            sent = true;
        }
        if (sent)
            if (auto reply = session_.TakeReply()) return reply;
        if (waiter_.TimedOutOrAborted()) return std::nullopt;
    }
}

std::optional<std::uint32_t> LinkClient::DriveMask() {
    auto reply = RequestAndWait(LinkMsg::DriveMaskRequest, {});
    if (!reply) return std::nullopt;
    if (!Is(*reply, LinkMsg::DriveMask) || reply->data.size() != 4) {
        session_.Restart();
        return std::nullopt;
    }
    const auto& d = reply->data;
    // The four bytes come low byte first, and the mask keeps the 26 bits that stand for drive
    // letters. The last byte is widened to unsigned before its shift, as a set top bit would not
    // fit a signed int.
    return (d[0] | d[1] << 8 | d[2] << 16 | static_cast<std::uint32_t>(d[3]) << 24) & 0x03FFFFFF;
}

// An empty result covers a path too long to ask about, no answer and an answer that does not
// parse. The length is checked after the separator is added, since that is the form sent.
std::optional<LinkListing> LinkClient::List(std::string_view directory, std::string_view mask) {
    std::string dir(directory);
    if (dir.empty() || (dir.back() != '\\' && dir.back() != '/')) dir += '\\';
    if (dir.size() > kLinkMaxPath || mask.size() > kLinkMaxPath) return std::nullopt;
    // The request is four FFh bytes, then the directory and the mask, each after a byte with its
    // length. "C:" with "*.*" ends in 03 "C:\" 03 "*.*".
    std::vector<std::uint8_t> data{0xFF, 0xFF, 0xFF, 0xFF};
    data.push_back(static_cast<std::uint8_t>(dir.size()));
    data.insert(data.end(), dir.begin(), dir.end());
    data.push_back(static_cast<std::uint8_t>(mask.size()));
    data.insert(data.end(), mask.begin(), mask.end());
    auto reply = RequestAndWait(LinkMsg::ListRequest, data);
    if (!reply) return std::nullopt;
    std::optional<LinkListing> listing;
    if (Is(*reply, LinkMsg::Listing)) listing = ParseListing(reply->data, session_.LongNames());
    if (!listing) session_.Restart();
    return listing;
}

std::optional<LinkDriveInfo> LinkClient::DriveInfo(std::string_view directory) {
    // Passing true lets the question wait for a link that is still being set up, so the caller
    // need not wait for the connection first.
    auto reply = RequestAndWait(LinkMsg::DriveInfoRequest, Bytes(directory), true);
    if (!reply) return std::nullopt;
    std::optional<LinkDriveInfo> info;
    if (Is(*reply, LinkMsg::DriveInfo)) info = ParseDriveInfo(reply->data);
    if (!info) session_.Restart();
    return info;
}

std::optional<bool> LinkClient::IsDirectory(std::string_view path) {
    auto reply = RequestAndWait(LinkMsg::IsDirRequest, Bytes(path));
    if (!reply) return std::nullopt;
    if (!Is(*reply, LinkMsg::Status)) {
        session_.Restart();
        return std::nullopt;
    }
    // A status other than 0 reads as "not a directory", whatever its reason. Only a missing reply
    // or one of another kind leaves the answer open.
    return StatusOf(*reply) == 0;
}

// No reply becomes Aborted with status 0. An error of the peer is reported to the waiter here, so
// callers that go on after a failure need not report it again.
LinkCopyResult LinkClient::StatusResult(const std::optional<LinkMessage>& reply, std::string_view name) {
    if (!reply) return {LinkOutcome::Aborted, 0, std::string(name)};
    if (!Is(*reply, LinkMsg::Status)) {
        session_.Restart();
        return Fail(name, kLinkRefused);
    }
    if (StatusOf(*reply) != 0) {
        waiter_.PeerError(StatusOf(*reply));
        return Fail(name, StatusOf(*reply));
    }
    return {};
}

LinkCopyResult LinkClient::Erase(std::string_view path) {
    return StatusResult(RequestAndWait(LinkMsg::EraseRequest, Bytes(path)), path);
}

LinkCopyResult LinkClient::RemoveTree(std::string_view path) {
    return StatusResult(RequestAndWait(LinkMsg::RemoveTreeRequest, Bytes(path)), path);
}

void LinkClient::MakeDirectory(std::string_view directory, std::string_view name) {
    // Each typed name becomes a quoted full path, so the peer neither splits it again nor places it in its own
    // current directory.
    std::string list;
    // With the directory C:\A, the typed text x;D:\y becomes C:\A\x and D:\y, each quoted and
    // joined by ";". An item with a drive letter is taken as it is.
    for (const std::string& item : panels::SplitDirectoryList(name)) {
        const bool full = item.size() >= 2 && item[1] == ':';
        if (!list.empty()) list += ';';
        list += QuoteLinkPath(full ? item : Join(directory, item));
    }
    if (list.empty()) return;
    waiter_.Active();
    // No reply is awaited, so the return tells nothing about success. A link that goes down or a
    // time-out ends the loop with the request unsent.
    while (waiter_.Idle()) {
        if (session_.CanSend()) {
            session_.Send(LinkMsg::MakeDirRequest, Bytes(list));
            return;
        }
        if (waiter_.TimedOutOrAborted()) return;
    }
}

// Finds the file by listing its directory with the name as mask. The entries are compared again
// because a mask may match more than the one name. A path without a directory part gives nothing.
std::optional<LinkListEntry> LinkClient::RemoteFile(std::string_view path) {
    const std::string dir = Parent(path), name(path.substr(path.rfind('\\') + 1));
    if (dir.empty() || name.empty()) return std::nullopt;
    auto listing = List(dir, name);
    if (!listing) return std::nullopt;
    for (const LinkListEntry& e : listing->entries)
        if (e.name == name && !(e.attr & kLinkAttrDirectory)) return e;
    return std::nullopt;
}

LinkCopyResult LinkClient::Download(std::string_view remote, std::string_view local) {
    waiter_.Stage(LinkStage::Opening, local);
    // The question is put before the remote file is opened, so a skipped file starts no transfer.
    // A source that the listing does not give is shown with size 0 and an empty time.
    if (existing_)
        if (auto there = core::GetFileInfo(local, host::Links::Keep);
            there && there->kind != host::FileKind::Directory) {
            const auto source = RemoteFile(remote);
            const LinkExistingFile file{std::string(remote),
                                        std::string(local),
                                        source ? host::FromDosTime(source->time) : host::FileTime{},
                                        source ? source->size : 0,
                                        there->modified,
                                        there->size};
            if (const LinkExisting choice = existing_(file); choice != LinkExisting::Replace)
                return Passed(choice, local);
        }
    auto reply = RequestAndWait(LinkMsg::OpenReadRequest, Bytes(remote));
    if (!reply) return {LinkOutcome::Aborted, 0, std::string(remote)};
    if (Is(*reply, LinkMsg::Status)) {
        waiter_.PeerError(StatusOf(*reply));
        return Fail(remote, StatusOf(*reply));
    }
    auto block = Is(*reply, LinkMsg::FileInfo) ? LinkFileBlock::Parse(reply->data) : std::nullopt;
    if (!block) {
        session_.Restart();
        return Fail(remote, kLinkRefused);
    }
    // The local path is made full first, so a bare file name also has a directory to put the new
    // file in. A failure from here on is noted in `error` and does not return, because the peer is
    // already sending the file.
    const std::string dir = Parent(core::FExpandEx(local));
    DosError error = DosError::None;
    std::optional<core::UniqueFile> aside;
    if (!panels::MakeDirPath(dir, false)) {
        error = DosError::PathNotFound;
    } else if (auto made = CreateAside(dir)) {
        aside = std::move(*made);
    } else {
        error = made.Error();
    }
    waiter_.Stage(LinkStage::Receiving, local);
    std::uint32_t done = 0;
    // Counts the bytes received, not those written. After a local error the loop still takes the
    // remaining blocks, or they would be taken for the reply to the next request. An empty file
    // skips the loop and is still put in place.
    while (done < block->size) {
        waiter_.Progress(done, block->size);
        auto data = WaitReply();
        if (!data) {
            if (aside) (void)core::EraseEx(aside->path, host::EraseMode::EvenReadOnly);
            return {LinkOutcome::Aborted, 0, std::string(remote)};
        }
        if (Is(*data, LinkMsg::Status)) {  // the peer's read failed
            error = error == DosError::None ? static_cast<DosError>(StatusOf(*data)) : error;
            waiter_.PeerError(StatusOf(*data));
            break;
        }
        // A block may not exceed what is left: with 100 of 150 bytes received, one of 60 breaks
        // the rules. The count therefore cannot pass the announced size.
        if (!Is(*data, LinkMsg::FileData) || data->data.size() > block->size - done) {
            session_.Restart();
            error = error == DosError::None ? DosError::ReadFault : error;
            break;
        }
        waiter_.Active();
        if (aside && error == DosError::None)
            if (auto s = aside->file->WriteAt(done, data->data); !s) error = s.Error();
        done += static_cast<std::uint32_t>(data->data.size());
    }
    // The order matters: the file is closed before it is renamed, and a failed close counts as an
    // error, so the old target is replaced only by a file written in full. After an error the new
    // file is erased and the target stays as it was.
    if (aside) {
        if (error == DosError::None) core::MakeOrdinary(*aside->file);
        if (auto s = aside->file->Close(); !s && error == DosError::None) error = s.Error();
        if (error == DosError::None)
            if (auto s = core::RenameOver(aside->path, local); !s) error = s.Error();
        if (error != DosError::None) (void)core::EraseEx(aside->path, host::EraseMode::EvenReadOnly);
    }
    if (error != DosError::None) return Fail(local, Code(error));
    return {};
}

LinkCopyResult LinkClient::Upload(std::string_view local, std::string_view remote) {
    auto file = core::OpenFile(local, host::OpenMode::Read);
    if (!file) return Fail(local, Code(file.Error()));
    auto info = (*file)->Info();
    if (!info) return Fail(local, Code(info.Error()));
    // Sizes travel in 32 bits.
    if (info->size > 0xFFFFFFFF) return Fail(local, kLinkRefused);
    // The size announced here is also the end of the sending loop, so a file that grows meanwhile
    // is sent up to its old length.
    LinkFileBlock block{static_cast<std::uint32_t>(info->size), host::ToDosTime(info->modified),
                        static_cast<std::uint8_t>(info->attr.Bits())};
    if (existing_)
        if (const auto there = RemoteFile(remote)) {
            const LinkExistingFile file{
                std::string(local), std::string(remote), info->modified, info->size, host::FromDosTime(there->time),
                there->size};
            if (const LinkExisting choice = existing_(file); choice != LinkExisting::Replace)
                return Passed(choice, local);
        }
    std::vector<std::uint8_t> data = block.Bytes();
    // The path follows the file block without a length of its own and runs to the end of the
    // message.
    data.insert(data.end(), remote.begin(), remote.end());
    waiter_.Stage(LinkStage::Creating, local);
    if (auto opened = StatusResult(RequestAndWait(LinkMsg::OpenWriteRequest, data), remote); !opened) return opened;
    std::vector<std::uint8_t> buffer(kLinkDataBlock);
    std::uint32_t done = 0;
    waiter_.Stage(LinkStage::Sending, local);
    waiter_.Active();
    // `Idle` runs on each pass because it drives the link, and the time-out is looked at only when
    // the session has no room. For an empty file nothing is sent, and the closing status is
    // awaited all the same.
    while (done < block.size) {
        waiter_.Progress(done, block.size);
        if (!waiter_.Idle()) return {LinkOutcome::Aborted, 0, std::string(local)};
        if (session_.CanSend(16384, 3)) {
            buffer.resize(std::min<std::size_t>(block.size - done, kLinkDataBlock));
            auto got = (*file)->ReadAt(done, buffer);
            if (!got || *got != buffer.size()) {
                // The peer waits for bytes that will not come: a fresh link ends its job and drops its file.
                session_.Restart();
                return Fail(local, got ? Code(DosError::ReadFault) : Code(got.Error()));
            }
            waiter_.Active();
            session_.Send(LinkMsg::WriteData, buffer);
            done += static_cast<std::uint32_t>(buffer.size());
        } else if (waiter_.TimedOutOrAborted()) {
            return {LinkOutcome::Aborted, 0, std::string(local)};
        }
    }
    // The other side answers once the file is whole and in its place.
    return StatusResult(WaitReply(), remote);
}

LinkCopyResult LinkClient::DownloadTree(std::string_view remoteDir, std::string_view localDir) {
    auto listing = List(remoteDir, "*.*");
    if (!listing) return {LinkOutcome::Aborted, 0, std::string(remoteDir)};
    // A listing cut short would leave files out unnoticed, so the copy fails before it makes the
    // local directory.
    if (!listing->complete) return Fail(remoteDir, Code(DosError::ReadFault));
    if (!panels::MakeDirPath(localDir, false)) return Fail(localDir, Code(DosError::PathNotFound));
    for (const LinkListEntry& e : listing->entries) {
        // The peer's names become parts of local paths, so a refused name ends the whole copy.
        // What was copied before it stays.
        if (!IsSafePeerName(e.name)) return Fail(e.name, Code(DosError::InvalidName));
        // A link to a directory may lead anywhere, even back up the tree: it is not followed.
        if ((e.attr & kLinkAttrSymlink) && (e.attr & kLinkAttrDirectory)) {
            waiter_.Skipped(LinkSkip::DirectoryLink, Join(remoteDir, e.name));
            continue;
        }
        const std::string remote = Join(remoteDir, e.name), local = Join(localDir, e.name);
        auto r = (e.attr & kLinkAttrDirectory) ? DownloadTree(remote, local) : Download(remote, local);
        if (!r) return r;
    }
    return {};
}

LinkCopyResult LinkClient::UploadTree(std::string_view localDir, std::string_view remoteDir) {
    auto listing = core::ListDirectory(localDir);
    if (!listing) return Fail(localDir, Code(listing.Error()));
    // The path goes in as a typed name, quoted so that a ";" in it does not split it. It has a
    // drive letter, so `MakeDirectory` takes it whole instead of joining it to its first argument.
    MakeDirectory(remoteDir, QuoteLinkPath(remoteDir));
    for (host::DirEntry e : *listing) {
        // Following these two entries would bring the walk back to the same directory or above it.
        if (e.name == "." || e.name == "..") continue;
        const std::string local = Join(localDir, e.name), remote = Join(remoteDir, e.name);
        if (e.kind == host::FileKind::Special) continue;
        // As on the way down, a link to a directory is not followed; a link to a file sends the file.
        if (e.kind == host::FileKind::Link && e.attr.Has(host::FileAttr::Directory)) {
            waiter_.Skipped(LinkSkip::DirectoryLink, local);
            continue;
        }
        const LinkCopyResult r =
            e.kind == host::FileKind::Directory ? UploadTree(local, remote) : Upload(local, remote);
        if (!r) return r;
    }
    return {};
}

}  // namespace comm
