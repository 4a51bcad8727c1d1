#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "host/clock.h"
#include "tests/support/e2e/tmux_session.h"
#include "tests/support/host/pty_peer.h"

namespace test {
namespace {

// The relay joins its line to a second pseudo-terminal: a null-modem cable between two copies of the program.
constexpr std::string_view kRelay = "exec socat - pty,link=\"$PEER_DIR/other\",raw,echo=0";

std::string Payload() {
    std::string s(70000, '\0');
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>(i * 7 + i / 256);
    return s + "link";
}

void MapPort(TmuxSession& qv, const std::string& device) {
    qv.sandbox.Write(qv.sandbox.StartDirectory() + "/QVHOST.INI",
                     "[Drives]\nC=" + qv.sandbox.Path() + "\n[Ports]\nCOM2=" + device + "\n");
}

// The window opens behind the panels and waits for the other side.
void OpenLink(TmuxSession& qv) {
    qv.Start().WaitFor("F10 Quit").Press("F9").Type("tnl").WaitFor("Waiting for the other computer");
}

// Two copies of the program joined by the relay, the first with its port mapped.
class LinkInTmux : public testing::Test {
protected:
    explicit LinkInTmux(host::ScreenSize size = {80, 25}) : one(size), two(size) {}

    void SetUp() override {
        ASSERT_FALSE(relay.Device().empty());
        MapPort(one, relay.Device());
    }

    // Both copies run the link; each has said so and shows its panels again. The first waits alone meanwhile.
    void Link(const std::function<void()>& whileAlone = {}) {
        OpenLink(one);
        if (whileAlone) whileAlone();
        const std::string other = relay.Directory() + "/other";
        one.WaitUntil("the second line", [&] { return std::filesystem::exists(other); });
        MapPort(two, other);
        OpenLink(two);
        for (TmuxSession* qv : {&one, &two}) qv->WaitFor("link to the other computer is established").Press("Enter");
    }

    // The first copy's `panel` key (Alt+F1 or Alt+F2) shows the other computer's C:, and `shown` once it is there.
    TmuxSession& ShowTheOtherC(std::string_view panel, std::string_view shown) {
        return one.Press(panel).WaitFor("LINK").Type("+").WaitFor("C:").Type("c").WaitFor(shown);
    }

