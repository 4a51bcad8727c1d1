#include "fileops/copy/copy_job.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"
#include "fileops/copy/device_target.h"
#include "panels/descriptions/descriptions.h"

using namespace core;
using host::DosError;
using host::FileInfo;

namespace fileops {
namespace {

using Kind = CopyFailure::Kind;

// The most that one call moves: small enough for Esc to be heard at once, large enough for the kernel to stream.
constexpr std::int64_t kPiece = std::int64_t{1} << 20;
constexpr std::size_t kVerifyPiece = std::size_t{1} << 18;
constexpr int kScratchTries = 100;
constexpr std::uint32_t kOwnerWrite = 0200;
// Where `File` and `file` are two files.
constexpr std::array<std::string_view, 8> kCaseExactFileSystems{"EXT",  "BTRFS", "XFS",     "ZFS",
                                                                "F2FS", "TMPFS", "OVERLAY", "SQUASHFS"};

bool IsAbsent(DosError error) { return error == DosError::FileNotFound || error == DosError::PathNotFound; }

bool Unchanged(const FileInfo& before, const FileInfo& now) {
    return before.id == now.id && before.size == now.size && before.modified == now.modified;
}

// A name beside the target that no other file has, for contents that are not yet whole. The file takes that name only
// when it is closed whole, so that a stop leaves nothing there.
host::Result<FilePtr> CreateScratch(const std::string& target, std::string& scratch) {
    const std::string dir = GetDirPart(target);
    for (int attempt = 0; attempt < kScratchTries; ++attempt) {
        scratch = dir + ".korvalith-" + std::to_string(attempt) + ".part";
        auto file = OpenFile(scratch, OpenMode::CreateWhole);
        if (file || file.Error() != DosError::FileExists) return file;
    }
    return DosError::FileExists;
}

// The file system of a directory, or of the nearest one above it that is there already.
std::optional<std::uint64_t> DeviceOf(std::string dir) {
    for (;;) {
        if (const auto info = GetFileInfo(dir)) return info->id.device;
        const std::string parent = GetDirPart(WithoutSeparator(dir));
        if (parent.empty() || parent == dir) return std::nullopt;
        dir = parent;
    }
}

}  // namespace

bool MovesSeveralOntoOneName(const CopyPlan& plan, const panels::TFileRecList& files) {
    if (!plan.flags.Has(CopyFlag::Move) || plan.kind != TargetKind::Directory || HasWildcards(plan.mask)) return false;
    const auto entries = std::count_if(files.begin(), files.end(),
                                       [](const panels::FileRecPtr& rec) { return rec && !rec->IsParent(); });
    return entries > 1;
}

TCopyJob::Step TCopyJob::Fail(Kind kind, std::string_view path, DosError error, std::string_view other) {
    observer_.Report({kind, std::string(path), error, std::string(other)});
    switch (kind) {
        case Kind::TargetIsDirectory:
        case Kind::CannotAppendLink:
        case Kind::SourceChanged:
        case Kind::CannotEraseSource:
        case Kind::DescriptionsNotWritten: return Step::Skipped;
        default: return Stop();
    }
}

bool TCopyJob::Poll() {
    if (!stopped_ && observer_.PollCopyCancel()) stopped_ = true;
    return stopped_;
}

std::string TCopyJob::TargetFor(const panels::TFileRec& rec) const {
    if (plan_.kind == TargetKind::Device) return plan_.targetDir;
    const std::string dir = plan_.targetDir.empty() ? WithSeparator(rec.Directory()) : plan_.targetDir;
    if (plan_.mask == kSameNames) return dir + rec.longName;
    return dir + WildRenameTarget(rec.longName, plan_.mask);
}

void TCopyJob::NoteWritten(const std::string& target) {
    if (!noteWritten_) return;
    if (const auto info = GetFileInfo(target, Links::Keep)) written_.insert(info->id);
}

void TCopyJob::NoteChanged(std::string_view path) {
    std::string dir = WithoutSeparator(GetDirPart(path));
    if (std::find(changedDirs_.begin(), changedDirs_.end(), dir) == changedDirs_.end())
        changedDirs_.push_back(std::move(dir));
}

TCopyJob::Outcome TCopyJob::Run(const panels::TFileRecList& files) {
    if (MovesSeveralOntoOneName(plan_, files)) {
        Fail(Kind::SeveralOntoOneName, plan_.targetDir + plan_.mask);
        return Outcome::Stopped;
    }
    observer_.ShowCopyStatus(CopyStatus::Scanning);
    if (!Scan(files)) return Outcome::Stopped;
    observer_.ShowCopyStatus(CopyStatus::None);

    for (const panels::FileRecPtr& rec : files) {
        if (!rec || rec->IsParent()) continue;
        const Step step = CopyEntry(*rec);
        if (step == Step::Done) {
            CarryDescription(*rec, TargetFor(*rec));
            observer_.EntryDone(rec);
        }
        if (step == Step::Stop || Poll()) return Outcome::Stopped;
    }
    return Outcome::Done;
}

// Sums the sizes, refuses a directory that would go into itself, and checks the room, all before a byte is written.
bool TCopyJob::Scan(const panels::TFileRecList& files) {
    // A move within one file system renames, and needs no room; one to another copies.
    const bool move = plan_.flags.Has(CopyFlag::Move);
    const std::optional<std::uint64_t> targetDevice = move ? DeviceOf(plan_.targetDir) : std::nullopt;
    std::int64_t needed = 0;
    const bool checkSpace =
        plan_.flags.Has(CopyFlag::CheckSpace) && plan_.kind == TargetKind::Directory && !plan_.targetDir.empty();
    if (checkSpace) {
        if (const auto volume = GetVolumeInfo(plan_.targetDir); volume && volume->clusterSize > 0) {
            clusterSize_ = volume->clusterSize;
        }
    }
    std::string lastDir;  // the entries of a panel share one directory, which is looked at once
    bool sameDevice = false;
    for (const panels::FileRecPtr& rec : files) {
        if (!rec || rec->IsParent()) continue;
        const std::int64_t before = totalOnTarget_;
        if (!rec->IsSubdirectory()) {
            Count(rec->size);
        } else {
            const std::string source = rec->FullName();
            if (plan_.kind == TargetKind::Directory && IsInside(TargetFor(*rec), source)) {
                Fail(Kind::IntoItself, source);
                return false;
            }
            if (!ScanTree(source) || Poll()) return false;
        }
        if (move && targetDevice && rec->Directory() != lastDir) {
            lastDir = rec->Directory();
            sameDevice = DeviceOf(lastDir) == targetDevice;
        }
        if (!move || !targetDevice || !sameDevice) needed += totalOnTarget_ - before;
    }
    noteWritten_ = MayMeetUnderOneName(files);
    if (!checkSpace) return true;
    const auto volume = GetVolumeInfo(plan_.targetDir);
    if (volume && !volume->MayHold(needed) && !observer_.AskNoRoomForJob(plan_.targetDir.front())) {
        Stop();
        return false;
    }
    return true;
}

// Two of the job's files can come to one name when a pattern or a name gives them theirs, when they come from several
// directories, or when the target folds case. Only then need the files that the job writes be remembered.
bool TCopyJob::MayMeetUnderOneName(const panels::TFileRecList& files) const {
    if (plan_.kind != TargetKind::Directory) return false;
    if (plan_.mask != kSameNames || plan_.targetDir.empty()) return true;
    const panels::TFileRec* first = nullptr;
    for (const panels::FileRecPtr& rec : files) {
        if (!rec || rec->IsParent()) continue;
        if (first && rec->Directory() != first->Directory()) return true;
        first = rec.get();
    }
    const auto volume = GetVolumeInfo(plan_.targetDir);
    return !volume || std::find(kCaseExactFileSystems.begin(), kCaseExactFileSystems.end(), volume->fileSystem) ==
                          kCaseExactFileSystems.end();
}

bool TCopyJob::ScanTree(const std::string& dir) {
    const auto listing = ListDirectory(dir);
    if (!listing) return true;  // the copy asks about it when it comes there
    for (const host::DirEntry entry : *listing) {
        if (entry.IsParent()) continue;
        if (entry.IsSubdirectory()) {
            if (!ScanTree(MakePath(dir, entry.name))) return false;
        } else if (entry.kind == FileKind::Regular) {
            Count(entry.size);
        }
    }
    return !Poll();
}

TCopyJob::Step TCopyJob::CopyEntry(const panels::TFileRec& rec) {
    const std::string source = rec.FullName();
    for (;;) {
        const auto info = GetFileInfo(source, Links::Keep);
        if (info) return CopyAny(source, TargetFor(rec), *info);
        switch (observer_.AskUnreadable(source, info.Error())) {
            case UnreadableAnswer::Retry: continue;
            case UnreadableAnswer::SkipAll: skipUnreadable_ = true; [[fallthrough]];
            case UnreadableAnswer::Skip: return Step::Skipped;
            case UnreadableAnswer::Cancel: return Stop();
        }
    }
}

TCopyJob::Step TCopyJob::CopyAny(const std::string& source, const std::string& target, const FileInfo& info) {
    if (Poll()) return Step::Stop;
    const bool move = plan_.flags.Has(CopyFlag::Move) && plan_.kind == TargetKind::Directory;
    if (move) {
        bool renamed = false;
        const Step step = MoveByRenaming(source, target, false, renamed);
        if (renamed || step != Step::Done) return step;
    }
    switch (info.kind) {
        case FileKind::Directory: return CopyTree(source, target, info);
        case FileKind::Link:
            return plan_.kind == TargetKind::Device ? Step::Skipped : CopyLinkEntry(source, target, info);
        case FileKind::Special:
            if (skipUnreadable_) return Step::Skipped;
            switch (observer_.AskUnreadable(source, DosError::None)) {
                case UnreadableAnswer::SkipAll: skipUnreadable_ = true; return Step::Skipped;
                case UnreadableAnswer::Cancel: return Stop();
                default: return Step::Skipped;
            }
        case FileKind::Regular: break;
    }
    return plan_.kind == TargetKind::Device ? CopyToDevice(source) : CopyFile(source, target);
}

// A move within one file system. `renamed` tells whether it did the work; otherwise the caller copies and erases.
TCopyJob::Step TCopyJob::MoveByRenaming(const std::string& source, const std::string& target, bool replace,
                                        bool& renamed) {
    const auto existing = GetFileInfo(target, Links::Keep);
    if (existing && IsSameFile(source, target, Links::Keep)) {
        // Another spelling of the same file: only a change of case is a rename, the rest would lose it.
        if (source == target || UpStrCopy(source) != UpStrCopy(target)) return Fail(Kind::OntoItself, source);
        replace = false;
    } else if (existing && !replace) {
        return Step::Done;  // the copy asks what becomes of the target, and moves by renaming then
    }
    const host::Status status = replace ? RenameOver(source, target) : RenameEx(source, target);
    if (status) {
        renamed = true;
        NoteChanged(source);
        NoteChanged(target);
        NoteWritten(target);
        return Step::Done;
    }
    switch (status.Error()) {
        case DosError::OtherFileSystem:
        case DosError::FileExists: return Step::Done;
        default: return Fail(Kind::CannotRename, source, status.Error(), target);
    }
}

TCopyJob::Step TCopyJob::CopyTree(const std::string& source, const std::string& target, const FileInfo& info) {
    if (plan_.kind == TargetKind::Directory) {
        if (const host::Status made = MkDirEx(target); !made) {
            const auto existing = GetFileInfo(target, Links::Keep);
            const bool merging =
                made.Error() == DosError::FileExists && existing && existing->kind == FileKind::Directory;
            if (!merging) return Fail(Kind::CannotMakeTarget, target, made.Error());
        }
        NoteChanged(target);
    }

    host::Result<host::Listing> listing = DosError::None;
    for (;;) {
        listing = ListDirectory(source, host::ListDetail::Names);
        if (listing) break;
        if (skipUnreadable_) return Step::Skipped;
        switch (observer_.AskUnreadable(source, listing.Error())) {
            case UnreadableAnswer::Retry: continue;
            case UnreadableAnswer::SkipAll: skipUnreadable_ = true; [[fallthrough]];
            case UnreadableAnswer::Skip: return Step::Skipped;
            case UnreadableAnswer::Cancel: return Stop();
        }
    }

    bool whole = true;
    for (const host::DirEntry entry : *listing) {
        if (entry.IsParent()) continue;
        const std::string from = MakePath(source, entry.name);
        const std::string to = plan_.kind == TargetKind::Device ? target : MakePath(target, entry.name);
        Step step = Step::Skipped;
        if (entry.kind == FileKind::Regular) {
            step = plan_.kind == TargetKind::Device ? CopyToDevice(from) : CopyFile(from, to);
        } else if (const auto child = GetFileInfo(from, Links::Keep)) {
            step = CopyAny(from, to, *child);
        } else if (!skipUnreadable_) {
            const UnreadableAnswer answer = observer_.AskUnreadable(from, child.Error());
            if (answer == UnreadableAnswer::Cancel) return Stop();
            skipUnreadable_ = answer == UnreadableAnswer::SkipAll;
        }
        if (step == Step::Stop) return step;
        whole = whole && step == Step::Done;
    }

    if (plan_.kind == TargetKind::Directory) (void)SetMetadata(target, info);  // last, so that the times hold
    if (plan_.flags.Has(CopyFlag::Move) && whole) {
        // What changed inside stays, without a word, as it would after any move.
        if (!RmDirEx(source)) return Step::Skipped;
        NoteChanged(source);
    }
    return whole ? Step::Done : Step::Skipped;
}

TCopyJob::Step TCopyJob::CopyLinkEntry(const std::string& source, const std::string& target, const FileInfo& info) {
    std::string to = target;
    const Existing how = Decide(source, to, info);
    if (how == Existing::Skip) return Step::Skipped;
    if (how == Existing::Stop) return Step::Stop;
    if (how == Existing::Append) return Fail(Kind::CannotAppendLink, to);

    std::string scratch = to;
    if (how == Existing::Replace) {
        // A link cannot be made over a name, so it is made beside it and then takes its place.
        auto placeholder = CreateScratch(to, scratch);
        if (!placeholder) return Fail(Kind::CannotWrite, to, placeholder.Error());
        (void)(*placeholder)->Close();
        EraseQuiet(scratch);
    }
    if (const host::Status made = CopyLink(source, scratch); !made) {
        if (scratch != to) EraseQuiet(scratch);
        return Fail(Kind::CannotWrite, to, made.Error());
    }
    if (scratch != to) {
        if (const host::Status placed = RenameOver(scratch, to); !placed) {
            EraseQuiet(scratch);
            return Fail(Kind::CannotWrite, to, placed.Error());
        }
    }
    NoteChanged(to);
    NoteWritten(to);
    if (!plan_.flags.Has(CopyFlag::Move)) return Step::Done;
    if (const host::Status erased = EraseEx(source, host::EraseMode::EvenReadOnly); !erased)
        return Fail(Kind::CannotEraseSource, source, erased.Error());
    NoteChanged(source);
    return Step::Done;
}

// What becomes of a target that exists; `target` may get another name.
TCopyJob::Existing TCopyJob::Decide(const std::string& source, std::string& target, const FileInfo& info) {
    for (;;) {
        const auto existing = GetFileInfo(target, Links::Keep);
        if (!existing) {
            if (IsAbsent(existing.Error())) return Existing::Absent;
            Fail(Kind::CannotWrite, target, existing.Error());
            return Existing::Stop;
        }
        if (IsSameFile(source, target, Links::Keep)) {
            Fail(Kind::OntoItself, source);
            return Existing::Stop;
        }
        if (existing->kind == FileKind::Directory) {
            Fail(Kind::TargetIsDirectory, target);
            return Existing::Skip;
        }

        // What this job has put there may be a file that it moved: a move never replaces it, and nothing replaces it
        // unasked.
        const bool move = plan_.flags.Has(CopyFlag::Move);
        const bool own = written_.contains(existing->id);
        CopyMode mode = plan_.mode;
        const bool replaces = mode == CopyMode::Overwrite || mode == CopyMode::Newer;
        const bool asked = mode == CopyMode::Ask || (own && move && replaces);
        if (asked) {
            const OverwriteAnswer answer = observer_.AskOverwrite(
                {source, target, info.modified, info.size, existing->modified, existing->size, own});
            using Choice = OverwriteAnswer::Choice;
            constexpr std::array kModes{CopyMode::Overwrite, CopyMode::Append, CopyMode::Skip, CopyMode::Rename};
            if (answer.choice == Choice::Cancel) {
                stopped_ = true;
                return Existing::Stop;
            }
            mode = kModes[static_cast<std::size_t>(answer.choice)];
            if (own && mode == CopyMode::Overwrite) mode = CopyMode::Skip;
            if (answer.forAll) plan_.mode = mode;
        }
        switch (mode) {
            case CopyMode::Overwrite: return Existing::Replace;
            case CopyMode::Append: return Existing::Append;
            case CopyMode::Newer:
                // Full 64-bit times, so that no year turns the order round.
                if (info.modified > existing->modified) return Existing::Replace;
                observer_.ShowCopyStatus(CopyStatus::SkippedNotNewer);
                return Existing::Skip;
            case CopyMode::Rename: {
                auto name = observer_.AskNewName(target);
                if (!name || TrimCopy(*name).empty()) {
                    // Chosen at the question, a cancelled name goes back to it, unless the box was cancelled
                    // because the job is to stop; the rename mode skips the file.
                    if (asked && Poll()) return Existing::Stop;
                    if (asked) continue;
                    return Existing::Skip;
                }
                target = HasDrive(*name) || IsSeparator(name->front()) ? ExpandPath(*name) : GetDirPart(target) + *name;
                continue;
            }
            case CopyMode::Ask:
            case CopyMode::Skip: break;
        }
        observer_.ShowCopyStatus(CopyStatus::SkippedExisting);
        return Existing::Skip;
    }
}

void TCopyJob::Count(std::int64_t size) {
    total_ += size;
    totalOnTarget_ += OnTarget(size);
}

std::int64_t TCopyJob::OnTarget(std::int64_t size) const {
    return (size + clusterSize_ - 1) / clusterSize_ * clusterSize_;
}

// The free space is asked again only when what is known of it does not seem to hold the file.
bool TCopyJob::HasRoomFor(const std::string& target, std::int64_t bytes) {
    const std::int64_t size = OnTarget(bytes);
    if (!freeBytes_ || *freeBytes_ < size) {
        const auto volume = GetVolumeInfo(target);
        // One whose size cannot be told says what is wrong when the file is written.
        if (!volume || volume->totalBytes == 0) return true;
        freeBytes_ = volume->freeBytes;
    }
    if (*freeBytes_ < size) return false;
    *freeBytes_ -= size;
    return true;
}

TCopyJob::Step TCopyJob::CopyFile(const std::string& source, std::string target) {
    for (bool tryNew = true;; tryNew = false) {
        auto input = OpenFile(source, OpenMode::Read);
        auto info = input ? (*input)->Info() : host::Result<FileInfo>(input.Error());
        if (!info) {
            if (skipUnreadable_) return Step::Skipped;
            switch (observer_.AskUnreadable(source, info.Error())) {
                case UnreadableAnswer::Retry: continue;
                case UnreadableAnswer::SkipAll: skipUnreadable_ = true; [[fallthrough]];
                case UnreadableAnswer::Skip: return Step::Skipped;
                case UnreadableAnswer::Cancel: return Stop();
            }
        }

        // Most targets are new: only a name that is taken needs the questions.
        Existing how = tryNew ? Existing::Absent : Decide(source, target, *info);
        if (how == Existing::Skip) return Step::Skipped;
        if (how == Existing::Stop) return Step::Stop;

        if (plan_.flags.Has(CopyFlag::Move) && how == Existing::Replace) {
            bool renamed = false;
            const Step step = MoveByRenaming(source, target, true, renamed);
            if (renamed || step != Step::Done) return step;
        }

        if (plan_.flags.Has(CopyFlag::CheckSpace) && !HasRoomFor(target, info->size)) {
            if (skipNoRoom_) return Step::Skipped;
            switch (observer_.AskNoRoomForFile(target.front(), source)) {
                case CopyObserver::RoomAnswer::SkipAll: skipNoRoom_ = true; [[fallthrough]];
                case CopyObserver::RoomAnswer::Skip: return Step::Skipped;
                case CopyObserver::RoomAnswer::Cancel: return Stop();
            }
        }

        const Step step = WriteFile(source, **input, *info, target, how);
        if (step == Step::Taken) continue;
        if (step != Step::Done || !plan_.flags.Has(CopyFlag::Move)) return step;
        input->reset();  // an image erases no file that is open
        return EraseMovedSource(source, *info);
    }
}

TCopyJob::Step TCopyJob::WriteFile(const std::string& source, host::File& input, const FileInfo& info,
                                   const std::string& target, Existing how) {
    const bool move = plan_.flags.Has(CopyFlag::Move);
    if (how == Existing::Append) {
        const auto old = GetFileInfo(target, Links::Keep);
        if (!old || old->kind != FileKind::Regular) return Fail(Kind::CannotAppendLink, target);
        FilePtr oldContents;
        auto output = OpenAppended(target, oldContents);
        bool unprotected = false;
        if (!output && output.Error() == DosError::AccessDenied && old->attr.Has(FileAttr::ReadOnly)) {
            unprotected = static_cast<bool>(SetFileAttr(target, old->attr.Without(FileAttr::ReadOnly)));
            output = OpenAppended(target, oldContents);
        }
        if (!output) {
            if (unprotected) (void)SetFileAttr(target, old->attr);
            return Fail(Kind::CannotWrite, target, output.Error());
        }
        Step step = oldContents ? CopyOldContents(*oldContents, **output, target) : Step::Done;
        if (step == Step::Done) step = Transfer(source, input, info, **output, old->size, target);
        if (step == Step::Done && move) {
            if (const host::Status synced = (*output)->Sync(); !synced)
                step = Fail(Kind::CannotWrite, target, synced.Error());
        }
        // An appended target keeps what it had: a successor that is not whole is dropped, and an append in place
        // takes back what it added.
        if (step != Step::Done && !oldContents) (void)(*output)->Truncate(old->size);
        const host::Status closed = (*output)->Close();
        if (unprotected) (void)SetFileAttr(target, old->attr);
        if (step == Step::Done && !closed) step = Fail(Kind::CannotWrite, target, closed.Error());
        NoteChanged(target);
        NoteWritten(target);
        return step;
    }

    // A new target takes its name only once it is whole, and an old one stays until its successor takes its place: a
    // stop, a failure or a kill at any moment leaves no piece of a file under the target's name.
    auto output = OpenFile(target, how == Existing::Replace ? OpenMode::ReplaceWhole : OpenMode::CreateWhole);
    if (!output && output.Error() == DosError::FileExists && how == Existing::Absent) return Step::Taken;
    if (!output) return Fail(Kind::CannotWrite, target, output.Error());

    Step step = Transfer(source, input, info, **output, 0, target);
    FileInfo kept = info;
    if (plan_.flags.Has(CopyFlag::ClearCdReadOnly) && kept.permissions && IsCdRomDrive(source.front()))
        kept.permissions->mode |= kOwnerWrite;
    if (step == Step::Done) {
        if (const host::Status status = (*output)->SetMetadata(kept); !status)
            step = Fail(Kind::CannotWrite, target, status.Error());
    }
    if (step == Step::Done && (move || plan_.flags.Has(CopyFlag::SyncTargets))) {
        if (const host::Status synced = (*output)->Sync(); !synced)
            step = Fail(Kind::CannotWrite, target, synced.Error());
    }
    if (step != Step::Done) return step;  // the unfinished file goes with `output`, and leaves nothing
    // The open file tells who it is without another look at the disk, unless it is empty, which on an image only its
    // entry tells.
    std::optional<FileInfo> made;
    if (noteWritten_) {
        if (auto info = (*output)->Info()) made = *info;
    }
    if (const host::Status closed = (*output)->Close(); !closed) {
        if (closed.Error() == DosError::FileExists && how == Existing::Absent) return Step::Taken;
        return Fail(Kind::CannotWrite, target, closed.Error());
    }
    NoteChanged(target);
    if (made && made->size > 0) {
        written_.insert(made->id);
    } else {
        NoteWritten(target);
    }

    if (!move) return Step::Done;
    // The copy holds what was read; a source that has changed since must stay.
    const auto after = input.Info();
    if (!after || !Unchanged(info, *after)) return Fail(Kind::SourceChanged, source);
    return Step::Done;
}

// Where it can, an append writes the old contents and the new into a successor that takes the file's place only when
// whole, so that a kill leaves the old file as it was; `oldContents` is then the old file. An image, which lets nobody
// read a file that is open for writing, appends in place.
host::Result<FilePtr> TCopyJob::OpenAppended(const std::string& target, FilePtr& oldContents) {
    oldContents.reset();
    auto read = OpenFile(target, OpenMode::Read);
    if (!read) return read.Error();
    auto successor = OpenFile(target, OpenMode::Replace);
    if (successor) {
        oldContents = *std::move(read);
        return successor;
    }
    if (successor.Error() != DosError::SharingViolation) return successor.Error();
    read->reset();
    return OpenFile(target, OpenMode::ReadWrite);
}

TCopyJob::Step TCopyJob::CopyOldContents(host::File& old, host::File& output, const std::string& target) {
    for (std::int64_t position = 0;;) {
        if (Poll()) return Step::Stop;
        const host::CopyStep step = output.CopyFrom(old, position, position, kPiece);
        if (step.readError != DosError::None) return Fail(Kind::CannotWrite, target, step.readError);
        if (step.writeError != DosError::None) return Fail(Kind::CannotWrite, target, step.writeError);
        if (step.copied == 0) return Step::Done;
        position += step.copied;
    }
}

TCopyJob::Step TCopyJob::Transfer(const std::string& source, host::File& input, const FileInfo& info,
                                  host::File& output, std::int64_t start, const std::string& shownTarget) {
    std::int64_t position = 0;
    const std::int64_t piece = plan_.stepLimit > 0 ? std::min(plan_.stepLimit, kPiece) : kPiece;
    observer_.ShowCopyProgress({source, shownTarget, 0, info.size, done_, total_});
    for (;;) {
        if (Poll()) return Step::Stop;
        const host::CopyStep step = output.CopyFrom(input, position, start + position, piece);
        if (step.readError != DosError::None) return Fail(Kind::NotReadToEnd, source, step.readError);
        if (step.writeError != DosError::None) return Fail(Kind::CannotWrite, shownTarget, step.writeError);
        if (step.copied == 0) break;
        position += step.copied;
        done_ += step.copied;
        observer_.ShowCopyProgress({source, shownTarget, position, std::max(info.size, position), done_, total_});
    }
    // The file ended before the size that it had when it was opened.
    if (position < info.size) return Fail(Kind::NotReadToEnd, source);
    if (plan_.flags.Has(CopyFlag::Verify) && !Verify(input, output, start, position))
        return Fail(Kind::VerifyFailed, shownTarget);
    return Step::Done;
}

bool TCopyJob::Verify(host::File& input, host::File& output, std::int64_t start, std::int64_t size) {
    if (const host::Status synced = output.Sync(); !synced) return false;
    buffer_.resize(2 * kVerifyPiece);
    const std::span<std::uint8_t> original(buffer_.data(), kVerifyPiece);
    const std::span<std::uint8_t> copy(buffer_.data() + kVerifyPiece, kVerifyPiece);
    for (std::int64_t position = 0; position < size;) {
        if (Poll()) return true;  // the stop is told by itself
        const auto read = input.ReadAt(position, original);
        const auto back = output.ReadAt(start + position, copy);
        if (!read || !back || *read == 0 || *read != *back || std::memcmp(original.data(), copy.data(), *read) != 0)
            return false;
        position += static_cast<std::int64_t>(*read);
    }
    return true;
}

TCopyJob::Step TCopyJob::EraseMovedSource(const std::string& source, const FileInfo& before) {
    const auto now = GetFileInfo(source, Links::Keep);
    if (!now || !Unchanged(before, *now)) return Fail(Kind::SourceChanged, source);
    if (const host::Status erased = EraseEx(source, host::EraseMode::EvenReadOnly); !erased)
        return Fail(Kind::CannotEraseSource, source, erased.Error());
    NoteChanged(source);
    return Step::Done;
}

TCopyJob::Step TCopyJob::CopyToDevice(const std::string& source) {
    if (!device_) return Fail(Kind::CannotWrite, plan_.targetDir, DosError::NotReady);
    auto input = OpenFile(source, OpenMode::Read);
    if (!input) {
        if (skipUnreadable_) return Step::Skipped;
        switch (observer_.AskUnreadable(source, input.Error())) {
            case UnreadableAnswer::Retry: return CopyToDevice(source);
            case UnreadableAnswer::SkipAll: skipUnreadable_ = true; [[fallthrough]];
            case UnreadableAnswer::Skip: return Step::Skipped;
            case UnreadableAnswer::Cancel: return Stop();
        }
    }
    buffer_.resize(kVerifyPiece);
    const auto size = (*input)->Info();
    const std::int64_t fileSize = size ? size->size : 0;
    for (std::int64_t position = 0;;) {
        const auto read = (*input)->ReadAt(position, buffer_);
        if (!read) return Fail(Kind::NotReadToEnd, source, read.Error());
        if (*read == 0) break;
        std::span<const std::uint8_t> rest(buffer_.data(), *read);
        while (!rest.empty()) {
            // A busy printer takes nothing for a while; only the user ends the wait.
            if (Poll()) return Step::Stop;
            const auto taken = device_->Write(rest);
            if (!taken) return Fail(Kind::CannotWrite, plan_.targetDir, taken.Error());
            rest = rest.subspan(*taken);
        }
        position += static_cast<std::int64_t>(*read);
        done_ += static_cast<std::int64_t>(*read);
        observer_.ShowCopyProgress({source, plan_.targetDir, position, std::max(fileSize, position), done_, total_});
    }
    return Step::Done;
}

void TCopyJob::CarryDescription(const panels::TFileRec& rec, const std::string& target) {
    if (!plan_.flags.Has(CopyFlag::Descriptions) || !rec.description || plan_.kind == TargetKind::Device) return;
    const std::string sourceFile = panels::FindDescriptionFile(rec.description.get(), rec.Directory());
    const std::string targetDir = GetDirPart(target);
    const std::string targetName = GetFileName(target);
    const bool move = plan_.flags.Has(CopyFlag::Move);
    auto apply = [&](const std::string& file, panels::DescriptionChange change) {
        const host::Status status = panels::ApplyDescriptionChanges(file, {std::move(change)});
        if (!status) observer_.Report({Kind::DescriptionsNotWritten, file, status.Error()});
        return static_cast<bool>(status);
    };

    if (!sourceFile.empty() && UpStrCopy(GetDirPart(sourceFile)) == UpStrCopy(targetDir)) {
        // One file holds both lines: a copy adds one, a move renames it.
        panels::DescriptionChange change{.name = move ? rec.longName : targetName, .newText = rec.description->text};
        if (move) change.newName = targetName;
        apply(sourceFile, std::move(change));
        return;
    }
    const std::string targetFile = panels::LocateDescriptionFile(targetDir, GetFileName(sourceFile));
    if (targetFile.empty() || !apply(targetFile, {.name = targetName, .newText = rec.description->text})) return;
    if (move && !sourceFile.empty()) apply(sourceFile, {.name = rec.longName});
}

}  // namespace fileops
