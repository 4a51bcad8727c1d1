/*
 * Checks file records from their making to their storage: the fixed 12-character name field,
 * times, sorting, matching, streams and refreshing from the disk. File and Dir make records in
 * memory without touching a drive, while the tests of contents, refreshing and lookup write real
 * files first. Sorted passes such records through a list in one sort mode and gives back the
 * names, so that an expected order reads as a plain list.
 */
#include "panels/records/file_rec.h"

#include "core/files/files.h"
#include "core/streams/memory_stream.h"
#include "panels/records/file_comparison.h"
#include "panels/records/file_rec_list.h"
#include "tests/support/panels/panels_test.h"

namespace panels {
namespace {

using core::FileAttr;
using Names = std::vector<std::string>;

// A packed DOS time: years since 1980 from bit 25, then month, day and hour, here 15 June 2020,
// 12:00. The lowest bits count steps of two seconds, so adding 1 gives the next later time that
// can be stored.
constexpr std::uint32_t kNoonIn2020 = (40U << 25) | (6U << 21) | (15U << 16) | (12U << 11);

FileRecPtr File(std::string_view name, std::int64_t size = 0, std::uint32_t time = kNoonIn2020,
                core::FileAttrs attr = FileAttr::Archive, std::string_view dir = "C:\\dir") {
    // The empty second argument gives no 8.3 name, so the short form has to be made from the long
    // one.
    return NewFileRecFromSearch(name, {}, size, time, attr, SharePath(dir));
}

FileRecPtr Dir(std::string_view name) { return File(name, 0, kNoonIn2020, FileAttr::Directory); }

class FileRecTest : public test::PanelsTest {
protected:
    static Names Sorted(SortMode mode, std::vector<FileRecPtr> records) {
        TFileRecList list(mode);
        // The records are moved out of the argument, so every call needs a new set.
        for (FileRecPtr& rec : records) list.Append(std::move(rec));
        list.Sort();
        return NamesOf(list);
    }
};

TEST_F(FileRecTest, OnlyTheRealParentIsTheParent) {
    for (const char* name : {"a.c", "a.out", ".profile", "."}) {
        const FileRecPtr rec = File(name);
        EXPECT_FALSE(rec->IsParent()) << name;
        EXPECT_NE(rec->ShortName(), "..") << name;
        EXPECT_EQ(rec->longName, name);
    }
    EXPECT_TRUE(NewParentRec(SharePath("C:\\dir"))->IsParent());
}

TEST_F(FileRecTest, TheNameFieldShowsTheEightThreeFormAndItsMarks) {
    struct Case {
        const char* name;
        core::FileAttrs attr;
        const char* field;
    };
    // The field is 8 characters of name, one for a mark and 3 of extension, padded with blanks and
    // cut without a "~1". Files are folded to lower case and directories to upper case, and the
    // system file gets a capital first letter. The hex escapes end where they should only because
    // "s" and "h" are not hex digits; an extension starting with a to f would be swallowed.
    for (const Case& each :
         {Case{"Report.TXT", FileAttr::Archive, "report   txt"}, Case{"docs", FileAttr::Directory, "DOCS        "},
          Case{"io.sys", {FileAttr::System, FileAttr::Hidden}, "Io      \xB2sys"},
          Case{"long_name_here.html", FileAttr::Hidden, "long_nam\xB0htm"}}) {
        const FileRecPtr rec = File(each.name, 0, kNoonIn2020, each.attr);
        EXPECT_EQ(std::string(rec->shortName.begin(), rec->shortName.end()), each.field) << each.name;
        EXPECT_EQ(rec->longName, each.name);
    }
}

// The field sorts folded; what is shown, and edited in place, keeps a host name's case. Real 8.3 names ignore case.
TEST_F(FileRecTest, TheShownShortFormOfAHostNameKeepsItsCase) {
    const FileRecPtr host = File("Report_2024.Text");
    EXPECT_EQ(std::string(host->shortName.begin(), host->shortName.end()), "report_2 tex");
    const NameField shown = host->ShownShortField();
    EXPECT_EQ(std::string(shown.begin(), shown.end()), "Report_2 Tex");
    EXPECT_EQ(host->ShortName(), "Report_2.Tex");

    const FileRecPtr image =
        NewFileRecFromSearch("Long Name.txt", "LONGNA~1.TXT", 0, kNoonIn2020, FileAttr::Archive, SharePath("A:\\"));
    // This record came with an 8.3 name of its own, so that name is shown in lower case instead of
    // a form cut from "Long Name.txt".
    EXPECT_EQ(image->ShortName(), "longna~1.txt");
}

TEST_F(FileRecTest, NoTimeStandsForTheFirstMomentThatCanBeShown) {
    const TFileRecTime time = File("a", 0, 0)->time;
    // A packed time of 0 has month 0 and day 0, which no calendar holds, so these fields become 1
    // as well.
    EXPECT_EQ(time, (TFileRecTime{1980, 1, 1, 1, 1, 1}));
    EXPECT_EQ(PackFileRecTime(*File("b")), kNoonIn2020);
}

TEST_F(FileRecTest, EachSortModeKeepsEveryNameAndPutsDirectoriesFirst) {
    const auto records = [] {
        return std::vector<FileRecPtr>{File("b.txt", 5, kNoonIn2020 + 1),
                                       File("file", 7),
                                       File("File", 7),
                                       Dir("zeta"),
                                       File("a.doc", 9),
                                       Dir(".."),
                                       File("report_2024.txt", 1),
                                       File("report_2023.txt", 1)};
    };
    // "File" comes before "file" in a fixed order, and the two reports are told apart by their
    // long names, since both have the short form "report_2.txt".
    EXPECT_EQ(Sorted(SortMode::Name, records()),
              (Names{"..", "zeta", "a.doc", "b.txt", "File", "file", "report_2023.txt", "report_2024.txt"}));
    // Larger files come first: 9, 7, 7, 5, 1, 1. Equal sizes fall back to the name.
    EXPECT_EQ(Sorted(SortMode::Size, records()),
              (Names{"..", "zeta", "a.doc", "File", "file", "b.txt", "report_2023.txt", "report_2024.txt"}));
    // The newest file comes first, right after the two directories at 0 and 1; "b.txt" is one step
    // later than the rest.
    EXPECT_EQ(Sorted(SortMode::Date, records()).at(2), "b.txt");
    EXPECT_EQ(Sorted(SortMode::Extension, records()),
              (Names{"..", "zeta", "File", "file", "a.doc", "b.txt", "report_2023.txt", "report_2024.txt"}));
    // For these modes only two things are checked: no record is lost, and ".." moves to the front
    // from sixth place, even when the mode is Unsorted.
    for (SortMode mode : {SortMode::Unsorted, SortMode::LongName, SortMode::LongExtension, SortMode::Description,
                          SortMode::Group, SortMode::Lookup}) {
        const Names names = Sorted(mode, records());
        EXPECT_EQ(names.size(), 8U) << int(mode);
        EXPECT_EQ(names.front(), "..") << int(mode);
    }
}

TEST_F(FileRecTest, OnlyTheSameNameInTheSameDirectoryComparesEqual) {
    const TFileRecList list(SortMode::Name);
    EXPECT_EQ(list.Compare(*File("file"), *File("file")), 0);
    EXPECT_NE(list.Compare(*File("file"), *File("File")), 0);
    EXPECT_NE(list.Compare(*File("file"), *File("file", 0, kNoonIn2020, FileAttr::Archive, "C:\\other")), 0);
    // Swapping the operands must flip the sign, or a sort could not rely on the comparison.
    EXPECT_EQ(list.Compare(*File("a"), *File("b")), -list.Compare(*File("b"), *File("a")));
}

TEST_F(FileRecTest, CounterpartsMatchByTheCriteriaAndDirectoriesByNameAlone) {
    // Contents is not among the criteria, so the records need no files behind them.
    const CompareCriteria all{CompareCriterion::Size, CompareCriterion::Time, CompareCriterion::Attributes};
    struct Case {
        FileRecPtr left;
        FileRecPtr right;
        bool match;
    };
    for (const Case& each :
         {Case{File("a", 1), File("a", 1), true}, Case{File("a", 1), File("a", 2), false},
          Case{File("a"), File("A"), false}, Case{File("a"), File("a", 0, kNoonIn2020 + 1), false},
          Case{Dir("d"), File("d", 0, kNoonIn2020, FileAttr::Directory), true}, Case{Dir("d"), File("d"), false}}) {
        EXPECT_EQ(RecordsMatch(*each.left, *each.right, all), each.match) << each.left->longName;
    }
    auto older = Dir("d");
    // A directory's time changes whenever an entry is made in it, so a different year must not
    // spoil the match.
    older->time.year = 1999;
    EXPECT_TRUE(RecordsMatch(*older, *Dir("d"), all));
}

TEST_F(FileRecTest, ContentsAreComparedByteForByte) {
    drive.Write("one", "same text");
    drive.Write("two", "same text");
    // The length is the same and only the last byte differs, so neither the size nor a first part
    // can decide.
    drive.Write("three", "same texT");
    drive.Write("empty1");
    drive.Write("empty2");
    EXPECT_TRUE(SameFileContents(OnC("one"), OnC("two")));
    EXPECT_TRUE(SameFileContents(OnC("one"), OnC("one")));
    EXPECT_TRUE(SameFileContents(OnC("empty1"), OnC("empty2")));
    EXPECT_FALSE(SameFileContents(OnC("one"), OnC("three")));
    EXPECT_FALSE(SameFileContents(OnC("one"), OnC("missing")));
}

TEST_F(FileRecTest, AListStoresItsSelectionAndTheCurrentRecord) {
    TFileRecList list(SortMode::Name);
    for (const char* name : {"a", "b", "c", "d"}) list.Append(File(name, 3));
    list.At(1)->selected = true;
    list.At(3)->selected = true;
    // The current record "c" is not selected but is stored too. "a" is neither, so it is left out
    // and the index of "c" falls from 2 to 1.
    list.current = 2;
    core::TMemoryStream stream;
    list.Store(stream);

    stream.Seek(0);
    const TFileRecList loaded(stream);
    ASSERT_TRUE(stream.Ok());
    EXPECT_EQ(NamesOf(loaded), (Names{"b", "c", "d"}));
    EXPECT_EQ(loaded.current, 1);
    EXPECT_EQ(loaded.At(0)->size, 3);
    EXPECT_EQ(PackFileRecTime(*loaded.At(0)), kNoonIn2020);
}

TEST_F(FileRecTest, ANameFieldLongerThanItsRoomFailsTheLoad) {
    core::TMemoryStream stream;
    StoreFileRec(stream, *File("name.txt"), false);
    std::vector<std::uint8_t> bytes = stream.Bytes();
    // A length of 13 would run past the field, so the load must give no record and also leave the
    // stream failed, which stops whoever reads on.
    bytes[16] = 13;  // the length byte of the 12-character field
    core::TMemoryStream damaged;
    damaged.Write(bytes);
    damaged.Seek(0);
    EXPECT_FALSE(LoadFileRec(damaged));
    EXPECT_FALSE(damaged.Ok());
}

TEST_F(FileRecTest, RefreshingTakesTheDiskAgainAndDropsWhatIsGone) {
    drive.Write("kept", "12345");
    drive.Write("gone", "1");
    TFileRecList list(SortMode::Name);
    for (const char* name : {"gone", "kept"}) list.Append(NewFileRecByName(OnC(name)));
    // This record lies inside a file, as the colon after "kept" shows. It has no disk entry of its
    // own and stays as long as the outer file exists; "lost" goes because there is no "gone.zip".
    list.Append(NewFileRecFromSearch("inside", {}, 9, 0, FileAttr::Archive, SharePath("C:\\kept:\\dir")));
    list.Append(NewFileRecFromSearch("lost", {}, 9, 0, FileAttr::Archive, SharePath("C:\\gone.zip:\\dir")));
    drive.Write("kept", "1234567");
    ASSERT_TRUE(core::EraseEx(OnC("gone")));
    RefreshFileRecs(list);
    // The list is in name order again: "inside" was appended after "kept" but now stands before
    // it.
    EXPECT_EQ(NamesOf(list), (Names{"inside", "kept"}));
    EXPECT_EQ(list.At(1)->size, 7);
}

TEST_F(FileRecTest, ARecordByNameIsLookedUpExactly) {
    drive.Write("File", "12345");
    drive.Write("file", "1");
    const FileRecPtr rec = NewFileRecByName(OnC("file"));
    EXPECT_EQ(rec->longName, "file");
    EXPECT_EQ(rec->size, 1);
    // Neither "File" nor "file" may answer for "FILE". The caller still gets a record, with the
    // name as asked and size 0, not a null pointer.
    const FileRecPtr missing = NewFileRecByName(OnC("FILE"));
    EXPECT_EQ(missing->longName, "FILE");
    EXPECT_EQ(missing->size, 0);
    EXPECT_EQ(missing->Directory(), "C:\\");
}

}  // namespace
}  // namespace panels
