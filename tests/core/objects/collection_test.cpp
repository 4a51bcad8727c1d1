/*
 * Checks growth, index handling, ordering and the stored form of the collections. Stored puts an
 * object into a memory stream, and its bytes are compared with hex text spaced by field, or loaded
 * again. The classes are registered before any stream stores or loads them. The last tests feed
 * damaged bytes to the loader and require either an object or an error.
 */
#include <gtest/gtest.h>

#include "core/objects/string_collections.h"
#include "core/streams/memory_stream.h"
#include "tests/support/core/hex_bytes.h"

namespace core {
namespace {

using Strings = std::vector<std::string>;
using test::HexBytes;

// Registers the classes itself, so a test can call it without preparation, and later loads in the
// same test rely on that too.
std::vector<std::uint8_t> Stored(const TObject& object) {
    RegisterCollections();
    TMemoryStream stream;
    stream.Put(object);
    return stream.Bytes();
}

TEST(Collection, GrowsByItsStepOrSaysThatItIsFull) {
    // The arguments are the limit and the growth step. A step of 0 means the collection never
    // grows, so the second item is refused.
    TUnsortedStringCollection fixed(1, 0);
    EXPECT_TRUE(fixed.Insert("a"));
    EXPECT_FALSE(fixed.Insert("b"));
    EXPECT_FALSE(fixed.AtReplace(3, "b"));
    EXPECT_EQ(fixed.Items(), Strings{"a"});

    TUnsortedStringCollection growing(10, 5);
    // Index 10 lies past the limit of 10, so the collection grows by its step to 15. The count
    // becomes 11 although only one item was given.
    EXPECT_TRUE(growing.AtReplace(10, "eleventh"));
    EXPECT_EQ(growing.Count(), 11);
    EXPECT_EQ(growing.Limit(), 15);
}

TEST(Collection, BadIndexChangesNothing) {
    TUnsortedStringCollection list;
    list.Insert("a");
    // The list holds one item, and index 1 would still be a valid place for AtInsert. Index 2 is
    // the first that every one of these calls must refuse.
    for (const int index : {-1, 2}) {
        EXPECT_EQ(list.At(index), "");
        EXPECT_EQ(list.AtDelete(index), "");
        EXPECT_FALSE(list.AtFree(index) || list.AtPut(index, "x") || list.AtInsert(index, "x"));
    }
    EXPECT_EQ(list.Items(), Strings{"a"});
}

TEST(Collection, PackingDropsTheEmptyItemsAndKeepsTheOrder) {
    TUnsortedStringCollection list;
    for (const char* item : {"", "a", "", "b", ""}) list.Insert(item);
    EXPECT_EQ(list.FirstThat([](const std::string& item) { return item.empty(); }), 0);
    EXPECT_EQ(list.LastThat([](const std::string& item) { return item.empty(); }), 4);
    list.Pack();
    EXPECT_EQ(list.Items(), (Strings{"a", "b"}));
    EXPECT_EQ(list.LastThat([](const std::string& item) { return item.empty(); }), -1);

    TObjectCollection objects;
    // For objects, a null pointer is the empty item that Pack removes.
    objects.Insert(nullptr);
    objects.Insert(std::make_unique<TUnsortedStringCollection>());
    objects.Pack();
    EXPECT_EQ(objects.Count(), 1);
    EXPECT_NE(objects.At(0), nullptr);
}

TEST(SortedCollection, OrdersByUnsignedBytesAndRefusesDuplicates) {
    TStringCollection names;
    // Compared as signed characters, "\xA0" would be negative and sort before the letters.
    for (const char* name : {"b", "\xA0", "ab", "", "a"}) EXPECT_TRUE(names.Insert(name));
    EXPECT_FALSE(names.Insert("ab"));
    EXPECT_EQ(names.Items(), (Strings{"", "a", "ab", "b", "\xA0"}));
    EXPECT_TRUE(names.Search("ab").found);
    EXPECT_FALSE(names.Search("aa").found);
    // A failed search gives the place where the item belongs: "aa" goes after "" and "a", at index
    // 2.
    EXPECT_EQ(names.Search("aa").index, 2);
}

TEST(SortedCollection, DeepestAndNewestPathsComeFirst) {
    TDepthSortedPaths paths;
    // Both kinds of slash count towards the depth. At equal depth the order is descending, so
    // "a\z" comes before "a\b".
    for (const char* path : {"a", "a\\b/c", "a\\b", "a\\z"}) paths.Insert(path);
    EXPECT_EQ(paths.Items(), (Strings{"a\\b/c", "a\\z", "a\\b", "a"}));
}

TEST(Collection, StoredFormsAreExact) {
    TStringCollection sorted(3, 4);
    sorted.duplicates = true;
    sorted.Insert("b");
    sorted.Insert("");
    // After the class come count 2, limit 3 and step 4, all low byte first. The items follow in
    // sorted order, "" as 00 and "b" as 0162, and the duplicates flag comes behind them.
    EXPECT_EQ(Stored(sorted), HexBytes("1B7C 3300  02000000 03000000 04000000  00 0162  01  5D00"));

    TPCharCollection wide(1, 0);
    wide.Insert("b");
    // This class stores each length in two bytes, 0100 for "b".
    EXPECT_EQ(Stored(wide), HexBytes("1B7C 4500  01000000 01000000 00000000  010062  00  5D00"));

    TObjectCollection objects(2, 0);
    objects.Insert(nullptr);
    objects.Insert(std::make_unique<TUnsortedStringCollection>(0, 1));
    // A null item is stored as 1B7C 0000 alone, with no fields and no closing 5D00.
    EXPECT_EQ(Stored(objects), HexBytes("1B7C 3200  02000000 02000000 00000000  1B7C 0000"
                                        "1B7C D83F 00000000 00000000 01000000 5D00  5D00"));

    TMemoryStream stream(Stored(sorted));
    const auto loaded = stream.Get<TStringCollection>();
    ASSERT_TRUE(loaded);
    // Comparing the stored bytes also covers limit, step and the duplicates flag, which Items
    // would not show.
    EXPECT_EQ(Stored(*loaded), Stored(sorted));
}

// Stored lists of files name their directory by its index in a stored sorted collection, so a damaged file whose
// names are out of order must not move every other directory to another index.
TEST(SortedCollection, LoadKeepsTheStoredOrder) {
    RegisterCollections();
    TMemoryStream stream(HexBytes("1B7C 3300  03000000 03000000 00000000  0163 0161 0162  00  5D00"));
    const auto loaded = stream.Get<TStringCollection>();
    ASSERT_TRUE(loaded);
    // Sorting while loading would put "a" at index 0, where the file has "c".
    EXPECT_EQ(loaded->Items(), (Strings{"c", "a", "b"}));
}

TEST(Collection, RefusesCountsThatMakeNoSense) {
    RegisterCollections();
    // The fields are count, limit and step: a count above the limit, a negative count, a negative
    // step, and a count of 2147483647 with only three bytes behind it.
    for (const char* counts : {"01000000 00000000 00000000", "FFFFFFFF 00000000 00000000", "00000000 00000000 FFFFFFFF",
                               "FFFFFF7F FFFFFF7F 00000000"}) {
        TMemoryStream stream(HexBytes(std::string("1B7C D83F") + counts + "00 5D00"));
        EXPECT_EQ(stream.Get(), nullptr) << counts;
        EXPECT_FALSE(stream.Ok()) << counts;
    }
}

TEST(Collection, DamageGivesAnObjectOrAnErrorButNeverBoth) {
    auto names = std::make_unique<TStringCollection>();
    names->Insert("first");
    names->Insert("second");
    TObjectCollection outer;
    outer.Insert(std::move(names));
    const std::vector<std::uint8_t> sound = Stored(outer);

    for (std::size_t at = 0; at < sound.size(); ++at) {
        // Every shorter beginning, even the empty one, must fail.
        TSpanStream cut{std::span(sound).first(at)};
        EXPECT_EQ(cut.Get(), nullptr);
        EXPECT_FALSE(cut.Ok());

        for (const std::uint8_t flip : {0x01, 0x80, 0xFF}) {
            std::vector<std::uint8_t> changed = sound;
            changed[at] ^= flip;
            TSpanStream stream(changed);
            const bool loaded = stream.Get() != nullptr;
            // Some changes, such as another letter in a name, still give a valid object. So
            // neither result is demanded, only that the object and the stream's state agree.
            EXPECT_EQ(loaded, stream.Ok()) << at;
        }
    }
}

}  // namespace
}  // namespace core
