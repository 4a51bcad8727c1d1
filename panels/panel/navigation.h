#pragma once

#include <memory>
#include <string_view>

#include "panels/drives/drive.h"

// Moving a file panel to another directory or drive.

namespace panels {

class TFilePanel;

// Puts the cursor on exactly this name, or on the first entry.
void FocusName(TFilePanel& panel, std::string_view name);

// Shows the path's directory with the cursor on its last name: "C:\dir" shows the root, "C:\dir\" and "C:\dir\." the
// directory itself. "C:\a.zip:\sub\name" leads into the archive.
void GoToPath(TFilePanel& panel, std::string_view path);
// Enters a disk directory. False, with nothing changed, when it cannot be read.
bool GoToDirectory(TFilePanel& panel, std::string_view path);
// The full path of a directory named as "cd" names one: from the panel's directory or its root, or with a drive.
std::string DirectoryTarget(const TFilePanel& panel, std::string_view path);
// Says why a directory named by the user could not be entered: damage on its image, that it is not there, or that
// it cannot be read.
void ShowDirectoryNotEntered(std::string_view dir);
void GoUp(TFilePanel& panel);
void GoRoot(TFilePanel& panel);
// Enters the current directory or archive; in a list, goes to the file's own directory.
void EnterCurrent(TFilePanel& panel);
void ShowInOwnDirectory(TFilePanel& panel);
// Enters the file if it is an archive or a tape catalogue.
bool OpenFileAsDrive(TFilePanel& panel, std::string_view path);

// This alone does not read the directory. False, with the old drive kept, for a letter that is no drive.
bool SwitchToDiskDrive(TFilePanel& panel, char letter);
// A disk or link drive replaces the panel's; any other keeps it, to give it back when it is left. Null does nothing.
void InstallDrive(TFilePanel& panel, std::unique_ptr<TDrive> drive);
// Puts another drive in the place of the panel's, with the same drive to go back to.
void TakeOfferedDrive(TFilePanel& panel, std::unique_ptr<TDrive> drive);
void TakeBackPreviousDrive(TFilePanel& panel);
void LeaveLinkDrive(TFilePanel& panel);

// For an answer of the drive menu: "C:", "TEMP:", "+C" or a directory.
void ChangeDrive(TFilePanel& panel, std::string_view choice);
void DriveMenuCommand(TFilePanel& panel);
void DirHistoryCommand(TFilePanel& panel);

// Reads again if the panel shows the directory or one below it.
void DirectoryChanged(TFilePanel& panel, std::string_view path);

}  // namespace panels
