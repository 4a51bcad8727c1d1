#pragma once

#include <string>
#include <string_view>

// What the program is to do with a file when it comes back from a command, and which files are its to erase.

namespace app {

// Each is the first character of the pending-open text.
enum class PendingAction : char {
    View = '+',
    ViewAlternative = '-',
    ViewInternally = '!',
    ViewText = '<',
    ViewHex = '|',
    ViewDatabase = '=',
    ViewSheet = '>',
    ReadListing = '[',         // the command gets the whole text that is given as the path
    OpenArchive = '@',         // an archive unpacked from another, to be shown in a panel
    ForgetDescriptions = '#',  // a file that names the descriptions of files moved into an archive
    PlaceUnpacked = '^',       // a file that names what the archivers unpacked; also after a failure, to remove it
};

// These two prepare the next hand-over. The file is opened by the command for that action, with "path|title" as text.
void SetPendingOpen(PendingAction action, std::string_view path, std::string_view title = {});
// It does nothing to a file that is not a temporary copy.
void SetPendingErase(std::string_view path);

// Does what a pending-open text says. True when a command to open a file was posted.
bool CarryOutPendingOpen(std::string_view text);

// A temporary copy is a file that this instance had extracted, fetched or filtered into its temporary or swap
// directory for a look. Whoever is about to make one claims its path first, which erases an earlier copy, and fails if
// the path lies elsewhere or somebody else's file is there. Claims outlast commands.
[[nodiscard]] bool ClaimTempCopy(std::string_view path);
// For a file that was just created exclusively, as by `core::UniqueName`.
void AdoptTempCopy(std::string_view path);
// A viewer asks this to learn whether to erase its file when it closes (which it does not while `handingOver`).
bool IsTempCopy(std::string_view path);
// Erases the file if it is a temporary copy, and never otherwise.
void EraseTempCopy(std::string_view path);
void EraseAllTempCopies();

}  // namespace app
