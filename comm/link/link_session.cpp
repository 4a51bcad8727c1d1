#include "comm/link/link_session.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "comm/port/comm_timers.h"
#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/masks.h"
#include "core/files/unique_file.h"
#include "host/files/drives.h"
#include "panels/tree/make_directories.h"

namespace comm {

namespace {

constexpr std::uint32_t kMaxQueued = 40960;
constexpr std::uint16_t kMaxData = 4096;
constexpr std::uint16_t kBlockSize = 2048;
constexpr std::size_t kEntrySize = 20;
constexpr std::size_t kDriveInfoSize = 27;
constexpr std::uint32_t kLargestListed = 0x7FFFFFFF;
// A transfer that the peer has not moved for so long is ended: the peer is gone, or has given up itself.
constexpr std::uint32_t kJobSilenceSeconds = 60;

using host::DosError;

class Writer {
public:
    void U8(std::uint8_t v) { bytes.push_back(v); }
    void U16(std::uint16_t v) {
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void Fixed(std::string_view s, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) U8(i < s.size() ? static_cast<std::uint8_t>(s[i]) : 0);
    }
    void Text(std::string_view s) { bytes.insert(bytes.end(), s.begin(), s.end()); }
    std::vector<std::uint8_t> bytes;
};

// Reads little-endian fields; a read past the end marks the whole input bad.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> b) : b_(b) {}
    std::uint8_t U8() { return Has(1) ? b_[at_++] : 0; }
    std::uint16_t U16() {
        std::uint16_t lo = U8();
        return static_cast<std::uint16_t>(lo | U8() << 8);
    }
    std::uint32_t U32() {
        std::uint32_t lo = U16();
        return lo | static_cast<std::uint32_t>(U16()) << 16;
    }
    std::string Text(std::size_t n) {
        if (!Has(n)) return {};
        std::string s(b_.begin() + static_cast<std::ptrdiff_t>(at_), b_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
        at_ += n;
        return s;
    }
    std::string Fixed(std::size_t n) {
        std::string s = Text(n);
        return s.substr(0, s.find('\0'));
    }
    bool Ok() const { return ok_; }
    bool AtEnd() const { return at_ == b_.size(); }

private:
    bool Has(std::size_t n) {
        if (b_.size() - at_ < n) ok_ = false;
        return ok_;
    }
    std::span<const std::uint8_t> b_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

std::uint32_t KB(std::int64_t bytes) {
    const double kb = std::nearbyint(static_cast<double>(bytes) / 1024.0);  // a half goes to the even one
    return static_cast<std::uint32_t>(std::clamp(kb, 0.0, 4294967295.0));
}

std::uint16_t Code(DosError e) { return static_cast<std::uint16_t>(e); }

std::string PathText(std::span<const std::uint8_t> data) { return {data.begin(), data.end()}; }

// The full path of a request, when it lies on a drive that this PC serves.
std::optional<std::string> ServedPath(std::string_view path) {
    if (path.size() > kLinkMaxPath) return std::nullopt;
    if (std::ranges::any_of(path, [](char c) { return static_cast<unsigned char>(c) < 0x20; })) return std::nullopt;
    std::string full = core::FExpandEx(path);
    if (full.size() < 3 || full[1] != ':' || full[2] != '\\') return std::nullopt;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(full[0])));
    if (letter < 'A' || letter > 'Z' || !host::TheDrives().VolumeOf(letter)) return std::nullopt;
    return full;
}

std::string Join(std::string_view dir, std::string_view name) {
    std::string s(dir);
    if (s.empty() || s.back() != '\\') s += '\\';
    return s + std::string(name);
}

// Erases a tree without following a link or crossing onto another file system.
host::Status RemoveTree(const std::string& dir) {
    auto listing = core::ListDirectory(dir);
    if (!listing) return listing.Error();
    for (host::DirEntry e : *listing) {
        if (e.name == "." || e.name == "..") continue;
        const std::string path = Join(dir, e.name);
        host::Status s;
        if (e.kind == host::FileKind::Directory && !e.mountPoint)
            s = RemoveTree(path);
        else if (e.mountPoint)
            s = DosError::AccessDenied;
        else
            s = core::EraseEx(path, host::EraseMode::EvenReadOnly);
        if (!s) return s;
    }
    return core::RmDirEx(dir);
}

// NAME and EXT fields for a peer that knows only 8.3 names; the long name travels beside them.
std::pair<std::string, std::string> ShortFields(const host::DirEntry& e) {
    std::string_view n = e.shortName.empty() ? e.name : e.shortName;
    const auto dot = n.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {std::string(n.substr(0, 8)), {}};
    return {std::string(n.substr(0, std::min<std::size_t>(dot, 8))), std::string(n.substr(dot + 1, 3))};
}

}  // namespace

