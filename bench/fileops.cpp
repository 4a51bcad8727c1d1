/*
 * Times copying, erasing and finding files against cp, rm, du and grep, and measures how long a
 * copy runs without polling for a cancel. Shell commands prepare the files in the sandbox, which
 * Mount makes drive C:, so both sides work in the same place. A job starts from the list that
 * Entry makes and reports to an observer: Silent turns failures into exceptions, Stopwatch
 * measures the gaps between polls. Copy and erase runs first clear or rebuild their target, as the
 * run before has changed it.
 */
#include <malloc.h>

#include <chrono>
#include <optional>
#include <stdexcept>

#include "bench/harness/case.h"
#include "fileops/copy/copy_job.h"
#include "fileops/erase/erase_job.h"
#include "fileops/find/find_job.h"
#include "host/files/host_settings.h"

namespace bench {
namespace {

using fileops::CopyFailure;
using fileops::TCopyJob;

constexpr int kSmallFiles = 20'000;
constexpr int kTreeDirectories = 200;
constexpr int kRuns = 3;

// Bytes that the allocator has handed out and not had back, as glibc counts them. The result is
// signed so that the difference of two readings can be negative.
std::int64_t HeapInUse() { return static_cast<std::int64_t>(mallinfo2().uordblks); }

// Answers nothing, and fails the case on any failure.
class Silent final : public fileops::CopyObserver, public fileops::EraseObserver, public fileops::FindObserver {
public:
    bool PollCopyCancel() override { return false; }
    void ShowCopyProgress(const fileops::CopyProgress&) override {}
    void ShowCopyStatus(fileops::CopyStatus) override {}
    // Each run removes the earlier copy first, so this question means that the setup or the job
    // went wrong, and the exception leaves the measurement without a figure.
    fileops::OverwriteAnswer AskOverwrite(const fileops::ExistingTarget&) override {
        throw std::runtime_error("A target exists");
    }
    std::optional<std::string> AskNewName(std::string_view) override { return std::nullopt; }
    fileops::UnreadableAnswer AskUnreadable(std::string_view source, host::DosError) override {
        throw std::runtime_error("Cannot read " + std::string(source));
    }
    bool AskNoRoomForJob(char) override { return false; }
    RoomAnswer AskNoRoomForFile(char, std::string_view) override { return RoomAnswer::Cancel; }
    void Report(const CopyFailure& failure) override { throw std::runtime_error("Copy failed: " + failure.path); }
    void EntryDone(const panels::FileRecPtr&) override {}

    bool PollEraseCancel(std::string_view, bool) override { return false; }
    fileops::EraseAnswer AskReadOnly(std::string_view) override { return fileops::EraseAnswer::All; }
    fileops::EraseAnswer AskNotEmpty(std::string_view) override { return fileops::EraseAnswer::All; }
    void ReleaseFile(std::string_view) override {}
    void Report(const fileops::EraseFailure& failure) override {
        throw std::runtime_error("Erase failed: " + failure.path);
    }

    bool PollFindCancel() override { return false; }
    void ShowSearching(std::string_view, std::int64_t, bool) override {}
    void Found(const panels::FileRecPtr&) override { ++found; }

