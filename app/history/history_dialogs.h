#pragma once

#include <string>

#include "app/drive_kind.h"
#include "tui/resources/ids.h"

// The dialogs in which the user picks, pins, moves, edits and deletes the entries of a history.

namespace app {

// What `Cmd::OpenArchivedFile` carries: a viewed file that lies inside an archive.
struct ArchivedFile {
    std::string archive;     // the path to make an archive drive on
    std::string directory;   // inside the archive
    std::string path;        // inside the archive
    tui::CommandId command;  // for the drive's `OpenFile`
};

// Puts the chosen command on the command line and, if the user asks for that, runs it.
void ChooseFromCommandHistory();

// The chosen directory; empty for none.
std::string ChooseFromDirHistory(DriveKind kind);

// Both send the application the command that opens the chosen file.
void ChooseFromEditHistory();
void ChooseFromViewHistory();

}  // namespace app
