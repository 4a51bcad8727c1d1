/*
 * Checks TEditorText, above all its undo history: fixed steps first, then random mixtures, then
 * single rules on saving, line length, tabs, code pages and wrapping. The history tests undo
 * everything, compare with the loaded text, redo everything and compare with the edited one. Long
 * file lines are held as several pieces of at most 255 characters, marked by `continues`, so some
 * tests compare the saved bytes as well as the visible lines.
 */
#include "editor/text/editor_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/text/letter_case.h"
#include "editor/text/block_commands.h"
#include "editor/text/box_lines.h"
#include "editor/text/paragraph.h"
#include "editor/text/text_file.h"
#include "tests/editor/text/text_lines.h"

namespace editor {
namespace {

using fixture::Lines;
using fixture::Text;

// One call is not one change: an Undo made away from the change only moves the cursor there. The
// loop therefore goes on until the history is empty.
void UndoAll(TEditorText& text) {
    while (text.CanUndo()) text.Undo();
}

void RedoAll(TEditorText& text) {
    while (text.CanRedo()) text.Redo();
}

TEST(EditorTextTest, EveryStepUndoesToTheLoadedTextAndRedoesToTheEditedOne) {
    using Step = std::function<void(TEditorText&)>;
    // Each step starts from a newly loaded text, so its positions refer to the five lines in
    // `loaded`. It has to change them, or the check that the edited text differs fails.
    const std::vector<std::pair<const char*, Step>> steps{
        {"type", [](TEditorText& t) { t.TypeText("abc"); }},
        {"enter",
         [](TEditorText& t) {
             t.SetCursor({2, 1});
             t.SplitLine();
         }},
        {"backspace",
         [](TEditorText& t) {
             t.SetCursor({0, 2});
             // The first call joins "third" to the line above, and the second then removes the
             // last letter of "one".
             t.DeleteBackChar();
             t.DeleteBackChar();
         }},
        {"delete",
         [](TEditorText& t) {
             t.SetCursor({1, 0});
             t.DeleteChar();
             t.DeleteChar();
             // Column 9 holds the last letter of "first line", so a deletion at the end of a line
             // is covered too.
             t.SetCursor({9, 0});
             t.DeleteChar();
         }},
        {"lines",
         [](TEditorText& t) {
             t.SetCursor({0, 1});
             t.DeleteLine();
             t.DeleteLine();
             t.DuplicateLine();
         }},
        {"tab",
         [](TEditorText& t) {
             t.SetCursor({3, 0});
             t.Tab();
         }},
        {"words",
         [](TEditorText& t) {
             t.SetCursor({0, 1});
             t.DeleteWordRight();
             t.SetCursor({6, 0});
             t.DeleteWordLeft();
         }},
        {"block",
         [](TEditorText& t) {
             t.block = {{2, 0}, {3, 2}};
             t.blockVisible = true;
             const auto copy = t.GetBlockLines();
             t.DeleteBlock(true);
             t.SetCursor({1, 1});
             t.InsertLines(copy);
         }},
        {"column",
         [](TEditorText& t) {
             t.columnBlock = true;
             t.block = {{1, 0}, {3, 2}};
             t.blockVisible = true;
             const auto copy = t.GetBlockLines();
             t.DeleteBlock(true);
             t.SetCursor({4, 1});
             t.InsertLines(copy);
         }},
    };
    const std::vector<std::string> loaded{"first line", "  second one", "third", "", "last words"};
    for (const auto& [name, step] : steps) {
        TEditorText text = Text(loaded);
        step(text);
        const std::vector<std::string> edited = Lines(text);
        EXPECT_NE(edited, loaded) << name;
        EXPECT_TRUE(text.Modified()) << name;
        UndoAll(text);
        EXPECT_EQ(Lines(text), loaded) << name;
        EXPECT_FALSE(text.Modified()) << name;
        RedoAll(text);
        EXPECT_EQ(Lines(text), edited) << name;
    }
}

// Any mixture of steps, at any places, with stream and column blocks, undoes to the loaded text and redoes to the
// edited one.
std::string Saved(const TEditorText& text) { return TextLinesToBytes(text.Lines(), {.lineEnd = LineEndStyle::Lf}); }

// Random steps anywhere in the first `columns` columns of a text, each round undone to the loaded text and redone to
// the edited one, which keeps every line within its length and only the last without a line end of its own.
void UndoAndRedoRandomSteps(const std::function<TEditorText()>& load, int columns, unsigned seed) {
    using Step = std::function<void(TEditorText&, std::mt19937&)>;
    // The column is chosen without regard to the length of the line, so steps also start far
    // behind the end of a short or empty one.
    const auto anywhere = [columns](TEditorText& t, std::mt19937& random) {
        const auto line = static_cast<std::int32_t>(random() % static_cast<unsigned>(t.LineCount()));
        t.SetCursor({static_cast<int>(random() % static_cast<unsigned>(columns)), line});
    };
    const auto mark = [&anywhere](TEditorText& t, std::mt19937& random) {
        anywhere(t, random);
        const core::TPoint a = t.Cursor();
        anywhere(t, random);
        const core::TPoint b = t.Cursor();
        // A stream block needs its corners in reading order, a column block its smaller column and
        // line first. From {9, 1} and {3, 2} the stream block keeps both points, while the column
        // block becomes {3, 1} to {9, 2}.
        const bool forward = a.y < b.y || (a.y == b.y && a.x <= b.x);
        t.columnBlock = random() % 2 == 0;
        t.block = t.columnBlock
                      ? core::TRect({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)})
                      : (forward ? core::TRect(a, b) : core::TRect(b, a));
        t.blockVisible = true;
    };
    const std::vector<Step> steps{
        [](TEditorText& t, std::mt19937&) { t.TypeText("xy z"); },
        [](TEditorText& t, std::mt19937&) {
            t.insertMode = false;
            t.TypeText("OV");
            // Back to inserting, so that the later typing steps of the round do not overwrite.
            t.insertMode = true;
        },
        [](TEditorText& t, std::mt19937&) { t.SplitLine(); },
        [](TEditorText& t, std::mt19937&) { t.InsertLineBreak(); },
        [](TEditorText& t, std::mt19937&) { t.DeleteBackChar(); },
        [](TEditorText& t, std::mt19937&) { t.DeleteChar(); },
        [](TEditorText& t, std::mt19937&) { t.DeleteLine(); },
        [](TEditorText& t, std::mt19937&) { t.DeleteToLineEnd(); },
        [](TEditorText& t, std::mt19937&) { t.DuplicateLine(); },
        [](TEditorText& t, std::mt19937&) { t.Tab(); },
        [](TEditorText& t, std::mt19937&) { t.DeleteWordRight(); },
        [](TEditorText& t, std::mt19937&) { t.DeleteWordLeft(); },
        [](TEditorText& t, std::mt19937&) { t.ToggleCharCase(); },
        [](TEditorText& t, std::mt19937&) { t.ChangeLineCase(core::UpStr); },
        [](TEditorText& t, std::mt19937&) { t.ReplaceText(t.Cursor(), 2, "replaced", false); },
        [&mark](TEditorText& t, std::mt19937& random) {
            mark(t, random);
            t.DeleteBlock(true);
        },
        [&mark, &anywhere](TEditorText& t, std::mt19937& random) {
            mark(t, random);
            const auto copy = t.GetBlockLines();
            anywhere(t, random);
            t.InsertLines(copy);
        },
        [&mark](TEditorText& t, std::mt19937& random) {
            mark(t, random);
            IndentBlock(t);
        },
        [&mark](TEditorText& t, std::mt19937& random) {
            mark(t, random);
            UnindentBlock(t);
        },
        [&mark](TEditorText& t, std::mt19937& random) {
            mark(t, random);
            ConvertBlockCase(t, BlockCase::Capitalized);
        },
        [&mark](TEditorText& t, std::mt19937& random) {
            mark(t, random);
            SortBlock(t, random() % 2 == 0);
        },
        [&mark](TEditorText& t, std::mt19937& random) {
            mark(t, random);
            // The corners of a column block are in reading order as well, so the flag can be
            // cleared without sorting them again.
            t.columnBlock = false;
            FormatBlock(t, static_cast<Alignment>(random() % 4));
        },
        [](TEditorText& t, std::mt19937& random) {
            // The drawing starts anew in each step, so no direction of entry is carried over from
            // an earlier place.
            BoxDrawing drawing{.mode = LineDrawMode::Single};
            for (int step = 0; step < 3; ++step) {
                DrawBoxLine(t, drawing, static_cast<BoxDirection>(random() % 4), BoxAction::Draw);
            }
        },
    };
    const TEditorText first = load();
    const std::vector<std::string> loaded = Lines(first);
    const std::string loadedBytes = Saved(first);
    // The generator runs on through the rounds from a fixed seed, so a failure comes back on each
    // run. Adding a step to the table changes the whole sequence, because the choice depends on
    // the table's size.
    std::mt19937 random(seed);
    for (int round = 0; round < 400; ++round) {
        TEditorText text = load();
        text.rightMargin = 12;
        std::string done;
        for (int count = 0; count < 6; ++count) {
            const std::size_t which = random() % steps.size();
            // Only the numbers of the steps are kept, as positions in the table, so that a failed
            // check can name what led to it.
            done += std::to_string(which) + " ";
            anywhere(text, random);
            steps[which](text, random);
            // The steps that follow, and the undoing, thus meet both shown and hidden blocks.
            text.blockVisible = random() % 2 == 0;
            (void)text.FileLineOf(text.Cursor().y);  // so that the count of the file's lines follows the next steps
        }
        const auto countsFileLines = [&text] {
            std::int64_t fileLine = 1;
            std::int32_t start = 0;
            for (std::int32_t line = 0; line < text.LineCount(); ++line) {
                if (text.FileLineOf(line) != fileLine || text.IndexOfFileLine(fileLine) != start) return false;
                if (!text.Lines().At(line).continues) ++fileLine, start = line + 1;
            }
            return true;
        };
        ASSERT_TRUE(countsFileLines()) << "steps " << done;
        for (std::int32_t line = 0; line < text.LineCount(); ++line) {
            ASSERT_LE(text.GetLine(line).size(), static_cast<std::size_t>(kMaxLineLength)) << "steps " << done;
        }
        // A continued piece needs another one after it to hold the rest of the file line.
        ASSERT_FALSE(text.Lines().At(text.LineCount() - 1).continues) << "steps " << done;
        const std::vector<std::string> edited = Lines(text);
        // Two texts can show the same lines and still differ in which of them continue. Only the
        // bytes tell them apart, since a continued piece is saved without a line end.
        const std::string editedBytes = Saved(text);
        UndoAll(text);
        ASSERT_TRUE(countsFileLines()) << "undone, steps " << done;
        ASSERT_EQ(Lines(text), loaded) << "round " << round << ", steps " << done;
        ASSERT_EQ(Saved(text), loadedBytes) << "round " << round << ", steps " << done;
        EXPECT_FALSE(text.Modified()) << "round " << round << ", steps " << done;
        RedoAll(text);
        ASSERT_TRUE(countsFileLines()) << "redone, steps " << done;
        ASSERT_EQ(Lines(text), edited) << "round " << round << ", steps " << done;
        ASSERT_EQ(Saved(text), editedBytes) << "round " << round << ", steps " << done;
    }
}

TEST(EditorTextTest, AnySequenceOfStepsUndoesToTheLoadedTextAndRedoesToTheEditedOne) {
    UndoAndRedoRandomSteps(
        [] {
            return Text({"first line", "  second one", "third", "", "\tlast words, here", "x"});
        },
        14, 9);
}

TEST(EditorTextTest, AnySequenceOfStepsInALongLineUndoesAndRedoesItsPiecesToo) {
    // The middle line grows to at least 889 characters, which takes four pieces or more. The
    // double blank after each seventh word varies what lies around a cut and gives the steps runs
    // of blanks to work on.
    std::string bytes = "first line\n";
    for (int word = 0; bytes.size() < 900; ++word) bytes += "word" + std::to_string(word) + (word % 7 ? " " : "  ");
    bytes += "\nlast";
    UndoAndRedoRandomSteps(
        [&bytes] {
            // keepCutPieces makes the splitter mark the parts of a cut line as continued, so that
            // they can be saved as one line again. Each round gets a splitter of its own.
            TLineSplitter splitter({.keepCutPieces = true});
            splitter.Feed({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
            TEditorText text;
            text.SetLines(splitter.Finish());
            return text;
        },
        kMaxLineLength, 11);
}

TEST(EditorTextTest, TypingMergesIntoOneRecordAndTheFirstUndoShowsThePlace) {
    TEditorText text = Text({""});
    text.TypeText("abc");
    // Moving away is what makes the first Undo a mere move. The second then removes all three
    // letters at once, because typing on at one place extends the same record.
    text.SetCursor({0, 0});
    EXPECT_TRUE(text.Undo());  // only moves to the change
    EXPECT_EQ(Lines(text), std::vector<std::string>{"abc"});
    EXPECT_TRUE(text.Undo());
    EXPECT_EQ(Lines(text), std::vector<std::string>{""});
    EXPECT_FALSE(text.CanUndo());
    text.Redo();
    EXPECT_EQ(Lines(text), std::vector<std::string>{"abc"});
    text.TypeChar('d');
    EXPECT_FALSE(text.CanRedo());  // a new keystroke ends every redo
}

TEST(EditorTextTest, TheSavedStateIsKnownAgainOnlyWhereItCanBeReached) {
    TEditorText text = Text({"x"});
    text.TypeText("ab");
    text.MarkSaved();
    EXPECT_FALSE(text.Modified());
    text.Undo();
    EXPECT_TRUE(text.Modified());  // the disk holds the typing
    text.Redo();
    EXPECT_FALSE(text.Modified());

    // Typing on merges into the saved record: its text is no longer on disk, whatever is undone.
    text.TypeChar('c');
    text.Undo();
    EXPECT_TRUE(text.Modified());
    EXPECT_EQ(Lines(text), std::vector<std::string>{"x"});

    // A branch drops the saved state from the history.
    TEditorText branch = Text({"y"});
    branch.TypeChar('a');
    branch.MarkSaved();
    branch.Undo();
    // Typing after the undo throws away the redo that led to the saved text. Undoing the b gives
    // the loaded "y", which the disk no longer holds, so the text stays modified.
    branch.TypeChar('b');
    branch.Undo();
    EXPECT_TRUE(branch.Modified());
}

TEST(EditorTextTest, WithoutJoiningLongLinesAFullLineRefusesWhatWouldGrowItPast255) {
    TEditorText text = Text({std::string(255, 'a'), "bc"});
    // With the rule off, a text over the limit is refused instead of being carried on in another
    // piece. Each refusal must come before the first change, which is why Modified stays false
    // throughout.
    text.rules.recombineLongLines = false;
    text.SetCursor({10, 0});
    EXPECT_EQ(text.TypeChar('x'), EditRefusal::LineTooLong);
    text.SetCursor({0, 1});
    // Backspace in column 0 would join 255 and 2 characters.
    EXPECT_EQ(text.DeleteBackChar(), EditRefusal::LineTooLong);
    EXPECT_EQ(Lines(text), (std::vector<std::string>{std::string(255, 'a'), "bc"}));
    EXPECT_FALSE(text.Modified());

    TEditorText join = Text({std::string(254, 'a'), "bc"});
    join.rules.recombineLongLines = false;
    join.SetCursor({254, 0});
    // 254 and 2 characters make 256, one more than a line can hold.
    EXPECT_EQ(join.DeleteChar(), EditRefusal::LineTooLong);
    EXPECT_FALSE(join.Modified());

    TEditorText paste = Text({std::string(200, 'p')});
    paste.rules.recombineLongLines = false;
    paste.SetCursor({100, 0});
    // The pasted text would fit on a line of its own, but 200 and 100 characters together do not.
    EXPECT_EQ(paste.InsertLines({std::string(100, 'q')}), EditRefusal::LineTooLong);
    EXPECT_FALSE(paste.Modified());
}

TEST(EditorTextTest, TypingAtColumn254GoesOnOnANewLineThatUndoRemoves) {
    TEditorText text = Text({std::string(254, 'a')});
    text.SetCursor({254, 0});
    text.TypeChar('b');
    EXPECT_EQ(text.LineCount(), 2);
    // The b takes the last of the 255 columns, so the cursor waits at the start of a new line.
    // Undo has to remove both the letter and that line.
    EXPECT_EQ(text.Cursor(), (core::TPoint{0, 1}));
    UndoAll(text);
    EXPECT_EQ(Lines(text), std::vector<std::string>{std::string(254, 'a')});
}

TEST(EditorTextTest, EnterKeepsTheIndentAndBookmarksFollowTheLines) {
    TEditorText text = Text({"    one two", "below"});
    text.options.Set(app::EditorOption::AutoIndent);
    text.marks[1] = {0, 1};
    text.SetCursor({8, 0});
    text.SplitLine();
    EXPECT_EQ(Lines(text), (std::vector<std::string>{"    one", "    two", "below"}));
    EXPECT_EQ(text.Cursor(), (core::TPoint{4, 1}));
    EXPECT_EQ(text.marks[1], (core::TPoint{0, 2}));
}

TEST(EditorTextTest, ATabIsTypedAsItselfUnlessTabsAreBlanks) {
    TEditorText text = Text({"ab"});
    text.SetCursor({1, 0});
    text.Tab();
    EXPECT_EQ(text.GetLine(0), "a\tb");
    text.options.Set(app::EditorOption::TabsAsSpaces);
    text.SetCursor({0, 0});
    text.Tab();
    // From column 0 the next tab stop is eight blanks away; the tab that was already in the text
    // is left as it is.
    EXPECT_EQ(text.GetLine(0), std::string(8, ' ') + "a\tb");
}

// A recipe of a makefile begins with a tab typed at the end of a line, and a field of tab-separated data may be empty
// at the end of its line: trailing tabs are text.
TEST(EditorTextTest, ATabAtTheEndOfALineStays) {
    TEditorText text = Text({"", "a\tb\t"});
    text.Tab();
    text.TypeText("@echo");
    EXPECT_EQ(text.GetLine(0), "\t@echo");
    text.SetCursor({1, 1});
    text.TypeChar('x');
    text.SetCursor({0, 1});
    text.DeleteChar();
    // Changes elsewhere in the line must not trim the tab at its end, which would lose the empty
    // last field.
    EXPECT_EQ(text.GetLine(1), "x\tb\t");
    // A tab counts as one character here, so column 4 is the end of the line.
    text.SetCursor({4, 1});
    text.TypeText("  ");
    EXPECT_EQ(text.GetLine(1), "x\tb\t");  // blanks are not kept
}

TEST(EditorTextTest, LinesKeepTheirCodePage) {
    TEditorText text;
    TLineList list;
    list.Append({"\xCF\xF0\xE8", false});  // Windows-1251
    text.SetLines(std::move(list));
    text.codePage = core::CodePage::Windows;
    // GetLine gives the text in cp866, whatever code page the line is stored in.
    EXPECT_EQ(text.GetLine(0), "\x8F\xE0\xA8");
    text.SetCursor({3, 0});
    text.TypeChar('!');
    // The stored bytes are still Windows-1251 after the edit, so typing one character does not
    // recode the rest.
    EXPECT_EQ(text.Lines().At(0).text, "\xCF\xF0\xE8!");
}

}  // namespace
}  // namespace editor

namespace editor {
namespace {

TEST(EditorTextTest, TypingPastTheRightMarginWrapsTheWordToAnIndentedLine) {
    TEditorText text = Text({""});
    text.options.Set(app::EditorOption::AutoWrap);
    text.rightMargin = 10;
    text.leftMargin = 2;
    text.TypeText("one two three");
    // "one two th" fills the ten columns, and the next letter moves the whole word down behind an
    // indent of two blanks. The blank before it is dropped, and the cursor stands at 2 + 5 = 7.
    EXPECT_EQ(Lines(text), (std::vector<std::string>{"one two", "  three"}));
    EXPECT_EQ(text.Cursor(), (core::TPoint{7, 1}));
    while (text.CanUndo()) text.Undo();
    EXPECT_EQ(Lines(text), std::vector<std::string>{""});

    // One long word has nowhere to break.
    TEditorText word = Text({""});
    word.options.Set(app::EditorOption::AutoWrap);
    word.rightMargin = 5;
    word.TypeText("abcdefgh");
    // Without a blank to break at, the word runs past the margin of 5 rather than being cut.
    EXPECT_EQ(Lines(word), std::vector<std::string>{"abcdefgh"});
}

}  // namespace
}  // namespace editor
