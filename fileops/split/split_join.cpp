#include "fileops/split/split_join.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/paths.h"
#include "fileops/split/volume_header.h"

using namespace core;
using host::DosError;
using host::File;

namespace fileops {
namespace {

using Kind = SplitFailure::Kind;

constexpr std::int64_t kPiece = std::int64_t{1} << 20;
constexpr std::size_t kComparePiece = std::size_t{1} << 16;
constexpr int kScratchTries = 100;
constexpr std::int64_t kLeastFreeForVolume = 512;  // below this, not even a volume's start is written

bool Same(File& first, std::int64_t firstAt, File& second, std::int64_t secondAt, std::int64_t length) {
    std::vector<std::uint8_t> a(kComparePiece), b(kComparePiece);
    while (length > 0) {
        const std::size_t piece = static_cast<std::size_t>(std::min<std::int64_t>(length, kComparePiece));
        const auto readA = first.ReadAt(firstAt, std::span(a.data(), piece));
        const auto readB = second.ReadAt(secondAt, std::span(b.data(), piece));
        if (!readA || !readB || *readA != piece || *readB != piece || std::memcmp(a.data(), b.data(), piece) != 0)
            return false;
        firstAt += static_cast<std::int64_t>(piece);
        secondAt += static_cast<std::int64_t>(piece);
        length -= static_cast<std::int64_t>(piece);
    }
    return true;
}

// A private file beside `path` that no other file has, also one that an interrupted job left behind; `scratch` gets its
// name.
host::Result<FilePtr> CreateScratchBeside(std::string_view path, std::string_view kind, std::string& scratch) {
    for (int attempt = 0; attempt < kScratchTries; ++attempt) {
        scratch = GetDirPart(path) + ".korvalith-" + std::string(kind) + "-" + std::to_string(attempt) + ".part";
        auto file = OpenFile(scratch, OpenMode::CreateScratch);
        if (file || file.Error() != DosError::FileExists) return file;
    }
    return DosError::FileExists;
}

// An ordinary new file, of the user and the mask, rather than the private one that it was begun as.
void MakeOrdinary(File& file, host::FileTime time) {
    if (auto made = file.Info()) {
        made->permissions.reset();
        made->attr = {};
        made->modified = made->accessed = time;
        (void)file.SetMetadata(*made);
    }
}

// How a volume's place is taken: an old file of its name stays until the volume is whole, unless its room is wanted.
enum class OldFile : std::uint8_t { None, KeepUntilWhole, EraseFirst };

// Makes the scratch file of a volume, once the user has let an old file of its name go; none when the user said no or
// it failed. `old` says what becomes of that file.
host::Result<FilePtr> CreateAsked(const std::string& path, std::string& scratch, OldFile& old, SplitObserver& observer,
                                  Kind failure) {
    if (!GetFileInfo(path, host::Links::Keep)) {
        old = OldFile::None;
    } else {
        if (!observer.AskReplace(path)) return DosError::FileExists;
        // A link of that name is itself replaced, not written through.
        if (old == OldFile::EraseFirst) {
            if (const host::Status erased = EraseEx(path, host::EraseMode::EvenReadOnly); !erased) {
                observer.Report({failure, path, erased.Error()});
                return erased.Error();
            }
        }
    }
    auto file = CreateScratchBeside(path, "split", scratch);
    if (!file) observer.Report({failure, path, file.Error()});
    return file;
}

class Splitter {
public:
    Splitter(const SplitPlan& plan, SplitObserver& observer) : plan_(plan), observer_(observer) {}

