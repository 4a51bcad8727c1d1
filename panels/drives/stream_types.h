#pragma once

namespace panels {

// Gives the record list and the disk, list and temporary drives their stream type numbers.
void RegisterDrives();

}  // namespace panels
