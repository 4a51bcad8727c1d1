/*
 * Checks selecting by mask, inverting, and collecting the records an operation will work on. All
 * of it acts on the selected flag of the records in one list, which the fixture fills with the
 * parent, a directory and six files. ApplyMask adds to or takes from the flags already set, so a
 * test either clears them between steps or builds on what the last step left.
 */
#include "panels/selection/mask_selection.h"

#include "core/files/files.h"
#include "tests/support/panels/panels_test.h"

namespace panels {
namespace {

using core::FileAttr;
using Names = std::vector<std::string>;

FileRecPtr Entry(std::string_view name, core::FileAttrs attr = FileAttr::Archive, std::string_view shortName = {}) {
    return NewFileRecFromSearch(name, shortName, 1, 0, attr, SharePath("C:\\dir"));
}

class SelectionTest : public test::PanelsTest {
protected:
    SelectionTest() {
        files.Append(NewParentRec(SharePath("C:\\dir")));
        files.Append(Entry("src", FileAttr::Directory));
        // The tests use positions in this order: the parent is 0, "src" 1, "index.html" 2,
        // "notes.txt" 4 and "file" 6.
        for (const char* name : {"index.html", "page.htm", "notes.txt", "descript.ion", "file", "File"}) {
            files.Append(Entry(name));
        }
    }

    Names Apply(MaskSelection how) {
        ApplyMask(files, how);
        return SelectedNamesOf(files);
    }

    TFileRecList files;
};

TEST_F(SelectionTest, MasksSelectFilesAndOnlyDirectoryMasksSelectDirectories) {
    struct Case {
        const char* mask;
        bool invert;
        Names selected;
    };
    // "*.*" also takes names without a dot, but no directory; that needs a mask ending in a
    // backslash. Inverting selects all that the mask would not, so "src" comes in, but the parent
    // does not.
    for (const Case& each : {
             Case{"*.*", false, {"index.html", "page.htm", "notes.txt", "descript.ion", "file", "File"}},
             Case{"*.*;-*.html", false, {"page.htm", "notes.txt", "descript.ion", "file", "File"}},
             Case{"*.html", true, {"src", "page.htm", "notes.txt", "descript.ion", "file", "File"}},
             Case{"*.*;-*.html", true, {"src", "index.html"}}, Case{"- *.*", false, {}}, Case{"s*\\", false, {"src"}},
             Case{"FILE", false, {"file", "File"}},  // masks ignore case
         }) {
        for (const FileRecPtr& rec : files) rec->selected = false;
        EXPECT_EQ(Apply({.mask = each.mask, .invert = each.invert}), each.selected) << each.mask << each.invert;
    }
}

TEST_F(SelectionTest, AnExclusionByEitherNameWinsAndInvertingHappensOnce) {
    TFileRecList fat;
    // The two names give different answers: "*.html" fits the long name and not the short one.
    // Inverting each name by itself would select the record through "LONGPA~1.HTM".
    fat.Append(Entry("LONGPAGE.HTML", FileAttr::Archive, "LONGPA~1.HTM"));
    fat.Append(Entry("OTHER.TXT", FileAttr::Archive, "OTHER.TXT"));
    ApplyMask(fat, {.mask = "*.*;-*.html"});
    EXPECT_EQ(SelectedNamesOf(fat), (Names{"OTHER.TXT"}));
    for (const FileRecPtr& rec : fat) rec->selected = false;
    ApplyMask(fat, {.mask = "*.html", .invert = true});
    EXPECT_EQ(SelectedNamesOf(fat), (Names{"OTHER.TXT"}));
    for (const FileRecPtr& rec : fat) rec->selected = false;
    ApplyMask(fat, {.mask = "*.TXT"});
    EXPECT_EQ(SelectedNamesOf(fat), (Names{"OTHER.TXT"}));
    // The flags are not cleared before this call, so "OTHER.TXT" stays from the last one. "*.HTM"
    // reaches the other record through its short name alone.
    ApplyMask(fat, {.mask = "*.HTM"});
    EXPECT_EQ(SelectedNamesOf(fat), (Names{"LONGPAGE.HTML", "OTHER.TXT"}));
}

TEST_F(SelectionTest, UnselectingTakesAwayOnlyWhatMatches) {
    Apply({.mask = "*.*"});
    EXPECT_EQ(Apply({.mask = "*.htm*;f*", .select = false}), (Names{"notes.txt", "descript.ion"}));
}

TEST_F(SelectionTest, TheParentAndSparedDescriptionFilesAreNeverSelected) {
    EXPECT_EQ(Apply({.mask = "*.ion;..", .spareDescriptionFiles = true}), Names{});
    InvertRecords(files, true, true);
    EXPECT_EQ(SelectedNamesOf(files), (Names{"src", "index.html", "page.htm", "notes.txt", "file", "File"}));
    // With both flags off, "src" keeps its selection, while the description file is inverted like
    // any other file.
    InvertRecords(files, false, false);
    EXPECT_EQ(SelectedNamesOf(files), (Names{"src", "descript.ion"}));
}

TEST_F(SelectionTest, AnOperationTakesTheSelectionElseTheCurrentElseAllButTheParent) {
    EXPECT_EQ(NamesOf(CollectRecords(files, 4, false, false)), (Names{"notes.txt"}));
    // The current record is the parent here, which cannot be worked on, so all the others are
    // taken.
    EXPECT_EQ(NamesOf(CollectRecords(files, 0, false, false)),
              (Names{"src", "index.html", "page.htm", "notes.txt", "descript.ion", "file", "File"}));
    files.At(6)->selected = true;
    files.At(2)->selected = true;
    // The records come in list order, not in the order they were selected. The last flag, set in
    // the next call, puts the current record before the selection.
    EXPECT_EQ(NamesOf(CollectRecords(files, 4, true, false)), (Names{"index.html", "file"}));
    EXPECT_EQ(NamesOf(CollectRecords(files, 4, true, true)), (Names{"notes.txt"}));
    EXPECT_TRUE(CollectRecords(TFileRecList(), 0, false, false).Empty());
    // The records are shared, not copied.
    EXPECT_EQ(CollectRecords(files, 4, false, false).At(0), files.At(4));
}

}  // namespace
}  // namespace panels
