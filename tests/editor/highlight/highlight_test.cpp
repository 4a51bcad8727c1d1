/*
 * Checks both halves of highlighting: LoadHighlight, which gathers the sections of QV.HGL that fit
 * a file name into a THighlightRecord, and ScanHighlightLine, which uses that record to give each
 * character of a line a class. A test writes its definitions into the home directory before it
 * loads them. Classes turns the scanner's result into a string as long as the line, so that an
 * expected colouring can be compared with it letter by letter.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/text_reader.h"
#include "editor/highlight/definitions.h"
#include "editor/highlight/line_scanner.h"
#include "tests/support/tui/tui_test.h"

namespace editor {
namespace {

class Highlight : public test::TuiTest {
protected:
    void Definitions(std::string_view text) { home.Write("start/QV.HGL", std::string(text)); }
};

// One letter a character: . plain, 1 number, s string, c comment, / separator, K and k the two keyword lists.
std::string Classes(std::string_view line, const THighlightRecord& record) {
    // The numeric value of a HighlightClass is the index into this string, so the letters must
    // stand in the order of the enum, and a class added there needs its letter here.
    static constexpr char kLetters[] = ".1sc/Kk";
    std::string shown;
    for (const HighlightClass kind : ScanHighlightLine(line, record)) shown += kLetters[static_cast<int>(kind)];
    return shown;
}

TEST_F(Highlight, SectionsApplyInTheOrderOfTheFile) {
    Definitions(
        "; comment\n"
        "DEFAULT\n"
        "KEYWORDS1 base\n"
        "FILES *.skipped\n"
        "KEYWORDS1 skipped\n"
        "END\n"
        "FILES *.c;*.h\n"
        "HIGHLIGHT yes\n"
        "KEYWORDS1 first\n"
        "END\n"
        "DEFAULT\n"
        "KEYWORDS1 late\n"
        "END\n"
        "FILES *.off\n"
        "KEYWORDS2 listed\n"
        "HIGHLIGHT NO\n"
        "END\n");
    THighlightRecord record;
    EXPECT_TRUE(LoadHighlight("main.c", record));
    // LATE is missing because the matching *.c section ends the reading, and the second DEFAULT
    // lies behind it. For a.skipped no FILES section matches, so both DEFAULT sections count.
    EXPECT_EQ(record.keywords1, (std::vector<std::string>{"BASE", "FIRST"}));
    // The FILES line right after DEFAULT ends that section and is no section of its own.
    EXPECT_TRUE(LoadHighlight("a.skipped", record));
    EXPECT_EQ(record.keywords1, (std::vector<std::string>{"BASE", "LATE"}));
    // False means that the file is not to be highlighted, yet the section's other keys are still
    // stored in the record.
    EXPECT_FALSE(LoadHighlight("a.off", record));
    EXPECT_EQ(record.keywords2, (std::vector<std::string>{"LISTED"}));
    std::filesystem::remove(home.HostPath("start/QV.HGL"));
    EXPECT_FALSE(LoadHighlight("main.c", record));
    // The record still held BASE and LATE from the earlier load; a failed load must not leave them
    // behind.
    EXPECT_TRUE(record.keywords1.empty());
}

TEST_F(Highlight, KeysTakeTheirValuesAndLeaveBadOnesAlone) {
    Definitions(
        "FILES *\n"
        "HIGHLIGHT ON\n"
        "GENERALFLAGS 3\n"
        "GENERALFLAGS many\n"
        "COMMENT /* */, (*  *) ,single\n"
        "COMMENTSTRING //\n"
        "KEYWORDS1 one,, two\n"
        "KEYWORDS1 Three\n"
        "LEFTMARGIN 4\n"
        "RIGHTMARGIN -2\n"
        "FORCELF YES\n"
        "FORCECRLF YES\n"
        "AUTOWRAP on\n"
        "MACRO go\n"
        "KEYWORDS2 inside\n"
        "ENDMACRO\n"
        "KEYWORDS2 after\n"
        "END\n");
    THighlightRecord record;
    HighlightEditorOptions options;
    ASSERT_TRUE(LoadHighlight("x.txt", record, {}, &options));
    // "many" is no number, so the 3 from the line before it stays.
    EXPECT_EQ(record.generalFlags.Bits(), 3);
    // COMMENT holds pairs between commas, with the blanks around them ignored. "single" has no end
    // mark and is dropped, so the third entry comes from COMMENTSTRING, whose empty end stands for
    // the end of the line.
    ASSERT_EQ(record.comments.size(), 3u);
    EXPECT_EQ(record.comments[0].start, "/*");
    EXPECT_EQ(record.comments[0].end, "*/");
    EXPECT_EQ(record.comments[1].start, "(*");
    EXPECT_EQ(record.comments[1].end, "*)");
    EXPECT_EQ(record.comments[2].start, "//");
    EXPECT_EQ(record.comments[2].end, "");
    // Case matters with flag 1, so the words stay as written.
    EXPECT_EQ(record.keywords1, (std::vector<std::string>{"Three", "one", "two"}));
    EXPECT_EQ(options.leftMargin, 4);
    // A negative margin is refused and the option stays unset, which differs from a margin of 0.
    EXPECT_EQ(options.rightMargin, std::nullopt);
    EXPECT_EQ(options.lineEndStyle, app::LineEnd::CrLf);
    EXPECT_EQ(options.autoWrap, true);
    // Without a macro reader the macro's last line ends the section.
    EXPECT_EQ(record.keywords2, (std::vector<std::string>{"inside"}));

    std::vector<std::string> macros;
    // The callback has to read up to and including ENDMACRO, because the loader goes on with
    // whatever line comes next. That way KEYWORDS2 "after" is reached and "inside" is swallowed as
    // part of the macro. The name arrives in capitals.
    ASSERT_TRUE(LoadHighlight("x.txt", record, [&](const std::string& name, core::TTextReader& reader) {
        macros.push_back(name);
        for (std::string line; reader.ReadLn(line) && !line.starts_with("ENDMACRO");) {
        }
    }));
    EXPECT_EQ(macros, (std::vector<std::string>{"GO"}));
    EXPECT_EQ(record.keywords2, (std::vector<std::string>{"after"}));
}

