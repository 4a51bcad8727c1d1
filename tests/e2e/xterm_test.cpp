/*
 * Runs the probe in xterm on a virtual X server and sends it keys and clicks with xdotool. Each
 * stage waits for the one before it: the display number, the visible window, then the last line of
 * the log.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "tests/support/e2e/child_process.h"
#include "tests/support/e2e/sandbox.h"

namespace test {
namespace {

// Real key presses and clicks, through the X server and xterm.
TEST(TerminalInXterm, DecodesKeysThatPlainTerminalsCannotSendAndTheMouse) {
    Sandbox sandbox;
    const std::string displayFile = sandbox.Root() + "/display";
    // Option -displayfd 1 makes Xvfb write the number of its display to its standard output, which
    // the callback turns into a file.
    const ChildProcess server({"Xvfb", "-displayfd", "1", "-nolisten", "tcp"}, sandbox.environment,
                              [&] { dup2(creat(displayFile.c_str(), 0600), STDOUT_FILENO); });
    // The line break comes last, so the number before it is complete.
    ASSERT_TRUE(Eventually([&] { return sandbox.Read(displayFile).ends_with('\n'); }));
    sandbox.environment.push_back("DISPLAY=:" + std::to_string(std::stoi(sandbox.Read(displayFile))));

    const ChildProcess xterm({"xterm", "-fn", "6x13", "-b", "0", "-bw", "0", "-geometry", "80x25+0+0", "-e",
                              BuiltFile("tests/terminal_probe")},
                             sandbox.environment, [&] { std::ignore = chdir(sandbox.Path().c_str()); });
    const auto xdotool = [&](const std::string& arguments) {
        return RunCommand({"sh", "-c", "xdotool " + arguments}, sandbox.environment).exitCode == 0;
    };
    ASSERT_TRUE(Eventually([&] { return xdotool("search --onlyvisible --name '^QV$'"); }));

    // Cells are 6 by 13 pixels without a border, so 63 / 6 and 70 / 13 give cell 10,5. Button 4 is
    // the wheel turned up, logged as the Up key.
    ASSERT_TRUE(xdotool("mousemove 63 70 click 3 click 4"));
    ASSERT_TRUE(xdotool("key ctrl+Return ctrl+Tab ctrl+i shift+F6 ctrl+Prior alt+q shift+a at Escape alt+x"));
    ASSERT_TRUE(Eventually([&] { return sandbox.Read("probe.log").ends_with("key AltX\n"); }))
        << sandbox.Read("probe.log");
    EXPECT_EQ(sandbox.Read("probe.log"),
              "mouse 2 at 10,5\nmouse 0 at 10,5\nkey Up\nscan C8\nkey CtrlEnter\nkey CtrlTab\nkey CtrlI\n"
              "key ShiftF6 shifted\nkey CtrlPgUp\nkey AltQ\nkey A shifted\nkey @ shifted\nkey Esc\nkey AltX\n");
}

}  // namespace
}  // namespace test
