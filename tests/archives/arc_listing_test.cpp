/*
 * Fills a listing through Add, reads full paths back through Read and compares them with what went
 * in, first in memory, then after a trip through a stream, and last with a listing that has grown
 * to stage 2. Both ways of reading share the listing's one read position, so Read rewinds before
 * it starts and leaves the position on the record it returned last. The stored-listing test
 * depends on that when it asks for Current after a Read.
 */
#include "archives/listing/arc_listing.h"

#include <gtest/gtest.h>

#include <utility>

#include "core/files/directories.h"
#include "core/streams/memory_stream.h"
#include "tests/support/host/temp_drive.h"

namespace archives {
namespace {

void Add(TArcListing& listing, std::string path, std::uint64_t size = 1) {
    // The key is the path in upper case, so \A\one and \a\three both fall under \A. Toupper is
    // defined for unsigned char values, hence the cast before it.
    std::string key = path;
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    listing.AddEntry(path, key, size, size, 0, path.ends_with('\\') ? ArcAttrs(ArcAttr::Directory) : ArcAttrs());
}

std::vector<std::string> Read(TArcListing& listing, std::string_view dir) {
    std::vector<std::string> names;
    listing.Rewind(dir);
    while (!listing.AtEnd() && listing.ReadNext()) names.push_back(listing.CurDir() + listing.Current().name);
    return names;
}

TEST(ArcListing, ReadsAllOrOneDirectoryAlsoWhenItsEntriesAreApart) {
    TArcListing listing;
    EXPECT_TRUE(Read(listing, "").empty());
    Add(listing, "\\A\\one");
    Add(listing, "\\B\\two", 5);
    Add(listing, "\\a\\three");
    EXPECT_EQ(Read(listing, ""), (std::vector<std::string>{"\\A\\one", "\\B\\two", "\\a\\three"}));
    EXPECT_EQ(Read(listing, "\\A"), (std::vector<std::string>{"\\A\\one", "\\a\\three"}));
    EXPECT_EQ(listing.EntryCount(), 3u);
    // The sizes add up to 1 + 5 + 1 = 7.
    EXPECT_EQ(listing.TotalSize(), 7u);
    EXPECT_FALSE(listing.AddEntry("\\" + std::string(300, 'x'), "\\X", 1, 1, 0, {}));
    EXPECT_EQ(listing.EntryCount(), 3u);
}

TEST(ArcListing, StoredListingLoadsWithTheSameRecords) {
    TArcListing listing;
    Add(listing, "\\docs\\");
    Add(listing, "\\docs\\read.me", 42);
    core::TMemoryStream stream;
    listing.Store(stream);
    stream.Seek(0);
    TArcListing loaded(stream);
    ASSERT_TRUE(stream.Ok());
    EXPECT_EQ(Read(loaded, "\\docs\\"), (std::vector<std::string>{"\\docs\\read.me"}));
    EXPECT_EQ(loaded.Current().size, 42u);
    EXPECT_EQ(loaded.DirCount(), 1u);
    EXPECT_EQ(loaded.TotalSize(), listing.TotalSize());
}

TEST(ArcListing, GrowsIntoATemporaryFileWithEveryRecordKept) {
    test::TempDrive drive;
    const std::string swap = std::exchange(core::Directories().swap, "C:\\");
    TArcListing listing(1000);
    for (int i = 0; i < 100; ++i) Add(listing, "\\d" + std::to_string(i % 3) + "\\file" + std::to_string(i));
    EXPECT_EQ(listing.Stage(), 2);
    EXPECT_FALSE(listing.Failed());
    EXPECT_EQ(Read(listing, "").size(), 100u);
    // The numbers with i % 3 == 1 run 1, 4, 7 up to 97, which makes 33.
    EXPECT_EQ(Read(listing, "\\d1").size(), 33u);
    core::Directories().swap = swap;
}

}  // namespace
}  // namespace archives
