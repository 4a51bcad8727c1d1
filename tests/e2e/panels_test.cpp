// The two file panels of the real program: what they list at the start, and moving about with the keys.

#include <gtest/gtest.h>

#include "tests/support/e2e/tmux_session.h"
#include "tests/support/host/outside_program.h"

namespace test {
namespace {

class Panels : public testing::Test {
protected:
    Panels() {
        qv.sandbox.Write("work/notes.txt", "the notes themselves\n");
        qv.sandbox.Write("work/report_2023.txt", "a");
        qv.sandbox.Write("work/report_2024.txt", "b");
        qv.sandbox.Write("work/inner/deep.c", "c");
    }

    TmuxSession qv{{100, 30}};
};

TEST_F(Panels, StartOnTheStartDirectoryAndEnterAndLeaveADirectory) {
    qv.Start({}, qv.sandbox.Path("work")).WaitFor("C:\\work").WaitFor("report_2024}").WaitFor("notes   .txt");
    // The right panel is active; its cursor starts on "..", and "inner" comes next.
    qv.Press("Down Enter").WaitFor("C:\\work\\inner").WaitFor("deep      .c");
    // Back up, the cursor is on the directory that was left.
    qv.Press("Ctrl+PgUp").WaitForGone("C:\\work\\inner").Press("Enter").WaitFor("C:\\work\\inner");
    qv.Press("Ctrl+PgUp").WaitForGone("C:\\work\\inner");
    qv.Press("Tab Down Down Ins").WaitFor("21 bytes in 1 file");
    // F3 hands the file under the cursor to the viewer.
    qv.Press("Up F3").WaitFor("the notes themselves").Press("Esc").WaitFor("21 bytes in 1 file");
}

TEST_F(Panels, TheInformationShowsADirectoryWithATildeAsItIs) {
    qv.sandbox.Write("work/a~1 b/x", "x");
    qv.Start({}, qv.sandbox.Path("work/a~1 b")).WaitFor("C:\\work\\a~1 b").Press("Ctrl+L").WaitFor("Information:");
    qv.WaitUntil("the directory below the heading", [&] {
        const std::string screen = qv.Text();
        const std::size_t heading = screen.find("Information:");
        const std::size_t line = screen.find('\n', heading);
        return screen.substr(line, screen.find('\n', line + 1) - line).find("C:\\work\\a~1 b") != std::string::npos;
    });
}

TEST_F(Panels, TheInformationShowsAVolumeLabelWithATildeAsItIs) {
    const std::string image = qv.sandbox.Root() + "/disk.img";
    qv.sandbox.Write(qv.sandbox.StartDirectory() + "/QVHOST.INI",
                     "[Drives]\nC=" + qv.sandbox.Path() + "\nA=" + image + "\n");
    RunShell("mkfs.fat -C -n 'AB~1' '" + image + "' 1440 >/dev/null", qv.sandbox.Path());
    qv.Start().Press("Alt+C").WaitFor("A:").Press("a").WaitFor("A:\\>").Press("Ctrl+L").WaitFor("Label of A: AB~1");
}

TEST_F(Panels, TheQuickSearchAndTheFilterShowATypedTildeAsItIs) {
    qv.sandbox.Write("work/x~1.txt", "");
    qv.Start({}, qv.sandbox.Path("work")).WaitFor("x~1").Press("Ctrl+Space x ~ 1").WaitFor("Search: x~1");
    qv.Press("Esc").WaitForGone("Search:").Press("Alt+S").WaitFor("Panel setup").Press("Alt+E Space Alt+L");
    // The mask shows in the selection row.
    qv.Type("*~*").Press("Enter").WaitForGone("Panel setup").WaitFor("Mask: *~*");
}

TEST_F(Panels, ANamePutIntoACommandStaysOneNameWhateverItHolds) {
    qv.sandbox.Write("odd/$(touch x) y", "");
    qv.Start({}, qv.sandbox.Path("odd")).WaitFor("C:\\odd").Press("Down");
    qv.Type("ls ").Press("Ctrl+J").WaitFor("odd>ls ").Type("> listing\n");
    qv.WaitUntil("the listing", [this] { return !qv.sandbox.Read("odd/listing").empty(); });
    EXPECT_EQ(qv.sandbox.Read("odd/listing"), "$(touch x) y\n");
    EXPECT_FALSE(qv.sandbox.Exists("odd/x"));
    EXPECT_TRUE(qv.sandbox.Exists("odd/$(touch x) y"));
}

TEST_F(Panels, ACaseChangeOntoAnotherFileIsRefusedInAMessageOfItsOwnLines) {
    qv.sandbox.Write("case/File", "upper");
    qv.sandbox.Write("case/file", "lower");
    qv.Start({}, qv.sandbox.Path("case")).WaitFor("C:\\case").Press("Down");
    // Panel, Files, Case of names; lower case for the name.
    qv.Press("F9 p f n").WaitFor("Case of names").Press("Down Enter");
    qv.WaitFor("Cannot rename file File").WaitFor(" to file ");
    EXPECT_EQ(qv.sandbox.Read("case/File"), "upper");
    EXPECT_EQ(qv.sandbox.Read("case/file"), "lower");
}

TEST_F(Panels, TheMenuSelectsWhatTerminalsCannotSendAsGrayKeys) {
    qv.Start({}, qv.sandbox.Path("work")).WaitFor("report_2024}");
    // Panel, Select, Invert with directories: the files and "inner" too.
    qv.Press("F9 p s d").WaitFor("4 files");
    qv.Press("F9 p s i").WaitFor("1 file");
}

}  // namespace
}  // namespace test
