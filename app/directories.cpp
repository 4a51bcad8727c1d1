/*
 * Settles the program, start, temporary and swap directories in core::Directories(), the last
 * three from sources tried in turn. InitStartDirs has to run first, because it starts the file
 * system before host paths are translated through the drives. InitTempDir can fall back on the
 * start directory and InitSwapDir on the temporary one, so they follow in that order.
 */
#include "app/directories.h"

#include "app/settings/system_settings.h"
#include "core/files/file_utils.h"
#include "core/files/paths.h"
#include "core/system/parameters.h"
#include "core/text/strings.h"
#include "host/environment.h"
#include "host/files/host_settings.h"
#include "host/process/loader_link.h"
#include "host/process/process.h"
#include "host/terminal/terminal.h"
#include "host/text/escaped_text.h"

namespace app {
namespace {

using namespace core;

std::string Reach(std::string_view hostPath) { return WithSeparator(host::TheDrives().Reach(hostPath)); }

// Users write a directory either way: as the host does, or as the program does.
std::string DirectoryNamed(std::string_view text) {
    // Empty stays empty: the callers read it as "not named" and go on to their next source.
    if (text.empty()) return {};
    return text.starts_with('/') ? Reach(host::ToHostText(text)) : WithSeparator(FExpandEx(text));
}

// "%NAME%" stands for a variable's value.
std::string ConfiguredTempText() {
    const std::string& text = GetSystemSettings().tempDirectory;
    const std::size_t mark = text.find('%');
    if (mark == std::string::npos) return TrimCopy(text);
    // For "%TEMP%" the marks are at 0 and 5, so substr(1, 4) asks for TEMP. Without a second mark
    // the unsigned length becomes huge, and substr takes the rest of the text.
    return host::GetEnv(text.substr(mark + 1, text.find('%', mark + 1) - mark - 1));
}

std::string FallbackTempDirectory() {
    const std::string& own = host::TheLoader().welcome.privateDirectory;
    if (!own.empty()) return Reach(own);
    std::string named = DirectoryNamed(host::GetEnv("TEMP"));
    if (named.empty()) named = DirectoryNamed(host::GetEnv("TMP"));
    return !named.empty() && DirUsable(named) ? named : StartDirectory();
}

}  // namespace

bool InitStartDirs() {
    const std::string program = host::ExecutableDirectory();
    std::string start = TrimLeftCopy(host::GetHostEnv("QV").value_or(""));
    if (!start.empty() && !host::IsHostDirectory(start)) {
        host::TheTerminal().Print("Warning! Path specified in QV environment variable does not exist!\n");
        start.clear();
    }
    if (start.empty()) start = program;
    if (!host::StartFileSystem(start)) return false;

    Directories().program = Reach(program);
    Directories().start = Reach(start);
    return true;
}

void InitTempDir() {
    const std::string configured = DirectoryNamed(ConfiguredTempText());
    Directories().temp = !configured.empty() && DirUsable(configured) ? configured : FallbackTempDirectory();
}

void InitSwapDir(std::span<const std::string> switches) {
    // The swap file must be found where it was left, though a command or the user has changed what names the place.
    std::string& chosen = host::TheLoader().welcome.memo.swapDirectory;
    // `chosen` refers to the loader's memo, so the assignments below are what a later start finds.
    // A remembered directory wins over QVSWP and the switch for as long as it is usable.
    if (chosen.empty() || !DirUsable(chosen)) {
        chosen = DirectoryNamed(host::GetEnv("QVSWP"));
        if (chosen.empty()) chosen = DirectoryNamed(FindParam(switches, "/S").value_or(""));
        if (chosen.empty()) chosen = TempDirectory();
    }
    Directories().swap = chosen;
}

}  // namespace app
