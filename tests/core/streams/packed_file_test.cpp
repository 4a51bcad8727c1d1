/*
 * Checks LZW decoding by itself, and then files packed in blocks of such codes. Encode turns text
 * into codes and Decode packs codes into bytes for DecodeLzw, so a test can make a round trip or
 * spell out a sequence by hand. The PackedFile tests store a small sample as C:\file, whole, cut
 * or damaged, and read it back through the file streams.
 */
#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <random>

#include "core/streams/file_stream.h"
#include "core/streams/lzw.h"
#include "core/streams/memory_stream.h"
#include "tests/support/core/hex_bytes.h"
#include "tests/support/host/temp_drive.h"

namespace core {
namespace {

constexpr unsigned kClear = 256;
constexpr unsigned kEnd = 257;

// The codes of a block that clears its table at the start and never again.
std::vector<unsigned> Encode(std::string_view text) {
    std::vector<unsigned> codes{kClear};
    std::map<std::pair<unsigned, std::uint8_t>, unsigned> table;
    // The text must not be empty, as front() needs a first byte. "aaa" becomes 256, 97, 258, 257:
    // the second letter sends 97 and defines 258 as "aa", and the third only moves the prefix on
    // to 258.
    unsigned prefix = static_cast<std::uint8_t>(text.front());
    for (const std::uint8_t byte : text.substr(1)) {
        if (const auto known = table.find({prefix, byte}); known != table.end()) {
            prefix = known->second;
            continue;
        }
        codes.push_back(prefix);
        // Entries run from 258 to 4095, the highest number that 12 bits hold; after that the table
        // stays as it is and the old entries serve the rest of the text.
        if (const auto next = static_cast<unsigned>(258 + table.size()); next < 4096) table[{prefix, byte}] = next;
        prefix = byte;
    }
    codes.insert(codes.end(), {prefix, kEnd});
    return codes;
}

std::optional<std::string> Decode(const std::vector<unsigned>& codes, std::size_t size) {
    std::vector<std::uint8_t> input(2 * codes.size());
    std::size_t bit = 0;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // The third code is the first to define an entry, 258.
        const std::size_t width = std::min<std::size_t>(std::bit_width(256 + i), 12);
        for (std::size_t k = 0; k < width; ++k, ++bit) input[bit / 8] |= (codes[i] >> k & 1) << bit % 8;
    }
    input.resize((bit + 7) / 8);

