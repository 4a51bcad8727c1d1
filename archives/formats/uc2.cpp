/*
 * Recognises a UC2 archive by its first four bytes and leaves the listing to an external lister.
 * The reader delivers no entry of its own: its first call puts the lister into scan.lister and
 * ends the scan at once.
 */
#include "archives/formats/external_listing.h"
#include "archives/formats/format.h"

// UC2: "UC2" 1Ah begins the archive. Only UC2 itself lists it.

namespace archives {
namespace {

constexpr ArchiverDefaults kDefaults{
    .texts = {.packer = "UC",
              .unpacker = "UC",
              .extract = "E",
              .extractWithPathnames = "ES",
              .add = "A",
              .move = "AM",
              .erase = "D",
              .test = "T",
              .forceMode = "-F",
              .fastestCompression = "-TF",
              .fastCompression = "-TF",
              .normalCompression = "-TN",
              .goodCompression = "-TT",
              .bestCompression = "-TT"},
    .listChar = '@',
    .passDirNames = false,
    .useLfn = false,
};

bool IsUc2(ArcScan& scan) {
    const std::string mark = scan.stream.ReadChars(4);
    return scan.stream.Ok() && mark == "UC2\x1A";
}

struct Uc2Reader {
    ArcStatus GetFile(ArcScan& scan, const TArchiver& archiver) {
        // The lister has to be in place before End is returned, since the scan object is all that
        // this reader hands back besides the status.
        scan.lister = MakeExternalLister(archiver, "~D", scan.fileName);
        return ArcStatus::End;
    }
};

using TUc2Archiver = TFormatArchiver<Uc2Reader, kUc2Format>;

}  // namespace

const FormatSpec kUc2Format{ArchiverId::Uc2,       "UC2:", 9219, kDefaults, IsUc2, TUc2Archiver::Make,
                            TUc2Archiver::Register};

}  // namespace archives
