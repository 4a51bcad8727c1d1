/*
 * Pins down how paths are split, shortened, padded and rebuilt, using tables of input and exact
 * expected text. The path tests cover the splitting functions, the one-argument helpers and the
 * rename patterns. The column tests first compare chosen layouts cell by cell, then sweep widths
 * and format bits to prove that the result always fills its width.
 */
#include "core/files/paths.h"

#include <gtest/gtest.h>

#include "core/files/name_column.h"
#include "host/text/names.h"

namespace core {
namespace {

TEST(Paths, SplitIntoDirectoryNameAndExtension) {
    // The bars make empty parts visible. A leading dot starts no extension, and a network share
    // belongs wholly to the directory, so the dot in "sha.re" splits nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\a.b\\c.tar.gz", "C:\\a.b\\|c.tar|.gz"},
        {"C:\\a.b/c", "C:\\a.b/|c|"},
        {"C:\\me\\.profile", "C:\\me\\|.profile|"},
        {"C:", "C:||"},
        {"a\\..", "a\\|..|"},
        {"\\\\host\\sha.re", "\\\\host\\sha.re||"},
        {"//host/share/a.c", "//host/share/|a|.c"},
    };
    for (const auto& [path, expected] : cases) {
        const PathParts parts = SplitPath(path);
        EXPECT_EQ(parts.dir + '|' + parts.name + '|' + parts.ext, expected);
    }
}

TEST(Paths, GiveTheirPiecesAndShortForms) {
    // The helpers differ from SplitPath at the edges: ExtractExt returns "." when there is no
    // extension and takes ".rc" as one, and StripExt keeps the separator before the name.
    // FormatName12 turns the star in "a*.c" into seven question marks to fill the eight name
    // cells.
    const struct {
        std::string (*function)(std::string_view);
        const char* argument;
        const char* result;
    } cases[] = {
        {ExtractExt, "a.b\\c", "."},
        {ExtractExt, ".rc", ".rc"},
        {GetDirPart, "name", "name"},
        {StripExt, "C:\\a.b\\c.d", "\\c"},
        {StripExt, "a.b\\c", "\\c"},
        {WithoutSeparator, "C:\\", "C:\\"},
        {GetRootPath, "\\\\host\\share\\a", "\\\\host\\share\\"},
        {ShortNameOf, "C:\\Makefiles", "Makefile."},
        {ShortPathOf, "d\\report_2024.html", "d\\report_2.htm"},
        {FormatName12, "a*.c", "a???????.c  "},
        {FormatName12, "..", "..          "},
        {FormatShortName, "a       .   ", "a"},
        {FormatShortName, "..          ", ".."},
        {QuoteName, "a;b", "\"a;b\""},
    };
    for (const auto& [function, argument, result] : cases) EXPECT_EQ(function(argument), result) << argument;
}

TEST(Paths, ARenamePatternBuildsTheTarget) {
    const std::array<const char*, 3> cases[] = {
        {"report.txt", "D:\\*.bak", "report.bak"},
        {"report.txt", "x??*.?y", "xeport.ty"},
        {"Makefile", "*.*", "Makefile"},
        {".profile", "*.*", ".profile"},
        {"a.tar.gz", "*.*", "a.tar.gz"},
        {"a.c", "*_*.*", "a_c"},
        {"a.c", "*.*_old", "a.c_old"},
        {"abcd", "<<*", "cd"},
        {"abcd", "?\?>?", "abb"},
        {"Makefile", "*.b*", "Makefile.b"},
    };
    for (const auto& [source, pattern, target] : cases) EXPECT_EQ(WildRenameTarget(source, pattern), target) << pattern;
    // Each letter is one byte in the program's character set, so "<" drops the whole "é".
    EXPECT_EQ(WildRenameTarget(host::ToProgramName("éaé"), "<*"), host::ToProgramName("aé"));
}

TEST(NameColumn, ShortensEachPieceAndMarksTheCut) {
    EXPECT_EQ(FormatNameColumn("a.txt", 12), "a.txt");
    EXPECT_EQ(FormatNameColumn("twelve_chars", 12), "twelve_chars");
    // Eleven characters and the mark make twelve cells. With a directory in front, the directory
    // is cut and the name stays whole.
    EXPECT_EQ(FormatNameColumn("document.html", 12), "document.ht}");
    EXPECT_EQ(FormatNameColumn("a_very_long_name.html", 12), "a_very_long}");
    EXPECT_EQ(FormatNameColumn("C:\\some\\where\\a.c", 12), "C:\\some\\}a.c");
    EXPECT_EQ(FormatNameColumn("abc", 4), "}}}}");
    // Five cells take nine bytes: the name's own tilde stands between zero bytes and the mark
    // between tildes. The length is given because a plain literal would end at the first zero.
    EXPECT_EQ(FormatNameColumnAlt("a~cdefg", 5), std::string("a\0~\0cd~}~", 9));

    const NameFormats column{NameFormat::ExtColumn, NameFormat::CutMarks, NameFormat::KeepBlanks};
    // Twelve cells are eight for the name, one for the dot and three for the extension. When the
    // name is cut, its mark takes the dot's cell.
    EXPECT_EQ(FormatPanelName("a.c", 12, 3, column | NameFormat::UpperCase), "A       .C  ");
    EXPECT_EQ(FormatPanelName("AB.C", 12, 3, column | NameFormat::Capitalized | NameFormat::NoDotInColumn),
              "Ab       c  ");
    EXPECT_EQ(FormatPanelName("a_long_name.html", 12, 3, column), "a_long_n}ht}");
    EXPECT_EQ(FormatPanelName("..", 12, 3, column, NameSeparator::CheckMark), "..      \xFB   ");

    char mark = '|';
    // Given a place to store the mark, the function leaves it out of the text, and the freed ninth
    // cell shows one more letter of the name.
    EXPECT_EQ(FormatPanelName("a_long_name.c", 12, 3, column, NameSeparator::Dot, &mark), "a_long_nac  ");
    EXPECT_EQ(mark, '}');
}

TEST(NameColumn, FillsExactlyItsWidthInEveryFormat) {
    for (const char* name :
         {"", "a", "C:\\directory\\", "C:\\directory\\long_name.extension", "x.extension", "long_name"}) {
        for (int width = 0; width < 16; ++width) {
            for (int bits = 0; bits < 64; ++bits) {
                char mark = 0;
                // The low four bits choose the format, bit 16 the extension column and bit 32 the
                // separate mark. KeepBlanks is always added because the exact width is what is
                // tested.
                const NameFormats format = NameFormats::FromBits(bits & 0xF) | NameFormat::KeepBlanks;
                const std::string cells = FormatPanelName(name, width, bits & 16 ? 3 : 0, format, NameSeparator::Dot,
                                                          bits & 32 ? &mark : nullptr);
                ASSERT_EQ(cells.size(), std::size_t(width)) << name;
                // A formatter that wrote one cell too many would overwrite the terminator without
                // changing the size.
                ASSERT_EQ(cells.c_str()[width], '\0') << name;
            }
        }
    }
}

}  // namespace
}  // namespace core