    std::int64_t found = 0;
};

// A directory is one record too: the job that gets C:\many goes through it by itself, so a tree of
// 20,000 files starts from a list of one.
panels::TFileRecList Entry(std::string_view path) {
    panels::TFileRecList list;
    list.Append(panels::NewFileRecByName(path));
    return list;
}

void Copy(std::string_view source, std::string target) {
    Silent silent;
    TCopyJob job({.targetDir = std::move(target), .mode = fileops::CopyMode::Overwrite}, silent);
    if (job.Run(Entry(source)) != TCopyJob::Outcome::Done) throw std::runtime_error("The copy stopped");
}

// Gives the jobs the sandbox as drive C:, so that the shell's file large is their C:\large. It has
// to come before the first job that uses such a path.
void Mount(test::Sandbox& sandbox) { host::MountDrives({.drives = {{'C', sandbox.Path()}}}); }

// Memory that stays in use while the copy runs is measured by what the heap holds after it.
Figures CopyLargeFile(test::Sandbox& sandbox) {
    (void)ShellSeconds(sandbox, "dd if=/dev/zero of=large bs=1M count=1024 status=none && mkdir ours theirs");
    Mount(sandbox);
    std::int64_t memory = 0;
    const double ours = BestOf(kRuns, [&] {
        (void)ShellSeconds(sandbox, "rm -f ours/large");
        const std::int64_t before = HeapInUse();
        const double seconds = Seconds([] { Copy("C:\\large", "C:\\ours\\"); });
        // The largest growth of all runs is kept. As memory starts at 0, a heap that shrank counts
        // as no growth.
        memory = std::max<std::int64_t>(memory, HeapInUse() - before);
        return seconds;
    });
    const double reference =
        BestOf(kRuns, [&] { return ShellSeconds(sandbox, "rm -f theirs/large && cp large theirs/"); });
    return {ours, reference, memory};
}

Figures CopySmallFiles(test::Sandbox& sandbox) {
    // MakeFiles leaves the files empty, so the time goes to names, directories and attributes
    // rather than to moving data.
    MakeFiles(sandbox, "many", kSmallFiles);
    (void)ShellSeconds(sandbox, "mkdir ours theirs");
    Mount(sandbox);
    const double ours = BestOf(kRuns, [&] {
        (void)ShellSeconds(sandbox, "rm -rf ours/many");
        return Seconds([] { Copy("C:\\many", "C:\\ours\\"); });
    });
    const double reference =
        BestOf(kRuns, [&] { return ShellSeconds(sandbox, "rm -rf theirs/many && cp -a many theirs/"); });
    return {ours, reference};
}

Figures EraseSmallFiles(test::Sandbox& sandbox) {
    MakeFiles(sandbox, "many", kSmallFiles);
    Mount(sandbox);
    // Erasing uses up the tree, so each run first makes a new copy of many outside the clock, and
    // the reference below does the same.
    const double ours = BestOf(kRuns, [&] {
        (void)ShellSeconds(sandbox, "rm -rf ours && cp -a many ours");
        return Seconds([] {
            Silent silent;
            fileops::TEraseJob job(silent);
            job.Run(Entry("C:\\ours"));
            // The job was given one entry, the tree itself, so one is expected here and not the
            // number of files inside.
            if (job.Erased().size() != 1) throw std::runtime_error("The tree stayed");
        });
    });
    const double reference = BestOf(kRuns, [&] {
        (void)ShellSeconds(sandbox, "rm -rf theirs && cp -a many theirs");
        return ShellSeconds(sandbox, "rm -r theirs");
    });
    return {ours, reference};
}

// A tree of 200 directories of 100 files each, a tenth of which hold the text.
void MakeTree(test::Sandbox& sandbox) {
    (void)ShellSeconds(sandbox, "mkdir tree && cd tree && for d in $(seq 1 " + std::to_string(kTreeDirectories) +
                                    "); do mkdir -p d$d/sub; for f in $(seq 1 100); do "
                                    "if [ $((f % 10)) = 0 ]; then echo 'a needle here' > d$d/sub/f$f.txt; "
                                    "else head -c 2000 /dev/zero > d$d/sub/f$f.dat; fi; done; done");
    Mount(sandbox);
}

std::int64_t Find(const fileops::FindQuery& query) {
    Silent silent;
    fileops::TFindJob job(query, silent);
    job.Search("C:\\tree");
    return silent.found;
}

Figures FindByMask(test::Sandbox& sandbox) {
    MakeTree(sandbox);
    const double ours = BestOf(kRuns, [] {
        return Seconds([] {
            // In each of the 200 directories the files 10, 20 and so on up to 100 are text, so ten
            // a directory, 2,000 in all, must be found. A change to MakeTree needs a new count
            // here and in FindByText.
            if (Find({.mask = "*.txt", .showHidden = true}) != kTreeDirectories * 10)
                throw std::runtime_error("Found the wrong files");
        });
    });
    return {ours, BestOf(kRuns, [&] { return ShellSeconds(sandbox, "du -s tree >/dev/null"); })};
}

Figures FindByText(test::Sandbox& sandbox) {
    MakeTree(sandbox);
    const double ours = BestOf(kRuns, [] {
        return Seconds([] {
            // This mask fits all 20,000 names, so only the contents can tell the 2,000 hits from
            // the 18,000 other files, which hold 2,000 zero bytes each.
            if (Find({.mask = "*.*", .text = "needle", .showHidden = true}) != kTreeDirectories * 10)
                throw std::runtime_error("Found the wrong files");
        });
    });
    return {ours, BestOf(kRuns, [&] { return ShellSeconds(sandbox, "grep -rliF needle tree >/dev/null"); })};
}

// The longest time between two looks at the keyboard while 1 GiB is copied, against the 100 ms that Esc may take.
class Stopwatch final : public fileops::CopyObserver {
public:
    bool PollCopyCancel() override {
        // The first call has no earlier one to measure from and only sets the start. Calls at 0,
        // 30 and 50 ms give gaps of 30 and 20 ms, and longest ends at 0.03.
        const auto now = std::chrono::steady_clock::now();
        if (last_) longest = std::max(longest, std::chrono::duration<double>(now - *last_).count());
        last_ = now;
        return false;
    }
    void ShowCopyProgress(const fileops::CopyProgress&) override {}
    void ShowCopyStatus(fileops::CopyStatus) override {}
    fileops::OverwriteAnswer AskOverwrite(const fileops::ExistingTarget&) override {
        return {fileops::OverwriteAnswer::Choice::Overwrite};
    }
    std::optional<std::string> AskNewName(std::string_view) override { return std::nullopt; }
    fileops::UnreadableAnswer AskUnreadable(std::string_view, host::DosError) override {
        return fileops::UnreadableAnswer::Cancel;
    }
    bool AskNoRoomForJob(char) override { return false; }
    RoomAnswer AskNoRoomForFile(char, std::string_view) override { return RoomAnswer::Cancel; }
    void Report(const CopyFailure& failure) override { throw std::runtime_error("Copy failed: " + failure.path); }
    void EntryDone(const panels::FileRecPtr&) override {}

