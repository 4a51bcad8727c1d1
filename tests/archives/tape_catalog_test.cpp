/*
 * Checks how tape catalogues, TDR and AVT, are opened, walked and refused, on bytes that the tests
 * build and then spoil in chosen places. The bytes go into a stream, TTapeCatalog is put over it,
 * and Open has to succeed before a directory or the tree is read. The catalogue keeps a current
 * directory, which SeekDirectory sets and ListDirectory reads. A broken link met on a walk does
 * not fail the call: it sets a flag that Damaged reports afterwards.
 */
#include "archives/tape/tape_catalog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/streams/file_stream.h"
#include "core/streams/memory_stream.h"
#include "tests/support/archives/tape_catalogs.h"
#include "tests/support/host/temp_drive.h"

namespace archives {
namespace {

using test::AvtMaker;
using test::Bytes;
using test::kTime;
using test::MakeTdr;
using test::TdrDir;

std::vector<std::string> Names(const TTapeCatalog::Listing& listing) {
    std::vector<std::string> names;
    for (const TTapeEntry& entry : listing.entries) names.push_back(entry.name);
    return names;
}

// The first number is the depth, and a directory belongs to the nearest one before it that is a
// level higher: B, at 2, lies in A, while C, back at 1, lies in the root. Names are eight and
// three characters padded with spaces, without the dot. Attribute 0x22 is the DOS hidden bit 0x02
// with the archive bit 0x20.
const std::vector<TdrDir> kTdrTree = {
    {0, "           ", {{"ROOT    TXT", 0x20, 10, ""}}},
    {1, "A          ", {{"README  TXT", 0x20, 100, "About A"}, {"HIDDEN  SYS", 0x22, 5, ""}}},
    {2, "B          ", {{"DEEP    DAT", 0x20, 7, ""}}},
    {1, "C          ", {{std::string("BAD\x01    BIN", 11), 0x20, 1, ""}}},
};

TEST(TdrCatalog, OpensWithTapeFiguresAndListsTheRoot) {
    core::TMemoryStream stream(MakeTdr(kTdrTree).data);
    TTapeCatalog catalog(stream);
    ASSERT_EQ(catalog.Open(), TapeCatalogError::None);
    EXPECT_FALSE(catalog.IsAvt());
    EXPECT_EQ(catalog.RecMode(), 8);
    EXPECT_EQ(catalog.TapeSeconds(), 180 * 60);
    EXPECT_EQ(catalog.UsedSeconds(), 240);
    const auto listing = catalog.ListDirectory();
    // Directories come before files and are left out of both totals: one file of 10 bytes.
    EXPECT_EQ(Names(listing), (std::vector<std::string>{"A", "C", "ROOT.TXT"}));
    EXPECT_EQ(listing.files, 1);
    EXPECT_EQ(listing.bytes, 10);
}

TEST(TdrCatalog, AMissingComponentLeavesTheDeepestDirectoryThatExists) {
    core::TMemoryStream stream(MakeTdr(kTdrTree).data);
    TTapeCatalog catalog(stream);
    ASSERT_EQ(catalog.Open(), TapeCatalogError::None);
    // Letter case does not matter here, and the search ends at MISSING: the B after it is not
    // tried, though A does hold a B.
    catalog.SeekDirectory("\\a\\MISSING\\B");
    EXPECT_EQ(catalog.Directory(), "A");
    EXPECT_EQ(catalog.DirLevel(), 1);
    EXPECT_EQ(catalog.DirTime(), kTime);
    // The flag lets hidden files in. The mask picks among files alone, so B is still listed under
    // *.sys below.
    const auto listing = catalog.ListDirectory("*.*", true);
    EXPECT_EQ(Names(listing), (std::vector<std::string>{"B", "README.TXT", "HIDDEN.SYS"}));
    EXPECT_EQ(listing.entries[1].description, "About A");
    EXPECT_EQ(Names(catalog.ListDirectory("*.*", false)), (std::vector<std::string>{"B", "README.TXT"}));
    EXPECT_EQ(Names(catalog.ListDirectory("*.sys", true)), (std::vector<std::string>{"B", "HIDDEN.SYS"}));
    // A path without a leading backslash also starts at the root; taken from A, it would find no
    // C.
    catalog.SeekDirectory("C");
    EXPECT_TRUE(catalog.ListDirectory().entries.empty()) << "a name with a control character is a damaged slot";
}

TEST(TdrCatalog, ReadsIntoATree) {
    core::TMemoryStream stream(MakeTdr(kTdrTree).data);
    TTapeCatalog catalog(stream);
    ASSERT_EQ(catalog.Open(), TapeCatalogError::None);
    const auto tree = catalog.ReadTree();
    ASSERT_EQ(tree.size(), 3U);
    ASSERT_EQ(tree[0].children.size(), 3U);
    ASSERT_EQ(tree[0].children[0].children.size(), 1U);
    EXPECT_EQ(tree[0].children[0].children[0].entry.name, "DEEP.DAT");
}

TEST(TapeCatalog, RefusesTruncatedCatalogues) {
    Bytes tdr = MakeTdr(kTdrTree);
    Bytes shortHeader = tdr;
    shortHeader.data.resize(100);
    Bytes trailBeyond = tdr;
    trailBeyond.data.resize(tdr.Size() - 100);
    AvtMaker avt(8);
    avt.b.Put32(32, 4000);  // the tape record lies beyond the end
    AvtMaker noTrail(8);
    noTrail.b.Put32(40 + 32, 9000);
    for (Bytes* bytes : {&shortHeader, &trailBeyond, &avt.b, &noTrail.b}) {
        core::TMemoryStream stream(bytes->data);
        TTapeCatalog catalog(stream);
        EXPECT_EQ(catalog.Open(), TapeCatalogError::Truncated);
    }
}

TEST(TapeCatalog, RefusesAFileBeyondTheThirtyTwoBitPositions) {
    test::TempDrive drive;
    AvtMaker avt;
    drive.Write("BIG.AVT", std::string(avt.b.data.begin(), avt.b.data.end()));
    {
        core::TDosStream grow("C:\\BIG.AVT", core::StreamMode::ReadWrite);
        // Truncating at a position past the end lengthens the file, here to 4294967297 bytes. The
        // content stays that of a good catalogue, so the size alone is the ground for refusal. The
        // block closes the writer before the reader opens.
        grow.Seek((std::int64_t{1} << 32) + 1);
        grow.Truncate();
        ASSERT_TRUE(grow.Close());
    }
    core::TBufStream stream("C:\\BIG.AVT", core::StreamMode::Read);
    TTapeCatalog catalog(stream);
    EXPECT_EQ(catalog.Open(), TapeCatalogError::TooLarge);
}

TEST(AvtCatalog, ListsInNameOrderWithEveryNameLength) {
    AvtMaker avt;
    const std::string name13 = "ThirteenChars";
    const std::string name37(37, 'Z');
    // The tree: "m" at the root, a 12-character name to its left, the 13 and 37-character names to its right.
    const std::uint32_t twelve = avt.Record("AAAAAAAAAAAA", false, 12);
    const std::uint32_t long37 = avt.Record(name37, false, 37, 0, 0, "second piece needed for this description!");
    const std::uint32_t thirteen = avt.Record(name13, false, 13, 0, long37);
    // Records are made from the leaves up, since a record needs the positions of those it links
    // to. After the directory mark come the size, or the position of a directory's own tree, then
    // the left and right links.
    const std::uint32_t root = avt.Record("m", false, 1, twelve, thirteen, "middle");
    avt.Root(root);
    core::TMemoryStream stream(avt.b.data);
    TTapeCatalog catalog(stream);
    ASSERT_EQ(catalog.Open(), TapeCatalogError::None);
    EXPECT_TRUE(catalog.IsAvt());
    EXPECT_EQ(catalog.RecMode(), 0);
    EXPECT_EQ(catalog.TapeSeconds(), 0);
    EXPECT_EQ(catalog.DataPos(), 0U);
    const auto listing = catalog.ListDirectory();
    // The name m stands before ThirteenChars because names compare in upper case; by their bytes
    // T, 0x54, would come before m, 0x6D.
    EXPECT_EQ(Names(listing), (std::vector<std::string>{"AAAAAAAAAAAA", "m", name13, name37}));
    EXPECT_EQ(listing.entries[1].description, "middle");
    EXPECT_EQ(listing.entries[3].description, "second piece needed for this description!");
    EXPECT_EQ(listing.bytes, 12 + 1 + 13 + 37);
    EXPECT_FALSE(catalog.Damaged());
}

TEST(AvtCatalog, FindsACyrillicDirectoryAndShowsItsNameInTheDosCodePage) {
    AvtMaker avt;
    const std::uint32_t file = avt.Record("a.txt", false, 5);
    // "Игры" in Windows-1251; cp866 has it as 88 A3 E0 EB.
    const std::uint32_t games = avt.Record("\xC8\xE3\xF0\xFB", true, file);
    avt.Root(games);
    core::TMemoryStream stream(avt.b.data);
    TTapeCatalog catalog(stream);
    ASSERT_EQ(catalog.Open(), TapeCatalogError::None);
    EXPECT_EQ(Names(catalog.ListDirectory()), (std::vector<std::string>{"\x88\xA3\xE0\xEB"}));
    // Paths are given in the code page that listings show, not in that of the file.
    catalog.SeekDirectory("\\\x88\xA3\xE0\xEB\\missing");
    EXPECT_EQ(catalog.Directory(), "\x88\xA3\xE0\xEB");
    EXPECT_EQ(catalog.DirLevel(), 1);
    EXPECT_EQ(Names(catalog.ListDirectory()), (std::vector<std::string>{"a.txt"}));
}

TEST(AvtCatalog, ADirectoryIsEnteredByItsExactNameWhenAnotherDiffersOnlyInCase) {
    AvtMaker avt;
    // The root Docs has on its left the file docs, and below that on the right the directory DOCS.
    const std::uint32_t upper = avt.Record("DOCS", true, avt.Record("upper.txt", false, 1));
    const std::uint32_t file = avt.Record("docs", false, 1, 0, upper);
    avt.Root(avt.Record("Docs", true, avt.Record("mixed.txt", false, 1), file));
    core::TMemoryStream stream(avt.b.data);
    TTapeCatalog catalog(stream);
    ASSERT_EQ(catalog.Open(), TapeCatalogError::None);
    const struct {
        std::string path;
        std::string directory;
        std::vector<std::string> names;
    } kCases[] = {
        {"DOCS", "DOCS", {"upper.txt"}},
        {"Docs", "Docs", {"mixed.txt"}},
        {"dOCS", "dOCS", {"mixed.txt"}},         // none has these letters: the first that fits but for case
        {"docs", "", {"docs", "DOCS", "Docs"}},  // that name is a file
    };
    // The three names are equal in the tree's order, so the first one met need not be the one
    // asked for. A match in exact letters decides, even when it is a file and cannot be entered;
    // dOCS has no such match and keeps its typed letters as the directory's name.
    for (const auto& c : kCases) {
        catalog.SeekDirectory(c.path);
        EXPECT_EQ(catalog.Directory(), c.directory) << c.path;
        EXPECT_EQ(Names(catalog.ListDirectory()), c.names) << c.path;
    }
}

TEST(AvtCatalog, LoopingLinksEndTheWalkAndMarkTheCatalogue) {
    struct Loop {
        const char* what;
        void (*damage)(AvtMaker&, std::uint32_t root, std::uint32_t dir);
    };
    // In a record the left link is at 0, the right at 4 and a directory's own tree at 8. The
    // undamaged tree has a file at the root, dir to its left, and inner within dir.
    const Loop kLoops[] = {
        {"a record its own left child", [](AvtMaker& m, std::uint32_t root, std::uint32_t) { m.b.Put32(root, root); }},
        {"a right link back to the root",
         [](AvtMaker& m, std::uint32_t root, std::uint32_t dir) { m.b.Put32(dir + 4, root); }},
        {"a directory holding its own tree",
         [](AvtMaker& m, std::uint32_t root, std::uint32_t dir) { m.b.Put32(dir + 8, root); }},
        {"a description chain that loops",
         [](AvtMaker& m, std::uint32_t root, std::uint32_t) {
             // The low two bytes of the link at 36 are enough in so small a catalogue. A piece
             // begins with the link to the next one, so this makes it follow itself.
             const std::uint32_t piece = m.b.data[root + 36] | (m.b.data[root + 37] << 8);
             m.b.Put32(piece, piece);
         }},
    };
    for (const Loop& loop : kLoops) {
        AvtMaker avt;
        const std::uint32_t inner = avt.Record("inner", false, 1);
        const std::uint32_t dir = avt.Record("dir", true, inner);
        const std::uint32_t root = avt.Record("file", false, 2, dir, 0, "text");
        avt.Root(root);
        loop.damage(avt, root, dir);
        core::TMemoryStream stream(avt.b.data);
        TTapeCatalog catalog(stream);
        ASSERT_EQ(catalog.Open(), TapeCatalogError::None) << loop.what;
        // Open reports no error for a loop, so it is left to these walks to find it. Their results
        // are dropped: what counts is that they return at all and that the flag is set.
        catalog.ReadTree();
        catalog.SeekDirectory("dir\\dir\\dir\\file\\x");
        catalog.ListDirectory();
        EXPECT_TRUE(catalog.Damaged()) << loop.what;
    }
}

TEST(AvtCatalog, DirectoriesWithoutNamesEndTheWalkAndMarkTheCatalogue) {
    AvtMaker avt;
    const std::uint32_t second = avt.Record("", true, 0);
    avt.Root(avt.Record("", true, 0, second));
    core::TMemoryStream stream(avt.b.data);
    TTapeCatalog catalog(stream);
    ASSERT_EQ(catalog.Open(), TapeCatalogError::None);
    EXPECT_EQ(catalog.ReadTree().size(), 2u);
    EXPECT_TRUE(catalog.Damaged());
}

TEST(AvtCatalog, TheTrailingBlockGivesTheRecordedTimeInEitherForm) {
    // Both cases record 100, and the length at 40 + 36 decides how it counts: 100 gives 800
    // seconds with a length of 4656 and 400 with 2000.
    for (const auto& [length, recorded, seconds] : {std::tuple{4656U, 100U, 800}, std::tuple{2000U, 100U, 400}}) {
        AvtMaker avt(32);
        const std::uint32_t trail = avt.Append();
        avt.b.Put32(40 + 32, trail);
        avt.b.Put32(40 + 36, length);
        avt.b.Put32(trail, recorded);
        core::TMemoryStream stream(avt.b.data);
        TTapeCatalog catalog(stream);
        ASSERT_EQ(catalog.Open(), TapeCatalogError::None);
        EXPECT_EQ(catalog.TapeSeconds(), 240 * 60);
        EXPECT_EQ(catalog.UsedSeconds(), seconds);
        EXPECT_EQ(catalog.DataPos(), trail);
    }
}

TEST(AvtCatalog, NamesCompareByTheirUpperCaseForms) {
    // Names equal but for case give 0, and a name that begins a longer one goes before it.
    EXPECT_EQ(CompareAvtNames("abc", "ABC"), 0);
    EXPECT_EQ(CompareAvtNames("ab", "abc"), -1);
    EXPECT_EQ(CompareAvtNames("b", "A"), 1);
}

}  // namespace
}  // namespace archives
