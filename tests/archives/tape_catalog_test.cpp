#include "archives/tape/tape_catalog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/streams/memory_stream.h"

namespace archives {
namespace {

// Catalogues laid out byte by byte from the format's tables, without the reader's help.
class Bytes {
public:
    std::vector<std::uint8_t> data;

    std::uint32_t Size() const { return static_cast<std::uint32_t>(data.size()); }
    void Grow(std::size_t size) {
        if (data.size() < size) data.resize(size);
    }
    void Put16(std::size_t at, std::uint16_t value) {
        Grow(at + 2);
        data[at] = value & 0xFF;
        data[at + 1] = value >> 8;
    }
    void Put32(std::size_t at, std::uint32_t value) {
        Put16(at, value & 0xFFFF);
        Put16(at + 2, value >> 16);
    }
    void PutText(std::size_t at, std::string_view text) {
        Grow(at + text.size());
        std::copy(text.begin(), text.end(), data.begin() + static_cast<std::ptrdiff_t>(at));
    }
};

constexpr std::uint32_t kTime = 0x5A214C00;

struct TdrFile {
    std::string field;  // 11 characters, blank-padded
    std::uint8_t attr = 0x20;
    std::int32_t size = 0;
    std::string description;
};
struct TdrDir {
    std::uint16_t level;
    std::string field;
    std::vector<TdrFile> files;
};

// Header, file table, directory list, description area, then the trailing block at the next multiple of 512.
Bytes MakeTdr(const std::vector<TdrDir>& dirs, std::uint16_t recordedSteps = 30) {
    Bytes b;
    b.Grow(116);
    std::uint32_t fileCount = 0;
    for (const TdrDir& dir : dirs) fileCount += static_cast<std::uint32_t>(dir.files.size());
    const std::uint32_t table = 116;
    const std::uint32_t dirList = table + fileCount * 32;
    const std::uint32_t descArea = dirList + static_cast<std::uint32_t>(dirs.size()) * 40;
    std::uint32_t used = 0;
    auto addDescription = [&](std::string_view text) -> std::uint32_t {
        if (text.empty()) return 0;
        const std::uint32_t offset = used + 1;
        b.Put16(descArea + used, static_cast<std::uint16_t>(text.size()));
        b.PutText(descArea + used + 2, text);
        used += static_cast<std::uint32_t>(text.size()) + 2;
        return offset;
    };
    std::uint32_t fileIndex = 0;
    for (std::size_t d = 0; d < dirs.size(); ++d) {
        const std::uint32_t record = dirList + static_cast<std::uint32_t>(d) * 40;
        b.Grow(record + 40);
        b.Put16(record, dirs[d].level);
        b.PutText(record + 2, dirs[d].field);
        b.data[record + 2 + 11] = 0x10;
        b.Put32(record + 2 + 22, kTime);
        b.Put16(record + 34, static_cast<std::uint16_t>(fileIndex));
        b.Put16(record + 38, static_cast<std::uint16_t>(dirs[d].files.size()));
        for (const TdrFile& file : dirs[d].files) {
            const std::uint32_t entry = table + fileIndex++ * 32;
            b.Grow(entry + 32);
            b.PutText(entry, file.field);
            b.data[entry + 11] = file.attr;
            b.Put32(entry + 16, addDescription(file.description));
            b.Put32(entry + 22, kTime);
            b.Put32(entry + 28, static_cast<std::uint32_t>(file.size));
        }
    }
    const std::uint32_t trail = (descArea + used + 511) / 512 * 512;
    b.Put32(0, table);
    b.Put32(4, dirList);
    b.Put32(8, trail);
    b.Put32(12, fileCount * 32);
    b.Put32(16, static_cast<std::uint32_t>(dirs.size()) * 40);
    b.Put32(20, 4656);
    b.Put16(24, 8);
    b.Put16(28, 180 * 60);
    b.Put16(30, recordedSteps * 8);
    b.Put32(36, descArea);
    b.Put32(56, used);
    b.Put16(trail, recordedSteps);
    b.Grow(trail + 16);
    return b;
}

// An AVT catalogue of mode `recMode`: the header, the tape record at 40, then records appended.
struct AvtMaker {
    Bytes b;
    explicit AvtMaker(std::uint16_t recMode = 0) {
        b.PutText(0, "AVTP");
        b.Put32(32, 40);
        b.Grow(80);
        b.Put16(40 + 4, recMode);
        b.Put16(40 + 6, 240);
        b.Put32(12, 80);
    }
    std::uint32_t Append() {
        const std::uint32_t at = b.Size();
        b.Grow(at + 40);
        b.Put32(12, b.Size());
        return at;
    }
    std::uint32_t Chain(std::string_view text) {
        std::uint32_t first = 0;
        std::uint32_t previous = 0;
        for (std::size_t i = 0; i < text.size(); i += 36) {
            const std::uint32_t piece = Append();
            b.PutText(piece + 4, text.substr(i, 36));
            if (previous != 0) b.Put32(previous, piece);
            if (first == 0) first = piece;
            previous = piece;
        }
        return first;
    }
    // A record with its name in Windows-1251, in the form a name of its length takes.
    std::uint32_t Record(std::string_view name, bool isDir, std::uint32_t sizeOrTree, std::uint32_t left = 0,
                         std::uint32_t right = 0, std::string_view description = {}) {
        const std::uint32_t nameChain = name.size() > 12 ? Chain(name) : 0;
        const std::uint32_t descChain = Chain(description);
        const std::uint32_t at = Append();
        b.Put32(at + 0, left);
        b.Put32(at + 4, right);
        b.Put32(at + 8, sizeOrTree);
        b.Put32(at + 12, kTime);
        b.Put16(at + 20, static_cast<std::uint16_t>((isDir ? 0x1000 : 0) | (name.size() > 12 ? 0xC00 : 0x800)));
        b.Put16(at + 22, isDir ? 0x10 : 0x20);
        if (nameChain != 0) {
            b.Put32(at + 24, nameChain);
        } else {
            b.PutText(at + 24, name);
        }
        b.Put32(at + 36, descChain);
        return at;
    }
    void Root(std::uint32_t tree) { b.Put32(20, tree); }
};

std::vector<std::string> Names(const TTapeCatalog::Listing& listing) {
    std::vector<std::string> names;
    for (const TTapeEntry& entry : listing.entries) names.push_back(entry.name);
    return names;
}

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
    EXPECT_EQ(Names(listing), (std::vector<std::string>{"A", "C", "ROOT.TXT"}));
    EXPECT_EQ(listing.files, 1);
    EXPECT_EQ(listing.bytes, 10);
}

TEST(TdrCatalog, AMissingComponentLeavesTheDeepestDirectoryThatExists) {
    core::TMemoryStream stream(MakeTdr(kTdrTree).data);
    TTapeCatalog catalog(stream);
    ASSERT_EQ(catalog.Open(), TapeCatalogError::None);
    catalog.SeekDirectory("\\a\\MISSING\\B");
    EXPECT_EQ(catalog.Directory(), "A");
    EXPECT_EQ(catalog.DirLevel(), 1);
    EXPECT_EQ(catalog.DirTime(), kTime);
    const auto listing = catalog.ListDirectory("*.*", true);
    EXPECT_EQ(Names(listing), (std::vector<std::string>{"B", "README.TXT", "HIDDEN.SYS"}));
    EXPECT_EQ(listing.entries[1].description, "About A");
    EXPECT_EQ(Names(catalog.ListDirectory("*.*", false)), (std::vector<std::string>{"B", "README.TXT"}));
    EXPECT_EQ(Names(catalog.ListDirectory("*.sys", true)), (std::vector<std::string>{"B", "HIDDEN.SYS"}));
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

TEST(AvtCatalog, ListsInNameOrderWithEveryNameLength) {
    AvtMaker avt;
    const std::string name13 = "ThirteenChars";
    const std::string name37(37, 'Z');
    // The tree: "m" at the root, a 12-character name to its left, the 13 and 37-character names to its right.
    const std::uint32_t twelve = avt.Record("AAAAAAAAAAAA", false, 12);
    const std::uint32_t long37 = avt.Record(name37, false, 37, 0, 0, "second piece needed for this description!");
    const std::uint32_t thirteen = avt.Record(name13, false, 13, 0, long37);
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
    catalog.SeekDirectory("\\\x88\xA3\xE0\xEB\\missing");
    EXPECT_EQ(catalog.Directory(), "\x88\xA3\xE0\xEB");
    EXPECT_EQ(catalog.DirLevel(), 1);
    EXPECT_EQ(Names(catalog.ListDirectory()), (std::vector<std::string>{"a.txt"}));
}

TEST(AvtCatalog, LoopingLinksEndTheWalkAndMarkTheCatalogue) {
    struct Loop {
        const char* what;
        void (*damage)(AvtMaker&, std::uint32_t root, std::uint32_t dir);
    };
    const Loop kLoops[] = {
        {"a record its own left child", [](AvtMaker& m, std::uint32_t root, std::uint32_t) { m.b.Put32(root, root); }},
        {"a right link back to the root",
         [](AvtMaker& m, std::uint32_t root, std::uint32_t dir) { m.b.Put32(dir + 4, root); }},
        {"a directory holding its own tree",
         [](AvtMaker& m, std::uint32_t root, std::uint32_t dir) { m.b.Put32(dir + 8, root); }},
        {"a description chain that loops",
         [](AvtMaker& m, std::uint32_t root, std::uint32_t) {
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
        catalog.ReadTree();
        catalog.SeekDirectory("dir\\dir\\dir\\file\\x");
        catalog.ListDirectory();
        EXPECT_TRUE(catalog.Damaged()) << loop.what;
    }
}

TEST(AvtCatalog, TheTrailingBlockGivesTheRecordedTimeInEitherForm) {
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
    EXPECT_EQ(CompareAvtNames("abc", "ABC"), 0);
    EXPECT_EQ(CompareAvtNames("ab", "abc"), -1);
    EXPECT_EQ(CompareAvtNames("b", "A"), 1);
}

}  // namespace
}  // namespace archives
