#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/e2e/tmux_session.h"
#include "tests/support/host/pty_peer.h"

namespace test {
namespace {

// Every byte value, over and over.
std::string Payload(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 % 256);
    return bytes;
}

// The peer is lrzsz on the other end of the line: it sends a file unasked as soon as a key arrives, then waits for one.
TEST(Transfers, TheTerminalReceivesAZmodemSendUnaskedAndSendsTheChosenFile) {
    TmuxSession qv{{100, 30}};
    const std::string download = Payload(100'000), upload = Payload(8192 + 130);
    PtyPeer peer("cd \"$PEER_DIR\" && head -c 1 >/dev/null && sz -q 'their#~.bin' 2>/dev/null; rz -q 2>/dev/null");
    ASSERT_FALSE(peer.Device().empty());
    qv.sandbox.Write(peer.Directory() + "/their#~.bin", download);
    qv.sandbox.Write("work/mine.bin", upload);
    qv.sandbox.Write(
        qv.sandbox.StartDirectory() + "/QVHOST.INI",
        "[Drives]\nC=" + qv.sandbox.Path() + "\n[Ports]\nCOM1=" + peer.Device() + "\nCOM2=" + peer.Device() + "\n");
    qv.Start({}, qv.sandbox.Path("work")).WaitFor("mine    .bin");
    qv.Press("F9 t n t").WaitFor("F7 Receive");
    qv.Type("g");
    qv.WaitUntil("the download", [&] { return qv.sandbox.Read("work/their#~.bin") == download; });
    qv.WaitForGone("Protocol");

    qv.Press("F8").WaitFor("File to send").Type("mine.bin\n").WaitFor("Xmodem-1K blocks").Press("Enter");
    qv.WaitUntil("the upload", [&] { return qv.sandbox.Read(peer.Directory() + "/mine.bin") == upload; });
    qv.WaitForGone("Protocol");
    EXPECT_FALSE(qv.Shows("failed"));
}

// What the other side names arrives under exactly that name, whatever it holds, and reaches the screen as glyphs.
TEST(Transfers, HostileNamesFromTheOtherSideAreStoredExactlyAndRunNothing) {
    TmuxSession qv{{100, 30}};
    const std::vector<std::string> names{
        "a:b.txt", "-rf", "$(touch ran)", "`touch ran`", "nl\nname", "\x1b]0;PWNED\x07\x1b[2J", "bad\xff"};
    PtyPeer peer("cd \"$PEER_DIR/out\" && head -c 1 >/dev/null && sz -q -- * 2>/dev/null; exec cat >/dev/null");
    ASSERT_FALSE(peer.Device().empty());
    for (const std::string& name : names) qv.sandbox.Write(peer.Directory() + "/out/" + name, name);
    qv.sandbox.Write("work/.keep", "");
    qv.sandbox.Write(
        qv.sandbox.StartDirectory() + "/QVHOST.INI",
        "[Drives]\nC=" + qv.sandbox.Path() + "\n[Ports]\nCOM1=" + peer.Device() + "\nCOM2=" + peer.Device() + "\n");
    qv.Start({}, qv.sandbox.Path("work")).WaitFor("F10 Quit");
    qv.Press("F9 t n t").WaitFor("F7 Receive");
    qv.Type("g");
    qv.WaitUntil("every file", [&] {
        for (const std::string& name : names)
            if (qv.sandbox.Read("work/" + name) != name) return false;
        return true;
    });
    qv.WaitForGone("Protocol");
    EXPECT_FALSE(qv.Shows("passed over"));
    EXPECT_FALSE(qv.Shows("failed"));
    EXPECT_EQ(qv.Query("#{pane_title}").find("PWNED"), std::string::npos);
    EXPECT_FALSE(qv.sandbox.Exists("work/ran"));
    // The panel behind shows what arrived without being asked to read its directory again.
    qv.Press("Ctrl+F9").WaitFor("a¤3Ab").WaitFor("nl¤0Ana");
}

TEST(Transfers, F1DuringATransferExplainsTransfersAndItsEscClosesTheHelpFirst) {
    TmuxSession qv;
    PtyPeer peer("exec cat >/dev/null");
    ASSERT_FALSE(peer.Device().empty());
    qv.sandbox.Write("work/mine.bin", "x");
    qv.sandbox.Write(
        qv.sandbox.StartDirectory() + "/QVHOST.INI",
        "[Drives]\nC=" + qv.sandbox.Path() + "\n[Ports]\nCOM1=" + peer.Device() + "\nCOM2=" + peer.Device() + "\n");
    qv.Start({}, qv.sandbox.Path("work")).WaitFor("mine    .bin");
    qv.Press("F9 t n t").WaitFor("F7 Receive");
    qv.Press("F8").WaitFor("File to send").Type("mine.bin\n").WaitFor("Xmodem-1K blocks").Press("Enter");
    qv.WaitFor("Protocol").Press("F1").WaitFor("Sending and receiving files");
    // The help has the keys while it is up, and the transfer goes on: the first Esc closes the help, the second stops
    // the transfer.
    qv.Press("Esc").WaitForGone("Sending and receiving files").WaitFor("Protocol");
    qv.Press("Esc").WaitForGone("Protocol");
    EXPECT_FALSE(qv.Shows("failed"));
}

}  // namespace
}  // namespace test
