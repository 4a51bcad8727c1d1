/*
 * Loads a small file whose middle line is far longer than an editor line, edits it through the
 * text's own commands, and compares the saved bytes with a plain string that had the same change.
 * Load splits the bytes into rows, and a cut row is flagged as continuing in the next one. Save
 * joins the flagged rows again, so a lost or stray flag shows up as a missing or extra line end.
 * Row 0 is "first", the pieces start at row 1, and "last" follows them. Other tests check line
 * numbers, paragraph formatting and searching over the same cuts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "editor/text/block_commands.h"
#include "editor/text/editor_text.h"
#include "editor/text/paragraph.h"
#include "editor/text/text_file.h"
#include "editor/text/text_search.h"

// A line of the file longer than a line of the editor is held in pieces. Whatever is done in it, saving gives the
// file back with just that change, and the editor counts the pieces as one line of the file.

namespace editor {
namespace {

constexpr std::int32_t kPiece = kLoadedLineLength;

// 5,278 characters, with blanks where the pieces are cut, which stand inside the line.
std::string LongLine() {
    std::string line;
    for (int index = 0; index < 5278; ++index) line += static_cast<char>('a' + index % 26);
    // This blank is the last character of the first piece, and the next two end the second.
    // Trimming the blanks at the end of a row would lose them from inside the line, and the
    // comparison of saved bytes would fail.
    line[kPiece - 1] = ' ';
    line[2 * kPiece - 2] = ' ';
    line[2 * kPiece - 1] = ' ';
    return line;
}

std::string File(const std::string& longLine) { return "first\n" + longLine + "\nlast\n"; }

TEditorText Load(const std::string& bytes) {
    // The pieces must be kept as pieces here, since the tests address them by row and expect Save
    // to join them.
    TLineSplitter splitter({.keepCutPieces = true});
    splitter.Feed({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    TEditorText text;
    text.SetLines(splitter.Finish());
    return text;
}

std::string Save(const TEditorText& text) { return TextLinesToBytes(text.Lines(), {.lineEnd = LineEndStyle::Lf}); }

// The index of the piece of the long line that holds its column `column`.
core::TPoint InLong(std::int32_t column) { return {column % kPiece, 1 + column / kPiece}; }

void Mark(TEditorText& text, core::TPoint a, core::TPoint b) {
    // A block's end is exclusive: an end at column 0 of a row leaves that row out, which the
    // indenting and formatting tests rely on.
    text.block = {a, b};
    text.blockVisible = true;
}

TEST(LongLineTest, AnEditInALongLineChangesOnlyWhatWasEdited) {
    const std::string line = LongLine();
    // Row 0 is "first", so the pieces begin at row 1. With pieces of 254 characters 5278 / 254 is
    // 20, which makes row 21 the last one. This holds because the length is no multiple of the
    // piece length; otherwise the row would be that of "last".
    const std::int32_t lastPiece = 1 + static_cast<std::int32_t>(line.size()) / kPiece;
    struct Case {
        const char* name;
        std::function<void(TEditorText&)> edit;
        std::string expected;
    };
    // Builds the expected file by changing a copy of the uncut line, so the offsets in the cases
    // count from the start of the file's line and not from the start of a piece.
    const auto with = [&](const std::function<void(std::string&)>& change) {
        std::string changed = line;
        change(changed);
        return File(changed);
    };
    const std::vector<Case> cases{
        {"typing at the end of a full piece",
         [](TEditorText& t) {
             // Column kPiece lies just behind the last character of the piece, and is the same
             // place in the file as column 0 of the next row.
             t.SetCursor({kPiece, 1});
             t.TypeText("XYZ");
         },
         with([](std::string& l) { l.insert(kPiece, "XYZ"); })},
        {"typing in the middle of a full piece",
         [](TEditorText& t) {
             t.SetCursor({10, 1});
             t.TypeText("XYZ");
         },
         with([](std::string& l) { l.insert(10, "XYZ"); })},
        {"typing in the last piece",
         [&](TEditorText& t) {
             t.SetCursor({3, lastPiece});
             t.TypeText("XYZ");
         },
         with([](std::string& l) { l.insert(kPiece * (5278 / kPiece) + 3, "XYZ"); })},
        {"typing with word wrap on",
         [](TEditorText& t) {
             // The cursor is already past the right margin, so wrapping would break the line at
             // the typed blank. In a line held in pieces no line end may be added.
             t.options.Set(app::EditorOption::AutoWrap, true);
             t.rightMargin = 78;
             t.SetCursor({100, 1});
             t.TypeText("X Y");
         },
         with([](std::string& l) { l.insert(100, "X Y"); })},
        {"typing in overwrite mode at the last column",
         [](TEditorText& t) {
             // There is no character under the cursor at this column, so the text is inserted even
             // in overwrite mode. The first characters of the next piece must not be overwritten.
             t.insertMode = false;
             t.SetCursor({kPiece, 1});
             t.TypeText("XY");
         },
         with([](std::string& l) { l.insert(kPiece, "XY"); })},
        {"Tab with blanks in a full piece",
         [](TEditorText& t) {
             t.options.Set(app::EditorOption::TabsAsSpaces, true);
             t.SetCursor({100, 1});
             // Four blanks take the cursor from column 100 to 104, a multiple of eight. The piece
             // was full, so its last characters have to move on without a line end.
             t.Tab();
         },
         with([](std::string& l) { l.insert(100, 4, ' '); })},
        {"Enter inside a piece",
         [](TEditorText& t) {
             t.SetCursor({5, 3});
             // Row 3 is the third piece, so the offset in the line is 2 * kPiece + 5. One line end
             // appears there, while the cuts around it still add none.
             t.SplitLine();
         },
         with([](std::string& l) { l.insert(2 * kPiece + 5, "\n"); })},
        {"Backspace at the start of a piece",
         [](TEditorText& t) {
             t.SetCursor({0, 2});
             // At a cut there is no line end to remove, so Backspace takes the last character of
             // the piece before, here the blank at kPiece - 1.
             t.DeleteBackChar();
         },
         with([](std::string& l) { l.erase(kPiece - 1, 1); })},
        {"Delete at the end of a piece",
         [](TEditorText& t) {
             t.SetCursor({kPiece, 1});
             // The mirror case: Delete behind the last character takes the first one of the next
             // piece instead of merely joining two rows.
             t.DeleteChar();
         },
         with([](std::string& l) { l.erase(kPiece, 1); })},
        {"deleting the last piece",
         [&](TEditorText& t) {
             t.SetCursor({0, lastPiece});
             // The line end after the long line must survive. The piece before becomes the last
             // one and has to stop continuing, or "last" would be joined to it.
             t.DeleteLine();
         },
         with([](std::string& l) { l.resize(kPiece * (5278 / kPiece)); })},
        {"deleting a block across pieces",
         [](TEditorText& t) {
             Mark(t, InLong(100), InLong(3 * kPiece + 50));
             // The block runs from offset 100 to 3 * kPiece + 50, hence 3 * kPiece - 50
             // characters. With pieces of 254 that is 712, from column 100 of row 1 to column 50
             // of row 4.
             t.DeleteBlock(true);
         },
         with([](std::string& l) { l.erase(100, 3 * kPiece - 50); })},
        {"copying a block across pieces onto another line",
         [&](TEditorText& t) {
             Mark(t, InLong(100), InLong(3 * kPiece + 50));
             t.SetCursor({0, lastPiece + 1});
             // The copied text ends inside the line, so "last" follows it directly. The cuts
             // within the copy must not turn into line ends either.
             t.InsertLines(t.GetBlockLines());
         },
         "first\n" + line + "\n" + line.substr(100, 3 * kPiece - 50) + "last\n"},
        {"copying the long line marked as a line from one of its pieces",
         [&](TEditorText& t) {
             t.SetCursor({5, 3});
             // The cursor stands in the third piece, yet the mark has to cover the whole line of
             // the file with its line end. The copy is then a complete line before "last".
             t.MarkLine();
             t.SetCursor({0, lastPiece + 1});
             t.InsertLines(t.GetBlockLines());
         },
         "first\n" + line + "\n" + line + "\nlast\n"},
        {"indenting the block of the whole line",
         [&](TEditorText& t) {
             Mark(t, {0, 1}, {0, lastPiece + 1});
             // One blank is added at the start of the line, not one for each piece, since a blank
             // before a later piece would land in the middle of the saved line.
             IndentBlock(t);
         },
         with([](std::string& l) { l.insert(0, " "); })},
        {"sorting a column block that holds the pieces",
         [&](TEditorText& t) {
             t.columnBlock = true;
             Mark(t, {0, 0}, {1, lastPiece + 1});
             // The column block covers the first character of each row, so the keys are "f", "a"
             // and "l". The long line goes first and takes its pieces along; sorted as rows of
             // their own, they would be scattered.
             SortBlock(t, false);
         },
         line + "\nfirst\nlast\n"},
        {"replacing text by a longer one",
         [](TEditorText& t) {
             // The piece grows by eight characters beyond its full length, and the surplus has to
             // be carried over without a line end.
             t.ReplaceText({250, 1}, 2, "0123456789", false);
         },
         with([](std::string& l) { l.replace(250, 2, "0123456789"); })},
    };
    for (const Case& c : cases) {
        TEditorText text = Load(File(line));
        c.edit(text);
        // Checked twice for each case: after the edit, and after undoing all of it, which must
        // bring back the flags of the pieces as well as their text.
        EXPECT_EQ(Save(text), c.expected) << c.name;
        while (text.CanUndo()) text.Undo();
        EXPECT_EQ(Save(text), File(line)) << c.name << ", undone";
    }
}

TEST(LongLineTest, LineNumbersCountTheLinesOfTheFile) {
    TEditorText text = Load(File(LongLine()));
    // The final line end leaves an empty row after "last", so the last piece is the third row from
    // the end.
    const std::int32_t last = text.LineCount() - 3;  // the last piece
    // Rows count from 0 and lines of the file from 1. All the pieces share number 2, and the way
    // back from 2 leads to the first of them.
    EXPECT_EQ(text.FileLineOf(0), 1);
    EXPECT_EQ(text.FileLineOf(1), 2);
    EXPECT_EQ(text.FileLineOf(last), 2);
    EXPECT_EQ(text.FileLineOf(last + 1), 3);
    EXPECT_EQ(text.IndexOfFileLine(2), 1);
    EXPECT_EQ(text.IndexOfFileLine(3), last + 1);
    // A number beyond the end gives the last row.
    EXPECT_EQ(text.IndexOfFileLine(99), text.LineCount() - 1);

    // Typing on past the last column keeps the line one, and Enter makes it two.
    text.SetCursor({kPiece, 1});
    text.TypeText("XY");
    EXPECT_EQ(text.FileLineOf(text.LineCount() - 1), 4);
    text.SetCursor({10, 1});
    text.SplitLine();
    EXPECT_EQ(text.FileLineOf(text.LineCount() - 1), 5);
    text.Undo();
    text.Undo();
    // Whether or not "XY" is still there makes no difference to this count, because typed
    // characters add no line of the file.
    EXPECT_EQ(text.FileLineOf(text.LineCount() - 1), 4);
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    // Any run of blanks or line ends separates words, so two texts compare equal however their
    // lines are broken.
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

TEST(LongLineTest, TypingAtLengthInTheMiddleOfAPieceAddsFewPieces) {
    const std::string line = LongLine();
    TEditorText text = Load(File(line));
    const std::int32_t before = text.LineCount();
    const std::string typed(1000, 'T');
    text.SetCursor({10, 1});
    text.TypeText(typed);
    // With pieces of 254 characters 1000 / 254 is 3, so at most four rows may be added. Starting a
    // new piece for each character pushed out of the full one would break this bound.
    EXPECT_LE(text.LineCount(), before + 1 + 1000 / kPiece);
    EXPECT_EQ(text.FileLineOf(text.LineCount() - 1), 4);
    std::string expected = line;
    expected.insert(10, typed);
    EXPECT_EQ(Save(text), File(expected));
}

TEST(LongLineTest, FormattingAParagraphKeepsTheWordsThatACutRunsThrough) {
    std::string line;
    // The first cut falls after 254 characters, inside "word37", which starts at 249. Formatting
    // row by row would make the two words "word3" and "7" of it.
    for (int word = 0; line.size() < 1000; ++word) line += "word" + std::to_string(word) + " ";
    line.pop_back();
    TEditorText text = Load("title\n" + line + "\nend");
    Mark(text, {0, 1}, {0, text.LineCount() - 1});
    FormatBlock(text, Alignment::Left);
    const std::string saved = Save(text);
    EXPECT_EQ(Words(saved), Words("title\n" + line + "\nend"));
    // Formatted rows are true lines of the file. A flag left behind would join two of them on
    // saving.
    for (std::int32_t index = 0; index < text.LineCount(); ++index) EXPECT_FALSE(text.Lines().At(index).continues);
}

TEST(LongLineTest, ATextAcrossACutIsFoundAndReplacedWhole) {
    std::string line(600, '.');
    line.replace(kPiece - 3, 6, "needle");    // across the first cut
    line.replace(2 * kPiece, 4, "word");      // at the start of the third piece
    line.replace(2 * kPiece - 4, 4, "long");  // so that "word" is no word of its own there
    TEditorText text = Load(File(line));
    const auto find = [&](const EditorSearch& search, core::TPoint from) {
        // The optional is rebuilt from the place alone, so a hit and a miss can both be compared
        // directly.
        const auto hit = FindText(text, search, from);
        return hit ? std::optional(hit->at) : std::nullopt;
    };
    // With pieces of 254 characters the word starts at column 251: "nee" ends row 1 and "dle"
    // starts row 2. A hit is reported at the row and column of its first character.
    EXPECT_EQ(find({.text = "needle"}, {0, 0}), (core::TPoint{kPiece - 3, 1}));
    EXPECT_EQ(find({.text = "needle", .backward = true}, {0, 3}), (core::TPoint{kPiece - 3, 1}));
    // The character before "word" is the "g" at the end of the row above, so the start of a piece
    // does not count as the start of a word.
    EXPECT_EQ(find({.text = "word", .wholeWords = true}, {0, 0}), std::nullopt);
    EXPECT_EQ(find({.text = "longword", .wholeWords = true}, {0, 0}), (core::TPoint{kPiece - 4, 2}));
    // Three steps use up row 1 and the other three lead to column 3 of row 2.
    EXPECT_EQ(text.Advance({kPiece - 3, 1}, 6), (core::TPoint{3, 2}));

    core::TPoint after;
    ASSERT_EQ(text.ReplaceText({kPiece - 3, 1}, 6, "pin", false, &after), EditRefusal::None);
    std::string expected = line;
    expected.replace(kPiece - 3, 6, "pin");
    EXPECT_EQ(Save(text), File(expected));
    // The place handed back lies just behind the new text, so the three characters before it are
    // the replacement.
    EXPECT_EQ(text.GetLine(after.y).substr(static_cast<std::size_t>(after.x - 3), 3), "pin");
    text.Undo();
    text.Undo();
    EXPECT_EQ(Save(text), File(line));
}

TEST(LongLineTest, WithoutJoiningOnSavingTheCutPiecesAreLinesOfTheirOwn) {
    TLineSplitter splitter({});
    const std::string bytes = std::string(600, 'x');
    splitter.Feed({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    TEditorText text;
    text.rules.recombineLongLines = false;
    text.SetLines(splitter.Finish());
    EXPECT_EQ(text.FileLineOf(2), 3);
    text.SetCursor({10, 0});
    // A cut piece has 254 characters and a line may have 255, so one more character fits and the
    // second is refused.
    EXPECT_EQ(text.TypeChar('y'), EditRefusal::None);
    EXPECT_EQ(text.TypeChar('y'), EditRefusal::LineTooLong);
}

}  // namespace
}  // namespace editor
