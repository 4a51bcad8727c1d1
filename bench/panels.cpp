/*
 * Measures the panels in two ways: by calling their code in this process, and by driving the whole
 * program on a pty. Calls in this process need the files made and C: mounted first, while a
 * Program is given the sandbox directly. Reading is held against ls -l; selecting, sorting,
 * comparing and End are held against the time of reading the directory once. The case that counts
 * bytes has a fixed limit instead of a reference run.
 */
#include <malloc.h>

#include <optional>
#include <stdexcept>

#include "bench/harness/case.h"
#include "bench/harness/program.h"
#include "host/files/host_settings.h"
#include "panels/drives/directory_scan.h"
#include "panels/selection/dir_compare.h"
#include "panels/selection/mask_selection.h"

namespace bench {
namespace {

using panels::ScanDirectory;
using panels::ScannedDirectory;
using panels::SortMode;

constexpr int kManyFiles = 100'000;
constexpr int kVeryManyFiles = 1'000'000;
constexpr int kRuns = 5;

// Counts blocks that are allocated at the moment and leaves out freed ones, so the difference of
// two calls is what the work between them has kept.
std::int64_t HeapInUse() { return static_cast<std::int64_t>(mallinfo2().uordblks); }

// The directory as both halves of the window read it.
struct BothHalves {
    std::optional<ScannedDirectory> left;
    std::optional<ScannedDirectory> right;

