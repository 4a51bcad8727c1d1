#pragma once

namespace disktools {

// What a tool changed on a disk behind the views' backs.
enum class DiskChange { Files, Directories };

// Tells the panels, the information halves, the command lines and, when directories came or went, the cached
// directory trees that a tool rewrote the disk of a drive. The views take these notices as commands.
void TellViewsOfChangedDisk(char letter, DiskChange change);

}  // namespace disktools
