#include "fileops/lists/file_list.h"

#include <gtest/gtest.h>

namespace fileops {
namespace {

TEST(FileLists, PatternsGetTheNameAndThePathWhereTheyLackThem) {
    struct Case {
        std::string_view pattern;
        bool withPath;
        std::string_view prepared;
    };
    for (const Case& c : {Case{"", false, "#.#"}, Case{"", true, "#:#\\#.#"}, Case{"copy", true, "copy #:#\\#.#"},
                          Case{"^", true, "^#:#\\#.#"}, Case{"##", true, "###:#\\#.#"},
                          Case{"cp #.# /backup", true, "cp #:#\\#.# /backup"}, Case{"cp #\\#.# x", true, "cp #\\#.# x"},
                          Case{"echo ", false, "echo #.#"}, Case{"mv # #.old", true, "mv #:#\\# #.old"}}) {
        EXPECT_EQ(PrepareListTemplate(c.pattern, c.withPath, false), c.prepared) << c.pattern;
    }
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
    EXPECT_EQ(FlowFileName("C:\\FIDO\\OUT", own, *point, '/'), "C:\\FIDO\\OUT\\139C0064.PNT\\00000005.hlo");
    EXPECT_EQ(FlowFileName("C:\\FIDO\\OUT\\", own, *ParseFidoAddress("3:1/2", own), '+'),
              "C:\\FIDO\\OUT.003\\00010002.clo");
    EXPECT_EQ(*ParseFidoAddress("99", own), (FidoAddress{2, 5020, 99, 0}));
    EXPECT_EQ(*ParseFidoAddress("2:5020/17@fidonet", own), own);
    // A list name after "/" is an address only when all of it is one.
    for (const std::string_view text : {"tmp/list.txt", "", "2:x/1", "1/2/3", "5020/"})
        EXPECT_FALSE(ParseFidoAddress(text, own)) << text;
}

TEST(FileLists, ANameWithALineBreakIsLeftOut) {
    FileListPlan plan{.listDir = "C:\\A\\", .pathsOutside = true};
    const ListLineExpander expand = [](std::string_view pattern, const panels::TFileRec& rec) {
        std::string line(pattern);
        if (const std::size_t at = line.find("#:#\\"); at != std::string::npos) line.replace(at, 4, rec.Directory());
        if (const std::size_t at = line.find("#.#"); at != std::string::npos) line.replace(at, 3, rec.longName);
        return std::optional(line);
    };
    auto here = panels::NewFileRecFromSearch("x.txt", {}, 0, 0, {}, panels::SharePath("C:\\A\\"));
    auto there = panels::NewFileRecFromSearch("y.txt", {}, 0, 0, {}, panels::SharePath("C:\\B\\"));
    auto evil = panels::NewFileRecFromSearch("z\n^passwd", {}, 0, 0, {}, panels::SharePath("C:\\A\\"));
    EXPECT_EQ(*FileListLines(plan, *here, expand), std::vector<std::string>{"x.txt"});
    EXPECT_EQ(*FileListLines(plan, *there, expand), std::vector<std::string>{"C:\\B\\y.txt"});
    EXPECT_FALSE(FileListLines(plan, *evil, expand));
}

}  // namespace
}  // namespace fileops
