#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "archives/archive_scan.h"

namespace core {
class TTextReader;
}

// AIN and UC2 archives are listed by their own archivers, into a text file that is read once they are done.

namespace archives {

class TArchiver;
class TArcListing;

// Where the archiver writes the listing.
std::string ExternalListingPath();

// The job that has the archiver write the listing, with `command` ("v", "~D") between the program and the archive,
// and the restart action that imports it: "[AIN:" or "[UC2:", the listing file, "]" and the archive.
ExternalLister MakeExternalLister(const TArchiver& archiver, std::string_view command, std::string_view archive);

// What a restart action names, without its "[".
struct ExternalListingRequest {
    std::string sign;  // "AIN:" or "UC2:"
    std::string listingFile;
    std::string archive;
};
std::optional<ExternalListingRequest> ParseListingRequest(std::string_view action);

// The entries of the listings that those archivers write. Lines that do not fit their form end the reading.
std::unique_ptr<TArcListing> ReadUc2Listing(core::TTextReader& reader);
std::unique_ptr<TArcListing> ReadAinListing(core::TTextReader& reader);

// Why an import gave no listing.
enum class ImportOutcome : std::uint8_t { Done, NotOurs, ArchiverFailed, Unreadable, Empty };

struct ImportedListing {
    ImportOutcome outcome = ImportOutcome::NotOurs;
    std::unique_ptr<TArcListing> listing;
    std::string archive;
};

// Reads the listing that a restart action names, and erases it. UC2 leaves its result file in `resultDir` when it has
// succeeded; without it the listing is not trusted, and stays.
ImportedListing ReadExternalListing(std::string_view action, std::string_view resultDir);

}  // namespace archives