TEST_F(Highlight, TheScannerColoursWordsNumbersStringsAndComments) {
    struct Case {
        std::string definitions;
        std::string line;
        std::string classes;
    };
    const std::string c = "FILES *\nKEYWORDS1 int,if\nKEYWORDS2 int\nCOMMENT /* */\nCOMMENTSTRING //\n";
    // Some rows turn on one character. In "12a" the letter makes the whole word plain, "0x"
    // without a hexadecimal digit is no number, "1." is a number and a separator, and "FFh" needs
    // a leading digit to count.
    const Case cases[] = {
        // A keyword only as a whole word; the second list wins a tie.
        {c, "if(x) print", "KK/.//....."},
        {c, "int x", "kkk/."},
        {c, "x1 12a 12", "../.../11"},
        // A block comment ends on its line, or runs to its end.
        {c, "a /* b */ c /* d", "./ccccccc/./cccc"},
        {c, "a // b", "./cccc"},
        {c + "STRINGFLAGS 1\n", R"(s = "it's \" x" y)", ".///sssssssssss/."},
        {c + "STRINGFLAGS 4\n", "'a'#13'b' x", "sssssssss/."},
        {c + "GENERALFLAGS 16\n", "0x1F 0x 0xZ", "1111/../..."},
        {c + "GENERALFLAGS 64\n", "1.5e3 1. 2e", "11111/1//.."},
        {c + "GENERALFLAGS 256\n", "5UL 5ULL", "111/...."},
        {c + "GENERALFLAGS 4\n", "a+b", "..."},
        {c + "HEXNUMFLAGS 1\n", "0FFh FFh", "1111/..."},
        // A line comment start counts only in the first column.
        {c + "COMMENTSTART ;\n", "; note", "cccccc"},
        {c + "COMMENTSTART ;\n", " ; note", "///...."},
        {c, " \t ", "///"},
    };
    for (const Case& test : cases) {
        Definitions(test.definitions);
        // A new record for each case keeps the flags of one row out of the next.
        THighlightRecord record;
        ASSERT_TRUE(LoadHighlight("x", record)) << test.definitions;
        EXPECT_EQ(Classes(test.line, record), test.classes) << test.line;
    }
}

}  // namespace
}  // namespace editor
