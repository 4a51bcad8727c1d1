// Lists that are read from a text file of names and masks.

#include <unordered_set>

#include "app/history/histories.h"
#include "core/files/files.h"
#include "core/files/masks.h"
#include "core/files/paths.h"
#include "core/files/text_reader.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "host/text/names.h"
#include "panels/drives/directory_scan.h"
#include "panels/drives/list_drive.h"
#include "panels/records/file_rec_factory.h"
#include "resources/panels/drives.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/progress/progress_box.h"
#include "tui/resources/strings.h"

namespace panels {
namespace {

using namespace core;
using namespace tui;

constexpr TRect kProgressBounds{0, 0, 30, 8};
constexpr int kTicksUntilProgress = 3;
constexpr int kPathWidth = 50;

// What a line may mean, in the order in which that is tried.
std::vector<std::string_view> ReadingsOf(std::string_view line) {
    if (line.empty() || IsBlank(line.front()) || line.front() == '>') return {};
    // In a line such as "a b.txt" 12 the closing quote is at index 8, so 7 characters are taken: a
    // b.txt. Without a closing quote the length is npos - 1, which substr cuts to the rest of the
    // line. A quoted name has no other reading.
    if (line.front() == '"') return {line.substr(1, line.find('"', 1) - 1)};

    // The line "#a.txt 12" gives "#a.txt 12", "a.txt 12" and "a.txt" in turn, so a name that
    // really holds the mark or the blank comes before a shortened one.
    std::vector<std::string_view> readings{line};
    if (line.front() == '#' || line.front() == '^') readings.push_back(line.substr(1));
    if (const std::size_t blank = readings.back().find_first_of(" \t"); blank != line.npos) {
        readings.push_back(readings.back().substr(0, blank));
    }
    return readings;
}

// Turns names and masks into records, with each file held once however many lines fit it. It
// remembers the directory of the last name and, once a mask has needed it, that directory's
// listing, so a run of masks in one place reads the directory once.
class EntryCollector {
public:
    // Adds the entries that are not in the list yet; true when the name or mask fits any at all.
    bool CollectFilesByMask(std::string_view mask) {
        // Refused before it is expanded to a full path; false lets the caller go on to the next
        // reading.
        if (MasksEverything(mask)) return false;
        const std::string path = WithoutSeparator(FExpandEx(mask));
        const std::string name = GetFileName(path);
        const std::string dir = WithoutSeparator(GetDirPart(path));
        // This has to come before either way of collecting, since both take the directory from
        // dir_. The listing belongs to the old directory and is dropped with it.
        if (!dir_ || *dir_ != dir) {
            dir_ = SharePath(dir);
            listing_.reset();
        }
        return HasWildcards(name) ? CollectMatching(name) : !name.empty() && CollectOne(path, name);
    }

    int Count() const { return files_.Count(); }
    TFileRecList TakeFiles() { return std::move(files_); }

private:
    bool CollectOne(std::string_view path, std::string_view name) {
        const auto info = GetFileInfo(path, Links::Keep);
        if (!info) return false;
        Add({.name = name,
             .size = info->size,
             .modified = info->modified.seconds,
             .attr = info->attr,
             .kind = info->kind,
             .executable = info->executable});
        return true;
    }

    bool CollectMatching(std::string_view mask) {
        // A directory that cannot be read leaves an empty listing, which is kept, so further masks
        // there find nothing without another attempt.
        if (!listing_) listing_ = ListDirectory(*dir_).ValueOr({});
        bool found = false;
        for (const DirEntry entry : *listing_) {
            if (entry.IsParent() || entry.attr.Has(FileAttr::VolumeId) || !MatchSingleMask(entry.name, mask)) continue;
            Add(entry);
            found = true;
        }
        return found;
    }

    void Add(const DirEntry& entry) {
        // A file that is already held still counts as found for the callers, so no other reading
        // of its line is tried.
        if (known_.contains({*dir_, entry.name})) return;
        files_.Append(factory_.Make(entry, dir_));
        // The key is made from the stored record, not from the entry, whose name need not outlive
        // this call.
        known_.emplace(*files_.Items().back());
    }

    TFileRecList files_{SortMode::Group};
    std::unordered_set<FileKey> known_;
    FileRecFactory factory_;
    // Lines mostly stay in one directory for a while.
    SharedPath dir_;
    std::optional<host::Listing> listing_;
};

// A list that another program has written holds the host's own bytes.
void CollectLine(EntryCollector& collector, std::string_view line) {
    for (std::string_view reading : ReadingsOf(line)) {
        // Each reading is tried as it stands and then converted, before the next one has its turn;
        // the first that fits ends the line.
        if (collector.CollectFilesByMask(reading)) return;
        if (!reading.empty() && collector.CollectFilesByMask(host::ToProgramNames(reading))) return;
    }
}

host::Result<TFileRecList> ReadListFile(std::string_view name) {
    auto reader = TTextReader::Open(name);
    if (!reader) return reader.Error();

    TProgressBox box(kProgressBounds);
    box.SetLine(1, GetString(Text::Reading));
    box.OpenAfter(kTicksUntilProgress);
    TTickTimer countShown;

    EntryCollector collector;
    for (std::string line; reader->ReadLn(line);) {
        CollectLine(collector, line);
        // The count and the check for cancelling wait for the timer, so that short lines do not
        // each cost a redraw.
        if (!TimerExpired(countShown)) continue;
        countShown = NewTimer(1);
        if (collector.Count() > 0) box.SetLine(2, IntToStr(collector.Count()) + GetString(Text::FoundCount));
        // Stopping only ends the loop: the entries found so far still become the list. A read
        // error, in contrast, discards them.
        if (box.CheckCancel() && (QuitAgreed() || Confirm(Text::StopOperation))) break;
    }
    if (reader->Error() != DosError::None) return reader->Error();
    return collector.TakeFiles();
}

}  // namespace

std::unique_ptr<TListDrive> NewListFileDrive(std::string_view name, int mode) {
    // The full path is what the drive and the history keep, so it does not depend on a later
    // current directory.
    const std::string path = FExpandEx(name);
    auto files = ReadListFile(path);
    if (!files) {
        ShowError(Text::CannotReadListFile, FitName(path, kPathWidth));
        return nullptr;
    }
    if (files->Empty()) {
        MessageBoxStr("\x03%s", {GetString(Text::NoFilesFound)}, kErrorBox);
        return nullptr;
    }

    auto drive = std::make_unique<TListDrive>(path, std::move(*files), mode);
    // The constructor has made this a FoundFiles list. GoRoot goes by the kind, while the title
    // and GoUpDir go by listFile, so both have to be set.
    drive->kind = DriveKind::ListFile;
    drive->listFile = path;
    app::AddDirHistory(path, DriveKind::ListFile);
    return drive;
}

}  // namespace panels
