/*
 * Writes lines into a numbered file that did not exist before. WriteSpoolFile tries the numbers in
 * turn until a file can be created, WriteLines fills it in pieces, and the file is then closed
 * and, after an error or a stop, erased. A stop travels in a flag of its own, apart from the error
 * status.
 */
#include "editor/text/spool_file.h"

#include <cstdio>

#include "core/files/files.h"
#include "core/streams/bytes.h"

namespace editor {

namespace {

constexpr int kLastSpoolNumber = 1000;
constexpr char kFormFeed = '\x0C';
constexpr std::size_t kPieceSize = 64 * 1024;

// The directory goes in front unchanged, so it has to end with its separator.
std::string SpoolName(std::string_view directory, int number) {
    char name[16];
    std::snprintf(name, sizeof name, "$QV%04d$.PRN", number);
    return std::string(directory) + name;
}

// Fills the file a piece at a time, so that the progress can be shown and the writing stopped.
host::Status WriteLines(host::File& file, const std::vector<std::string>& lines, bool formFeed,
                        const SpoolProgress& progress, bool& stopped) {
    std::string piece;
    std::int64_t position = 0;
    const auto flush = [&]() -> host::Status {
        const host::Status written =
            file.WriteAt(position, {reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()});
        position += static_cast<std::int64_t>(piece.size());
        piece.clear();
        return written;
    };
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (progress && !progress(index, lines.size())) {
            stopped = true;
            // The status is a success here, so the caller has to look at `stopped` as well.
            return {};
        }
        piece += lines[index];
        piece += "\r\n";
        if (piece.size() >= kPieceSize) {
            if (const host::Status written = flush(); !written) return written;
        }
    }
    if (formFeed) piece += kFormFeed;
    return flush();
}

}  // namespace

host::Result<std::string> WriteSpoolFile(std::string_view directory, const std::vector<std::string>& lines,
                                         bool formFeed, const SpoolProgress& progress) {
    for (int number = 1; number <= kLastSpoolNumber; ++number) {
        const std::string path = SpoolName(directory, number);
        auto file = core::OpenFile(path, core::OpenMode::CreatePrivate);
        // Creating the file is itself the test for a free number, which leaves no gap between
        // looking and making. Any other error would most likely meet the next number too, so it
        // ends the search.
        if (!file && file.Error() == host::DosError::FileExists) continue;
        if (!file) return file.Error();
        bool stopped = false;
        host::Status written = WriteLines(**file, lines, formFeed, progress, stopped);
        const host::Status closed = (*file)->Close();
        // The first error is the one reported; a failed close counts when the writing itself went
        // well.
        if (written && !stopped) written = closed;
        if (!written || stopped) {
            (void)core::EraseEx(path);
            if (stopped) return std::string();
            return written.Error();
        }
        return path;
    }
    return host::DosError::FileExists;
}

}  // namespace editor
