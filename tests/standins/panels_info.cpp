// Until the information panel is built, the panels' tests link these in its place. The library comes first on the
// link line, so that its own routines win as soon as it has them; then this file goes.

#include "core/text/numbers.h"
#include "panels/info/disk_space.h"
#include "panels/info/info_lines.h"

namespace panels {

std::int64_t GetDiskFreeSpace(std::string_view) { return 0; }

std::optional<DirectorySize> CountDirectorySize(std::string_view, bool) { return std::nullopt; }

void FillInfoLines(std::string_view directory, TInfoLines& lines, host::Flags<app::DisplayFlag>) {
    lines = {.path = std::string(directory)};
}

std::string FormatContentsLine(std::int64_t count, std::int64_t bytes) {
    return core::IntToStr(count) + ' ' + core::IntToStr(bytes);
}

}  // namespace panels
