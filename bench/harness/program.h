#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "bench/harness/screen_text.h"
#include "tests/support/e2e/child_process.h"
#include "tests/support/e2e/sandbox.h"

namespace bench {

// The command that starts the built program.
test::Command Korvalith(const test::Command& arguments = {});

// A running program on a pty of 80 x 25 with nothing in between, so that what is timed is the program alone.
class Program {
public:
    // Starts `korvalith`, or another command as a reference, in a directory of C:.
    explicit Program(const test::Sandbox& sandbox, std::string_view directory = {},
                     const test::Command& command = Korvalith());
    ~Program();

    // Key names as in the tests: "F5 Alt+X". Typed bytes go as they are.
    Program& Press(std::string_view names);
    Program& Type(std::string_view bytes);

    // These return as soon as the output that satisfies them is read, and throw when it never comes.
    Program& WaitFor(std::string_view text);
    Program& WaitForGone(std::string_view text);
    // A condition that is not about the screen is tried every millisecond.
    Program& WaitUntil(std::string_view what, const std::function<bool()>& condition);
    int WaitForExit();
    // Only takes the output for that long.
    Program& Watch(double seconds);

    std::string Text() const { return screen_.Text(); }
    bool Shows(std::string_view text) const { return Text().find(text) != std::string::npos; }
    std::int64_t BytesReceived() const { return received_; }

    // Of the program itself, as opposed to its loader, since it was last started.
    std::int64_t PeakMemory() const;
    double CpuSeconds() const;

private:
    void TakeOutput();
    pid_t ProgramId() const;

    int master_;
    std::unique_ptr<test::ChildProcess> child_;
    ScreenText screen_;
    std::int64_t received_ = 0;
    bool ended_ = false;
};

}  // namespace bench