    double longest = 0;

private:
    std::optional<std::chrono::steady_clock::time_point> last_;
};

Figures EscWhileCopying(test::Sandbox& sandbox) {
    (void)ShellSeconds(sandbox, "dd if=/dev/urandom of=large bs=1M count=1024 status=none && mkdir ours");
    Mount(sandbox);
    constexpr double kAllowed = 0.1;
    // A run's figure is its longest gap, not its duration, so BestOf picks the smallest of three
    // longest gaps.
    const double ours = BestOf(kRuns, [&] {
        (void)ShellSeconds(sandbox, "rm -f ours/large");
        // Each copy gets a new stopwatch: one kept over the runs would count the removal between
        // two copies as a gap.
        Stopwatch stopwatch;
        TCopyJob job({.targetDir = "C:\\ours\\", .mode = fileops::CopyMode::Overwrite}, stopwatch);
        if (job.Run(Entry("C:\\large")) != TCopyJob::Outcome::Done) throw std::runtime_error("The copy stopped");
        return stopwatch.longest;
    });
    return {ours, kAllowed};
}

// The 64 is the memory target and goes with the third figure, the heap growth; the other cases
// here return two figures and give no such target.
const Case kCopyLarge{"fileops/copy 1 GiB", "cp", 1.25, CopyLargeFile, 64};
const Case kCopySmall{"fileops/copy 20,000 small files", "cp -a", 1.25, CopySmallFiles};
const Case kEraseSmall{"fileops/erase 20,000 small files", "rm -r", 1.25, EraseSmallFiles};
const Case kFindMask{"fileops/find by mask in 20,000 files", "du -s", 1.2, FindByMask};
const Case kEsc{"fileops/longest wait for Esc, copying 1 GiB", "100 ms", 1, EscWhileCopying};
const Case kFindText{"fileops/find by text in 20,000 files", "grep -rliF", 2, FindByText};

}  // namespace
}  // namespace bench
