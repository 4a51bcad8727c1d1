// The disk tools of the real program, on the image of a diskette made by mtools.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/e2e/tmux_session.h"
#include "tests/support/host/outside_program.h"

namespace test {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

TEST(DiskTools, TheDiskEditorWritesAnEditedNameOnlyWhenTheUserSaysSo) {
    TmuxSession qv{{100, 30}};
    qv.sandbox.Write(qv.sandbox.StartDirectory() + "/QVHOST.INI",
                     "[Drives]\nC=" + qv.sandbox.Path() + "\nA=" + qv.sandbox.Root() + "/disk.img\n");
    qv.sandbox.Write("old.txt", "contents\n");
    const std::string mtools = "export MTOOLS_SKIP_CHECK=1; ";
    const std::string image = qv.sandbox.Root() + "/disk.img";
    RunShell("mkfs.fat -C '" + image + "' 1440 >/dev/null && " + mtools + "mcopy -i '" + image + "' old.txt ::OLD.TXT",
             qv.sandbox.Path());
    const std::string before = ReadFile(image);
    ASSERT_FALSE(before.empty());

    qv.Start().Press("Alt+C").WaitFor("A:").Press("a").WaitFor("OLD     .TXT");
    qv.Press("F9").WaitFor("Tools").Press("t").WaitFor("Disk editor").Press("d").WaitFor("Sector 19, root directory");
    qv.Type("new").Press("Enter").WaitFor("new      txt");
    // Cancel at the question keeps the edit on the screen and nothing on the disk.
    qv.Press("Esc").WaitFor("Save the changes?").Press("Esc").WaitForGone("Save the changes?");
    EXPECT_EQ(ReadFile(image), before);
    qv.Press("Esc").WaitFor("Save the changes?").Press("Enter").WaitFor("NEW     .TXT");
    EXPECT_NE(RunShell(mtools + "mdir -i '" + image + "' ::", qv.sandbox.Path()).find("NEW      TXT"),
              std::string::npos);
    EXPECT_NE(RunShell("fsck.fat -n '" + image + "' >/dev/null; echo status=$?", qv.sandbox.Path()).find("status=0"),
              std::string::npos);
}

}  // namespace
}  // namespace test
