/*
 * Keeps the program's directories and a link to the panels, which supply the active directory and
 * hear of changes; without panels, the current directory serves and notices are dropped.
 */
#include "core/files/directories.h"

#include "core/files/files.h"
#include "core/files/paths.h"

namespace core {
namespace {

PanelDirectories* thePanels = nullptr;

}  // namespace

ProgramDirectories& Directories() {
    static ProgramDirectories directories;
    return directories;
}

// The panels are not owned, so null must be set before they are destroyed.
void SetPanelDirectories(PanelDirectories* panels) { thePanels = panels; }

std::string GetActiveDir() {
    const auto dir = thePanels ? thePanels->ActiveDir() : std::nullopt;
    return dir ? *dir : GetDirEx();
}

void NotifyDirChanged(std::string_view path) {
    if (thePanels) thePanels->DirChanged(GetDirPart(FExpandEx(path)));
}

}  // namespace core
