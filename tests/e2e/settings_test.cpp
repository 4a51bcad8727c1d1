#include <gtest/gtest.h>

#include "tests/support/e2e/tmux_session.h"

namespace {

using test::TmuxSession;

void Quit(TmuxSession& qv) {
    qv.Press("Alt+X").WaitFor("want to quit").Press("Enter");
    EXPECT_EQ(qv.WaitForExit(), 0);
}

TEST(Settings, AChangeSurvivesARestart) {
    TmuxSession qv;
    qv.Start().WaitFor("Options").Press("F9 o n").WaitFor("[X] Erasing a single file").Press("Space Enter");
    Quit(qv);
    qv.Start().WaitFor("Options").Press("F9 o n").WaitFor("[ ] Erasing a single file");
}

TEST(Settings, DamagedFilesGiveDefaultsOrAMessage) {
    TmuxSession qv;
    Quit(qv.Start().WaitFor("Options"));
    for (const char* name : {"/QV.CFG", "/QV.HIS"}) {
        const std::string path = qv.sandbox.StartDirectory() + name;
        qv.sandbox.Write(path, qv.sandbox.Read(path).substr(0, 30));
    }
    qv.sandbox.Write(qv.sandbox.StartDirectory() + "/QV.INI", "[Clock]\nShowSeconds=perhaps\n");

    qv.Start().WaitFor("Can't load histories!").Press("Enter").WaitFor("ShowSeconds").Press("Enter");
    Quit(qv.WaitForGone("ShowSeconds"));
}

}  // namespace
