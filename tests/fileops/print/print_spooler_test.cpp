/*
 * Steps a print spooler by hand and compares the bytes that reach a scripted device. A test sets
 * the texts sent before and after each file, queues files and calls Step until the queue is empty
 * or printing pauses. The fixture's spooler owns the device, while the received bytes live in the
 * fixture and can be read at any time. The later tests cover printing to a file and going on with
 * a stored queue.
 */
#include "fileops/print/print_spooler.h"

#include <gtest/gtest.h>

#include "fileops/job/port_devices.h"
#include "tests/support/host/temp_drive.h"

namespace fileops {
namespace {

// Holds only a reference to the string, which must therefore outlive the device. The fixture
// declares it before the spooler, so it is destroyed after it.
class ScriptedPrinter final : public DeviceTarget {
public:
    std::string& received;
    bool refuse = false;
    std::size_t largestWrite = 0;

    explicit ScriptedPrinter(std::string& out) : received(out) {}
    host::Result<std::size_t> Write(std::span<const std::uint8_t> bytes) override {
        // A printer that is not ready reports success with zero bytes taken, not an error.
        if (refuse) return std::size_t{0};
        largestWrite = std::max(largestWrite, bytes.size());
        received.append(bytes.begin(), bytes.end());
        return bytes.size();
    }
};

class Messages final : public PrintObserver {
public:
    int notReady = 0;
    int unreadable = 0;
    void PrinterNotReady() override { ++notReady; }
    void CannotReadPrintFile(std::string_view) override { ++unreadable; }
};

class PrintSpooler : public testing::Test {
protected:
    PrintSpooler() {
        auto device = std::make_unique<ScriptedPrinter>(received);
        // The raw pointer is fetched before ownership moves to the spooler, and stays valid as
        // long as the spooler lives.
        printer = device.get();
        spooler = std::make_unique<TPrintSpooler>(std::move(device), messages);
    }

    // Stops at a pause too, since a paused queue would never become empty. The step limit turns a
    // spooler that makes no progress into a failed comparison instead of an endless loop.
    void RunOut(int steps = 10000) {
        while (!spooler->Queue().empty() && !spooler->Paused() && steps-- > 0) spooler->Step();
    }

    test::TempDrive drive;
    std::string received;
    ScriptedPrinter* printer = nullptr;
    Messages messages;
    std::unique_ptr<TPrintSpooler> spooler;
};

// An empty file still gets both of its texts, so the output begins with init and a form feed with
// nothing between them.
TEST_F(PrintSpooler, EachFileGoesBetweenItsTextsInSmallPieces) {
    drive.Write("empty");
    drive.Write("text", std::string(1000, 't'));
    const std::string init(255, 'i');
    spooler->SetTexts(init, "\f");
    spooler->Enqueue("C:\\empty");
    spooler->Enqueue("C:\\text");
    RunOut();
    EXPECT_EQ(received, init + "\f" + init + std::string(1000, 't') + "\f");
    EXPECT_LE(printer->largestWrite, TPrintSpooler::kPiece);
}

TEST_F(PrintSpooler, APrinterThatTakesNothingPausesPrintingAndKeepsTheSpoolFile) {
    drive.Write("$QV1234$.PRN", "spooled");
    drive.Write("REPORT.PRN", "report");
    printer->refuse = true;
    spooler->Enqueue("C:\\$QV1234$.PRN");
    RunOut();
    EXPECT_TRUE(spooler->Paused());
    EXPECT_EQ(messages.notReady, 1);
    printer->refuse = false;
    spooler->SetPaused(false);
    RunOut();
    EXPECT_TRUE(drive.Exists("$QV1234$.PRN"));  // something may have been lost on the way

    // The second time nothing is refused, and the spool file is erased after printing. REPORT.PRN
    // has the same extension but stays, so the extension alone does not mark a file for erasing.
    spooler->Enqueue("C:\\$QV1234$.PRN");
    spooler->Enqueue("C:\\REPORT.PRN");
    RunOut();
    EXPECT_FALSE(drive.Exists("$QV1234$.PRN"));
    EXPECT_TRUE(drive.Exists("REPORT.PRN"));
}

TEST_F(PrintSpooler, TakingOutTheFileBeingPrintedEndsItsPage) {
    drive.Write("a", std::string(600, 'a'));
    drive.Write("b", "b");
    spooler->SetTexts("", "");
    spooler->Enqueue("C:\\a");
    spooler->Enqueue("C:\\b");
    for (int step = 0; step < 4; ++step) spooler->Step();  // open, the empty text, read, send and read
    spooler->Remove(0);
    RunOut();
    // The piece already read but not yet sent is dropped. The form feed comes from the removal, as
    // the text after a file is empty here, which is why nothing follows "b".
    EXPECT_EQ(received, std::string(TPrintSpooler::kPiece, 'a') + "\fb");
}

TEST_F(PrintSpooler, PrintingToAFileAddsToIt) {
    drive.Write("out.prn", "before|");
    drive.Write("f", "page");
    // Each run opens the file anew, and the first spooler is gone by then. No texts are set, so
    // the form feed after each page is the default.
    for (int run = 0; run < 2; ++run) {
        TPrintSpooler toFile(OpenAppendedFile("C:\\out.prn"), messages);
        toFile.Enqueue("C:\\f");
        while (!toFile.Queue().empty()) toFile.Step();
    }
    EXPECT_EQ(drive.Read("out.prn"), "before|page\fpage\f");
}

TEST_F(PrintSpooler, AQueueTakenUpAgainGoesOnAtTheByteWhereItStopped) {
    std::string text;
    // The repeating alphabet makes a wrong position visible in the output, unless it is off by a
    // multiple of 26.
    for (int i = 0; i < 1000; ++i) text += static_cast<char>('a' + i % 26);
    drive.Write("long", text);
    drive.Write("next", "n");
    spooler->SetTexts("<", ">");
    spooler->Enqueue("C:\\long");
    spooler->Enqueue("C:\\next");
    for (int step = 0; step < 6; ++step) spooler->Step();  // open, "<", then pieces of the file
    const std::int64_t delivered = spooler->Delivered();
    ASSERT_GT(delivered, 0);
    // Delivered() counts bytes of the file alone, so the "<" sent before it makes up the
    // difference of one.
    EXPECT_EQ(received.size(), static_cast<std::size_t>(delivered) + 1);

    // As after a restart: the stored queue and position, and a device that has all that came before.
    std::string after;
    TPrintSpooler resumed(std::make_unique<ScriptedPrinter>(after), messages);
    resumed.SetTexts("<", ">");
    // The text before the file is not sent again, as the device already has it. The rest of "long"
    // follows directly, and "next" then gets both of its texts.
    resumed.Resume(spooler->Queue(), delivered);
    while (!resumed.Queue().empty()) resumed.Step();
    EXPECT_EQ(received.substr(0, static_cast<std::size_t>(delivered) + 1) + after, "<" + text + "><n>");

    // A file that has become shorter than what was sent starts again.
    drive.Write("long", "short");
    after.clear();
    // The stored position lies past the end of the five bytes now in the file, so it is printed
    // from the beginning with its opening text.
    resumed.Resume({"C:\\long"}, delivered);
    while (!resumed.Queue().empty()) resumed.Step();
    EXPECT_EQ(after, "<short>");
}

}  // namespace
}  // namespace fileops
