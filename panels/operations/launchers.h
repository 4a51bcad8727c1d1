#pragma once

#include <string>

// The panel's commands that gather its files, hand them to a drive or a tool, and bring the panel up to date.

namespace panels {

class TFilePanel;

void CopyOrMoveFiles(TFilePanel& panel, bool move, bool currentOnly);
void EraseSelected(TFilePanel& panel, bool currentOnly);
void MakeListOfSelected(TFilePanel& panel);
// Offers the files to whichever view wants them.
void SendCollection(TFilePanel& panel);
void PackSelected(TFilePanel& panel);
void PrintSelected(TFilePanel& panel);
void SplitOrJoinCurrent(TFilePanel& panel);

// Puts the cursor on the new directory.
void MakeDirectoryCommand(TFilePanel& panel);
// Empty when none was chosen.
std::string AskGoToDirectory(const TFilePanel& panel);

}  // namespace panels
