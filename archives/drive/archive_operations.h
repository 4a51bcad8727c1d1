#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "panels/records/file_rec_list.h"
#include "panels/tools/copy_tool.h"
#include "panels/tools/unpack_tool.h"

namespace tui {
class TView;
}

// What changes an archive or takes its entries out: each builds its archiver's job and hands the program over to
// it. A job that runs does not return here; the drives read their archives again afterwards.

namespace archives {

class TArcDrive;

// Where a copy or a drop lands inside an archive: "ZIP:C:\a.zip" or "C:\a.zip:\docs".
struct ArchivePlace {
    std::string archive;
    std::string inner;  // "" for the root, else "\docs"
    std::string sign;   // when the text named the format
};
std::optional<ArchivePlace> ParseArchivePlace(std::string_view target);

// Asks with the pack dialog, then packs disk files, or entries of another archive, into the archive. A proposal
// without a directory lies beside the files.
void PackFiles(std::string_view proposal, const panels::TFileRecList& files, tui::TView* panel, bool move,
               std::string_view inner = {}, std::string_view sign = {});
// Files copied or dropped onto the drive's panel.
void PackIntoArchive(TArcDrive& drive, const panels::TFileRecList& files, tui::TView* panel, bool move);
void EraseFromArchive(TArcDrive& drive, const panels::TFileRecList& files);
// What erasing the entries names to the archiver: every entry in and below the directories among them, by the bytes
// that the archive holds. Nothing, after a message, for a name that cannot be handed over.
std::optional<std::vector<std::string>> StoredNamesForErasing(const TArcDrive& drive,
                                                              const panels::TFileRecList& files);
// Asks where to, and unpacks the entries there, or packs them into another archive; a move then erases them.
void CopyOutOfArchive(TArcDrive& drive, const panels::TFileRecList& files, tui::TView* panel,
                      const panels::CopyPreset& preset, bool move);
// Asks for a directory, and unpacks the whole archive there.
void ExtractWholeArchive(std::string_view archive);

// A copy of an archive that was taken out of another for a look, and that goes with its drive.
void EraseTempArchive(std::string_view path);

// After the restart from a move into an archive that went well: drops the descriptions that the list names, and the
// list.
void ForgetMovedDescriptions(std::string_view list);

// The steps that unpack entries of one archive directory.
bool AddUnpackSteps(host::Job& job, const panels::UnpackRequest& request);

}  // namespace archives
