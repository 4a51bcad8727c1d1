#pragma once

namespace disktools {

// Asks for the drive, the format and the label, and formats one diskette after another while the user wants.
void FormatDisk();

}  // namespace disktools
