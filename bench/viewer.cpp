#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/harness/case.h"
#include "core/streams/file_stream.h"
#include "editor/search/stream_search.h"
#include "editor/viewer/file_viewer.h"
#include "host/files/host_settings.h"

namespace bench {
namespace {

constexpr std::int64_t kHugeSize = 5LL << 30;
constexpr std::int64_t kSmallSize = 5 << 10;
constexpr std::int64_t kSearchSize = 1LL << 30;

// A file of that size, sparse but for its first and last MiB, which hold lines of text.
void MakeSparseFile(const std::string& path, std::int64_t size) {
    const int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    if (fd < 0 || ftruncate(fd, size) != 0) throw std::runtime_error("Cannot make " + path);
    const std::string line = "a line of text at the end of the file\n";
    const std::int64_t lines = std::min<std::int64_t>(size, 1 << 20) / std::ssize(line);
    for (std::int64_t index = 0; index < lines; ++index) {
        pwrite(fd, line.data(), line.size(), index * std::ssize(line));
        pwrite(fd, line.data(), line.size(), size - (index + 1) * std::ssize(line));
    }
    close(fd);
}

// Opens the file in a viewer and goes to its end, as Ctrl+PgDn does.
void OpenAndGoToEnd(const std::string& name) {
    auto stream = std::make_unique<core::TDosStream>("C:\\" + name, core::StreamMode::Read);
    editor::TDialogViewer viewer(core::TRect(0, 0, 80, 24), std::move(stream), {}, nullptr, true,
                                 editor::DisplayMode::Text);
    tui::TEvent end = tui::TEvent::OfKey(tui::Key::CtrlPgDn);
    viewer.HandleEvent(end);
    if (viewer.bufPos + std::ssize(viewer.buffer) != viewer.fileSize || viewer.ShownPosition() >= viewer.fileSize) {
        throw std::runtime_error("The viewer did not reach the end of " + name);
    }
}

Figures OpenAtTheEnd(test::Sandbox& sandbox) {
    MakeSparseFile(sandbox.Path("huge"), kHugeSize);
    MakeSparseFile(sandbox.Path("small"), kSmallSize);
    host::MountDrives({.drives = {{'C', sandbox.Path()}}});
    return {BestOf(7, [] { return Seconds([] { OpenAndGoToEnd("huge"); }); }),
            BestOf(7, [] { return Seconds([] { OpenAndGoToEnd("small"); }); }),
            PeakMemoryDuring([] { OpenAndGoToEnd("huge"); })};
}

// Text in small letters in which the capitalised pattern occurs only at the very end.
Figures SearchAnyCase(test::Sandbox& sandbox) {
    {
        const int fd = open(sandbox.Path("text").c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
        std::string block(1 << 20, ' ');
        for (std::size_t at = 0; at < block.size(); ++at)
            block[at] = at % 61 == 60 ? '\n' : static_cast<char>('a' + at % 26);
        for (std::int64_t written = 0; written < kSearchSize; written += std::ssize(block)) {
            if (write(fd, block.data(), block.size()) != std::ssize(block)) throw std::runtime_error("Cannot write");
        }
        const std::string last = "KORVALITH\n";
        if (write(fd, last.data(), last.size()) != std::ssize(last)) throw std::runtime_error("Cannot write");
        close(fd);
    }
    host::MountDrives({.drives = {{'C', sandbox.Path()}}});
    const auto ours = [] {
        core::TDosStream stream("C:\\text", core::StreamMode::Read);
        const editor::SearchResult found = editor::SearchStream(stream, {.pattern = "korvalith"});
        if (found.position != kSearchSize) throw std::runtime_error("The search missed the text");
    };
    return {BestOf(3, [&] { return Seconds(ours); }),
            BestOf(3, [&] { return ShellSeconds(sandbox, "LC_ALL=C grep -ciF korvalith text > /dev/null"); })};
}

const Case kOpenAtEnd{"editor/viewer 5 GiB to its end", "the same for 5 KiB", 2, OpenAtTheEnd};
const Case kSearch{"editor/viewer search 1 GiB, any case", "LC_ALL=C grep -ciF", 2, SearchAnyCase};

}  // namespace
}  // namespace bench