std::vector<std::uint8_t> LinkFileBlock::Bytes() const {
    Writer w;
    w.U32(size);
    w.U32(time);
    w.U8(attr);
    w.U8(0);
    return w.bytes;
}

std::optional<LinkFileBlock> LinkFileBlock::Parse(std::span<const std::uint8_t> b) {
    if (b.size() < 10) return std::nullopt;
    Reader r(b);
    LinkFileBlock block;
    block.size = r.U32();
    block.time = r.U32();
    block.attr = r.U8();
    return block;
}

bool IsSafePeerName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > kLinkMaxPath) return false;
    return std::ranges::none_of(
        name, [](char c) { return c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 0x20; });
}

std::string QuoteLinkPath(std::string_view path) { return "\"" + std::string(path) + "\""; }

std::optional<LinkListing> ParseListing(std::span<const std::uint8_t> data, bool longNames) {
    Reader r(data);
    LinkListing l;
    l.sizeKB = r.U32();
    l.freeKB = r.U32();
    l.count = r.U16();
    if (!r.Ok()) return std::nullopt;
    std::size_t files = 0;
    while (!r.AtEnd()) {
        LinkListEntry e;
        std::string name = r.Fixed(8), ext = r.Fixed(3);
        e.attr = r.U8();
        e.time = r.U32();
        e.size = r.U32();
        e.shortName = ext.empty() ? name : name + "." + ext;
        e.name = longNames ? r.Text(r.U8()) : e.shortName;
        if (!r.Ok()) return std::nullopt;
        if (!(e.attr & kLinkAttrDirectory)) ++files;
        l.entries.push_back(std::move(e));
    }
    // A failed drive reads as free space FFFFFFFFh; a listing cut short counts its last entry, not its files, and
    // stops at the entry or byte limit.
    const bool cut = l.entries.size() >= kLinkMaxEntries || data.size() > kLinkListingRoom || l.count != files;
    l.complete = l.freeKB != kLinkFreeUnknown && !cut;
    return l;
}

std::optional<LinkDriveInfo> ParseDriveInfo(std::span<const std::uint8_t> data) {
    if (data.size() < kDriveInfoSize) return std::nullopt;
    Reader r(data);
    LinkDriveInfo d;
    std::string name = r.Fixed(8), ext = r.Fixed(3);
    d.label = name + ext;
    d.sizeKB = r.U32();
    d.freeKB = r.U32();
    d.bytes = r.U32();
    d.entries = r.U16();
    return d;
}

// The one transfer this side serves: a file read for the peer, or written from its data.
struct LinkSession::Job {
    bool writer = false;
    std::string path;   // the file itself
    std::string aside;  // a writer's data goes here until it is whole
    host::FilePtr file;
    std::uint32_t size = 0;
    std::uint32_t position = 0;
    DosError error = DosError::None;
    TCommTimer silence;

    Job() { Moved(); }
    void Moved() { CommTimerStart(silence, CommSecsToTicks(kJobSilenceSeconds)); }
    void Keep(DosError e) {
        if (error == DosError::None) error = e;
    }
    void Abandon() {
        if (file) (void)file->Close();
        file.reset();
        if (writer && !aside.empty()) (void)core::EraseEx(aside, host::EraseMode::EvenReadOnly);
    }
    // Closes the file and puts a written one in place; gives the first error met.
    DosError Finish() {
        if (writer && error == DosError::None) core::MakeOrdinary(*file);
        if (auto s = file->Close(); !s) Keep(s.Error());
        file.reset();
        if (writer) {
            if (error == DosError::None)
                if (auto s = core::RenameOver(aside, path); !s) Keep(s.Error());
            if (error != DosError::None) (void)core::EraseEx(aside, host::EraseMode::EvenReadOnly);
            aside.clear();
        }
        return error;
    }
};

std::unique_ptr<LinkSession> LinkSession::Start(LinkLine& line, bool longNames) {
    std::unique_ptr<LinkSession> s(new LinkSession);
    s->link_ = Link::Open(line, kMaxQueued, kMaxData, kBlockSize, longNames);
    if (!s->link_) return nullptr;
    return s;
}

LinkSession::~LinkSession() {
    if (job_) job_->Abandon();
}

void LinkSession::Restart() {
    link_->Reset();
    requests_.clear();
    replies_.clear();
    if (job_) job_->Abandon();
    job_.reset();
    restartWanted_ = false;
}