    PtyPeer relay{kRelay};
    TmuxSession one, two;
};

class WideLinkInTmux : public LinkInTmux {
protected:
    WideLinkInTmux() : LinkInTmux({100, 30}) {}
};

TEST_F(WideLinkInTmux, TwoCopiesBrowseAndCopyATreeWithDotFiles) {
    one.sandbox.Write("tree/.hidden/.x", "dot");
    one.sandbox.Write("tree/data.bin", Payload());
    two.sandbox.Write("there.txt", "remote");
    Link();

    ShowTheOtherC("Alt+F1", "LINK:C:\\").WaitFor("there");
    one.Press("F5").WaitFor("Copy directory tree to").WaitFor("LINK:C:\\").Press("Enter");
    two.WaitUntil("the copied tree", [&] { return two.sandbox.Read("tree/data.bin") == Payload(); });
    EXPECT_EQ(two.sandbox.Read("tree/.hidden/.x"), "dot");
    one.WaitFor("tree");
}

TEST_F(WideLinkInTmux, MakingDirectoriesCopyingBackAndHelpWorkOnALinkPanel) {
    two.sandbox.Write("there.txt", "remote");
    two.sandbox.Write(".secret", "");
    // The box that waits for the other side has the link's help, though the panels keep the focus.
    Link([&] { one.Press("F1").WaitFor("The file link").Press("Esc").WaitForGone("The file link"); });

    // The right panel is the active one. Hidden entries follow this computer's setting, and what was made shows at
    // once.
    ShowTheOtherC("Alt+F2", "LINK:C:\\").WaitFor("there");
    EXPECT_FALSE(one.Shows(".secret"));
    one.Press("F7").WaitFor("Make a directory on the other computer").Type("fresh;\"semi;colon\";deep\\inner");
    one.Press("Enter").WaitForGone("Make a directory").WaitFor("semi;colon").WaitFor("deep");
    EXPECT_TRUE(std::filesystem::is_directory(two.sandbox.Path("deep/inner")));
    // The cursor is on the first name made. A copy from the link proposes the other panel's directory, though this
    // computer's current directory is that.
    one.Press("Down Down F5").WaitFor("Copy file there.txt to").WaitFor("C:\\there.txt").Press("Enter");
    one.WaitUntil("the copy", [&] { return one.sandbox.Read("there.txt") == "remote"; });
    // Copied back, the file that exists there is named as the other computer's.
    one.Press("Tab").WaitFor("there").Press("End F5").WaitFor("Copy file there.txt to").Press("Enter");
    one.WaitFor("LINK:C:\\there.txt").WaitFor("already exists").Press("Esc").WaitForGone("already exists");
}

TEST_F(LinkInTmux, ErasingOnTheOtherComputerAsksAboutDirectoriesAndReadOnlyFiles) {
    two.sandbox.Write("keep/inner/x", "x");
    two.sandbox.Write("ro.txt", "ro");
    std::filesystem::permissions(two.sandbox.Path() + "/ro.txt", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    Link();
    // The right panel is the active one.
    ShowTheOtherC("Alt+F2", "LINK:C:\\").WaitFor("keep");
    one.Press("Ins").WaitFor(" in 1 file").Press("Ins").WaitFor(" in 2 files");
    one.Press("F8").WaitFor("Erase the selected").Press("Enter").WaitFor("erase 2 files").Press("Enter");
    one.WaitFor("Erase the directory").WaitFor("with all it holds?").Press("Enter");
    one.WaitFor("is read-only").Press("Right Enter").WaitForGone("keep");
    EXPECT_FALSE(std::filesystem::exists(two.sandbox.Path() + "/keep"));
    EXPECT_EQ(two.sandbox.Read("ro.txt"), "ro");
    // Closing the link takes the panel back to this computer's drive.
    one.Press("Ctrl+F9").WaitFor("COM2 ").Press("Esc").WaitFor("Close the link").Press("Enter").WaitForGone("LINK:");
}

TEST_F(LinkInTmux, KeysTypedWhileTheOtherComputerListsADirectoryAreKept) {
    // A listing long enough to take more than a moment over the line. The right panel is the active one.
    for (int i = 0; i < 1000; ++i) two.sandbox.Write("many/file" + std::to_string(1000 + i), "");
    Link();
    ShowTheOtherC("Alt+F2", "many").Press("Enter");
    one.WaitFor("LINK:C:\\many").WaitFor("file1000");
    one.Press("Ctrl+R Home Down Ins").WaitFor(" in 1 file");
}

TEST_F(LinkInTmux, ADirectoryTooBigForOneListingSaysItIsCutShort) {
    // Entries of 29 bytes fill one listing message at the 1,121st.
    for (int i = 0; i < 1600; ++i) two.sandbox.Write("huge/file" + std::to_string(1000 + i), "");
    Link();
    ShowTheOtherC("Alt+F2", "huge").Press("Enter");
    one.WaitFor("LINK:C:\\huge").WaitFor("Only the first 1,121 entries came");
}

TEST_F(LinkInTmux, TheLinkWindowComesBackWithTheDesktopAndQuittingAsks) {
    Link();
    two.Press("F9").Type("ws").Press("F10").WaitFor("quit").Press("Enter");
    two.WaitFor("Interrupt the link to the other computer?").Press("Enter");
    EXPECT_EQ(two.WaitForExit(), 0);
    // The second line outlives the copy on it. The stored window starts the link again, and the other side takes it up.
    two.Start().WaitFor("F10 Quit").Press("Ctrl+F9").WaitFor("COM2 ").WaitFor("/SREJ2.");
    two.Press("Esc").WaitFor("Close the link to the other computer?").Press("Enter").WaitForGone("COM2 ");
    two.Press("F10").WaitFor("quit").Press("Enter");
    EXPECT_EQ(two.WaitForExit(), 0);
}

}  // namespace
}  // namespace test
