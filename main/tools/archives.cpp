// Archives: their drives, the archivers' settings, the archivers that change them, their stream types, and what find
// files reads of them.

#include "app/run/hand_over.h"
#include "app/settings/archive_settings.h"
#include "archives/archive_search.h"
#include "archives/archiver_editor.h"
#include "archives/detection.h"
#include "archives/drive/arc_drive.h"
#include "archives/drive/archive_operations.h"
#include "archives/drive/archive_tools.h"
#include "archives/drive/unpack_staging.h"
#include "core/objects/registry.h"
#include "main/tool.h"
#include "panels/tools/wired.h"
#include "resources/app/commands.h"

namespace korvalith {
namespace {

// Both objects last until the process ends, so the addresses that ConnectArchives hands out stay
// valid for as long as there are views.
archives::TArchiveSearch archiveSearch;
archives::TArchiveTools archiveTools;

// Registration comes before the desktop is restored, so an archive drive in a stored panel has a
// known type by then.
void RegisterTypes() {
    archives::RegisterArchiverTypes();
    core::RegisterType<archives::TArcDrive>(archives::kArcDriveType);
}

// One object answers the four interfaces for tools, unpacking, packing and archive targets, so
// whatever state it keeps is shared by them. The search inside archives is an object of its own.
void ConnectArchives() {
    panels::Wired<fileops::ArchiveSearchTool>() = &archiveSearch;
    panels::Wired<panels::ArchiveTool>() = &archiveTools;
    panels::Wired<panels::UnpackTool>() = &archiveTools;
    panels::Wired<panels::PackTool>() = &archiveTools;
    panels::Wired<fileops::ArchiveTargetTool>() = &archiveTools;
}

}  // namespace

// No row here clears its event, though several read it: an archiver's number comes from the
// command itself, and a text from the event's information.
Tool ArchivesTool() {
    return {
        .commands =
            {
                {Cmd::EditCurrentArchiver,
                 [] {
                     // This opens the same editor as the run of commands below, but takes the
                     // number from the settings.
                     archives::EditArchiver(static_cast<std::uint8_t>(app::GetArchiveSettings().defaultArchiverId));
                 }},
                {Cmd::EditFirstArchiver, Cmd::EditLastArchiver,
                 [](tui::TEvent& event) {
                     // The distance from the start of the run is the archiver's number:
                     // EditFirstArchiver gives 0, and the command three after it gives 3.
                     archives::EditArchiver(static_cast<std::uint8_t>(event.command - Cmd::EditFirstArchiver));
                 }},
                {Cmd::SaveArchiverIni, archives::SaveAllArchivers},
                {Cmd::ReadExternalListing,
                 [](tui::TEvent& event) { archives::ImportExternalListing(event.info.Text()); }},
                {Cmd::OpenArchiveCopy, [](tui::TEvent& event) { archives::OpenArchiveCopy(event.info.Text()); }},
                {Cmd::ForgetMovedDescriptions,
                 [](tui::TEvent& event) { archives::ForgetMovedDescriptions(event.info.Text()); }},
                {Cmd::PlaceUnpacked, [](tui::TEvent& event) { archives::PlaceUnpacked(event.info.Text()); }},
            },
        .registerTypes = RegisterTypes,
        .connect = ConnectArchives,
        .start =
            [] {
                // Skipped when the program comes back from a command, so what was unpacked before
                // the hand-over is not removed then.
                if (app::IsFirstStart()) archives::RemoveAbandonedUnpacks();
            },
    };
}

}  // namespace korvalith
