/*
 * Checks the text work behind file lists: completing and splitting line templates, reading network
 * addresses and naming flow files, and turning file records into lines. A template is completed by
 * PrepareListTemplate before an expander puts a record's name and directory in place of the "#"
 * marks. The last test hands the expanded line to a real shell to see that each name arrives as
 * one word.
 */
#include "fileops/lists/file_list.h"

#include <gtest/gtest.h>

#include "app/run/batch_file.h"
#include "tests/support/host/outside_program.h"
#include "tests/support/host/temp_drive.h"

namespace fileops {
namespace {

TEST(FileLists, PatternsGetTheNameAndThePathWhereTheyLackThem) {
    struct Case {
        std::string_view pattern;
        bool withPath;
        std::string_view prepared;
    };
    // "#.#" stands for the name and "#:#\" for the path before it. "copy" gets a space and both,
    // while "^" and "##" are joined without a space. A pattern that already has a path stays as it
    // is, and in "mv # #.old" only the first mark gets one.
    for (const Case& c : {Case{"", false, "#.#"}, Case{"", true, "#:#\\#.#"}, Case{"copy", true, "copy #:#\\#.#"},
                          Case{"^", true, "^#:#\\#.#"}, Case{"##", true, "###:#\\#.#"},
                          Case{"cp #.# /backup", true, "cp #:#\\#.# /backup"}, Case{"cp #\\#.# x", true, "cp #\\#.# x"},
                          Case{"echo ", false, "echo #.#"}, Case{"mv # #.old", true, "mv #:#\\# #.old"}}) {
        EXPECT_EQ(PrepareListTemplate(c.pattern, c.withPath, false), c.prepared) << c.pattern;
    }
    // The last argument switches the marks from "#" to "!".
    EXPECT_EQ(PrepareListTemplate("", true, true), "!:!\\!.!");
}

TEST(FileLists, TemplatesPartAtSemicolonsAndDoubledOnesStay) {
    EXPECT_EQ(SplitListTemplates("a #;b #"), (std::vector<std::string>{"a #", "b #"}));
    EXPECT_EQ(SplitListTemplates("echo #;; done"), (std::vector<std::string>{"echo #; done"}));
    EXPECT_TRUE(SplitListTemplates(" ").empty());
}

TEST(FileLists, FlowFilesAreNamedAsMailersExpect) {
    const FidoAddress own = *ParseFidoAddress("2:5020/17", {});
    EXPECT_EQ(own, (FidoAddress{2, 5020, 17, 0}));
    const auto point = ParseFidoAddress("2:5020/100.5", own);
    ASSERT_TRUE(point);
    // Net and node are written as four hex digits each: 5020 is 139C and 100 is 0064. The point,
    // 5, names a file inside the .PNT directory.
    EXPECT_EQ(FlowFileName("C:\\FIDO\\OUT", own, *point, '/'), "C:\\FIDO\\OUT\\139C0064.PNT\\00000005.hlo");
    // Zone 3 is not the own zone 2, so the directory gets the extension .003. The flavour "+"
    // gives .clo where "/" gave .hlo.
    EXPECT_EQ(FlowFileName("C:\\FIDO\\OUT\\", own, *ParseFidoAddress("3:1/2", own), '+'),
              "C:\\FIDO\\OUT.003\\00010002.clo");
    // Parts left out are taken from the own address, so "99" becomes 2:5020/99.
    EXPECT_EQ(*ParseFidoAddress("99", own), (FidoAddress{2, 5020, 99, 0}));
    EXPECT_EQ(*ParseFidoAddress("2:5020/17@fidonet", own), own);
    // A list name after "/" is an address only when all of it is one.
    for (const std::string_view text : {"tmp/list.txt", "", "2:x/1", "1/2/3", "5020/"})
        EXPECT_FALSE(ParseFidoAddress(text, own)) << text;
}

TEST(FileLists, ANameWithALineBreakIsLeftOut) {
    FileListPlan plan{.listDir = "C:\\A\\", .pathsOutside = true};
    // A small expander of the test's own. It replaces the four characters of "#:#\" by
    // Directory(), which must end in a backslash for the name to follow directly.
    const ListLineExpander expand = [](std::string_view pattern, const panels::TFileRec& rec) {
        std::string line(pattern);
        if (const std::size_t at = line.find("#:#\\"); at != std::string::npos) line.replace(at, 4, rec.Directory());
        if (const std::size_t at = line.find("#.#"); at != std::string::npos) line.replace(at, 3, rec.longName);
        return std::optional(line);
    };
    auto here = panels::NewFileRecFromSearch("x.txt", {}, 0, 0, {}, panels::SharePath("C:\\A\\"));
    auto there = panels::NewFileRecFromSearch("y.txt", {}, 0, 0, {}, panels::SharePath("C:\\B\\"));
    // Unix allows a line break in a file name. Written to a list, this one would turn into two
    // lines, the second reading "^passwd", so no lines come back for it.
    auto evil = panels::NewFileRecFromSearch("z\n^passwd", {}, 0, 0, {}, panels::SharePath("C:\\A\\"));
    EXPECT_EQ(*FileListLines(plan, *here, expand), std::vector<std::string>{"x.txt"});
    EXPECT_EQ(*FileListLines(plan, *there, expand), std::vector<std::string>{"C:\\B\\y.txt"});
    EXPECT_FALSE(FileListLines(plan, *evil, expand));
}

TEST(FileLists, ACommandFileGetsEachNameAsOneWordAndOtherListsGetItAsItIs) {
    const std::string script = "C:\\QVLIST" + std::string(app::BatchExtension());
    // Names are quoted only when all three hold: the list is a command file, there is a pattern,
    // and the last argument is false. Each line below changes one of them.
    EXPECT_TRUE(ListQuotesNames(script, "printf %s", false));
    EXPECT_FALSE(ListQuotesNames(script, "", false));
    EXPECT_FALSE(ListQuotesNames(script, "printf %s", true));
    EXPECT_FALSE(ListQuotesNames("C:\\files.lst", "printf %s", false));

    test::TempDrive drive;
    // A leading "-" gets "./", so that no command takes the name for an option.
    const std::vector<std::pair<std::string_view, std::string_view>> cases{
        {"a b;$(touch x)", "a b;$(touch x)"}, {"-n", "./-n"}, {"it's `here`", "it's `here`"}, {"*", "*"}};
    for (const auto& [name, word] : cases) {
        drive.Write(name, "");
        auto rec = panels::NewFileRecFromSearch(name, {}, 0, 0, {}, panels::SharePath("C:\\"));
        // printf repeats its format for each argument, so a name that fell apart into two words
        // would print two pairs of brackets.
        const auto line = ListExpander(true)(PrepareListTemplate("printf '[%s]' #.#", false, false), *rec);
        ASSERT_TRUE(line) << name;
        EXPECT_EQ(test::RunShell(*line, drive.HostPath()), "[" + std::string(word) + "]") << *line;
        EXPECT_EQ(*ListExpander(false)("#.#", *rec), name);
    }
    // This file would exist if the shell had run the command inside the first name.
    EXPECT_FALSE(drive.Exists("x"));
}

}  // namespace
}  // namespace fileops
