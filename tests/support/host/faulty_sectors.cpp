/*
 * Hands sector reads and writes to the inner device unless the fields that a test has set call for
 * a failure.
 */
#include "tests/support/host/faulty_sectors.h"

namespace test {

host::Status FaultySectorsVolume::Sectors::Read(std::int64_t first, std::span<std::uint8_t> buffer) {
    if (failReads) return host::DosError::ReadFault;
    const auto count = static_cast<std::int64_t>(buffer.size() / SectorSize());
    // Reading 4 sectors from 8 covers 8 to 11: a bad sector 11 fails it, 12 does not.
    if (badSector && first <= *badSector && *badSector < first + count) return host::DosError::SeekFault;
    return inner->Read(first, buffer);
}

host::Status FaultySectorsVolume::Sectors::Write(std::int64_t first, std::span<const std::uint8_t> bytes) {
    ++writes;
    // Counts down to 0 and stops there; after that, writes go through.
    if (failingWrites > 0 && failingWrites--) return host::DosError::WriteFault;
    return inner->Write(first, bytes);
}

}  // namespace test
