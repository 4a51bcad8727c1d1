/*
 * Puts a wrapper in front of the volumes of mounted drives. The calls of a wrapped volume, and of
 * the files opened through it, meet in one shared state, which records them, asks the rule, and
 * then either makes the real call or answers with the rule's error. Lock, Spell and HostPath go
 * straight to the real object, unrecorded. The constructor mounts the wrappers and the destructor
 * mounts the real volumes again. Files share ownership of the state, so it stays valid for one
 * that is still open after that.
 */
#include "tests/support/host/faulty_drive.h"

#include <algorithm>
#include <optional>

#include "host/files/drives.h"

namespace test {

using namespace host;

struct FaultyDrive::State {
    // Makes the call unless the rule fails it.
    template <class Call>
    auto Pass(FileOp op, const std::string& path, Call call) -> decltype(call()) {
        const FileCall made{op, path};
        // Recorded before the rule is asked, so calls that fail are in the list too.
        calls.push_back(made);
        // Without a rule every call goes through.
        const DosError error = rule ? rule(made) : DosError::None;
        if (error == DosError::None) return call();
        hasFailed = true;
        return error;
    }

    Rule rule;
    std::vector<FileCall> calls;
    // While empty, the real volume's figure is reported.
    std::optional<std::int64_t> freeSpace;
    // Speaks of the present rule only, since SetRule clears it.
    bool hasFailed = false;
};

namespace {

using StatePtr = std::shared_ptr<FaultyDrive::State>;

// It inherits `CopyFrom`, so a copy shows as reads and writes.
class FaultyFile : public File {
public:
    FaultyFile(StatePtr state, std::string path, FilePtr file)
        : state_(std::move(state)), path_(std::move(path)), file_(std::move(file)) {}

    Result<std::size_t> ReadAt(std::int64_t position, std::span<std::uint8_t> buffer) override {
        return Pass(FileOp::Read, &File::ReadAt, position, buffer);
    }
    Status WriteAt(std::int64_t position, std::span<const std::uint8_t> bytes) override {
        return Pass(FileOp::Write, &File::WriteAt, position, bytes);
    }
    Status Truncate(std::int64_t size) override { return Pass(FileOp::Truncate, &File::Truncate, size); }
    Result<FileInfo> Info() override { return Pass(FileOp::Info, &File::Info); }
    Status SetMetadata(const FileInfo& original) override {
        return Pass(FileOp::SetMetadata, &File::SetMetadata, original);
    }
    // Counts as SetMetadata, like the call above, so a rule cannot tell the two apart by the
    // operation.
    Status SetModified(FileTime time) override { return Pass(FileOp::SetMetadata, &File::SetModified, time); }
    // Takes no index, so locking does not shift the calls that FailCall counts.
    Status Lock() override { return file_ ? file_->Lock() : DosError::NotOpen; }
    Status Sync() override { return Pass(FileOp::Sync, &File::Sync); }
    Status Close() override {
        const Status status = Pass(FileOp::Close, &File::Close);
        // Dropped whether or not the close succeeded. When the rule fails it, the real Close is
        // never made, and this is what lets go of the file.
        file_.reset();
        return status;
    }

private:
    // Calls through a pointer to a member of File, which still reaches the real file's override.
    // Parameters and arguments are deduced apart, so that a vector or another convertible type
    // will do as argument.
    template <class Answer, class... Parameters, class... Arguments>
    Answer Pass(FileOp op, Answer (File::*method)(Parameters...), const Arguments&... arguments) {
        // Answered before the state hears of it: a call on a closed file is not recorded and uses
        // up no index.
        if (!file_) return DosError::NotOpen;
        return state_->Pass(op, path_, [&] { return (*file_.*method)(arguments...); });
    }

    StatePtr state_;
    std::string path_;
    FilePtr file_;
};

class FaultyVolume : public Volume {
public:
    // The root turns a volume's path into a full one for the record: on drive C, "DIR\A.TXT"
    // becomes "C:\DIR\A.TXT".
    FaultyVolume(StatePtr state, char letter, std::shared_ptr<Volume> volume)
        : state_(std::move(state)), root_{letter, ':', '\\'}, volume_(std::move(volume)) {}

