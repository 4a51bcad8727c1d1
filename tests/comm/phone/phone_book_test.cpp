/*
 * Checks the stored form of the phone book, its scrambling and the import of text lines. Books
 * pass through WritePhoneBook and ReadPhoneBook in memory, and single bytes are changed to see
 * that a damaged file is refused as a whole. Groups come back sorted by name, so the indexes used
 * after reading need not be those of the book that was written.
 */
#include "comm/phone/phone_book.h"

#include <gtest/gtest.h>

#include "core/streams/memory_stream.h"

using namespace comm;

namespace {

std::vector<std::uint8_t> Stored(const std::vector<TPhoneGroup>& groups) {
    core::TMemoryStream stream;
    WritePhoneBook(stream, groups, PhoneBookScrambling{});
    return stream.Bytes();
}

// The three groups differ in what has to survive: a password with entries, no entry list at all,
// and entries without a password.
std::vector<TPhoneGroup> SampleBook() {
    return {
        {.name = "Work",
         .password = "s3cret",
         .entries =
             std::vector<TPhoneEntry>{{.name = "..", .number = " "},
                                      {.name = "Front desk", .number = "8(095)123-45-67", .note1 = "ask for Ann"}}},
        {.name = "Added, never opened"},
        {.name = "Zoo", .entries = std::vector<TPhoneEntry>{{.name = "Keeper", .number = "555-0101"}}},
    };
}

TEST(PhoneBookFile, EveryGroupComesBackAndLockedEntriesAreNotReadableInTheFile) {
    const auto bytes = Stored(SampleBook());
    const std::string raw(bytes.begin(), bytes.end());
    EXPECT_EQ(raw.find("Front desk"), std::string::npos);
    EXPECT_EQ(raw.find("s3cret"), std::string::npos);
    EXPECT_NE(raw.find("Keeper"), std::string::npos);  // a group without a password is not scrambled

    core::TMemoryStream stream(bytes);
    const auto read = ReadPhoneBook(stream, PhoneBookScrambling{});
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 3u);
    // "Added, never opened" was written second and comes back first, ahead of "Work".
    EXPECT_EQ((*read)[0].name, "Added, never opened");
    // A missing entry list stays missing; it must not turn into an empty list, which would mean
    // something else.
    EXPECT_FALSE((*read)[0].entries);
    EXPECT_EQ((*read)[1].password, "s3cret");
    ASSERT_TRUE((*read)[1].entries);
    EXPECT_EQ((*read)[1].entries->at(1).number, "8(095)123-45-67");
    EXPECT_EQ((*read)[1].entries->at(1).note1, "ask for Ann");
    // A group read from a file starts out locked, whatever its state was when it was stored.
    EXPECT_FALSE((*read)[1].unlocked);
    EXPECT_EQ((*read)[2].entries->at(0).name, "Keeper");

    PhoneBookScrambling other{.key = "another", .mask = 1};
    core::TMemoryStream wrongKey(bytes);
    const auto garbled = ReadPhoneBook(wrongKey, other);
    // A wrong key does not make reading fail: the layout still parses and the texts come out
    // garbled. The caller cannot tell a wrong key from the return value.
    ASSERT_TRUE(garbled);
    EXPECT_NE((*garbled)[1].password, "s3cret");
}

TEST(PhoneBookFile, DamageIsRefusedRatherThanReadInPart) {
    const auto bytes = Stored(SampleBook());
    struct Damage {
        const char* what;
        std::size_t offset;
        std::uint8_t value;
    };
    const Damage kDamage[]{
        {"type mark", 0, 0x00},
        {"huge count", 3, 0xFF},
        {"item mark", 8, 0x01},
        {"name longer than its field", 10, 0xF0},
    };
    for (const Damage& damage : kDamage) {
        SCOPED_TRACE(damage.what);
        // Each case starts from a fresh copy, so a refusal can be put down to that one byte.
        auto damaged = bytes;
        damaged[damage.offset] = damage.value;
        core::TMemoryStream stream(damaged);
        EXPECT_FALSE(ReadPhoneBook(stream, PhoneBookScrambling{}));
    }
    auto cut = bytes;
    cut.resize(cut.size() - 5);
    core::TMemoryStream stream(cut);
    EXPECT_FALSE(ReadPhoneBook(stream, PhoneBookScrambling{}));
}

