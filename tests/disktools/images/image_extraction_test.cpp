/*
 * Plays a scripted user against the extraction dialog, with FAT images built by mkfs.fat and
 * mtools on a temporary drive. The script of screen checks and key presses is queued first,
 * because AskAndExtractImages uses it up while it runs. Afterwards each test checks that the
 * script was played to its end and which names lie on the drive.
 */
#include "disktools/images/image_extraction.h"

#include <fstream>

#include "panels/records/file_rec.h"
#include "resources/disktools/images.h"
#include "tests/support/host/outside_program.h"
#include "tests/support/tui/tui_test.h"

namespace disktools {
namespace {

class ExtractingImages : public test::TuiTest {
protected:
    panels::TFileRecList Images(std::initializer_list<const char*> names) {
        panels::TFileRecList images;
        for (const char* name : names) images.Append(panels::NewFileRecByName(name));
        return images;
    }
    // An image that holds one file.
    void MakeImage(std::string_view image, std::string_view file) {
        // The file has its own name as its content. It stays in src, which is why src turns up in
        // a listing of the drive's root.
        drive.Write("src/" + std::string(file), file);
        test::RunShell("mkfs.fat -C " + std::string(image) + " 720 >/dev/null && MTOOLS_SKIP_CHECK=1 mcopy -i " +
                           std::string(image) + " src/" + std::string(file) + " ::",
                       drive.HostPath());
    }
};

TEST_F(ExtractingImages, AsksForTheTargetAndStopsAtTheImageThatFails) {
    MakeImage("first.img", "ONE.TXT");
    drive.Write("second.img", "not an image at all");
    MakeImage("third.img", "THREE.TXT");
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("Extract disk images")); })
        .Type("C:\\out\\new")
        .Press("Enter")
        .Then([&] { EXPECT_TRUE(terminal.Shows("C:\\second.img cannot be read")); })
        .Press("Enter");
    // The second image is plain text, so the run ends at its message. ONE.TXT from the first image
    // stays, and THREE.TXT from the third must not appear.
    AskAndExtractImages(Images({"C:\\first.img", "C:\\second.img", "C:\\third.img"}));
    EXPECT_TRUE(terminal.Finished());
    EXPECT_EQ(drive.Names("out/new"), std::vector<std::string>{"ONE.TXT"});
}

TEST_F(ExtractingImages, DoesNothingWhenCancelledAndHelpsWithExtracting) {
    MakeImage("first.img", "ONE.TXT");
    // F1 tells what extracting does, not only how a line of text is typed.
    terminal.Then([&] { EXPECT_EQ(tui::TheTopView()->GetHelpCtx(), Help::ExtractingDiskImages); }).Press("Esc");
    AskAndExtractImages(Images({"C:\\first.img"}));
    EXPECT_TRUE(terminal.Finished());
    EXPECT_EQ(drive.Names(), (std::vector<std::string>{"first.img", "src"}));
}

}  // namespace
}  // namespace disktools
