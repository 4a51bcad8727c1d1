/*
 * Checks the shipped highlight definitions in two steps: LoadHighlight picks a record by file
 * name, then ScanHighlightLine gives the classes of a line's characters under that record. The
 * fixture copies the default QV.HGL into the start directory before a test body runs. A table of
 * file names, lines and words is then compared with the classes expected.
 */
#include <algorithm>
#include <string>

#include "editor/highlight/definitions.h"
#include "editor/highlight/line_scanner.h"
#include "tests/support/tui/built_resources.h"
#include "tests/support/tui/tui_test.h"

namespace editor {
namespace {

class DefaultHighlight : public test::TuiTest {
protected:
    DefaultHighlight() { home.Write("start/QV.HGL", home.Read("program/defaults/QV.HGL")); }

    // The class of the first character of `word` in `line`, as the file would be coloured.
    static HighlightClass ClassOf(const THighlightRecord& record, std::string_view line, std::string_view word) {
        const std::vector<HighlightClass> classes = ScanHighlightLine(line, record);
        // Only the first match counts: "0x1F" is looked up at index 8 of its line. A word that is
        // not in the line gives npos, and at() then throws instead of reading a wrong class.
        return classes.at(line.find(word));
    }
};

TEST_F(DefaultHighlight, ColoursTheCommonLanguagesAndLeavesOtherFilesPlain) {
    struct Case {
        const char* file;
        const char* line;
        const char* word;
        HighlightClass expected;
    };
    const Case cases[] = {
        {"main.cpp", "int x = 0x1F; // note", "int", HighlightClass::Keyword2},
        {"main.cpp", "int x = 0x1F; // note", "//", HighlightClass::Comment},
        {"main.cpp", "int x = 0x1F; // note", "0x1F", HighlightClass::Number},
        {"app.js", "const s = 'a\\'b';", "const", HighlightClass::Keyword1},
        {"tool.py", "def f(): # done", "#", HighlightClass::Comment},
        {"run.sh", "if [ -x \"$a\" ]; then", "then", HighlightClass::Keyword1},
        {"Makefile", "ifeq ($(CC),gcc)", "ifeq", HighlightClass::Keyword1},
        {"QV.INI", "; a comment", ";", HighlightClass::Comment},
    };
    for (const Case& c : cases) {
        THighlightRecord record;
        // Scanning needs a loaded record, so a failed load ends the test, while a wrong class
        // below lets the other cases run.
        ASSERT_TRUE(LoadHighlight(c.file, record)) << c.file;
        EXPECT_EQ(ClassOf(record, c.line, c.word), c.expected) << c.file << ": " << c.word;
    }
    THighlightRecord plain;
    // A name without a definition is reported by the return value, not by an empty record.
    EXPECT_FALSE(LoadHighlight("notes.txt", plain));
    // Case matters in C: "Int" is no keyword there.
    THighlightRecord c;
    ASSERT_TRUE(LoadHighlight("a.c", c));
    EXPECT_EQ(ClassOf(c, "Int x;", "Int"), HighlightClass::Plain);
}

}  // namespace
}  // namespace editor
