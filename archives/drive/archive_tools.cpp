#include "archives/drive/archive_tools.h"

#include "app/directories.h"
#include "app/run/pending_open.h"
#include "app/run/run_command.h"
#include "app/run/user_screen_view.h"
#include "archives/archive_reading.h"
#include "archives/drive/arc_drive.h"
#include "archives/drive/archive_operations.h"
#include "archives/entry_names.h"
#include "archives/formats/external_listing.h"
#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/screen/screen.h"
#include "panels/drives/archived_entries.h"
#include "panels/panel/file_panel.h"
#include "panels/panel/panel_messages.h"
#include "resources/app/commands.h"
#include "resources/archives/archive_drive.h"
#include "resources/panels/commands.h"
#include "tui/program/all_views.h"
#include "tui/program/desktop.h"
#include "tui/program/message_box.h"

namespace archives {
namespace {

using namespace core;
using namespace panels;

bool IsCurrentCopy(std::string_view path, const TFileRec& rec) {
    const auto info = GetFileInfo(path, Links::Keep);
    return info && info->kind == host::FileKind::Regular && info->size == rec.size &&
           host::ToDosTime(info->modified) == PackFileRecTime(rec);
}

std::unique_ptr<TArcDrive> OpenCopy(std::string_view copy, int mode) {
    std::unique_ptr<TArcDrive> drive = TArcDrive::Open(copy, {}, mode);
    if (!drive) {
        app::EraseTempCopy(copy);
        return nullptr;
    }
    drive->deleteOnRelease = true;
    return drive;
}

// An entry that is an archive itself is unpacked for a look, and shown when the archiver is back. A directory of
// the archive gives the drive there; a place that ends in a separator, as the history keeps it, is one even where
// the archive stores the directory as an entry of its own.
std::unique_ptr<TDrive> OpenInner(std::string_view archive, std::string_view inner, int mode) {
    if (IsSeparator(inner.back())) return TArcDrive::Open(archive, inner, mode);
    std::string wanted(inner);
    std::replace(wanted.begin(), wanted.end(), '/', '\\');
    if (!wanted.starts_with('\\')) wanted.insert(0, 1, '\\');
    std::optional<ArcEntry> found;
    ReadArchive(archive, [&](const ArcEntry& entry) {
        if (entry.attr.Has(ArcAttr::Directory) || MakeEntryPath(entry.name, false).path != wanted) return true;
        found = entry;
        return false;
    });
    if (!found) return TArcDrive::Open(archive, inner, mode);

    const std::size_t cut = wanted.rfind('\\');
    FileRecPtr rec = NewFileRecFromSearch(
        wanted.substr(cut + 1), {}, static_cast<std::int64_t>(std::min<std::uint64_t>(found->size, INT64_MAX)),
        found->dateTime, {}, SharePath(std::string(archive) + ":" + wanted.substr(0, cut + 1)));
    const std::string copy = ArchivedEntryCopy(*rec);
    if (IsCurrentCopy(copy, *rec)) return OpenCopy(copy, mode);
    TFileRecList entry;
    entry.Append(rec);
    const auto job = PlanExtraction(entry, UnpackAction::Extract, GetDirPart(copy), {}, true);
    if (!job) return nullptr;
    EraseFileEx(copy);
    app::AdoptTempCopy(copy);
    app::SetPendingOpen(app::PendingAction::OpenArchive, copy);
    app::RunJob(*job);
    app::SetPendingErase({});
    return nullptr;
}

// Has the archive's own archiver write its listing; the active panel takes the drive that it gives after the restart.
std::unique_ptr<TDrive> ListExternally(ExternalLister lister) {
    if (TFilePanel* panel = ActivePanel()) panel->awaitingDrive = true;
    app::SetPendingOpen(app::PendingAction::ReadListing, std::string_view(lister.restartAction).substr(1));
    // The lister's output is of no interest: the user screen keeps what the last command left.
    std::optional<ScreenImage> userScreen = Screen().startupScreen;
    const tui::ViewRef<app::TUserScreenView> keeper = userScreen ? app::ShowUserScreenWindow(false) : nullptr;
    app::RunJob(lister.job);
    // Still here: the lister was not run.
    if (keeper) {
        tui::Desktop()->Delete(keeper);
        Screen().startupScreen = std::move(userScreen);
    }
    app::SetPendingErase({});
    if (TFilePanel* panel = ActivePanel()) panel->awaitingDrive = false;
    return nullptr;
}

std::unique_ptr<TDrive> OpenArchive(std::string_view archive, std::string_view inner, int mode) {
    std::optional<ExternalLister> lister;
    std::unique_ptr<TArcDrive> drive = TArcDrive::Open(archive, inner, mode, &lister);
    if (drive) return drive;
    return lister ? ListExternally(*std::move(lister)) : nullptr;
}

}  // namespace

void ImportExternalListing(std::string_view action) {
    ImportedListing imported = ReadExternalListing(action, app::TempDirectory());
    std::unique_ptr<TDrive> drive;
    switch (imported.outcome) {
        case ImportOutcome::Done: drive = TArcDrive::WithListing(imported.archive, std::move(imported.listing)); break;
        case ImportOutcome::Empty: tui::ShowError(Text::ArchiveEmpty); break;
        case ImportOutcome::ArchiverFailed:
        case ImportOutcome::Unreadable: tui::ShowError(Text::ArchiveListingFailed, imported.archive); break;
        case ImportOutcome::NotOurs: break;
    }
    // The panel that asked for the listing takes the offer; after the restart that a lister needs, none waits, and
    // the active panel shows it.
    if (drive) tui::MessageAllViews(tui::EventKind::Broadcast, Cmd::DriveOffered, &drive);
    if (drive) InstallInActivePanel(drive);
    if (TFilePanel* panel = ActivePanel()) panel->awaitingDrive = false;
}

void OpenArchiveCopy(std::string_view text) {
    const std::string path(text.substr(0, text.find('|')));
    std::unique_ptr<TDrive> drive = OpenCopy(path, 1);
    if (drive) InstallInActivePanel(drive);
}

std::unique_ptr<panels::TDrive> TArchiveTools::OpenContainer(std::string_view path, int viewMode) {
    const std::size_t from = path.size() > 2 && path[1] == ':' ? 2 : 0;
    const std::size_t colon = path.find(':', from);
    const std::string_view archive = path.substr(0, colon);
    const std::string_view inner = colon == std::string_view::npos ? std::string_view() : path.substr(colon + 1);
    const auto info = core::GetFileInfo(archive);
    if (!info || info->kind != host::FileKind::Regular) return nullptr;
    if (!inner.empty() && inner != "\\" && inner != "/") return OpenInner(archive, inner, viewMode);
    return OpenArchive(archive, inner, viewMode);
}

std::string TArchiveTools::ArchivePathOf(const panels::TDrive& archive) {
    return static_cast<const TArcDrive&>(archive).PlacePath();
}

bool TArchiveTools::ReadArchiveDirectory(panels::TDrive& archive) {
    return static_cast<TArcDrive&>(archive).ReadArchiveDirectory();
}

void TArchiveTools::ExtractArchive(std::string_view path) { ExtractWholeArchive(path); }

bool TArchiveTools::AddUnpackSteps(host::Job& job, const panels::UnpackRequest& request) {
    return archives::AddUnpackSteps(job, request);
}

void TArchiveTools::RunArchiverOnFiles(std::string_view archiveName, const panels::TFileRecList& files,
                                       tui::TView& panel) {
    PackFiles(archiveName, files, &panel, false);
}

bool TArchiveTools::CopyToArchive(std::string_view target, const panels::CopyRequest& request) {
    const std::optional<ArchivePlace> place = ParseArchivePlace(target);
    if (!place) return false;
    std::string sign = place->sign;
    if (sign.empty()) {
        const ArchiveReading reading = ReadArchive(place->archive, [](const ArcEntry&) { return false; });
        if (reading.archiver) sign = reading.archiver->GetSign();
    }
    PackFiles(place->archive, request.files, request.panel, request.move, place->inner, sign);
    return true;
}

}  // namespace archives
