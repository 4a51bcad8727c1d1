/*
 * Times how the viewer reaches the end of a very large file and how the stream search runs through
 * long text, against the same viewer on a tiny file or grep on the same text. Each case first
 * writes its files into the sandbox with plain POSIX calls, then mounts the sandbox as drive C so
 * that the measured code can open them by DOS path. The measured functions check their own result
 * and throw when it is wrong, so a run that stopped short cannot pass for a fast one.
 */
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/harness/case.h"
#include "core/streams/file_stream.h"
#include "core/text/code_pages.h"
#include "core/text/letter_case.h"
#include "editor/search/stream_search.h"
#include "editor/viewer/file_viewer.h"
#include "host/files/host_settings.h"

namespace bench {
namespace {

// 5368709120 bytes, so positions near the end do not fit in 32 bits. The LL is needed because 5 <<
// 30 would overflow an int.
constexpr std::int64_t kHugeSize = 5LL << 30;
constexpr std::int64_t kSmallSize = 5 << 10;
constexpr std::int64_t kSearchSize = 1LL << 30;
constexpr std::int64_t kRussianSearchSize = 256LL << 20;
// A phrase longer than a short string holds, in small cp866 letters.
constexpr std::string_view kRussianPhrase = "\xAF\xE0\xA8\xA2\xA5\xE2 \xAC\xA8\xE0 \xA2\xE1\xA5\xAC";

// A file of that size, sparse but for its first and last MiB, which hold lines of text.
void MakeSparseFile(const std::string& path, std::int64_t size) {
    const int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    // The full length is set before any text is written, so the lines laid back from the end stop
    // exactly at size and do not extend the file.
    if (fd < 0 || ftruncate(fd, size) != 0) throw std::runtime_error("Cannot make " + path);
    const std::string line = "a line of text at the end of the file\n";
    // The line has 38 bytes, so a huge file gets 27594 of them at each end. A file of 5120 bytes
    // gets 134, and the two runs overlap: one covers bytes 0 to 5091, the other 28 to 5119, which
    // leaves no hole.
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
    // The buffer has to end where the file ends, and the shown position has to lie before that
    // point, so scrolling past the text fails as well.
    if (viewer.bufPos + std::ssize(viewer.buffer) != viewer.fileSize || viewer.ShownPosition() >= viewer.fileSize) {
        throw std::runtime_error("The viewer did not reach the end of " + name);
    }
}

Figures OpenAtTheEnd(test::Sandbox& sandbox) {
    MakeSparseFile(sandbox.Path("huge"), kHugeSize);
    MakeSparseFile(sandbox.Path("small"), kSmallSize);
    host::MountDrives({.drives = {{'C', sandbox.Path()}}});
    // The huge file is 1048576 times the small one, so a viewer that read its way through to the
    // end would show at once. The braces evaluate from left to right: memory is measured in a run
    // of its own after the timed ones.
    return {BestOf(7, [] { return Seconds([] { OpenAndGoToEnd("huge"); }); }),
            BestOf(7, [] { return Seconds([] { OpenAndGoToEnd("small"); }); }),
            PeakMemoryDuring([] { OpenAndGoToEnd("huge"); })};
}

// Text in small letters in which the capitalised pattern occurs only at the very end.
Figures SearchAnyCase(test::Sandbox& sandbox) {
    {
        const int fd = open(sandbox.Path("text").c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
        std::string block(1 << 20, ' ');
        // Lines of 60 letters run through the alphabet in order, so "ko" never appears and the
        // filler cannot hold the pattern, not even across two blocks.
        for (std::size_t at = 0; at < block.size(); ++at)
            block[at] = at % 61 == 60 ? '\n' : static_cast<char>('a' + at % 26);
        // The size is a whole number of blocks, 1024 of 1 MiB, so the last line starts exactly at
        // kSearchSize, the position that the search must report.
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
    // The only match is in the last line, so both sides have to go through the whole gigabyte.
    return {BestOf(3, [&] { return Seconds(ours); }),
            BestOf(3, [&] { return ShellSeconds(sandbox, "LC_ALL=C grep -ciF korvalith text > /dev/null"); })};
}

// A short write counts as a failure and is not resumed.
void WriteAll(int fd, const std::string& text) {
    if (write(fd, text.data(), text.size()) != std::ssize(text)) throw std::runtime_error("Cannot write");
}

// Russian text in small cp866 letters, in which the phrase occurs only at the very end, capitalised and in KOI8-R. The
// reference looks for its seven forms, in exact case, with grep, which finds none of them.
Figures SearchInAllCodePages(test::Sandbox& sandbox) {
    {
        const int fd = open(sandbox.Path("russian").c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
        std::string block(1 << 20, ' ');
        // The filler uses bytes 0xA0 to 0xAF, while the second letter of the phrase is 0xE0, so
        // the phrase as it stands cannot turn up early.
        for (std::size_t at = 0; at < block.size(); ++at)
            block[at] = at % 61 == 60 ? '\n' : static_cast<char>(0xA0 + at % 16);
        for (std::int64_t written = 0; written < kRussianSearchSize; written += std::ssize(block)) WriteAll(fd, block);
        // The phrase is capitalised while it is still in cp866 and recoded afterwards.
        WriteAll(fd, core::DosToKoi(core::UpStrCopy(std::string(kRussianPhrase))) + "\n");
        close(fd);
    }
    {
        const std::string phrase(kRussianPhrase);
        const int fd = open(sandbox.Path("forms").c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
        // The phrase as it is, recoded once in each of four ways, and recoded twice in two. Each
        // form ends with a newline because grep -f takes one pattern from each line.
        for (const std::string& form :
             {phrase, core::DosToWin(phrase), core::DosToKoi(phrase), core::WinToDos(phrase), core::KoiToDos(phrase),
              core::KoiToDos(core::DosToWin(phrase)), core::WinToDos(core::DosToKoi(phrase))}) {
            WriteAll(fd, form + "\n");
        }
        close(fd);
    }
    host::MountDrives({.drives = {{'C', sandbox.Path()}}});
    const auto ours = [] {
        core::TDosStream stream("C:\\russian", core::StreamMode::Read);
        const editor::SearchResult found =
            editor::SearchStream(stream, {.pattern = kRussianPhrase, .allCodePages = true});
        if (found.position != kRussianSearchSize) throw std::runtime_error("The search missed the text");
    };
    return {BestOf(3, [&] { return Seconds(ours); }), BestOf(3, [&] {
                // grep exits with 1 when nothing matches, which is the expected outcome here, and
                // with 2 on an error. The test lets 0 and 1 pass, so an error still fails the
                // command.
                return ShellSeconds(sandbox, "LC_ALL=C grep -cF -f forms russian > /dev/null; [ $? -le 1 ]");
            })};
}

// The sizes in these titles are plain text and have to be changed together with the constants
// above.
const Case kOpenAtEnd{"editor/viewer 5 GiB to its end", "the same for 5 KiB", 2, OpenAtTheEnd};
const Case kSearch{"editor/viewer search 1 GiB, any case", "LC_ALL=C grep -ciF", 2, SearchAnyCase};
const Case kSearchAllCodePages{"editor/viewer search 256 MiB, all code pages", "LC_ALL=C grep -cF, seven forms", 4,
                               SearchInAllCodePages};

}  // namespace
}  // namespace bench