    Result<FilePtr> Open(std::string_view path, OpenMode mode) override {
        auto file = Pass(FileOp::Open, &Volume::Open, path, mode);
        // A failed open is passed on as it is; only a real file gets a wrapper, through which its
        // reads and writes are seen.
        if (!file) return file;
        return FilePtr(std::make_unique<FaultyFile>(state_, root_ + std::string(path), *std::move(file)));
    }
    Result<FileInfo> Info(std::string_view path, Links links) override {
        return Pass(FileOp::Info, &Volume::Info, path, links);
    }
    Result<Listing> List(std::string_view path, ListDetail detail) override {
        return Pass(FileOp::List, &Volume::List, path, detail);
    }
    Status Erase(std::string_view path, EraseMode mode) override {
        return Pass(FileOp::Erase, &Volume::Erase, path, mode);
    }
    Status Rename(std::string_view path, Volume& target, std::string_view newPath, RenameMode mode) override {
        // The real volume is handed the real target behind a wrapper, not the wrapper. A target
        // that is not wrapped is passed as it is.
        const auto* faulty = dynamic_cast<FaultyVolume*>(&target);
        return Pass(FileOp::Rename, &Volume::Rename, path, faulty ? *faulty->volume_ : target, newPath, mode);
    }
    Status MakeDirectory(std::string_view path) override {
        return Pass(FileOp::MakeDirectory, &Volume::MakeDirectory, path);
    }
    Status RemoveDirectory(std::string_view path) override {
        return Pass(FileOp::RemoveDirectory, &Volume::RemoveDirectory, path);
    }
    Status SetAttributes(std::string_view path, FileAttrs attr) override {
        return Pass(FileOp::SetMetadata, &Volume::SetAttributes, path, attr);
    }
    Status SetModified(std::string_view path, FileTime time) override {
        return Pass(FileOp::SetMetadata, &Volume::SetModified, path, time);
    }
    Status SetMetadata(std::string_view path, const FileInfo& original) override {
        return Pass(FileOp::SetMetadata, &Volume::SetMetadata, path, original);
    }
    Result<VolumeInfo> Describe(std::string_view path) override {
        auto info = Pass(FileOp::Info, &Volume::Describe, path);
        // Only the free space is replaced, and only in an answer that succeeded. The call counts
        // as Info, as does Ancestry.
        if (info && state_->freeSpace) info->freeBytes = *state_->freeSpace;
        return info;
    }
    Result<std::vector<FileId>> Ancestry(std::string_view path) override {
        return Pass(FileOp::Info, &Volume::Ancestry, path);
    }
    // Counts as Read, so a rule for reads also meets the reading of links.
    Result<std::string> ReadLink(std::string_view path) override { return Pass(FileOp::Read, &Volume::ReadLink, path); }
    Status MakeLink(std::string_view path, std::string_view contents) override {
        return Pass(FileOp::MakeLink, &Volume::MakeLink, path, contents);
    }
    std::optional<std::string> Spell(std::string_view path, NameForm form) override {
        return volume_->Spell(path, form);
    }
    std::optional<std::string> HostPath(std::string_view path) const override { return volume_->HostPath(path); }

private:
    template <class Answer, class... Parameters, class... Arguments>
    Answer Pass(FileOp op, Answer (Volume::*method)(Parameters...), std::string_view path, Arguments&&... arguments) {
        return state_->Pass(op, root_ + std::string(path), [&] { return (*volume_.*method)(path, arguments...); });
    }

    StatePtr state_;
    std::string root_;
    std::shared_ptr<Volume> volume_;
};

// Exchanges a drive's volume without leaving its directory.
void Remount(char letter, std::shared_ptr<Volume> volume) {
    Drives& drives = TheDrives();
    // The current drive and the directory are noted before the mount and set again after it.
    // Whether that succeeds is not looked at.
    const char current = drives.CurrentDrive();
    const std::string directory = drives.CurrentDirectory(letter);
    drives.Mount(letter, std::move(volume));
    (void)drives.ChangeDirectory(directory);
    (void)drives.SelectDrive(current);
}

}  // namespace

FaultyDrive::FaultyDrive(std::string_view letters) : state_(std::make_shared<State>()) {
    for (char letter : letters) {
        // Shares ownership of the real volume, which the destructor needs to put it back.
        originals_.emplace_back(letter, TheDrives().VolumeOf(letter));
        Remount(letter, std::make_shared<FaultyVolume>(state_, letter, originals_.back().second));
    }
    // What the remounting asked of the new wrappers is not part of the record.
    state_->calls.clear();
}

FaultyDrive::~FaultyDrive() {
    // The rule goes first, so that it cannot fail the remounting, nor be asked later by a file
    // that is still open and shares the state.
    state_->rule = nullptr;
    for (const auto& [letter, volume] : originals_) Remount(letter, volume);
}

void FaultyDrive::SetRule(Rule rule) {
    // The recorded calls stay: Calls and Count reach back to the construction, not to the newest
    // rule.
    state_->rule = std::move(rule);
    state_->hasFailed = false;
}

void FaultyDrive::FailCall(std::size_t index, DosError error) {
    // The count lives in the rule itself, so each new rule starts at 0. With index 2 two calls
    // pass, the third fails and later ones pass again.
    SetRule([=, seen = std::size_t{0}](const FileCall&) mutable { return seen++ == index ? error : DosError::None; });
}

void FaultyDrive::FailNth(FileOp op, std::size_t index, DosError error) {
    SetRule([=, seen = std::size_t{0}](const FileCall& call) mutable {
        // The operation is tested first, so other calls do not advance the count. For Write and
        // index 1, the series Open, Write, Read, Write fails at its fourth call.
        return call.op == op && seen++ == index ? error : DosError::None;
    });
}

void FaultyDrive::FailAll(FileOp op, DosError error) {
    SetRule([=](const FileCall& call) { return call.op == op ? error : DosError::None; });
}

// Holds for all wrapped drives and outlasts a change of rule.
void FaultyDrive::SetFreeSpace(std::int64_t bytes) { state_->freeSpace = bytes; }

bool FaultyDrive::HasFailed() const { return state_->hasFailed; }

const std::vector<FileCall>& FaultyDrive::Calls() const { return state_->calls; }

std::size_t FaultyDrive::Count(FileOp op) const {
    return std::count_if(Calls().begin(), Calls().end(), [op](const FileCall& call) { return call.op == op; });
}

}  // namespace test
