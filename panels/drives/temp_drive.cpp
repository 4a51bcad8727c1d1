/*
 * Gives the shared temporary list the behaviour of a drive: the entries stay in TempList(), so
 * views of it show the same records, and adding or erasing changes that list alone and then has
 * the panels reread.
 */
#include "panels/drives/temp_drive.h"

#include <unordered_map>
#include <unordered_set>

#include "core/files/files.h"
#include "panels/records/stored_entries.h"
#include "panels/tools/copy_tool.h"
#include "resources/panels/drives.h"
#include "tui/program/message_window.h"
#include "tui/resources/strings.h"

namespace panels {

using namespace core;
using namespace tui;

TTempDrive::TTempDrive(int mode) : TListDrive(DriveKind::Temp, kTempDriveName, mode) {
    // The marks sit in the shared records, so those left from earlier use are cleared.
    for (const FileRecPtr& rec : TempList()) rec->selected = false;
}

TTempDrive::TTempDrive(TStream& stream) : TListDrive(DriveKind::Temp, stream) {
    directory = kTempDriveName;
    upDir_ = NewParentRec(SharePath(stream.ReadStr()));
}

void TTempDrive::Store(TStream& stream) const {
    // Skips TListDrive::Store on purpose: the entries have their own record, written by
    // StoreTempList.
    TDrive::Store(stream);
    stream.WriteStr(FitsStoredForm(*upDir_) ? upDir_->Directory() : std::string_view());
}

TFileRecList& TTempDrive::Files() { return TempList(); }

void TTempDrive::AcceptFiles(const TFileRecList& files, TView*, bool) {
    GetCopyPreset() = {};
    AddToTempPanel(files);
}

void TTempDrive::EraseFiles(const TFileRecList& files) {
    // A copy keeps the records, and with them the keys, alive even when `files` is the list itself.
    const TFileRecList erased = files;
    const std::unordered_set<FileKey> keys = KeysOf(erased);
    // A record goes when its key matches, even if it is a different object from the one passed in.
    std::erase_if(TempList().Items(), [&keys](const FileRecPtr& rec) { return keys.contains(FileKey(*rec)); });
    RereadPanelsForPath(kTempDriveName);
}

}  // namespace panels