// A peer that breaks the rules gets a fresh link: whatever it meant can no longer be trusted.
void LinkSession::Breach() { restartWanted_ = true; }

void LinkSession::Send(LinkMsg type, std::span<const std::uint8_t> data) {
    link_->Send(data, static_cast<std::uint8_t>(type));
}

void LinkSession::SendPath(LinkMsg type, std::string_view path) {
    std::vector<std::uint8_t> b(path.begin(), path.end());
    Send(type, b);
}

void LinkSession::SendStatus(std::uint16_t status) {
    Writer w;
    w.U8(status == 0 ? 2 : 1);
    w.U16(status);
    w.U8(0);
    Send(LinkMsg::Status, w.bytes);
}

std::optional<LinkMessage> LinkSession::TakeReply() {
    if (replies_.empty()) return std::nullopt;
    LinkMessage m = std::move(replies_.front());
    replies_.pop_front();
    return m;
}

void LinkSession::Receive() {
    while (auto m = link_->Poll()) {
        switch (static_cast<LinkMsg>(m->type)) {
            case LinkMsg::DriveMask:
            case LinkMsg::Listing:
            case LinkMsg::DriveInfo:
            case LinkMsg::FileData:
            case LinkMsg::FileInfo:
            case LinkMsg::Status: replies_.push_back(std::move(*m)); break;
            case LinkMsg::DriveMaskRequest:
            case LinkMsg::ListRequest:
            case LinkMsg::DriveInfoRequest:
            case LinkMsg::OpenReadRequest:
            case LinkMsg::WriteData:
            case LinkMsg::OpenWriteRequest:
            case LinkMsg::IsDirRequest:
            case LinkMsg::EraseRequest:
            case LinkMsg::RemoveTreeRequest:
            case LinkMsg::MakeDirRequest:
                if (m->type != static_cast<std::uint8_t>(LinkMsg::DriveMaskRequest) &&
                    m->data.size() > kLinkDataBlock + kLinkMaxPath + 16) {
                    Breach();
                    break;
                }
                requests_.push_back(std::move(*m));
                break;
            default: Breach(); break;
        }
    }
}

bool LinkSession::Idle() {
    Receive();
    const bool connected = link_->IsConnected();
    for (;;) {
        if (restartWanted_) {
            Restart();
            return false;
        }
        if (job_) {
            if (!connected) {
                job_->Abandon();
                job_.reset();
                continue;
            }
            Job& j = *job_;
            if (CommTimerExpired(j.silence)) {
                // Nothing leaves an established link on silence, so a fresh one tells the peer, should it live.
                notCopied_.push_back(j.path);
                Restart();
                return false;
            }
            if (j.writer) {
                while (!requests_.empty() && j.position < j.size) {
                    LinkMessage m = std::move(requests_.front());
                    requests_.pop_front();
                    if (m.type != static_cast<std::uint8_t>(LinkMsg::WriteData) ||
                        m.data.size() > j.size - j.position) {
                        Breach();
                        break;
                    }
                    if (j.error == DosError::None)
                        if (auto s = j.file->WriteAt(j.position, m.data); !s) j.Keep(s.Error());
                    j.position += static_cast<std::uint32_t>(m.data.size());
                    j.Moved();
                }
                if (restartWanted_) continue;
                if (j.position < j.size) break;
                SendStatus(Code(j.Finish()));
                job_.reset();
                continue;
            }
            std::vector<std::uint8_t> buffer;
            while (j.position < j.size && link_->CanSend(16384, 3)) {
                buffer.resize(std::min<std::size_t>(j.size - j.position, kLinkDataBlock));
                auto got = j.file->ReadAt(j.position, buffer);
                if (!got || *got != buffer.size()) {
                    // A file that fails or shrinks under the reader ends with its error, never with filler.
                    SendStatus(got ? Code(DosError::ReadFault) : Code(got.Error()));
                    j.position = j.size;
                    j.Keep(DosError::ReadFault);
                    break;
                }
                Send(LinkMsg::FileData, buffer);
                j.position += static_cast<std::uint32_t>(buffer.size());
                j.Moved();
            }
            if (j.position < j.size) break;
            j.Abandon();
            job_.reset();
            continue;
        }
        if (!connected || requests_.empty() || !link_->CanSend(32768, 5)) break;
        LinkMessage request = std::move(requests_.front());
        requests_.pop_front();
        Serve(request);
    }
    return connected;
}

std::vector<std::string> LinkSession::TakeNotCopied() { return std::exchange(notCopied_, {}); }