    bool Run() {
        auto source = OpenFile(plan_.source, OpenMode::Read);
        const auto info = source ? (*source)->Info() : host::Result<host::FileInfo>(source.Error());
        if (!info) return Fail(Kind::CannotOpen, plan_.source, info.Error());
        total_ = info->size;
        if (plan_.headerVersion != 0 && total_ > kMaxHeaderedSize) return Fail(Kind::TooLargeForHeader, plan_.source);
        if (plan_.dataPerVolume > 0 && (total_ + plan_.dataPerVolume - 1) / plan_.dataPerVolume > kMaxVolumes)
            return Fail(Kind::TooManyVolumes, plan_.source);
        if (plan_.headerVersion != 0) {
            header_ = EncodeVolumeHeader({.version = plan_.headerVersion,
                                          .totalSize = static_cast<std::uint32_t>(total_),
                                          .extension = ExtensionOf(plan_.source)});
        }

        source_ = std::move(*source);
        time_ = info->modified;
        for (int number = 1;; ++number) {
            if (number > kMaxVolumes) return Fail(Kind::TooManyVolumes, plan_.source);
            if (number > 1 && plan_.dataPerVolume > 0 && !HasRoomForVolume() && !observer_.AskNextDisk(number))
                return false;
            const auto written = WriteVolume(number);
            if (!written) return false;
            if (done_ >= total_) return true;
            if (*written && !observer_.AskNextDisk(number + 1)) return false;
        }
    }

private:
    static std::string ExtensionOf(std::string_view path) {
        const std::string ext = SplitPath(path).ext;
        return ext.empty() ? std::string() : ext.substr(1);
    }

    bool Fail(Kind kind, std::string_view path, DosError error = DosError::None) {
        observer_.Report({kind, std::string(path), error});
        return false;
    }

    bool HasRoomForVolume() const {
        const auto volume = GetVolumeInfo(GetDirPart(plan_.target));
        const std::int64_t needed =
            static_cast<std::int64_t>(header_.size()) + std::min(plan_.dataPerVolume, total_ - done_);
        return !volume || volume->MayHold(needed);
    }

    static bool HasLeastRoom(const std::string& name) {
        const auto volume = GetVolumeInfo(GetDirPart(name));
        return !volume || volume->MayHold(kLeastFreeForVolume);
    }

    // When the disk may be too small for this volume, an old volume of the same name on it is offered for erasing;
    // false stops the split. The volumes that this split wrote are not old.
    bool MakeRoomOfOldVolumes(const std::string& name) {
        if (plan_.dataPerVolume > 0 && HasRoomForVolume()) return true;
        const std::string dir = GetDirPart(name);
        const std::string base = SplitPath(plan_.target).name;
        const auto listing = ListDirectory(dir, host::ListDetail::Names);
        if (!listing) return true;
        std::string old;
        for (const host::DirEntry entry : *listing) {
            if (entry.kind != host::FileKind::Regular) continue;
            const std::string_view entryName = entry.name;
            const std::size_t dot = entryName.rfind('.');
            if (dot == std::string_view::npos || entryName.substr(0, dot) != base ||
                !VolumeNumberOf(entryName.substr(dot)))
                continue;
            std::string path = dir + std::string(entryName);
            if (std::ranges::find(madeVolumes_, path) != madeVolumes_.end()) continue;
            old = std::move(path);
            break;
        }
        if (old.empty()) return true;
        switch (observer_.AskEraseOldVolume(old)) {
            case SplitObserver::OldVolume::Stop: return false;
            case SplitObserver::OldVolume::Keep: return true;
            case SplitObserver::OldVolume::Erase: break;
        }
        if (const host::Status erased = EraseEx(old, host::EraseMode::EvenReadOnly); !erased)
            return Fail(Kind::CannotMakeVolume, old, erased.Error());
        return true;
    }

