#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "archives/archive_scan.h"
#include "archives/archiver.h"

namespace archives {

enum class ReadOutcome : std::uint8_t {
    Listed,      // every entry was read
    Stopped,     // the visitor asked to stop
    Damaged,     // the entries before the damage were read
    External,    // only the archiver can list it: `lister` says how
    NotArchive,  // of no format that is known
    CannotOpen,
};

struct ArchiveReading {
    ReadOutcome outcome = ReadOutcome::NotArchive;
    std::unique_ptr<TArchiver> archiver;
    std::optional<ExternalLister> lister;
};

// Reads the directory of an archive file, and gives each entry to `visit` until that answers false.
ArchiveReading ReadArchive(std::string_view path, const std::function<bool(const ArcEntry&)>& visit);
// The same for an archive in a stream.
ArchiveReading ReadArchive(ArcScan& scan, const std::function<bool(const ArcEntry&)>& visit);

}  // namespace archives
