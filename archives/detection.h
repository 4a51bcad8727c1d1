#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "archives/archive_scan.h"
#include "archives/archiver.h"

namespace core {
class TIniFile;
}

// Recognising an archive by its contents, never by its name, and making the descriptor of its format.

namespace archives {

struct FormatSpec;

// Moves `scan.start` past a self-extractor's program to where the archive's data begins, and seeks there.
void FindArchiveStart(ArcScan& scan);

// Tries every format's test in a fixed order. The first that answers makes the descriptor, null when none does; the
// stream then stands where that format's reader begins.
std::unique_ptr<TArchiver> DetectArchive(ArcScan& scan, const core::TIniFile& ini);
std::unique_ptr<TArchiver> DetectArchive(ArcScan& scan);

// The type id of a sign such as "ZIP:", which must be in capitals; `kNoArchiver` for none.
std::uint8_t ArchiverIdBySign(std::string_view sign);
// Null for an id beyond the formats.
std::unique_ptr<TArchiver> NewArchiverById(std::uint8_t id, const core::TIniFile& ini);
std::unique_ptr<TArchiver> NewArchiverById(std::uint8_t id);
const FormatSpec* FindFormat(std::uint8_t id);

// Gives every descriptor type, the listing store and the stored file list their stream type numbers.
void RegisterArchiverTypes();

// The ARJ reader, which is the base descriptor's own.
ArcStatus ReadArjEntry(ArcScan& scan);

}  // namespace archives
