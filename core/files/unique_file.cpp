/*
 * Makes file names of eight hexadecimal digits and creates the files. `NewUniqueNumber` draws a
 * starting number from the clock, and `CreateUniqueFile` counts up from the number it is given
 * until a name is free.
 */
#include "core/files/unique_file.h"

#include <cstdio>
#include <optional>

#include "core/files/directories.h"
#include "core/files/paths.h"
#include "host/clock.h"

namespace core {
namespace {

constexpr int kMostAttempts = 10'000;

std::uint32_t NumberFromClock() {
    constexpr std::uint32_t kOffset = 0xDEADFACE;
    const host::CalendarTime now = host::LocalNow();
    const std::uint32_t days = now.month % 8 * 30 + now.day;
    const std::uint32_t seconds = ((days * 24 + now.hour) * 60 + now.minute) * 60 + now.second;
    const std::uint32_t jitter = host::TheClock().Monotonic() % 4;
    // The sum before the offset stays below 2.1 billion and fits in 32 bits; adding the offset may
    // wrap, which is well defined for unsigned numbers.
    return seconds * 100 + now.hundredths + jitter + kOffset;
}

std::string NameFor(std::uint32_t number, std::string_view ext) {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", number);
    if (ext.starts_with('.')) ext.remove_prefix(1);
    return ext.empty() ? digits : digits + ('.' + std::string(ext));
}

}  // namespace

std::uint32_t NewUniqueNumber() {
    static std::optional<std::uint32_t> last;
    const std::uint32_t number = NumberFromClock();
    // Two calls within one clock step, or a clock set back, still give a new number: after 500, a
    // reading of 498 gives 501.
    last = last && *last >= number ? *last + 1 : number;
    return *last;
}

host::Result<UniqueFile> CreateUniqueFile(std::string_view ext, std::uint32_t number, std::string_view dir) {
    if (dir.empty()) dir = Directories().swap;
    for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
        std::string path = FExpandEx(MakePath(dir, NameFor(number++, ext)));
        auto file = OpenFile(path, OpenMode::CreatePrivate);
        if (file) return UniqueFile{std::move(path), *std::move(file)};
        // Creating the file is itself the test for a free name. Any other error would only repeat
        // with the next number, so it ends the loop.
        if (file.Error() != DosError::FileExists) return file.Error();
    }
    return DosError::FileExists;
}

host::Result<std::string> UniqueName(std::uint32_t number, std::string_view ext) {
    // The two parameters change places here. The open file is let go on return and only its path
    // is passed on.
    const auto unique = CreateUniqueFile(ext, number);
    if (!unique) return unique.Error();
    return unique->path;
}

}  // namespace core
