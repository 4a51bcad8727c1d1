#include "editor/text/spool_file.h"

#include <cstdio>

#include "core/files/files.h"
#include "core/streams/bytes.h"

namespace editor {

namespace {

constexpr int kLastSpoolNumber = 1000;
constexpr char kFormFeed = '\x0C';

std::string SpoolName(std::string_view directory, int number) {
    char name[16];
    std::snprintf(name, sizeof name, "$QV%04d$.PRN", number);
    return std::string(directory) + name;
}

}  // namespace

host::Result<std::string> WriteSpoolFile(std::string_view directory, const std::vector<std::string>& lines,
                                         bool formFeed) {
    std::string contents;
    for (const std::string& line : lines) contents += line + "\r\n";
    if (formFeed) contents += kFormFeed;
    for (int number = 1; number <= kLastSpoolNumber; ++number) {
        const std::string path = SpoolName(directory, number);
        auto file = core::OpenFile(path, core::OpenMode::CreatePrivate);
        if (!file && file.Error() == host::DosError::FileExists) continue;
        if (!file) return file.Error();
        if (const host::Status written = host::WriteAllAndClose(**file, contents); !written) {
            (void)core::EraseEx(path);
            return written.Error();
        }
        return path;
    }
    return host::DosError::FileExists;
}

}  // namespace editor