std::string LinkSession::JobFile() const { return job_ ? job_->path : std::string(); }
bool LinkSession::JobWrites() const { return job_ && job_->writer; }

void LinkSession::Serve(LinkMessage& request) {
    const auto type = static_cast<LinkMsg>(request.type);
    switch (type) {
        case LinkMsg::DriveMaskRequest: {
            std::uint32_t mask = 0;
            for (char l = 'A'; l <= 'Z'; ++l)
                if (host::TheDrives().VolumeOf(l)) mask |= 1u << (25 - (l - 'A'));
            Writer w;
            w.U32(mask);
            Send(LinkMsg::DriveMask, w.bytes);
            return;
        }
        case LinkMsg::ListRequest: {
            Reader r(request.data);
            std::uint16_t options = r.U16(), sort = r.U16();
            (void)options;
            (void)sort;
            std::string dir = r.Text(r.U8()), mask = r.Text(r.U8());
            if (!r.Ok()) return Breach();
            Writer w;
            auto full = ServedPath(dir);
            auto info = full ? core::GetVolumeInfo(*full) : host::Result<host::VolumeInfo>(DosError::InvalidDrive);
            auto listing = info ? core::ListDirectory(*full) : host::Result<host::Listing>(DosError::InvalidDrive);
            w.U32(info ? KB(info->totalBytes) : 0);
            w.U32(info && listing ? KB(info->freeBytes) : kLinkFreeUnknown);
            w.U16(0);
            std::size_t files = 0, entries = 0;
            bool cut = false, leftOut = false;
            if (listing) {
                for (host::DirEntry e : *listing) {
                    if (e.name == "." || e.name == "..") continue;
                    const bool isDir = e.kind == host::FileKind::Directory;
                    if (!isDir && !mask.empty() && !core::MatchSingleMask(e.name, mask)) continue;
                    if (entries == kLinkMaxEntries) {
                        cut = true;
                        break;
                    }
                    // A long name travels behind a length byte; a cut one would name another file.
                    if (link_->LongNames() && e.name.size() > kLinkMaxPath) {
                        leftOut = true;
                        continue;
                    }
                    auto [name, ext] = ShortFields(e);
                    w.Fixed(name, 8);
                    w.Fixed(ext, 3);
                    std::uint8_t attr = static_cast<std::uint8_t>(e.attr.Bits());
                    if (isDir) attr |= kLinkAttrDirectory;
                    if (e.kind == host::FileKind::Link) attr |= kLinkAttrSymlink;
                    w.U8(attr);
                    w.U32(e.DosTime());
                    w.U32(static_cast<std::uint32_t>(std::min<std::int64_t>(e.size, kLargestListed)));
                    if (link_->LongNames()) {
                        w.U8(static_cast<std::uint8_t>(e.name.size()));
                        w.Text(e.name);
                    }
                    ++entries;
                    // Counted as the peer counts them, by the bit it is sent.
                    if (!(attr & kLinkAttrDirectory)) ++files;
                    if (w.bytes.size() > kLinkListingRoom) {
                        cut = true;
                        break;
                    }
                }
            }
            // A count that is not the number of files tells the other side that the listing is not whole.
            const std::size_t count = cut ? entries - 1 : files + (leftOut ? 1 : 0);
            w.bytes[8] = static_cast<std::uint8_t>(count);
            w.bytes[9] = static_cast<std::uint8_t>(count >> 8);
            Send(LinkMsg::Listing, w.bytes);
            return;
        }
        case LinkMsg::DriveInfoRequest: {
            Writer w;
            auto full = ServedPath(PathText(request.data).empty() ? core::GetDirEx() : PathText(request.data));
            auto info = full ? core::GetVolumeInfo(*full) : host::Result<host::VolumeInfo>(DosError::InvalidDrive);
            auto listing = info ? core::ListDirectory(*full) : host::Result<host::Listing>(DosError::InvalidDrive);
            if (!info || !listing) {
                w.bytes.assign(kDriveInfoSize, 0);
            } else {
                std::uint64_t bytes = 0;
                std::size_t count = 0;
                for (host::DirEntry e : *listing)
                    if (e.name != "." && e.name != "..") {
                        ++count;
                        bytes += static_cast<std::uint64_t>(e.size);
                    }
                w.Fixed(info->label.substr(0, std::min<std::size_t>(8, info->label.size())), 8);
                w.Fixed(info->label.size() > 8 ? std::string_view(info->label).substr(8, 3) : "", 3);
                w.U32(KB(info->totalBytes));
                w.U32(KB(info->freeBytes));
                w.U32(static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, 0xFFFFFFFF)));
                w.U16(static_cast<std::uint16_t>(std::min<std::size_t>(count, 0xFFFF)));
                w.U16(0);
            }
            Send(LinkMsg::DriveInfo, w.bytes);
            return;
        }
        case LinkMsg::OpenReadRequest: {
            auto full = ServedPath(PathText(request.data));
            if (!full) return SendStatus(Code(DosError::InvalidDrive));
            auto file = core::OpenFile(*full, host::OpenMode::Read);
            if (!file) return SendStatus(Code(file.Error()));
            auto info = (*file)->Info();
            if (!info) return SendStatus(Code(info.Error()));
            if (info->size > 0xFFFFFFFF) return SendStatus(kLinkRefused);
            auto job = std::make_unique<Job>();
            job->path = *full;
            job->file = std::move(*file);
            job->size = static_cast<std::uint32_t>(info->size);
            LinkFileBlock block{job->size, host::ToDosTime(info->modified),
                                static_cast<std::uint8_t>(info->attr.Bits())};
            Send(LinkMsg::FileInfo, block.Bytes());
            job_ = std::move(job);
            return;
        }
        case LinkMsg::OpenWriteRequest: {
            auto block = LinkFileBlock::Parse(request.data);
            if (!block) return Breach();
            auto full = ServedPath(PathText(std::span(request.data).subspan(10)));
            if (!full || full->back() == '\\') return SendStatus(Code(DosError::PathNotFound));
            const std::string dir = core::FExpandEx(full->substr(0, full->rfind('\\') + 1));
            if (!panels::MakeDirPath(dir.size() > 3 ? dir.substr(0, dir.size() - 1) : dir, false))
                return SendStatus(Code(DosError::PathNotFound));
            if (auto existing = core::GetFileInfo(*full, host::Links::Keep);
                existing && existing->kind != host::FileKind::Regular)
                return SendStatus(Code(DosError::AccessDenied));
            // Written aside and put in place when whole: the peer may be this very PC, reading the same file.
            auto job = std::make_unique<Job>();
            job->writer = true;
            job->path = *full;
            job->size = block->size;
            for (std::uint32_t n = core::NewUniqueNumber(), tries = 0; tries < 100; ++n, ++tries) {
                char name[16];
                std::snprintf(name, sizeof name, "%08X.$LK", n);
                auto file = core::OpenFile(Join(dir, name), host::OpenMode::CreateScratch);
                if (file) {
                    job->aside = Join(dir, name);
                    job->file = std::move(*file);
                    break;
                }
                if (file.Error() != DosError::FileExists) return SendStatus(Code(file.Error()));
            }
            if (!job->file) return SendStatus(Code(DosError::FileExists));
            SendStatus(0);
            if (job->size == 0) {
                SendStatus(Code(job->Finish()));
                return;
            }
            job_ = std::move(job);
            return;
        }
        case LinkMsg::IsDirRequest: {
            auto full = ServedPath(PathText(request.data));
            if (!full) return SendStatus(Code(DosError::PathNotFound));
            auto info = core::GetFileInfo(*full);
            if (!info) return SendStatus(Code(info.Error()));
            return SendStatus(info->kind == host::FileKind::Directory ? 0 : kLinkNotDirectory);
        }
        case LinkMsg::EraseRequest: {
            auto full = ServedPath(PathText(request.data));
            if (!full) return SendStatus(Code(DosError::PathNotFound));
            auto s = core::EraseEx(*full, host::EraseMode::EvenReadOnly);
            return SendStatus(Code(s.Error()));
        }
        case LinkMsg::RemoveTreeRequest: {
            auto full = ServedPath(PathText(request.data));
            if (PathText(request.data).empty() || !full || full->size() <= 3)
                return SendStatus(Code(DosError::AccessDenied));
            auto info = core::GetFileInfo(*full, host::Links::Keep);
            if (!info) return SendStatus(Code(info.Error()));
            if (info->kind != host::FileKind::Directory || info->mountPoint)
                return SendStatus(Code(DosError::AccessDenied));
            return SendStatus(Code(RemoveTree(*full).Error()));
        }
        case LinkMsg::MakeDirRequest: {
            for (const std::string& item : panels::SplitDirectoryList(PathText(request.data))) {
                auto full = ServedPath(item);
                if (!full || !panels::MakeDirPath(*full, false)) break;
            }
            return;
        }
        case LinkMsg::WriteData: return Breach();  // data without a file to write
        default: return Breach();
    }
}

}  // namespace comm