    // One volume: none when the split stops, else whether the disk filled up before the volume did.
    std::optional<bool> WriteVolume(int number) {
        const std::string name = VolumeName(plan_.target, number);
        if (const host::Status made = MakeDirectories(GetDirPart(name)); !made) {
            Fail(Kind::CannotMakeVolume, name, made.Error());
            return std::nullopt;
        }
        if (IsSameFile(name, plan_.source)) {
            Fail(Kind::CannotMakeVolume, name, DosError::FileExists);
            return std::nullopt;
        }
        if (!MakeRoomOfOldVolumes(name)) return std::nullopt;
        while (!HasLeastRoom(name)) {
            if (!observer_.AskForRoom()) return std::nullopt;
        }
        // A volume is written beside its place and put there whole, so that a kill never leaves half of one.
        std::string scratch;
        // Where volumes fill each disk, the old one's room is wanted for the new one.
        OldFile old = plan_.dataPerVolume == 0 ? OldFile::EraseFirst : OldFile::KeepUntilWhole;
        auto volume = CreateAsked(name, scratch, old, observer_, Kind::CannotMakeVolume);
        if (!volume) return std::nullopt;
        madeVolumes_.push_back(name);
        File& out = **volume;

        bool diskFull = false;
        bool whole = true;
        std::int64_t inVolume = static_cast<std::int64_t>(header_.size());
        if (const host::Status status = out.WriteAt(0, header_); !status) {
            whole = false;
            Fail(Kind::CannotMakeVolume, name, status.Error());
        }
        const std::int64_t start = done_;
        const std::int64_t room = plan_.dataPerVolume > 0 ? plan_.dataPerVolume : total_;
        while (whole && done_ < total_ && done_ - start < room) {
            if (observer_.PollSplitCancel()) {
                whole = false;
                break;
            }
            const std::int64_t limit = std::min({kPiece, room - (done_ - start), total_ - done_});
            const host::CopyStep step = out.CopyFrom(*source_, done_, inVolume, limit);
            if (step.writeError == DosError::DiskFull && plan_.dataPerVolume == 0 && done_ > start) {
                // The volume ends here; the next disk takes the rest.
                (void)out.Truncate(inVolume);
                diskFull = true;
                break;
            }
            if (step.readError != DosError::None || (step.copied == 0 && step.writeError == DosError::None)) {
                // A source that ends early, or shrank, must not pass as split.
                whole = Fail(Kind::CannotRead, plan_.source, step.readError);
            } else if (step.writeError != DosError::None) {
                whole = Fail(step.writeError == DosError::DiskFull ? Kind::DiskFull : Kind::CannotWrite, name,
                             step.writeError);
            }
            if (!whole) break;
            if (plan_.verify && !Same(*source_, done_, out, inVolume, step.copied))
                whole = Fail(Kind::CannotWrite, name, DosError::WriteFault);
            done_ += step.copied;
            inVolume += step.copied;
            observer_.ShowSplitProgress(name, done_, done_, total_);
        }
        if (whole) MakeOrdinary(out, time_);
        const host::Status closed = out.Close();
        if (whole && !closed) whole = Fail(Kind::CannotWrite, name, closed.Error());
        if (whole) {
            const host::Status placed =
                old == OldFile::KeepUntilWhole ? RenameOver(scratch, name) : RenameEx(scratch, name);
            if (!placed) whole = Fail(Kind::CannotMakeVolume, name, placed.Error());
        }
        if (!whole) {
            EraseQuiet(scratch);
            return std::nullopt;
        }
        return diskFull;
    }

    const SplitPlan& plan_;
    SplitObserver& observer_;
    FilePtr source_;
    std::vector<std::uint8_t> header_;
    host::FileTime time_;
    std::int64_t total_ = 0;
    std::int64_t done_ = 0;
    std::vector<std::string> madeVolumes_;
};

class Joiner {
public:
    Joiner(const JoinPlan& plan, SplitObserver& observer) : plan_(plan), observer_(observer) {}

