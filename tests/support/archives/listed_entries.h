#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "archives/archive_reading.h"

namespace test {

// An entry as a listing shows it: its name with "/" between the parts, and its size.
using Listed = std::pair<std::string, std::uint64_t>;

struct ArchiveListing {
    archives::ReadOutcome outcome = archives::ReadOutcome::NotArchive;
    std::string sign;
    std::set<Listed> entries;
};

// Everything that the readers find in an archive file.
ArchiveListing ListArchive(std::string_view dosPath);
// The same for an archive given as bytes.
ArchiveListing ListArchiveBytes(std::string_view bytes, std::string fileName = "C:\\sample");

}  // namespace test
