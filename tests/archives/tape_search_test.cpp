/*
 * Runs tape searches over small TDR and AVT catalogues built in memory, and over directories of
 * such files on a temporary drive. Each search takes its criteria at construction, reads a
 * catalogue, and gathers a flat list in which headings for catalogue and directory stand before
 * the files found. The helper Lines turns that list into short strings, so one comparison covers
 * order, headings and names. Broken catalogues are made by overwriting a few bytes of a good one.
 */
#include "archives/tape/tape_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/streams/memory_stream.h"
#include "tests/support/archives/tape_catalogs.h"
#include "tests/support/host/temp_drive.h"

namespace archives {
namespace {

// The leading number is the depth: BOXES at 2 follows A at 1 and so becomes \A\BOXES.
const std::vector<test::TdrDir> kTree = {
    {0, "           ", {{"ROOT    TXT", 0x20, 10, ""}}},
    {1, "A          ", {{"README  TXT", 0x20, 100, "About the Games"}, {"BIG     DAT", 0x21, 5000, ""}}},
    {2, "BOXES      ", {{"DEEP    DAT", 0x20, 7, ""}}},
};

// Records are made from the leaves up, because each one stores the offsets of the records it
// points to. The walk goes to the left record first, so docs and its contents come before top.txt.
test::Bytes MakeAvt() {
    test::AvtMaker m;
    const std::uint32_t inner = m.Record("inner.txt", false, 3, 0, 0, "Described Here");
    const std::uint32_t dir = m.Record("docs", true, inner);
    const std::uint32_t root = m.Record("top.txt", false, 2, dir, 0);
    m.Root(root);
    return m.b;
}

// A heading is told from a file by its prefix: # for a catalogue, D for a directory, two spaces
// for a file.
std::vector<std::string> Lines(const TTapeSearch& search) {
    std::vector<std::string> lines;
    for (const TTapeFindItem& item : search.Results()) {
        lines.push_back(item.kind == TapeFindKind::Catalog     ? "# " + item.text
                        : item.kind == TapeFindKind::Directory ? "D " + item.text
                                                               : "  " + item.name);
    }
    return lines;
}

TEST(TapeSearch, TdrResultsComeUnderCatalogueAndDirectoryHeadings) {
    struct Case {
        TapeFindCriteria criteria;
        std::vector<std::string> lines;
    };
    // The text is found in README's description, About the Games, whatever the case of the
    // letters.
    TapeFindCriteria text;
    text.text = "games";
    // ROOT with 10 bytes and DEEP with 7 pass the limit of 50, while README with 100 and BIG with
    // 5000 do not.
    TapeFindCriteria small;
    small.ranges = true;
    small.maxSize = 50;
    small.attrMask = 0x20;
    // With B*.* the directory BOXES matches by its own name, so its heading stands with no file
    // under it.
    const Case kCases[] = {
        {{}, {"# T.TDR", "D \\", "  ROOT.TXT", "D \\A", "  README.TXT", "  BIG.DAT", "D \\A\\BOXES", "  DEEP.DAT"}},
        {{.mask = "*.TXT"}, {"# T.TDR", "D \\", "  ROOT.TXT", "D \\A", "  README.TXT"}},
        {{.mask = "B*.*"}, {"# T.TDR", "D \\A", "  BIG.DAT", "D \\A\\BOXES"}},
        {text, {"# T.TDR", "D \\A", "  README.TXT"}},
        {small, {"# T.TDR", "D \\", "  ROOT.TXT", "D \\A\\BOXES", "  DEEP.DAT"}},
    };
    for (const Case& c : kCases) {
        core::TMemoryStream stream(test::MakeTdr(kTree).data);
        TTapeSearch search(c.criteria);
        search.SearchCatalog(stream, "T.TDR");
        EXPECT_EQ(Lines(search), c.lines) << c.criteria.mask << " " << c.criteria.text;
    }
}

TEST(TapeSearch, ATdrCatalogueThatIsNotWellFormedIsSkipped) {
    test::Bytes bytes = test::MakeTdr(kTree);
    bytes.Put32(20, 1234);
    core::TMemoryStream stream(bytes.data);
    TTapeSearch search({});
    search.SearchCatalog(stream, "T.TDR");
    // Not even the heading of a rejected catalogue is left in the results.
    EXPECT_TRUE(search.Results().empty());
}

TEST(TapeSearch, AvtFilesAreFoundByNameAndDescriptionButDirectoriesAreNot) {
    TapeFindCriteria text;
    text.text = "described here";
    for (const auto& [criteria, lines] : {
             std::pair{TapeFindCriteria{},
                       std::vector<std::string>{"# T.AVT", "D \\docs", "  inner.txt", "D \\", "  top.txt"}},
             std::pair{text, std::vector<std::string>{"# T.AVT", "D \\docs", "  inner.txt"}},
         }) {
        core::TMemoryStream stream(MakeAvt().data);
        TTapeSearch search(criteria);
        search.SearchCatalog(stream, "T.AVT");
        EXPECT_EQ(Lines(search), lines);
        EXPECT_FALSE(search.Damaged());
    }
}

TEST(TapeSearch, AnEntryAfterASubdirectoryComesUnderItsOwnDirectoryAgain) {
    test::AvtMaker m;
    const std::uint32_t inner = m.Record("inner.txt", false, 3);
    const std::uint32_t before = m.Record("a.txt", false, 1);
    const std::uint32_t after = m.Record("z.txt", false, 2);
    // The directory has a.txt on its left and z.txt on its right, so its contents fall between two
    // files of the root. The heading of the root must then be given again, or z.txt would seem to
    // lie in \m.
    m.Root(m.Record("m", true, inner, before, after));
    core::TMemoryStream stream(m.b.data);
    TTapeSearch search({});
    search.SearchCatalog(stream, "T.AVT");
    EXPECT_EQ(Lines(search),
              (std::vector<std::string>{"# T.AVT", "D \\", "  a.txt", "D \\m", "  inner.txt", "D \\", "  z.txt"}));
}

TEST(TapeSearch, ALoopingAvtCatalogueEndsTheSearch) {
    test::Bytes bytes = MakeAvt();
    // Two bytes are enough for these offsets because the catalogue is far smaller than 64 KB. The
    // first field of the root record is its left link, which leads to docs.
    const std::uint32_t root = bytes.data[20] | bytes.data[21] << 8;
    const std::uint32_t dir = bytes.data[root] | bytes.data[root + 1] << 8;
    bytes.Put32(dir + 8, root);  // the directory holds the tree it lies in
    core::TMemoryStream stream(bytes.data);
    TTapeSearch search({});
    search.SearchCatalog(stream, "T.AVT");
    EXPECT_TRUE(search.Damaged());
    // The catalogue holds two files, so a higher count would mean that a record was visited twice.
    EXPECT_LE(search.FileCount(), 2U);
}

TEST(TapeSearch, EveryCatalogueOfADirectoryIsSearched) {
    test::TempDrive drive;
    const test::Bytes tdr = test::MakeTdr(kTree);
    const test::Bytes avt = MakeAvt();
    drive.Write("tapes/ONE.TDR", std::string(tdr.data.begin(), tdr.data.end()));
    drive.Write("tapes/two.avt", std::string(avt.data.begin(), avt.data.end()));
    drive.Write("tapes/other.txt", "not a catalogue");
    TapeFindCriteria criteria;
    criteria.mask = "*.TXT";
    TTapeSearch search(criteria);
    search.SearchDirectory("C:\\tapes", true);
    EXPECT_EQ(Lines(search), (std::vector<std::string>{"# ONE.TDR", "D \\", "  ROOT.TXT", "D \\A", "  README.TXT",
                                                       "# two.avt", "D \\docs", "  inner.txt", "D \\", "  top.txt"}));
    // ROOT, README, inner and top are counted, and the headings are not.
    EXPECT_EQ(search.FileCount(), 4U);
    EXPECT_FALSE(search.Damaged());

    test::Bytes looping = avt;
    const std::uint32_t root = looping.data[20] | looping.data[21] << 8;
    // Here the root record becomes its own right neighbour, after both of its files can be
    // reached.
    looping.Put32(root + 4, root);
    drive.Write("bad/ONE.TDR", std::string(tdr.data.begin(), tdr.data.end()));
    drive.Write("bad/LOOP.AVT", std::string(looping.data.begin(), looping.data.end()));
    TTapeSearch again(criteria);
    again.SearchDirectory("C:\\bad", true);
    // Files found before the loop was noticed stay in the results, and the intact catalogue adds
    // its own two.
    EXPECT_EQ(again.FileCount(), 4U);
    EXPECT_EQ(again.DamagedCatalogs(), std::vector<std::string>{"LOOP.AVT"}) << "the damage is told of its catalogue";
}

}  // namespace
}  // namespace archives