    bool Run() {
        std::int64_t offset = 0;
        auto first = OpenFile(plan_.firstVolume, OpenMode::Read);
        if (!first) return Fail(Kind::CannotOpen, plan_.firstVolume, first.Error());
        const auto header = ReadVolumeHeader(**first, offset);
        if (!header) return Fail(Kind::ForeignVolume, plan_.firstVolume);
        if (!IsSafeExtension(header->extension)) return Fail(Kind::BadExtension, header->extension);
        header_ = *header;
        const auto info = (*first)->Info();
        const host::FileTime time = info ? info->modified : host::FileTime{};

        if (const host::Status made = MakeDirectories(GetDirPart(plan_.target)); !made)
            return Fail(Kind::CannotWrite, plan_.target, made.Error());
        // An old file keeps its place until the new one is whole.
        const auto old = GetFileInfo(plan_.target, host::Links::Keep);
        const bool replacing = old.Error() != DosError::FileNotFound;
        if (replacing && !observer_.AskReplace(plan_.target)) return false;
        // Written beside its place and put there whole, over an old file or as a new one.
        auto target = CreateScratchBeside(plan_.target, "join", written_);
        if (!target) return Fail(Kind::CannotWrite, plan_.target, target.Error());
        out_ = std::move(*target);

        bool whole = AppendVolume(**first, offset, plan_.firstVolume);
        std::string dirAndBase = WithoutExtension(plan_.firstVolume);
        for (int number = 2; whole && done_ < header_.totalSize; ++number) {
            if (number > kMaxVolumes) {
                whole = Fail(Kind::CannotRead, plan_.firstVolume);
                break;
            }
            auto volume = OpenVolume(number, dirAndBase, offset);
            if (!volume) {
                whole = false;
                break;
            }
            whole = AppendVolume(**volume, offset, VolumeName(dirAndBase, number));
        }
        if (whole && replacing) {
            // The file that takes an old one's place keeps its mode and owner, not those of a private scratch file;
            // in the place of anything but a file it is an ordinary new one.
            host::FileInfo kept;
            if (old && old->kind == host::FileKind::Regular) {
                kept = *old;
            } else if (auto made = out_->Info()) {
                kept = *made;
                kept.permissions.reset();
                kept.attr = {};
            }
            kept.modified = kept.accessed = time;
            (void)out_->SetMetadata(kept);
        } else if (whole) {
            MakeOrdinary(*out_, time);
        }
        const host::Status closed = out_->Close();
        if (whole && !closed) whole = Fail(Kind::CannotWrite, plan_.target, closed.Error());
        if (whole) {
            const host::Status placed =
                replacing ? RenameOver(written_, plan_.target) : RenameEx(written_, plan_.target);
            if (!placed) whole = Fail(Kind::CannotWrite, plan_.target, placed.Error());
        }
        if (!whole) EraseQuiet(written_);
        return whole;
    }

private:
    bool Fail(Kind kind, std::string_view path, DosError error = DosError::None) {
        observer_.Report({kind, std::string(path), error});
        return false;
    }

    // The next volume, asking where it is until one of this file turns up.
    host::Result<FilePtr> OpenVolume(int number, std::string& dirAndBase, std::int64_t& offset) {
        for (;;) {
            const std::string name = VolumeName(dirAndBase, number);
            if (auto volume = OpenFile(name, OpenMode::Read)) {
                const auto header = ReadVolumeHeader(**volume, offset);
                if (header && *header == header_) return volume;
                Fail(Kind::ForeignVolume, name);
            }
            const auto dir = observer_.AskVolumeDirectory(number, GetDirPart(dirAndBase));
            if (!dir) return DosError::FileNotFound;
            dirAndBase = MakePath(ExpandPath(*dir), GetFileName(dirAndBase));
        }
    }

    bool AppendVolume(File& volume, std::int64_t offset, const std::string& name) {
        for (std::int64_t position = offset;;) {
            if (observer_.PollSplitCancel()) return false;
            const std::int64_t limit = std::min<std::int64_t>(kPiece, header_.totalSize - done_);
            if (limit == 0) return true;
            const host::CopyStep step = out_->CopyFrom(volume, position, done_, limit);
            if (step.readError != DosError::None) return Fail(Kind::CannotRead, name, step.readError);
            if (step.writeError != DosError::None)
                return Fail(step.writeError == DosError::DiskFull ? Kind::DiskFull : Kind::CannotWrite, plan_.target,
                            step.writeError);
            if (step.copied == 0) return true;
            if (plan_.verify && !Same(volume, position, *out_, done_, step.copied))
                return Fail(Kind::CannotWrite, plan_.target, DosError::WriteFault);
            position += step.copied;
            done_ += step.copied;
            observer_.ShowSplitProgress(name, done_, done_, header_.totalSize);
        }
    }

    const JoinPlan& plan_;
    SplitObserver& observer_;
    VolumeHeader header_;
    FilePtr out_;
    std::string written_;
    std::int64_t done_ = 0;
};

}  // namespace

bool SplitFile(const SplitPlan& plan, SplitObserver& observer) { return Splitter(plan, observer).Run(); }

bool JoinVolumes(const JoinPlan& plan, SplitObserver& observer) { return Joiner(plan, observer).Run(); }

}  // namespace fileops
