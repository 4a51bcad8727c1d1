#include <gtest/gtest.h>

#include <filesystem>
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

void OpenLink(TmuxSession& qv) { qv.Start().WaitFor("F10 Quit").Press("F9").Type("tnl").WaitFor("COM2 "); }

TEST(LinkInTmux, TwoCopiesBrowseAndCopyATreeWithDotFiles) {
    PtyPeer relay(kRelay);
    ASSERT_FALSE(relay.Device().empty());
    TmuxSession one({100, 30}), two({100, 30});
    MapPort(one, relay.Device());
    one.sandbox.Write("tree/.hidden/.x", "dot");
    one.sandbox.Write("tree/data.bin", Payload());
    two.sandbox.Write("there.txt", "remote");
    OpenLink(one);
    const std::string other = relay.Directory() + "/other";
    one.WaitUntil("the second line", [&] { return std::filesystem::exists(other); });
    MapPort(two, other);
    OpenLink(two);
    for (TmuxSession* qv : {&one, &two}) qv->WaitFor("/SREJ2.").Press("Ctrl+F9");

    one.Press("Alt+F1").WaitFor("LINK").Type("+").WaitFor("C:").Type("c").WaitFor("LINK:C:\\").WaitFor("there");
    one.Press("F5").WaitFor("Copy directory tree to").WaitFor("LINK:C:\\").Press("Enter");
    two.WaitUntil("the copied tree", [&] { return two.sandbox.Read("tree/data.bin") == Payload(); });
    EXPECT_EQ(two.sandbox.Read("tree/.hidden/.x"), "dot");
    one.WaitFor("tree");
}

}  // namespace
}  // namespace test
