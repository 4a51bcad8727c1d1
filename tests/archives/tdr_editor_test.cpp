/*
 * Edits descriptions in a TDR catalogue held in memory and adds up directory sizes. Descriptions
 * lie in an area followed by a trailing block, so a text that no longer fits makes the area grow
 * and the block move. The tests therefore keep a copy of that block and compare it with the bytes
 * at the current trail position after editing. Reopening the edited bytes as a second catalogue
 * shows that the changes reached the stream.
 */
#include "archives/tape/tdr_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/streams/memory_stream.h"
#include "tests/support/archives/tape_catalogs.h"

namespace archives {
namespace {

// TWO has a size of -1, which the size test at the end adds as it stands.
const std::vector<test::TdrDir> kTree = {
    {0, "           ", {{"ROOT    TXT", 0x20, 10, "short"}}},
    {1, "A          ", {{"ONE     TXT", 0x20, 100, ""}, {"TWO     TXT", 0x20, -1, ""}}},
    {2, "B          ", {{"DEEP    DAT", 0x20, 7, ""}}},
    {1, "C          ", {{"OTHER   BIN", 0x20, 1000, ""}}},
};

TEST(TdrEditor, DescriptionsAreRewrittenInPlaceOrAppendedAndTheAreaGrowsOnceBy512) {
    test::Bytes bytes = test::MakeTdr(kTree);
    const std::uint32_t trail = bytes.data[8] | bytes.data[9] << 8;
    const std::vector<std::uint8_t> block(bytes.data.begin() + trail, bytes.data.end());
    core::TMemoryStream stream(bytes.data);
    TTapeCatalog catalog(stream);
    ASSERT_EQ(catalog.Open(), TapeCatalogError::None);
    // The file comes last in the listing of the root, after the directories.
    const std::uint32_t root = catalog.ListDirectory().entries.back().position;

    // Four letters fit where five stood, so the trail stays put.
    ASSERT_TRUE(SetTdrDescription(catalog, root, "short", "tiny"));
    EXPECT_EQ(catalog.TdrHeaderValue(tdr::kTrailAt), trail);
    // Each longer text is appended; the area grows by exactly 512 bytes when one no longer fits.
    std::string old = "tiny";
    int grown = 0;
    // The 32 texts add up to 5680 bytes, which is enough to force the area to grow on the way.
    for (std::size_t length = 100; length <= 255; length += 5) {
        const std::uint32_t before = catalog.TdrHeaderValue(tdr::kTrailAt);
        const std::string text(length, static_cast<char>('a' + length % 26));
        ASSERT_TRUE(SetTdrDescription(catalog, root, old, text)) << length;
        const std::uint32_t after = catalog.TdrHeaderValue(tdr::kTrailAt);
        ASSERT_TRUE(after == before || after == before + 512) << length;
        grown += after != before;
        old = text;
    }
    EXPECT_GT(grown, 0);
    const std::string longer = old;
    const std::uint32_t newTrail = catalog.TdrHeaderValue(tdr::kTrailAt);
    const std::vector<std::uint8_t> moved(stream.Bytes().begin() + newTrail, stream.Bytes().end());
    EXPECT_EQ(moved, block) << "the trailing block moves unchanged";
    // The header goes to the stream before its bytes are copied, since the second catalogue finds
    // the moved trail through it.
    ASSERT_TRUE(catalog.WriteHeader());

    core::TMemoryStream copy(stream.Bytes());
    TTapeCatalog again(copy);
    ASSERT_EQ(again.Open(), TapeCatalogError::None);
    EXPECT_EQ(again.ListDirectory().entries.back().description, longer);
    EXPECT_EQ(again.UsedSeconds(), catalog.UsedSeconds());
    ASSERT_TRUE(SetTdrDescription(again, root, longer, ""));
    EXPECT_EQ(again.ListDirectory().entries.back().description, "");
    EXPECT_FALSE(SetTdrDescription(again, root, "", std::string(256, 'y'))) << "the length byte holds 255";
}

TEST(TdrEditor, AnAreaThatCountsMoreInUseThanItHoldsTakesNoLongerText) {
    test::Bytes bytes = test::MakeTdr(kTree);
    const std::uint32_t trail = bytes.data[8] | bytes.data[9] << 8;
    const std::uint32_t area = bytes.data[36] | bytes.data[37] << 8;
    // The area now claims 600 bytes more than it holds. One growth of 512 would still leave it 88
    // short, before the new text is counted.
    bytes.Put32(56, trail - area + 600);
    bytes.Grow(trail + 1024);
    // Bytes that follow their position make any shift or overwriting of the block visible.
    for (std::size_t i = trail + 2; i < bytes.data.size(); ++i) bytes.data[i] = static_cast<std::uint8_t>(i);
    const std::vector<std::uint8_t> block(bytes.data.begin() + trail, bytes.data.end());
    core::TMemoryStream stream(bytes.data);
    TTapeCatalog catalog(stream);
    ASSERT_EQ(catalog.Open(), TapeCatalogError::None);
    const std::uint32_t root = catalog.ListDirectory().entries.back().position;
    EXPECT_FALSE(SetTdrDescription(catalog, root, "short", std::string(20, 'x')));
    const std::uint32_t now = catalog.TdrHeaderValue(tdr::kTrailAt);
    EXPECT_EQ(std::vector<std::uint8_t>(stream.Bytes().begin() + now, stream.Bytes().end()), block)
        << "the trailing block is left whole";
}

TEST(TdrEditor, DirectorySizesAddEverythingBelowInSixtyFourBits) {
    core::TMemoryStream stream(test::MakeTdr(kTree).data);
    TTapeCatalog catalog(stream);
    ASSERT_EQ(catalog.Open(), TapeCatalogError::None);
    catalog.SeekDirectory("A");
    // The sum is 106. Read as an unsigned 32-bit number, -1 would add more than four thousand
    // million instead.
    EXPECT_EQ(CountTdrDirSize(catalog), 100 - 1 + 7);
    catalog.SeekDirectory("");
    EXPECT_EQ(CountTdrDirSize(catalog), 10 + 100 - 1 + 7 + 1000);
}

}  // namespace
}  // namespace archives
