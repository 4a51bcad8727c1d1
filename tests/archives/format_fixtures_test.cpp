/*
 * Builds small archives byte by byte, one for each format in kSamples, and checks what the archive
 * reader lists from them. A builder function chains calls on Bytes and returns the finished
 * string; ListArchiveBytes reads it and gives back sign, outcome and entries. The same samples
 * serve twice, first whole and then cut short or altered, so a new row in the table is covered by
 * both tests. The last tests aim at single fields, namely a chain offset, an entry count and a
 * member size, that could send a reader round in circles or far past the data.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <set>

#include "tests/support/archives/listed_entries.h"

// Samples of the formats that no archiver on this system makes, built from their layouts.

namespace archives {
namespace {

using test::Listed;

// Numbers go out low byte first and are cut to their width; the Big variants write the high byte
// first, so BigU32(70000) gives 00 01 11 70. A plain literal passed to Text ends at its first zero
// byte, so data with zeros inside needs a string_view with an explicit length.
class Bytes {
public:
    Bytes& U8(unsigned value) { return Add(value, 1); }
    Bytes& U16(unsigned value) { return Add(value, 2); }
    Bytes& U32(std::uint32_t value) { return Add(value, 4); }
    Bytes& BigU16(unsigned value) { return U8(value >> 8).U8(value & 0xFF); }
    Bytes& BigU32(std::uint32_t value) { return BigU16(value >> 16).BigU16(value & 0xFFFF); }
    Bytes& Text(std::string_view text) {
        text_ += text;
        return *this;
    }
    Bytes& Zeros(std::size_t count) { return Text(std::string(count, '\0')); }
    Bytes& Fill(std::size_t count) { return Text(std::string(count, 'x')); }
    const std::string& str() const { return text_; }
    std::size_t size() const { return text_.size(); }

private:
    Bytes& Add(std::uint64_t value, int width) {
        for (int i = 0; i < width; ++i) text_.push_back(static_cast<char>(value >> (8 * i)));
        return *this;
    }

    std::string text_;
};

// One packed time for all samples that store it in this form. Zoo and Is3 write it as two 16-bit
// halves, the high one first.
constexpr std::uint32_t kDos = 0x5AEF6000;

// Each block states its own header length, which must match the bytes written: 13 for the main
// header, 32 plus the name for a file. The sub-block states 11 and then 5 bytes of added data,
// which the reader has to skip to find the first file. The leading dot of ".\docs\a.txt" is
// dropped in the listing.
std::string Rar() {
    Bytes b;
    b.Text(std::string_view("Rar!\x1A\x07\x00", 7)).U16(0).U8(0x73).U16(0).U16(13).Zeros(6);
    const auto file = [&](std::string_view name, unsigned host, std::uint32_t attr, std::uint32_t size) {
        b.U16(0)
            .U8(0x74)
            .U16(0x8000)
            .U16(32 + name.size())
            .U32(size)
            .U32(size)
            .U8(host)
            .U32(0)
            .U32(kDos)
            .U8(20)
            .U8(0x30);
        b.U16(name.size()).U32(attr).Text(name).Fill(size);
    };
    b.U16(0).U8(0x75).U16(0x8000).U16(11).U32(5).Fill(5);  // a sub-block with added data
    file(".\\docs\\a.txt", 0, 0x20, 11);
    file("docs/unix", 3, 0x4000, 0);
    b.U16(0).U8(0x7B).U16(0x4000).U16(7);
    return b.str();
}

// The second 16-bit number counts the header bytes that follow it: 10 for the main header, 31 plus
// the name for the file. The file is packed to 4 bytes, which are written as data, but is listed
// with its original 9.
std::string Ace() {
    Bytes b;
    b.U16(0).U16(10).U8(0).U16(0).Text("**ACE**");
    b.U16(0)
        .U16(31 + 5)
        .U8(1)
        .U16(0x4000)
        .U32(4)
        .U32(9)
        .U32(kDos)
        .U32(0)
        .U32(0)
        .U32(0)
        .U16(0)
        .U16(5)
        .Text("a.txt")
        .Fill(4);
    return b.str();
}

// The header gives the number of entries, two. Each entry has a path and a name, both ended by a
// zero byte; 0xFF separates directories in the path and is listed as a backslash. The second path
// is empty, so "sub" stands alone.
std::string Ha() {
    Bytes b;
    b.Text("HA").U16(2);
    b.U8(0x20).U32(3).U32(3).U32(0).U32(1'000'000'000).Text(std::string_view("dir\xFF\0a.txt\0", 11)).U8(0).Fill(3);
    b.U8(0x2E).U32(0).U32(0).U32(0).U32(1'000'000'000).Text(std::string_view("\0sub\0", 5)).U8(0);
    return b.str();
}

// Entries form a chain of absolute offsets. The header takes 34 bytes, so the first entry lies at
// 34, and the chain ends at an entry whose next offset is 0 and whose name is empty. The parameter
// sets the first link, which lets a test bend the chain.
std::string Zoo(std::uint32_t firstNext) {
    Bytes b;
    b.Text(std::string_view("ZOO 2.10 Archive.\x1A\0\0", 20)).U32(0xFDC4A7DC).U32(34).Zeros(6);
    const auto entry = [&](std::uint32_t next, std::string_view name, std::string_view dir, std::uint32_t size) {
        b.U32(0xFDC4A7DC).U8(2).U8(0).U32(next).U32(0).U16(kDos >> 16).U16(kDos & 0xFFFF).U16(0).U32(size).U32(size);
        b.Zeros(10).Text(name).Zeros(13 - name.size()).Zeros(6).U8(dir.size()).Text(dir);
    };
    entry(firstNext, "a.txt", std::string_view("sub\0", 4), 7);
    entry(0, "", "", 0);
    return b.str();
}

// An entry takes 58 bytes plus its directory name, here 4 with the final zero, so the second entry
// lies at 96.
std::string Zoo() { return Zoo(34 + 58 + 4); }

// The directory is found from the end: the last 15 bytes hold the entry count, the directory size,
// three zeros and the closing sign. Flags decide the width of the sizes: 40000 fits in 16 bits,
// while 70000 does not and needs the 32-bit form marked by 0xC0. The names follow after all the
// entries.
std::string Hpk() {
    Bytes b;
    b.Text("HPAK").Fill(10);
    Bytes dir;
    dir.U16(0).BigU32(1'000'000'000).BigU16(40000).BigU16(5);
    dir.U16(0xC0).BigU32(1'000'000'000).BigU32(70000).BigU32(5);
    dir.Text(std::string_view("a\0b\0", 4));
    b.Text(dir.str()).BigU32(2).BigU32(dir.size()).Zeros(3).Text("HPAK");
    return b.str();
}

std::string Is3() {
    Bytes b;
    // The 60 and 78 are offsets of the two tables and depend on the padding around them: the
    // header is 60 bytes long, and two directory records of 9 bytes each bring the files to 78.
    b.Text("\x13\x5D\x65\x8C").Zeros(8).U32(2).Zeros(25).U32(60).Zeros(6).U32(78).Zeros(5);
    b.U16(1).U16(9).U16(3).Text("one").U16(1).U16(9).U16(3).Text("two");
    const auto file = [&](unsigned dirIndex, std::string_view name, std::uint32_t size) {
        b.U8(0).U16(dirIndex).U32(size).U32(size).Zeros(4).U16(kDos >> 16).U16(kDos & 0xFFFF).Zeros(10).U8(name.size());
        b.Text(name).Zeros(13);
    };
    // Directory indexes count from zero, so 1 puts b.txt in "two".
    file(1, "b.txt", 12);
    file(0, "a.txt", 3);
    return b.str();
}

// Directories nest by order alone: SChD goes one level down and SChd one level up. File a
// therefore lies in top\in, and b, after the step up, in top.
std::string Chz() {
    Bytes b;
    b.Text("SChD").Zeros(5).U8(3).Text("top");
    b.Text("SChD").Zeros(5).U8(2).Text("in");
    b.Text("SChF").U32(2).U32(2).Zeros(4).U32(kDos).Zeros(2).U16(1).Text("a").Fill(2);
    b.Text("SChd");
    b.Text("SChF").U32(1).U32(1).Zeros(4).U32(kDos).Zeros(2).U16(1).Text("b").Fill(1);
    return b.str();
}

std::string Lim() {
    Bytes b;
    b.Text(std::string_view("LM\x1A\x08\x00", 5)).Zeros(8);
    b.U16(0xF123).Zeros(3).U8(0x10).U32(kDos).Zeros(3).U32(0).U32(0).Zeros(4).Text(std::string_view("skip\0", 5));
    // This record sets the directory for the file that follows, which is listed as dir\a.txt.
    b.U16(0xD180).Zeros(2).Text(std::string_view("dir\0", 4));
    b.U16(0xF123)
        .Zeros(3)
        .U8(0x20)
        .U32(kDos)
        .Zeros(3)
        .U32(4)
        .U32(4)
        .Zeros(4)
        .Text(std::string_view("a.txt\0", 6))
        .Fill(4);
    b.U16(0xF813).U8(5).U8(0);
    return b.str();
}

// The letter after the padded name decides the size: for C it is the second word, 300, but PROG
// with B is listed as 100, four more than its first word, 96. The closing 22 zeros are as long as
// one entry header.
std::string Zxz() {
    Bytes b;
    b.Zeros(8).Text("ZIP").U16(0x100).U16(0x100).Zeros(2);
    b.Text("HELLO   ").Text("C").U8(0).U8(0x80).U16(300).U8(2).U16(4).U32(0).U8(0).U8(0).Fill(4);
    b.Text("PROG    ").Text("B").U16(96).U16(300).U8(2).U16(4).U32(0).U8(0).U8(0).Fill(4);
    b.Zeros(22);
    return b.str();
}

std::string Sqz() {
    Bytes b;
    b.Text("HLSQZ").Zeros(3);
    b.U8(3).U16(4).Fill(4);  // a comment block
    // The first byte of a block is a kind, as the 3 above, or the length of a file header, here 18
    // plus the name; 0 ends the archive.
    b.U8(18 + 5).Zeros(2).U32(3).U32(9).U32(kDos).U8(0x22).Zeros(4).Text("a.txt").Fill(3);
    b.U8(0);
    return b.str();
}

std::string Ufa() {
    Bytes b;
    b.Text("UFA").Zeros(5);
    b.Zeros(42).U32(kDos).U32(2).U32(5).U16(5).Text("a.txt").Fill(2);
    return b.str();
}

// The original size comes before the packed one here, as in Bs2; most of the other samples have
// them the other way round.
std::string Qrk() {
    Bytes b;
    b.Text(std::string_view("\x37\x04\x10\x00", 4)).Zeros(4);
    b.Zeros(3).U8(5).Text("a.txt").U8(0x20).U8(0).U32(kDos).U32(8).U32(2).Zeros(3).Fill(2);
    return b.str();
}

std::string Hyp() {
    Bytes b;
    b.Text("\x1AHP%").U32(2).U32(6).U32(kDos).Zeros(5).U8(5).Text("a.txt").Fill(2);
    b.Text("\x1AST%").U32(1).U32(1).U32(kDos).Zeros(5).U8(1).Text("b").Fill(1);
    return b.str();
}

std::string Bs2() {
    Bytes b;
    b.Text("\xD4\x03SB").Zeros(12).U32(kDos).U32(7).U32(2).Zeros(4).U8(5).Text("a.txt").Fill(2);
    b.Zeros(6);
    return b.str();
}

std::string Bsa() {
    Bytes b;
    b.U8(1).U8(0).U8(0xAE).U8(7).U32(2).U32(4).U32(kDos).Zeros(6).U8(5).Text("a.txt").Fill(2).U8(0);
    b.Zeros(4);
    return b.str();
}

std::string Hap() {
    Bytes b;
    b.Text("\x91\x33HF").Zeros(10);
    b.U8(0)
        .Text("\x8E\x68\x4A\x57")
        .U32(3)
        .Zeros(9)
        .U8(0x20)
        .U32(kDos)
        .U32(10)
        .Text(std::string_view("a.txt\0\x01\x15", 8))
        .Fill(2);
    return b.str();
}

// The stated length covers the 30 fixed bytes, the name and two zero bytes that end the name and
// an empty comment. The type separates the main header (2), which is not listed, from a directory
// (3) and a file (0). A header length of zero ends the archive.
std::string Arj() {
    Bytes b;
    const auto header = [&](std::string_view name, std::uint8_t type, std::uint32_t size) {
        const unsigned first = 30;
        b.U16(0xEA60).U16(first + name.size() + 2).U8(first).U8(11).U8(1).U8(2).U8(0).U8(0).U8(type).U8(0).U32(kDos);
        b.U32(size).U32(size).U32(0).U16(0).U16(0).U16(0).Text(name).U8(0).U8(0).U32(0).U16(0).Fill(size);
    };
    header("main", 2, 0);
    header("dir", 3, 0);
    header("dir/a.txt", 0, 3);
    b.U16(0xEA60).U16(0);
    return b.str();
}

// Level 1, with the directory in an extended header and "\xFF" between its names.
std::string Lha() {
    Bytes b;
    const std::string_view name = "a.txt";
    const std::string_view dir("dir\xFFsub\xFF", 8);
    // An extended header counts its type byte, its data and the 16-bit size of the next one: 3 + 8
    // = 11. The packed size in the main header includes it, so it is 11 + 4 = 15 for 4 bytes of
    // data.
    const std::size_t extended = 3 + dir.size();
    b.U8(name.size() + 25).U8(0).Text("-lh0-").U32(extended + 4).U32(4).U32(kDos).U8(0x20).U8(1).U8(name.size());
    b.Text(name).U16(0).U8('U').U16(extended).U8(2).Text(dir).U16(0).Fill(4);
    b.U8(0);
    return b.str();
}

// An HPK directory of a given count of entries, of which there are two.
std::string HpkOf(std::uint32_t count) {
    std::string bytes = Hpk();
    // The count is the first field of the 15-byte trailer and is stored high byte first.
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 15 + i] = static_cast<char>(count >> (24 - 8 * i));
    return bytes;
}

// Only their own archivers list these.
std::string Uc2() { return std::string("UC2\x1A", 4) + std::string(40, '\0'); }

std::string Ain() {
    Bytes b;
    b.Text("AIN").Zeros(11).U32(10).Zeros(4);
    // The header ends with a check of its first 22 bytes, their sum XORed with 0x5555. Here the
    // sum is 0xE2 and the check 0x55B7; a change to any byte above must go through this sum.
    unsigned sum = 0;
    for (const char c : b.str()) sum += static_cast<unsigned char>(c);
    b.U16((sum & 0xFFFF) ^ 0x5555).Fill(30);
    return b.str();
}

struct Sample {
    std::string_view sign;
    // The pointer type takes no arguments, which selects the plain Zoo() from its two overloads.
    std::string (*make)();
    std::set<Listed> entries;
    ReadOutcome outcome = ReadOutcome::Listed;
};

const Sample kSamples[] = {
    {"RAR:", Rar, {{"\\docs\\a.txt", 11}, {"docs/unix", 0}}},
    {"ACE:", Ace, {{"a.txt", 9}}},
    {"HA:", Ha, {{"dir\\a.txt", 3}, {"sub", 0}}},
    {"ZOO:", Zoo, {{"sub\\a.txt", 7}}},
    {"HPK:", Hpk, {{"a", 40000}, {"b", 70000}}},
    {"IS3:", Is3, {{"two\\b.txt", 12}, {"one\\a.txt", 3}}},
    {"CHZ:", Chz, {{"top\\in\\a", 2}, {"top\\b", 1}}},
    {"LIM:", Lim, {{"dir\\a.txt", 4}}},
    {"ZXZ:", Zxz, {{"HELLO.C", 300}, {"PROG.B", 100}}},
    {"SQZ:", Sqz, {{"a.txt", 9}}},
    {"UFA:", Ufa, {{"a.txt", 5}}},
    {"QRK:", Qrk, {{"a.txt", 8}}},
    {"HYP:", Hyp, {{"a.txt", 6}, {"b", 1}}},
    {"BS2:", Bs2, {{"a.txt", 7}}},
    {"BSA:", Bsa, {{"a.txt", 4}}},
    {"HAP:", Hap, {{"a.txt", 10}}},
    {"UC2:", Uc2, {}, ReadOutcome::External},
    {"AIN:", Ain, {}, ReadOutcome::External},
    {"LHA:", Lha, {{"dir\\sub\\a.txt", 4}}},
    {"ARJ:", Arj, {{"dir", 0}, {"dir/a.txt", 3}}},
};

// ListArchiveBytes gives names with forward slashes, while the table keeps the separators each
// format yields. Elements of a set are const, so each is copied, changed and put in a new set.
std::set<Listed> WithSlashes(std::set<Listed> entries) {
    std::set<Listed> result;
    for (auto [name, size] : entries) {
        for (char& c : name) c = c == '\\' ? '/' : c;
        result.emplace(name, size);
    }
    return result;
}

TEST(FormatFixtures, EachFormatListsItsEntries) {
    for (const Sample& sample : kSamples) {
        SCOPED_TRACE(sample.sign);
        const test::ArchiveListing listing = test::ListArchiveBytes(sample.make());
        EXPECT_EQ(listing.sign, sample.sign);
        EXPECT_EQ(listing.outcome, sample.outcome);
        EXPECT_EQ(listing.entries, WithSlashes(sample.entries));
    }
}

// Truncated or changed, a sample lists what it can and ends, with no endless or huge listing.
TEST(FormatFixtures, DamagedSamplesEndInAListingOrDamage) {
    // A fixed seed repeats the same changes on every run, so a failure can be reproduced.
    std::mt19937 random(10);
    for (const Sample& sample : kSamples) {
        SCOPED_TRACE(sample.sign);
        const std::string bytes = sample.make();
        // Covers every cut from the empty file to one byte short. The bound allows one entry
        // beyond the real ones, so RAR with two may list three.
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            EXPECT_LE(test::ListArchiveBytes(bytes.substr(0, length)).entries.size(), sample.entries.size() + 1);
        }
        for (std::size_t at = 0; at < bytes.size(); ++at) {
            for (const char value : {'\0', '\xFF', static_cast<char>(random())}) {
                // Starts from a fresh copy, so exactly one position differs from the sample at a
                // time.
                std::string changed = bytes;
                changed[at] = value;
                EXPECT_LE(test::ListArchiveBytes(changed).entries.size(), 2 * sample.entries.size() + 2) << at;
            }
        }
    }
}

// Offset 34 is the first entry itself and 0 lies before it. In both cases the entry read before
// the bad link stays in the listing.
TEST(FormatFixtures, ZooChainThatLeadsBackIsDamage) {
    for (const std::uint32_t next : {34u, 0u}) {
        const test::ArchiveListing listing = test::ListArchiveBytes(Zoo(next));
        EXPECT_EQ(listing.outcome, ReadOutcome::Damaged) << next;
        EXPECT_EQ(listing.entries, (std::set<Listed>{{"sub/a.txt", 7}})) << next;
    }
}

TEST(FormatFixtures, HpkCountBeyondWhatTheFileCanHoldIsDamage) {
    // Writing the true count back shows that the patch hits the right bytes; without this, the
    // damage below could come from a misplaced write.
    EXPECT_EQ(test::ListArchiveBytes(HpkOf(2)).outcome, ReadOutcome::Listed);
    for (const std::uint32_t count : {0x10000u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        const test::ArchiveListing listing = test::ListArchiveBytes(HpkOf(count));
        EXPECT_EQ(listing.sign, "HPK:");
        EXPECT_EQ(listing.outcome, ReadOutcome::Damaged);
        EXPECT_LE(listing.entries.size(), 2u);
    }
}

// A member of 3 GiB has a size that a signed 32-bit number would make negative, which led back to the same header.
TEST(FormatFixtures, TarMemberLargerThan2GiBEndsAsDamageWhenItsDataIsMissing) {
    std::string header(512, '\0');
    header.replace(0, 5, "large");
    // The size is octal: a 3 and ten zeros is 3 * 8^10, or 3 GiB. As a signed 32-bit number it
    // would be -1073741824.
    header.replace(124, 11, "30000000000");
    header.replace(257, 6, std::string_view("ustar\0", 6));
    // The checksum is taken with its own field filled with spaces, so they go in before the sum
    // and the digits after it. Six digits suffice, since 512 bytes of 255 sum to 377000 in octal.
    header.replace(148, 8, "        ");
    unsigned sum = 0;
    for (const char c : header) sum += static_cast<unsigned char>(c);
    char digits[8];
    std::snprintf(digits, sizeof digits, "%06o", sum);
    header.replace(148, 7, std::string(digits, 6) + '\0');
    // Only 1024 bytes follow instead of 3 GiB. The member still appears with its full size, and
    // the outcome reports the damage.
    const test::ArchiveListing listing = test::ListArchiveBytes(header + std::string(1024, 'x'));
    EXPECT_EQ(listing.sign, "TAR:");
    EXPECT_EQ(listing.outcome, ReadOutcome::Damaged);
    EXPECT_EQ(listing.entries, (std::set<Listed>{{"large", 3ull << 30}}));
}

}  // namespace
}  // namespace archives
