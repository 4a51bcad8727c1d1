// `korvalith`, the program that people start. See Supervisor for what it does.

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "host/process/instance_number.h"
#include "host/version.h"
#include "loader/private_directory.h"
#include "loader/supervisor.h"
#include "loader/system.h"

namespace loader {
namespace {

constexpr std::string_view kUsage = R"(Usage: korvalith [/Ppalette] [/Sdirectory] [file]...
A text-mode, dual-panel file manager. Each file is opened in the editor.

  /Ppalette      load the colours of this palette file
  /Sdirectory    keep the swap and batch files in this directory
  --help         show this text
  --version      show the version

Environment:
  QV             the directory of your settings, menus and histories
                 (default: $XDG_CONFIG_HOME/korvalith, or ~/.config/korvalith)
  QVCFG, QVDSK   suffixes that choose another configuration or desktop file
  QVSWP          the same as /S
  QVIDLE         a command to run after an idle hour
  COMSPEC        the POSIX shell that runs commands (default: /bin/sh)
  SHELL          your interactive shell

Inside, F1 gives help, F9 opens the menu and F10 quits.
)";

constexpr int kUsageError = 2;

int Print(std::string_view text) { return WriteAll(STDOUT_FILENO, text) ? EXIT_SUCCESS : EXIT_FAILURE; }

int Fail(std::string_view reason, int exitCode = EXIT_FAILURE) {
    Complain(reason);
    return exitCode;
}

int Start(std::vector<std::string> arguments) {
    if (!Console::Exists()) return Fail("this program needs a terminal for both its input and its output");
    const auto installation = Installation::Find();
    if (!installation) return Fail("cannot find where it is installed; is /proc mounted?");
    const auto instance = host::InstanceNumber::Claim();
    if (!instance) return Fail("cannot get an instance number");

    PrepareStartDirectory(*installation);
    const PrivateDirectory directory(instance->Value());
    if (directory.Path().empty()) return Fail("cannot create a temporary directory; set TMPDIR to a writable one");
    return Supervisor(*installation, instance->Value(), directory.Path(), std::move(arguments)).Run();
}

int Main(std::vector<std::string> arguments) {
    if (arguments.size() == 2 && arguments[0] == kSaveStateOption) {
        return ProcessState::Current().Save(arguments[1]) ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    for (const std::string& argument : arguments) {
        if (!argument.starts_with("--") || access(argument.c_str(), F_OK) == 0) continue;
        if (argument == "--help") return Print(kUsage);
        if (argument == "--version") return Print("Korvalith " + std::string(host::ProductVersion()) + "\n");
        return Fail("unknown option " + argument + "; try --help", kUsageError);
    }
    return Start(std::move(arguments));
}

}  // namespace
}  // namespace loader

int main(int count, char** arguments) { return loader::Main({arguments + 1, arguments + count}); }
