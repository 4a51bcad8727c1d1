/*
 * Runs an archive reader over a DOS path or over bytes in memory and gathers what it reports into
 * one listing. Both public functions give Collect a lambda that starts the read with Collect's own
 * visitor.
 */
#include "tests/support/archives/listed_entries.h"

#include <algorithm>

#include "core/streams/bytes.h"
#include "core/streams/memory_stream.h"

namespace test {
namespace {

ArchiveListing Collect(
    const std::function<archives::ArchiveReading(const std::function<bool(const archives::ArcEntry&)>&)>& read) {
    ArchiveListing listing;
    const archives::ArchiveReading reading = read([&](const archives::ArcEntry& entry) {
        std::string name = entry.name;
        // A stored name "a\b.txt" is listed as "a/b.txt". The entries form a set, so archive order
        // is lost and a repeated name with the same size counts once.
        std::ranges::replace(name, '\\', '/');
        listing.entries.emplace(name, entry.size);
        return true;
    });
    listing.outcome = reading.outcome;
    if (reading.archiver) listing.sign = reading.archiver->GetSign();
    return listing;
}

}  // namespace

ArchiveListing ListArchive(std::string_view dosPath) {
    return Collect([&](const auto& visit) { return archives::ReadArchive(dosPath, visit); });
}

ArchiveListing ListArchiveBytes(std::string_view bytes, std::string fileName) {
    core::TSpanStream stream(core::AsBytes(bytes));
    archives::ArcScan scan(stream, std::move(fileName));
    return Collect([&](const auto& visit) { return archives::ReadArchive(scan, visit); });
}

}  // namespace test