    void Read(int count) {
        // Both old lists go before either new one is read; otherwise old and new records would be
        // in memory together.
        left.reset();
        right.reset();
        left = ScanDirectory("C:\\many", "*.*", SortMode::LongName);
        right = ScanDirectory("C:\\many", "*.*", SortMode::LongName);
        // The scan holds one entry besides the files made: 100,001 for 100,000 files.
        if (left->files.Count() != count + 1 || right->files.Count() != count + 1) {
            throw std::runtime_error("The directory was not read whole");
        }
    }
};

void Prepare(test::Sandbox& sandbox, int count) {
    MakeFiles(sandbox, "many", count);
    host::MountDrives({.drives = {{'C', sandbox.Path()}}});
}

// Reading both halves, and the memory that their records take.
Figures ReadMany(test::Sandbox& sandbox, int count, int referenceCount) {
    Prepare(sandbox, count);
    // For a million files ls lists a smaller directory of its own, and the target of the case
    // makes up for the difference.
    if (referenceCount != count) MakeFiles(sandbox, "reference", referenceCount);
    const std::string listed = referenceCount == count ? "many" : "reference";
    BothHalves halves;
    std::int64_t memory = 0;
    const double ours = BestOf(kRuns, [&] {
        // The records of the previous run must be freed before the heap is looked at. Counted in
        // the starting value, they would cancel out the new ones and leave a growth near 0.
        halves = {};
        const std::int64_t before = HeapInUse();
        const double seconds = Seconds([&] { halves.Read(count); });
        memory = HeapInUse() - before;
        return seconds;
    });
    // In the C locale ls sorts by bytes, which keeps the cost of a language's collation out of the
    // reference.
    const double reference =
        BestOf(kRuns, [&] { return ShellSeconds(sandbox, "LC_ALL=C ls -l " + listed + " >/dev/null"); });
    return {ours, reference, memory};
}

Figures ReadHundredThousand(test::Sandbox& sandbox) { return ReadMany(sandbox, kManyFiles, kManyFiles); }
Figures ReadMillion(test::Sandbox& sandbox) { return ReadMany(sandbox, kVeryManyFiles, kManyFiles); }

// Both panels show the directory once each has drawn some of its files.
bool BothPanelsShowFiles(const Program& qv) {
    const std::string screen = qv.Text();
    const std::size_t first = screen.find("file0000");
    // The second search starts at the end of the row with the first match, so the text has to
    // stand on two different rows; two names side by side are not enough.
    return first != std::string::npos && screen.find("file0000", screen.find('\n', first)) != std::string::npos;
}

// From the start of the program in the directory to both panels on it, sorted.
Figures StartAmong(test::Sandbox& sandbox, int count, int referenceCount, int runs) {
    MakeFiles(sandbox, "many", count);
    if (referenceCount != count) MakeFiles(sandbox, "reference", referenceCount);
    // This start is not timed. Whatever a first start leaves in the sandbox is there for all the
    // measured ones.
    Program(sandbox).WaitFor("Options").Press("Alt+X Enter").WaitForExit();
    std::int64_t memory = 0;
    const double ours = BestOf(runs, [&] {
        // Declared outside the timed part, so that the program still runs when its memory is read,
        // and stopping it costs no measured time.
        std::optional<Program> qv;
        const double seconds = Seconds([&] {
            qv.emplace(sandbox, "many");
            qv->WaitUntil("both panels", [&] { return BothPanelsShowFiles(*qv); });
        });
        memory = qv->PeakMemory();
        return seconds;
    });
    const std::string listed = referenceCount == count ? "many" : "reference";
    const double reference =
        BestOf(runs, [&] { return ShellSeconds(sandbox, "LC_ALL=C ls -l " + listed + " >/dev/null"); });
    return {ours, reference, memory};
}

Figures StartAmongHundredThousand(test::Sandbox& sandbox) { return StartAmong(sandbox, kManyFiles, kManyFiles, 5); }
Figures StartAmongMillion(test::Sandbox& sandbox) { return StartAmong(sandbox, kVeryManyFiles, kManyFiles, 2); }

// Work on a directory that is read, against the reading itself.
template <class Work>
Figures AgainstReading(test::Sandbox& sandbox, Work work) {
    Prepare(sandbox, kManyFiles);
    BothHalves halves;
    // Read scans the directory twice, so half its time is one reading. This has to come before the
    // work, which uses the lists that the last run leaves behind.
    const double reading = BestOf(kRuns, [&] { return Seconds([&] { halves.Read(kManyFiles); }) / 2; });
    const double ours = BestOf(kRuns, [&] { return Seconds([&] { work(halves); }); });
    return {ours, reading};
}

Figures SelectAll(test::Sandbox& sandbox) {
    return AgainstReading(sandbox, [](BothHalves& halves) { panels::ApplyMask(halves.left->files, {.mask = "*.*"}); });
}

Figures SortAgain(test::Sandbox& sandbox) {
    return AgainstReading(sandbox, [](BothHalves& halves) {
        panels::TFileRecList& files = halves.left->files;
        // Changing the order each time gives every run real sorting to do: from LongName to
        // Extension, then Date, then Extension again. With a fixed mode, later runs would sort a
        // sorted list.
        files.mode = files.mode == SortMode::Extension ? SortMode::Date : SortMode::Extension;
        files.Sort();
    });
}

Figures CompareHalves(test::Sandbox& sandbox) {
    return AgainstReading(sandbox, [](BothHalves& halves) {
        panels::DirCompare compare({});
        // Both lists come from the same directory, so no difference is the right result, and one
        // that turns up fails the case.
        if (!compare.CompareLists(halves.left->files, halves.right->files)) {
            throw std::runtime_error("Equal directories differ");
        }
    });
}

// End in a panel of 100,000 files, from the key to the last file under the cursor, against reading them once.
Figures EndOfHundredThousand(test::Sandbox& sandbox) {
    MakeFiles(sandbox, "many", kManyFiles);
    Program(sandbox).WaitFor("Options").Press("Alt+X Enter").WaitForExit();
    host::MountDrives({.drives = {{'C', sandbox.Path()}}});
    BothHalves halves;
    // The reference is read in this process, before the program starts, so the two do not compete
    // for the machine.
    const double reading = BestOf(kRuns, [&] { return Seconds([&] { halves.Read(kManyFiles); }) / 2; });
    Program qv(sandbox, "many");
    qv.WaitUntil("both panels", [&] { return BothPanelsShowFiles(qv); });
    const double ours = BestOf(kRuns, [&] {
        const double seconds = Seconds([&] { qv.Press("End").WaitFor("file099999"); });
        // Puts the cursor back, untimed. If the last name were still on the screen, the next
        // WaitFor would find it at once and time nothing.
        qv.Press("Home").WaitForGone("file099999");
        return seconds;
    });
    return {ours, reading, qv.PeakMemory()};
}

// What one step of the cursor that does not scroll sends to the terminal, against the most that it may send. The
// least of several steps leaves out a redraw of the clock that may fall into one of them.
constexpr double kMostBytesOfAStep = 300;

Figures CursorStepBytes(test::Sandbox& sandbox) {
    MakeFiles(sandbox, "many", 100);
    Program qv(sandbox, "many");
    // The extra 0.3 s take in what is still being painted, so that it is not counted with the
    // first step.
    qv.WaitUntil("both panels", [&] { return BothPanelsShowFiles(qv); }).Watch(0.3);
    const double ours = BestOf(kRuns, [&] {
        const std::int64_t before = qv.BytesReceived();
        // The byte count grows only while output is taken, so the step is watched for a fixed time
        // instead of until some text appears.
        qv.Press("Down").Watch(0.2);
        return static_cast<double>(qv.BytesReceived() - before);
    });
    // Marked as counted, so the bytes are not multiplied by 1,000 as seconds are. With a target of
    // 1 the limit is 300 bytes.
    return {.ours = ours, .reference = kMostBytesOfAStep, .peakMemory = qv.PeakMemory(), .counted = true};
}

const Case kStart{"panels/start among 100,000 files", "LC_ALL=C ls -l", 0.45, StartAmongHundredThousand, 40};
// Ten times the files are allowed twelve times the figures: a ratio of 5.4 and 480 MB.
const Case kStartMillion{"panels/start among 1,000,000 files", "ls -l of 100,000", 12 * 0.45, StartAmongMillion,
                         12 * 40};
// The 40 MB here limit the heap growth that ReadMany returns, while for kStart they limit the peak
// of the whole program.
const Case kRead{"panels/read 100,000 files, both halves", "LC_ALL=C ls -l", 0.45, ReadHundredThousand, 40};
const Case kReadMillion{"panels/read 1,000,000 files, both halves", "ls -l of 100,000", 12 * 0.45, ReadMillion,
                        12 * 40};
const Case kSelectAll{"panels/select all of 100,000 files", "reading them", 1, SelectAll};
const Case kSort{"panels/sort 100,000 files again", "reading them", 1, SortAgain};
const Case kCompare{"panels/compare two panels of 100,000", "reading one", 1, CompareHalves};
const Case kEnd{"panels/End in 100,000 files", "reading them", 1, EndOfHundredThousand};
const Case kCursorStep{"panels/bytes of a cursor step", "300 bytes", 1, CursorStepBytes};

}  // namespace
}  // namespace bench
