#pragma once

namespace panels {

// Gives the record list, the disk, list and temporary drives and the directory tree their stream type numbers.
void RegisterDrives();

}  // namespace panels
