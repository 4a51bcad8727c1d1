#pragma once

#include <cstdint>

// The dialog that edits a format's section of ARCHIVER.INI, and the command that writes every section.

namespace archives {

// Edits the settings of the archiver with this type id, and writes its section when the user says OK.
void EditArchiver(std::uint8_t id);
// Writes every format's section, filling in the keys that are missing.
void SaveAllArchivers();

}  // namespace archives
