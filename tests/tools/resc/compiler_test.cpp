/*
 * Compiles short resource sources from strings and checks the mistakes reported, the bytes of the
 * output files, the generated header and the drawn layout of a dialog. Each source goes through
 * CompileText, which puts a common file beside it, so that the tests have a command and a help
 * topic to refer to.
 */
#include "tools/resc/compiler.h"

#include <gtest/gtest.h>

namespace resc {
namespace {

using namespace std::string_literals;

constexpr char kCommon[] = "command Go 100\nhelp Topic 5 \"Title\"\n    Words.\n";

// The common declarations are a file of their own, so the lines of the tested text count from 1.
Output CompileText(const std::string& text) {
    return Compile({{"resources/tui/common.res", kCommon}, {"resources/app/a.res", text}});
}

std::string InDialog(const std::string& body, const std::string& options = "") {
    return "dialog D 1 \"T\" help=Topic " + options + "\n" + body;
}

// A count of zero or less gives an empty text.
std::string Repeated(const std::string& text, int count) {
    std::string all;
    while (count-- > 0) all += text;
    return all;
}

TEST(ResourceCompiler, NamesTheLineOfEachMistake) {
    // Many cases sit just past a limit. A text of 256 characters exceeds 255. A label of 75 needs
    // 81 columns, for the frame and two blanks on either side. The 14 characters of "A long
    // caption" need a button of 18, and "words" at column 28 would end at 33 in a dialog 30 wide.
    // "one two" in a width of 4 wraps into two rows, one more than its height.
    const struct {
        std::string source;
        int line;
        const char* message;
    } cases[] = {
        {"text A 1 \"a\"\ntext B 1 \"b\"", 2, "text 1 is already A"},
        {"text A 1 \"a\"\ntext A 2 \"b\"", 2, "declared at resources/app/a.res:1"},
        {"text A 1 \"€\"", 1, "lacks the character"},
        {"text A 1 \"\xFF\"", 1, "not UTF-8"},
        {"text A 1 \"a", 1, "no closing quote"},
        {"text A 1 \"" + std::string(256, 'x') + "\"", 1, "at most 255"},
        {"text A 70000 \"a\"", 1, "from 0 to 65535"},
        {"command A 1 resued", 1, "'resued' means nothing"},
        {"help H 1 \"T\"\n    See\n    {Nowhere}.", 2, "no help topic named 'Nowhere'"},
        {"help H 1 \"T\"\n    a\n        " + std::string(65, 'x'), 3, "wider than 66"},
        {"help H 1 see=H", 1, "circle"},
        {"help H 1 \"T\" contents\n    a", 1, "@contents app"},
        {InDialog("  input a 9 \"~K~ey\"\n  buttons ok"), 3, "same hot key"},
        {InDialog("  check a\n    X \"~a~\"\n    Y \"~A~\""), 4, "same hot key"},
        {InDialog("  input a 9\n  input a 9"), 3, "another control named a"},
        {InDialog("  input a 9\n  text \"x\" at=4,2"), 3, "overlaps that of line 2"},
        {InDialog("  text \"words\" at=28,2", "width=30"), 2, "does not lie inside"},
        {InDialog("  button \"A long caption\" Go width=10"), 2, "needs a width of 18"},
        {InDialog("  text \"one two\" width=4 height=1"), 2, "needs a height of 2"},
        {InDialog(Repeated("  text \"x\"\n", 22)), 1, "needs 24 rows"},
        {InDialog("  label \"" + std::string(75, 'x') + "\""), 1, "needs 81 columns"},
        {InDialog("  buttons \"Stop\"=Halt"), 2, "no command named 'Halt'"},
        {InDialog("  input a 9 hidden history=1"), 2, "password"},
        {InDialog("  input a 9 histroy=1"), 2, "'histroy' means nothing"},
        {InDialog("  input a 9\n") + "dialog E 2 \"T\" help=Topic like=D\n  number a 0 9", 3, "differ from those of D"},
        {"menubar M 1\n  item \"~A~\" Go\n  item \"~a~\" Go", 3, "same hot key"},
        {"menubar M 1\n  item \"a\" Go key=F2\n  menu \"m\"\n    item \"b\" Go key=F2", 4, "F2 is bound to 'a'"},
        {"menubar M 1\n  item \"a\" Go key=Shift+Up", 2, "no key 'Shift+Up'"},
        {"status Topic\n  Ctrl+[ Go\n  0x1A1B Go", 3, "bound twice"},
        {"status Topic\n  F1 \"" + std::string(77, 'x') + "\" Go", 1, "no room"},
        {"status Topic\nstatus 5", 2, "has a status line"},
        {"keys K\n  include K\nstatus Topic\n  include K", 2, "includes itself"},
        {"keytable K 1 type=9\n  Go ^KB\n  Go ^kb", 3, "bound twice"},
        {"keytable K 1 type=9\n  Go ^G\n  Go CtrlG", 3, "CtrlG cannot be told from ^G"},
        {"keytable K 1 type=9\n  Go ^K\n  Go ^KB", 3, "^KB cannot be told from ^K"},
    };
    for (const auto& [source, line, message] : cases) {
        const Output output = CompileText(source);
        // This must be an assertion that leaves the test, since the lines below read the first
        // error.
        ASSERT_EQ(output.errors.size(), 1U) << source;
        EXPECT_EQ(output.errors[0].where.ToString(), "resources/app/a.res:" + std::to_string(line)) << source;
        EXPECT_NE(output.errors[0].message.find(message), std::string::npos) << output.errors[0].message;
    }
}

TEST(ResourceCompiler, WritesTheLanguageFileAsRunsOfTexts) {
    // The numbers are out of order and have a gap, one text is empty, and another goes on in a
    // second pair of quotes on the next line, so a single source covers all of these.
    const Output output = CompileText("text C 7 \"Я\"\ntext A 1 \"a\\n\"\n  \"b\"\ntext B 2 \"\"");
    // The suffix at the end applies to the whole joined literal. Without it the expected text
    // would end at its first zero byte. The literals are also split so that a hexadecimal escape
    // does not swallow a digit that follows it.
    EXPECT_EQ(output.files.at("LNG"),
              "\x1B\x7C\x34\0\7\0"
              "\3a\rb\0\1\x9F"
              "\2\0\1\0\2\0\0\0\7\0\1\0\5\0\x5D\0"s);
}

TEST(ResourceCompiler, WritesKeyTablesAndNullsForUnusedEntries) {
    // One command gets three keys here, one of them a sequence of two.
    const Output output = CompileText("keytable K 1 type=12335\n  Go ^KB F2 ^Y");
    EXPECT_EQ(output.files.at("DLG"),
              "\2\0\x0A\0\0\0\x0E\0\0\0"
              "\x1B\x7C\0\0"
              "\x1B\x7C\x2F\x30\1\0\x64\0\0\x3C\0\0\x0B\2\x19\0\x5D\0"s);
}

// The word is both a declared text and the label of an input. Neither may leave a trace in the
// header, or a mere change of wording would alter it.
TEST(ResourceCompiler, LeavesTheHeaderAloneWhenOnlyWordsChange) {
    const auto header = [](const std::string& word) {
        return CompileText("text A 1 \"" + word + "\"\n" + InDialog("  input a 9 \"" + word + "\""))
            .headers.at("resources/app/a.h");
    };
    EXPECT_EQ(header("Short"), header("A good deal longer"));
}

TEST(ResourceCompiler, LaysControlsOutByItself) {
    const Output output = CompileText(InDialog(R"(
    input name 80 "Name" history=1
    row
        radio mode "Mode"
            A "First"
            B "Second"
        column
            field size 4 "Size" unit="KB"
            number tries 1 99 "Attempts"
    text "These words are wrapped at their blanks." centre
    buttons ok cancel)",
                                               "width=38"));
    // The message is evaluated only when the assertion fails, so the first error is not read from
    // an empty list.
    ASSERT_TRUE(output.errors.empty()) << output.errors[0].message;
    // The sketch is 38 columns wide, as the option asks. Less the frame and two blanks on either
    // side, 32 are left, which "These words are wrapped at their" fills exactly. The last word, 7
    // wide, is centred in the same 32 with 12 blanks before it and 13 after.
    EXPECT_EQ(output.sketches.at("D"),
              "+---------------- T -----------------+\n"
              "|                                    |\n"
              "|  Name                              |\n"
              "|  _____________________________[v]  |\n"
              "|                                    |\n"
              "|  Mode          Size     ______ KB  |\n"
              "|   ( ) First    Attempts ____       |\n"
              "|   ( ) Second                       |\n"
              "|                                    |\n"
              "|  These words are wrapped at their  |\n"
              "|              blanks.               |\n"
              "|                                    |\n"
              "|        [  OK  ]   [Cancel]         |\n"
              "|                                    |\n"
              "+------------------------------------+\n");
}

}  // namespace
}  // namespace resc
