/*
 * Expands name macros into commands and runs them, so that the tests compare the words a real
 * shell passes on, not the quoting.
 */
#include "core/commands/name_macros.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "host/process/script_writer.h"
#include "tests/support/host/temp_drive.h"

namespace core {
namespace {

// The words that the shell makes of the arguments, each in brackets.
std::string WordsSeen(const std::string& arguments, std::string_view file1, std::string_view file2 = {}) {
    // The doubled percent sign comes out single, and printf repeats its format for each word.
    const std::string command = ExpandNameMacros("printf '[%%s]' " + arguments, file1, file2).ValueOr("");
    std::FILE* shell = popen(host::CommandToScript(command).c_str(), "r");
    std::string output;
    for (int c; (c = std::fgetc(shell)) != EOF;) output += static_cast<char>(c);
    pclose(shell);
    return output;
}

TEST(NameMacros, GiveThePartsOfBothFiles) {
    const test::TempDrive drive;
    const std::string directory = drive.HostPath("my dir");
    EXPECT_EQ(WordsSeen("%1 %3 %4 %11 %14 %%1 %7", "C:\\a.tar.gz", "C:\\b.c"),
              "[a.tar.gz][a.tar][.gz][b.c][.c][%1][%7]");
    // The space must not split the word, and %5 is %2 without its last slash.
    EXPECT_EQ(WordsSeen("%2 %5", "C:\\my dir\\a"), "[" + directory + "/][" + directory + "]");
    EXPECT_FALSE(ExpandNameMacros("ls %12", "C:\\a", "Q:\\b"));
}

TEST(NameMacros, ANameIsNeitherExpandedAgainNorReadAsSyntax) {
    const std::string name = "%1 %11 $(echo x) `echo y` 'z';&";
    const std::string word = "[" + name + "]";
    // A name stays one word whether its macro stands bare or in either kind of quotes, and -r gets
    // ./ so that no program takes it for an option.
    EXPECT_EQ(WordsSeen("%11 '%11' \"%11\" %1", "C:\\-r", "C:\\" + name), word + word + word + "[./-r]");
}

}  // namespace
}  // namespace core