TEST(PhoneBookFile, ABookOfMoreThan16380ItemsIsFramedAndComesBack) {
    std::vector<TPhoneGroup> book(16381);
    // Starting at 100000 gives all names the same length, "G100000" to "G116380". Sorting by name
    // then keeps the order of the indexes, and groups 7 and 8 are still found at 7 and 8 after
    // reading.
    for (std::size_t i = 0; i < book.size(); ++i) book[i].name = "G" + std::to_string(100000 + i);
    book[7].password = "pw";
    // The entry list passes the limit by one as well, so the inner list is tested along with the
    // outer one.
    book[7].entries = std::vector<TPhoneEntry>(16381, TPhoneEntry{.name = "Many", .number = "555"});
    book[8].entries = std::vector<TPhoneEntry>{{.name = "Few", .number = "777"}};
    const auto bytes = Stored(book);
    ASSERT_GE(bytes.size(), 2u);
    // The low byte comes first, so the file begins with 0x1B and then 0x7C.
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 0x7C1B);  // the object marker of a framed book

    core::TMemoryStream stream(bytes);
    const auto read = ReadPhoneBook(stream, PhoneBookScrambling{});
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), book.size());
    EXPECT_EQ((*read)[7].password, "pw");
    ASSERT_TRUE((*read)[7].entries);
    EXPECT_EQ((*read)[7].entries->size(), 16381u);
    EXPECT_EQ((*read)[7].entries->back().number, "555");
    ASSERT_TRUE((*read)[8].entries);
    EXPECT_EQ((*read)[8].entries->front().name, "Few");

    auto damaged = bytes;
    // Flipping all the bits makes sure that the byte changes, whatever value it had.
    damaged[damaged.size() - 1] ^= 0xFF;  // the book's trailer
    core::TMemoryStream damagedStream(damaged);
    EXPECT_FALSE(ReadPhoneBook(damagedStream, PhoneBookScrambling{}));
}

TEST(PhoneBookFile, ScramblingIsItsOwnInverse) {
    const std::string text = "8(095)123-45-67";
    const std::string scrambled = ScramblePhoneText("key", text, 0x5A);
    EXPECT_NE(scrambled, text);
    // Undoing takes the same key and the same mask that were used the first time.
    EXPECT_EQ(ScramblePhoneText("key", scrambled, 0x5A), text);
    EXPECT_EQ(ScramblePhoneText("", text, 0x5A), text);
}

TEST(PhoneBookImport, TakesTheNameAndTheFirstLongEnoughNumber) {
    struct Case {
        const char* line;
        const char* name;
        const char* number;
    };
    // A null name marks a line that must be refused. The "12" of "Room 12 office" is too short for
    // a number, while "095" is long enough and ends at the space, so the rest of that number is
    // dropped. A line that starts with its number has no name and is refused. Commas and W may
    // stand inside a number.
    const Case kCases[]{
        {"Front desk  8(095)123-45-67", "Front desk", "8(095)123-45-67"},
        {"Front desk 095 123-45-67", "Front desk", "095"},
        {"Room 12 office", nullptr, nullptr},
        {"   555-0101", nullptr, nullptr},
        {"Pager 12,34W5", "Pager", "12,34W5"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.line);
        const auto entry = ParseImportLine(c.line);
        ASSERT_EQ(entry.has_value(), c.name != nullptr);
        if (!entry) continue;
        EXPECT_EQ(entry->name, c.name);
        EXPECT_EQ(entry->number, c.number);
    }
}

}  // namespace
