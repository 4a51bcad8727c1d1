/*
 * Tests how a request to view or edit a file becomes a window, without opening one. The fixture
 * puts its own factories into FileTools(); they note the request and return null, so a test reads
 * path, title, bounds and position from the last note. Requests come straight through OpenViewer
 * and OpenEditor, or as a command whose text names the file and its title with a bar between them.
 */
#include "app/open/open_file.h"

#include "app/history/histories.h"
#include "app/run/pending_open.h"
#include "app/settings/system_settings.h"
#include "resources/app/commands.h"
#include "tests/support/main/main_app_test.h"
#include "tui/settings.h"

namespace app {
namespace {

using namespace tui;

// Windows that only note what they were asked for.
class OpenFile : public test::MainAppTest {
protected:
    OpenFile() {
        FileTools().newViewer = [this](const ViewRequest<FileViewerState>& request, ViewerMode) {
            viewed.push_back(request);
            return nullptr;
        };
        FileTools().newEditor = [this](const EditRequest& request) {
            edited.push_back(request);
            return nullptr;
        };
    }
    // The factories hold a pointer to this fixture, so they are taken out with it; a later call
    // would write into vectors that are gone.
    ~OpenFile() override { FileTools() = {}; }

    std::vector<ViewRequest<FileViewerState>> viewed;
    std::vector<EditRequest> edited;
};

TEST_F(OpenFile, AViewerComesBackWhereItWasAndFromTheStartUnlessThePlaceIsKept) {
    drive.Write("a.txt", "text");
    AddViewHistory("C:\\a.txt", {{2, 3, 40, 15}, program->desktop->size}, FileViewerState{.position = 3});
    for (const bool kept : {true, false}) {
        UiSettings().interfaceOptions.Set(InterfaceOption::KeepViewerPosition, kept);
        OpenViewer(ViewerChoice::BuiltIn, {.path = "C:\\a.txt"});
        // Both are dereferenced below, so a missing one has to stop the test here.
        ASSERT_TRUE(viewed.back().bounds && viewed.back().earlier);
        EXPECT_EQ(*viewed.back().bounds, core::TRect(2, 3, 40, 15));
        EXPECT_EQ(viewed.back().earlier->position, kept ? 3 : 0);
    }
    OpenViewer(ViewerChoice::BuiltIn, {.path = "C:\\b.txt"});
    EXPECT_FALSE(viewed.back().bounds);
    EXPECT_EQ(viewed.back().file.title, "C:\\b.txt");
}

TEST_F(OpenFile, AFileAfterACommandKeepsTheTitleOfWhatItIsACopyOf) {
    drive.Write("out.flt", "filtered");
    Send(Cmd::ViewFileInternally, "C:\\out.flt|C:\\report.doc");
    ASSERT_EQ(viewed.size(), 1u);
    EXPECT_EQ(viewed.back().file.path, "C:\\out.flt");
    EXPECT_EQ(viewed.back().file.title, "C:\\report.doc");
}

TEST_F(OpenFile, TheCopyThatWentThroughAFilterIsErasedButNeverAFileOfTheUsers) {
    drive.Write("out.flt", "filtered");
    drive.Write("report.doc", "own");
    ASSERT_TRUE(ClaimTempCopy("Z:\\temp\\report.doc"));
    home.Write("temp/report.doc", "extracted");
    home.Write("temp/other.doc", "not ours");
    // Only the first title is both under Z:\temp and claimed, so only that file goes. The second
    // has the same file name but lies on C:, and the third lies in the same directory but was not
    // claimed.
    for (const char* title : {"Z:\\temp\\report.doc", "C:\\report.doc", "Z:\\temp\\other.doc"}) {
        Send(Cmd::ViewFileInternally, "C:\\out.flt|" + std::string(title));
    }
    EXPECT_EQ(viewed.size(), 3u);
    EXPECT_FALSE(home.Exists("temp/report.doc"));
    EXPECT_TRUE(home.Exists("temp/other.doc"));
    EXPECT_TRUE(drive.Exists("report.doc"));
    EXPECT_TRUE(drive.Exists("out.flt"));
}

TEST_F(OpenFile, ANewFileAlwaysOpensInTheBuiltInEditor) {
    home.Write("start/QV.EDT", "*: touch outside\n");
    GetSystemSettings().flags.Clear(SystemFlag::InternalEditor);
    // The flag is off, yet new.txt is not on the disk, so the request still reaches the noted
    // editor; old.txt exists and is handed over instead.
    OpenEditor(EditorChoice::Usual, "C:\\new.txt");
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_TRUE(handOvers.empty());
    drive.Write("old.txt");
    OpenEditor(EditorChoice::Usual, "C:\\old.txt");
    EXPECT_EQ(handOvers.size(), 1u);
    EXPECT_EQ(edited.size(), 1u);
}

}  // namespace
}  // namespace app
