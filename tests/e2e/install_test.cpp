// An installed copy of the program, run where neither the build tree nor the sources can be seen, and then uninstalled.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/e2e/tmux_session.h"
#include "tests/support/host/outside_program.h"

namespace test {
namespace {

namespace fs = std::filesystem;

// Not the prefix given to the install, so that the installed program must find its files from where it lies.
constexpr char kPrefix[] = "/opt/korvalith";

// A user and mount namespace of its own, where an empty file system lies over each directory that is named first.
constexpr char kHidden[] = R"(
while [ "$1" != -- ]; do mount -t tmpfs hidden "$1" || exit; shift; done
shift; exec "$@"
)";

std::vector<std::string> FilesBelow(const std::string& directory) {
    std::vector<std::string> files;
    if (!fs::exists(directory)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(directory)) {
        if (!entry.is_directory()) files.push_back(entry.path().string());
    }
    return files;
}

TEST(Install, TheInstalledProgramRunsWithoutItsTreesAndUninstallTakesItAway) {
    TmuxSession qv;
    const std::string stage = qv.sandbox.Root() + "/stage";
    const std::string build = fs::canonical(BuiltFile("")).string();
    const std::string source = fs::canonical(KORVALITH_SOURCE_DIR).string();
    if (RunCommand({"unshare", "-rm", "true"}, qv.sandbox.environment).exitCode != 0) {
        GTEST_SKIP() << "This machine gives no user namespaces, in which the trees could be hidden.";
    }

    Command environment = qv.sandbox.environment;
    environment.push_back("DESTDIR=" + stage);
    const CommandResult installed = RunCommand({"cmake", "--install", build, "--prefix", kPrefix}, environment);
    ASSERT_EQ(installed.exitCode, 0) << installed.output;
    const std::string loader = stage + kPrefix + "/bin/korvalith";
    ASSERT_TRUE(fs::exists(loader));

    // The language, the help, the default settings and the archive adapter must all come from the installed copy.
    qv.sandbox.Write("work/src/inside.txt", "packed\n");
    RunShell("tar cf a.tar -C src inside.txt && rm -r src", qv.sandbox.Path("work"));
    const Command hidden{"unshare", "-rm", "sh", "-c", kHidden, "sh", build, source, "--", loader};
    qv.StartCommand(hidden, qv.sandbox.Path("work")).WaitFor("Options").WaitFor("a       .tar");
    qv.Press("F1").WaitFor("The file panel").Press("Esc").WaitForGone("The file panel");
    EXPECT_TRUE(qv.sandbox.Exists(qv.sandbox.StartDirectory() + "/QV.MNU"));
    qv.Press("Down Down Enter").WaitFor("TAR:a.tar").Press("Down F5").WaitFor("Extract to").Press("Enter");
    qv.WaitUntil("the entry unpacked", [&] { return qv.sandbox.Read("work/inside.txt") == "packed\n"; });
    qv.Press("Alt+X Enter");
    EXPECT_EQ(qv.WaitForExit(), 0);

    ASSERT_FALSE(FilesBelow(stage).empty());
    const CommandResult removed = RunCommand(
        {"make", "-s", "-C", source, "uninstall", std::string("PREFIX=") + kPrefix, "DESTDIR=" + stage}, environment);
    ASSERT_EQ(removed.exitCode, 0) << removed.output;
    EXPECT_EQ(FilesBelow(stage), std::vector<std::string>{});
}

}  // namespace
}  // namespace test
