/*
 * Recognises an AIN archive by the checksum of its header and leaves the listing to the archiver.
 * IsAin puts the stream back to the start of the scan, and GetFile reads no entry itself but gives
 * the scan a lister that takes over.
 */
#include "archives/formats/external_listing.h"
#include "archives/formats/format.h"
#include "core/streams/bytes.h"

// AIN: an archive header of 22 bytes, whose checksum word follows it. Only AIN itself lists it.

namespace archives {
namespace {

// The numbers of "-m" fall as the compression rises, from "-m4" for storing to "-m1". Fastest and
// fast share "-m3", good and best share "-m1".
constexpr ArchiverDefaults kDefaults{
    .texts = {.packer = "AIN",
              .unpacker = "AIN",
              .extract = "e",
              .extractWithPathnames = "x",
              .add = "a",
              .move = "m",
              .garble = "-g",
              .erase = "d",
              .test = "t",
              .forceMode = "-y",
              .sfx = "-e",
              .storeCompression = "-m4",
              .fastestCompression = "-m3",
              .fastCompression = "-m3",
              .normalCompression = "-m2",
              .goodCompression = "-m1",
              .bestCompression = "-m1"},
    .listChar = '@',
    .passDirNames = false,
    .useLfn = false,
};

constexpr std::int64_t kHeader = 22;
constexpr std::uint16_t kChecksumMask = 0x5555;

bool IsAin(ArcScan& scan) {
    core::TStream& stream = scan.stream;
    const std::vector<std::uint8_t> head = stream.ReadBytes(kHeader);
    const std::uint16_t checksum = stream.Read<std::uint16_t>();
    stream.Seek(scan.start);
    // The value at offset 14 must lie below the size of the file, which turns away most chance
    // matches before the sum is made.
    if (!stream.Ok() ||
        core::GetLittleEndian<std::uint32_t>(head, 14) >= static_cast<std::uint64_t>(stream.GetSize())) {
        return false;
    }
    // The sum of the 22 bytes wraps at 16 bits and is stored with the mask applied: a sum of
    // 0x0123 is found in the file as 0x5476.
    std::uint16_t sum = 0;
    for (const std::uint8_t c : head) sum = static_cast<std::uint16_t>(sum + c);
    return sum == (checksum ^ kChecksumMask);
}

struct AinReader {
    ArcStatus GetFile(ArcScan& scan, const TArchiver& archiver) {
        // End comes with the very first call, so the entries can come from the lister alone.
        scan.lister = MakeExternalLister(archiver, "v", scan.fileName);
        return ArcStatus::End;
    }
};

using TAinArchiver = TFormatArchiver<AinReader, kAinFormat>;

}  // namespace

const FormatSpec kAinFormat{ArchiverId::Ain,       "AIN:", 9202, kDefaults, IsAin, TAinArchiver::Make,
                            TAinArchiver::Register};

}  // namespace archives
