/*
 * Reads one directory into the list that a panel shows, with totals, sizes and the name of its
 * description file. ScanDirectory lists the disk once; TakeEntries filters that listing and counts
 * the files, and the description file is chosen from the same listing. The parent record and the
 * sizes from the tree have to be in place before the list is sorted. The smaller functions also
 * serve other scans and the totals line.
 */
#include "panels/drives/directory_scan.h"

#include "core/files/drive_settings.h"
#include "core/files/files.h"
#include "core/files/masks.h"
#include "core/files/paths.h"
#include "core/system/memory.h"
#include "core/text/numbers.h"
#include "panels/descriptions/descriptions.h"
#include "panels/records/busy_glyph.h"
#include "panels/records/file_rec_factory.h"
#include "panels/tree/tree_cache.h"
#include "resources/panels/drives.h"
#include "tui/resources/strings.h"

namespace panels {
namespace {

using namespace core;
using tui::GetString;

bool IsRoot(std::string_view dir) { return WithSeparator(dir) == GetRootPath(dir); }

bool PassesMask(const DirEntry& entry, std::string_view mask, bool longNames) {
    // An entry without a short name is tested by its long one, whatever longNames says.
    return MatchFilterList(longNames || entry.shortName.empty() ? entry.name : entry.shortName, mask);
}

void TakeEntries(ScannedDirectory& scan, const host::Listing& listing, const SharedPath& dir, std::string_view mask,
                 bool longNames) {
    const bool filters = !MasksEverything(mask);
    FileRecFactory factory;
    BusyGlyph busy;
    // One place more than the listing has, for the parent record that ScanDirectory may insert.
    scan.files.Items().reserve(listing.size() + 1);
    for (const DirEntry entry : listing) {
        busy.Turn();
        if ((scan.incomplete = LowMemory())) return;
        // The mask and the totals apply to files only; subdirectories pass any mask.
        const bool isFile = !entry.attr.Has(FileAttr::Directory);
        if (!IsShown(entry) || (isFile && filters && !PassesMask(entry, mask, longNames))) continue;

        scan.files.Append(factory.Make(entry, dir));
        if (isFile) {
            ++scan.fileCount;
            scan.totalSize += entry.size;
        }
    }
}

}  // namespace

ScannedDirectory ScanDirectory(std::string_view dir, std::string_view mask, SortMode sortMode, PanelOptions options,
                               bool longNames) {
    ScannedDirectory scan{.files = TFileRecList(sortMode)};
    scan.files.panelOptions = options;
    const SharedPath owner = SharePath(dir);

    if (const auto listing = ListDirectory(dir)) {
        TakeEntries(scan, *listing, owner, mask, longNames);
        // The unfiltered listing is searched, so the description file is found even if the mask or
        // its Hidden attribute keeps it out of the panel.
        if (const std::string name = ChooseDescriptionFile(*listing); !name.empty()) {
            scan.descriptionFile = MakePath(dir, name);
        }
    } else {
        scan.status = listing.Error();
    }

    std::vector<FileRecPtr>& records = scan.files.Items();
    // Below the root ".." is added when the listing does not begin with it. This also holds after
    // a failure, so the user can still leave the directory.
    if (!IsRoot(dir) && (records.empty() || !records.front()->IsParent())) {
        records.insert(records.begin(), NewParentRec(owner));
    }
    if (scan.status && options.Has(app::PanelOption::DirectorySizes)) TakeSizesFromTree(scan.files);
    if (sortMode != SortMode::Unsorted) scan.files.Sort();
    return scan;
}

bool IsShown(const DirEntry& entry) {
    if (entry.attr.Has(FileAttr::VolumeId)) return false;
    // ".." is shown even if it is marked hidden.
    return !entry.attr.Has(FileAttr::Hidden) || entry.IsParent() || GetDriveSettings().showHidden;
}

void TakeSizesFromTree(const TFileRecList& files) {
    for (const FileRecPtr& rec : files) {
        const std::string_view dir = rec->Directory();
        // Paths inside archives, such as C:\a.zip:\dir, have a second colon and are unknown to the
        // drive's tree.
        if (rec->kind != FileKind::Directory || !HasDrive(dir) || HasColonAfterDrive(dir)) continue;
        // A scan that the user has stopped is not begun again for the next directory.
        if (!GetDirTree(dir.front(), true)) return;
        // The parent record gets the size of the directory being shown, not of the one above it.
        rec->size = GetDirSizeFromTree(rec->IsParent() ? std::string(dir) : rec->FullName());
    }
}

// Just these spellings are recognized. Another list that lets everything pass still works, but
// each file is then tested.
bool MasksEverything(std::string_view mask) { return mask.empty() || mask == "*.*" || mask == "*"; }

std::string FormatTotalsText(std::int64_t entries, std::int64_t files, std::int64_t totalSize) {
    // Directories count here: with two of them and no files the line gives a total of 0 files
    // instead of the text for an empty list.
    if (entries == 0) return GetString(Text::NoFiles);
    return GetString(Text::Total) + IntToStr(files) + "~ " + GetString(files == 1 ? Text::File : Text::Files) +
           GetString(Text::With) + '~' + FormatSize(totalSize) + "~ " +
           GetString(totalSize == 1 ? Text::Byte : Text::Bytes);
}

}  // namespace panels