    std::string text(size, '\0');
    return DecodeLzw(input, AsWritableBytes(text)) ? std::optional(text) : std::nullopt;
}

TEST(Lzw, DecodesThroughEveryCodeWidthAndPastAFullTable) {
    std::mt19937 random(1);
    std::string text(60'000, ' ');
    for (char& c : text) c = static_cast<char>('a' + random() % 6);
    // The table is full after 3,838 entries, so this many codes leave thousands to be read with a
    // full one.
    ASSERT_GT(Encode(text).size(), 10'000U);
    EXPECT_TRUE(Decode(Encode(text), text.size()) == text);
}

TEST(Lzw, RefusesCodesThatMakeNoSense) {
    // 258 arrives before it is complete: it stands for the previous string plus that string's
    // first byte, here "aa", and after the second clear "bb".
    EXPECT_EQ(Decode({kClear, 'a', 258, kClear, 'b', 258, kEnd}, 6), "aaabbb");
    EXPECT_EQ(Decode({'a', 'b', 259, kEnd}, 4), "abab");
    // Without a clear at the start, the first entry is a zero byte and the first byte decoded.
    EXPECT_EQ(Decode({'a', 258, kEnd}, 3), std::string("a\0a", 3));
    EXPECT_EQ(Decode({258, kEnd}, 2), std::string(2, '\0'));

    EXPECT_FALSE(Decode({kClear, 'a', 259, kEnd}, 3));
    EXPECT_FALSE(Decode({kClear, 258, kEnd}, 2));
    // These codes yield three bytes, so a size of 2 and a size of 4 are both refused.
    EXPECT_FALSE(Decode({kClear, 'a', 258, kEnd}, 2));
    EXPECT_FALSE(Decode({kClear, 'a', 258, kEnd}, 4));
    EXPECT_FALSE(Decode({kClear, 'a', 258}, 3));
}

class PackedFile : public testing::Test {
protected:
    // What the file reads as; none when the reading fails.
    std::optional<std::string> Contents(std::string_view stored) {
        drive.Write("file", stored);
        TBufStream stream("C:\\file", StreamMode::ReadPacked, 4);
        // Reads of 3 do not line up with the sample's first block of 10 bytes, so the fourth read
        // takes from both blocks. The last one is cut to what remains, since asking for more would
        // fail the stream.
        std::string text;
        while (!stream.Eof()) text += stream.ReadChars(std::min<std::int64_t>(3, stream.Remaining()));
        return stream.Ok() ? std::optional(text) : std::nullopt;
    }

    test::TempDrive drive;
    // Ten letters "a" as the codes 256, 97, 258, 259, 260, 257, and then "xyz" as it is.
    const std::string sample{
        AsText(test::HexBytes("00 00C3081C483020  01 78797A  00000000 08000000 0C000000"
                              "0C 5061636B65642066696C65 1A  0100 0200 0A00 0300"))};
};

TEST_F(PackedFile, ReadsAsItsUnpackedBytesFromAnyPosition) {
    EXPECT_EQ(Contents(sample), "aaaaaaaaaaxyz");

    TDosStream stream("C:\\file", StreamMode::ReadPacked);
    stream.Seek(9);
    EXPECT_EQ(stream.ReadChars(2), "ax");
    stream.Seek(13);
    EXPECT_TRUE(stream.Ok());
    stream.Seek(14);
    EXPECT_EQ(stream.Status(), StreamStatus::SeekError);
}

TEST_F(PackedFile, WithoutTheSignatureItIsAPlainFile) {
    for (std::size_t size = 0; size < sample.size(); ++size)
        EXPECT_EQ(Contents(sample.substr(0, size)), sample.substr(0, size));
}

TEST_F(PackedFile, WithTheSignatureButAnUnsoundTrailerItDoesNotOpen) {
    struct Case {
        const char* what;
        std::size_t offsetFromEnd;
        char value;
    };
    // The offsets count back from the end of the file: the version is at 8, the number of blocks
    // at 6 and the block size at 4, each with its low byte first.
    for (const Case c : {Case{"version 2", 8, 2}, Case{"no blocks", 6, 0}, Case{"blocks of 0 bytes", 4, 0},
                         Case{"a table longer than the file", 6, 100}, Case{"blocks shorter than stored", 4, 3}}) {
        SCOPED_TRACE(c.what);
        std::string damaged = sample;
        damaged[sample.size() - c.offsetFromEnd] = c.value;
        if (c.offsetFromEnd == 4) damaged[sample.size() - 1] = 0;  // keeps the last block's size below the block's
        drive.Write("file", damaged);
        TDosStream stream("C:\\file", StreamMode::ReadPacked);
        EXPECT_EQ(stream.Status(), StreamStatus::InitError);
        EXPECT_EQ(stream.FileError(), host::DosError::InvalidFunction);
    }
}

TEST_F(PackedFile, DamageNeverYieldsAnotherSize) {
    for (std::size_t at = 0; at < sample.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string changed = sample;
            changed[at] ^= static_cast<char>(1 << bit);
            const auto text = Contents(changed);
            // A flipped bit may fail the stream, may leave 13 bytes that need not be the right
            // letters, or may spoil the signature, so that the file reads as its own stored bytes.
            EXPECT_TRUE(!text || text->size() == 13 || text == changed) << at << ' ' << bit;
        }
    }
}

}  // namespace
}  // namespace core
