/*
 * Checks how raw directory entries and FAT entries are turned into text and numbers and back. One
 * sample entry, built byte by byte, serves the directory tests: they store typed text into a copy
 * and read it back as shown text or as bits. The FAT test works on bare arrays just large enough
 * for two entries, so a write that strays shows in the other one.
 */
#include "disktools/editor/sector_layout.h"

#include <gtest/gtest.h>

#include <array>

namespace disktools {
namespace {

using Entry = std::array<std::uint8_t, kDirEntryBytes>;

// README.TXT, 1200 bytes, 28-12-2026 22:25, cluster 2, archive.
Entry Readme() {
    // The braces zero the entry, which the bytes left unset below rely on, such as the high byte
    // of the cluster at 27 and the upper half of the size at 30.
    Entry entry{};
    const std::string_view name = "README  TXT";
    std::copy(name.begin(), name.end(), entry.begin());
    entry[11] = 0x20;
    const std::uint16_t time = 22 << 11 | 25 << 5;
    // The year counts from 1980 in the top 7 bits: 46 << 9 | 12 << 5 | 28 is 5D9Ch, stored low
    // byte first as 9C 5D.
    const std::uint16_t date = (2026 - 1980) << 9 | 12 << 5 | 28;
    entry[22] = time & 0xFF;
    entry[23] = time >> 8;
    entry[24] = date & 0xFF;
    entry[25] = date >> 8;
    entry[26] = 2;
    entry[28] = 1200 & 0xFF;
    entry[29] = 1200 >> 8;
    return entry;
}

TEST(SectorLayout, ShowsAnEntryInItsColumns) {
    const Entry entry = Readme();
    const std::string line = DirectoryLine(entry, "end");
    EXPECT_EQ(line.substr(0, 12), "readme   txt");
    EXPECT_EQ(line.substr(12, 11), "       1200");
    EXPECT_EQ(line.substr(25, 14), "28-12-26 22:25");
    EXPECT_EQ(line.substr(49, 3), "Arc");
    EXPECT_EQ(line.substr(54, 3), "   ");
    // A first byte of zero marks the end of a directory, so the text passed in stands for the
    // whole line.
    Entry last{};
    EXPECT_EQ(DirectoryLine(last, "end"), "end");
}

TEST(SectorLayout, StoresOnlyValuesThatTheFieldHolds) {
    struct Case {
        DirField field;
        std::string_view typed;
        bool stored;
        std::string_view shownAfter;
    };
    const Case cases[] = {
        {DirField::Name, "new", true, "new"},
        {DirField::Name, "toolongname", false, "readme"},
        {DirField::Extension, "doc", true, "doc"},
        {DirField::Day, "31", true, "31"},
        {DirField::Day, "32", false, "28"},
        {DirField::Month, "0", false, "12"},
        {DirField::Year, "99", true, "99"},
        {DirField::Year, "07", true, "07"},
        {DirField::Hour, "24", false, "22"},
        {DirField::Minute, "59", true, "59"},
        {DirField::Size, "2147483647", true, "2147483647"},
        {DirField::Size, "-1", false, "1200"},
        {DirField::Cluster, "2848", true, "2848"},
        {DirField::Cluster, "2849", false, "2"},
    };
    // Each case starts from a new entry. After a refusal the field must therefore show the value
    // of Readme, such as day 28 once "32" is turned down; 2848 is the highest cluster allowed.
    for (const Case& c : cases) {
        Entry entry = Readme();
        EXPECT_EQ(StoreField(entry, c.field, c.typed, 2848), c.stored) << c.typed;
        EXPECT_EQ(FieldText(entry, c.field), c.shownAfter) << c.typed;
    }
}

TEST(SectorLayout, YearsKeepTheirCenturyAndTheOtherDateParts) {
    Entry entry = Readme();
    ASSERT_TRUE(StoreField(entry, DirField::Year, "85", 2848));
    const std::uint16_t date = static_cast<std::uint16_t>(entry[24] | entry[25] << 8);
    // "85" becomes 1985, stored as 5. The field has room for 2085 as well, as 105, so the bits are
    // checked and not the two digits shown.
    EXPECT_EQ(date >> 9, 5);
    EXPECT_EQ(date & 0x1F, 28);
    EXPECT_EQ(date >> 5 & 0x0F, 12);
}

// The two entries share the middle byte, half each. Storing ABCh in the first turns 03 40 00 into
// BC 4A 00, and FFFh in the second then gives BC FA FF.
TEST(SectorLayout, AFat12EntryChangesNotItsNeighbour) {
    std::array<std::uint8_t, 3> group{0x03, 0x40, 0x00};  // entries 003h and 004h
    EXPECT_EQ(FatEntryAt(group, 0, false), 0x003);
    EXPECT_EQ(FatEntryAt(group, 1, false), 0x004);
    SetFatEntryAt(group, 0, false, 0xABC);
    EXPECT_EQ(FatEntryAt(group, 0, false), 0xABC);
    EXPECT_EQ(FatEntryAt(group, 1, false), 0x004);
    SetFatEntryAt(group, 1, false, 0xFFF);
    EXPECT_EQ(FatEntryAt(group, 0, false), 0xABC);
    EXPECT_EQ(FatEntryAt(group, 1, false), 0xFFF);

    std::array<std::uint8_t, 4> wide{};
    // The 2 is a byte position: the four bytes hold two 16-bit entries, which start at 0 and 2.
    SetFatEntryAt(wide, 2, true, 0xFFF7);
    EXPECT_EQ(FatEntryAt(wide, 2, true), 0xFFF7);
    EXPECT_EQ(FatEntryAt(wide, 0, true), 0);
}

TEST(SectorLayout, ViewSwitchesKeepTheField) {
    for (const DirField field : {DirField::Name, DirField::Extension, DirField::Size, DirField::Cluster}) {
        EXPECT_EQ(FieldOfByte(FirstByteOf(field)), field);
    }
    // Minute does not survive the way through its byte: the time bytes come back as Day.
    EXPECT_EQ(FieldOfByte(FirstByteOf(DirField::Minute)), DirField::Day);
}

}  // namespace
}  // namespace disktools
