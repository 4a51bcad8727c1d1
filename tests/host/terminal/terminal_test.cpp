/*
 * Queues input on a ScriptedTerminal, takes it through the Terminal interface with Next, and
 * checks the events, the held modifiers and the clipboard that result.
 */
#include <gtest/gtest.h>

#include "tests/support/host/scripted_terminal.h"

namespace host {
namespace {

using test::ScriptedTerminal;

// Polls before it waits, so input that is ready costs no tick. The loop has no limit of its own: a
// script with nothing more to give ends it by throwing.
Input Next(Terminal& terminal) {
    for (;; terminal.Wait(kTick)) {
        if (auto input = terminal.Poll()) return *input;
    }
}

TEST(HeldModifiers, LastUntilTheNextWaitUnlessReleasesAreReported) {
    for (bool reportsReleases : {false, true}) {
        ScriptedTerminal terminal;
        terminal.reportsReleases = reportsReleases;
        Next(terminal.Press("Ctrl+F1"));
        EXPECT_FALSE(terminal.Poll());
        EXPECT_EQ(terminal.HeldModifiers(), Modifier::Ctrl);
        terminal.Wait(kTick);
        EXPECT_EQ(terminal.HeldModifiers().Has(Modifier::Ctrl), reportsReleases);
    }
}

TEST(OutsideClipboard, HoldsWhatWasPastedButNotWhatWasTyped) {
    ScriptedTerminal terminal;
    Next(terminal.Paste("pasted"));
    Next(terminal.Send(Paste{"typed", true}));
    EXPECT_EQ(terminal.Clipboard(), "pasted");
}

TEST(Script, FailsRatherThanHangs) {
    ScriptedTerminal terminal;
    EXPECT_THROW(Next(terminal), std::runtime_error);
    EXPECT_THROW(Next(terminal.WaitFor("never").Press("Enter")), std::runtime_error);
}

TEST(Script, ClicksWhereTheTextStandsOnceItsTurnComes) {
    ScriptedTerminal terminal;
    // The text is drawn by the script itself, so ClickOn finds column 5 of row 3 if it looks when
    // its turn comes, not when it is queued.
    terminal.Then([&] { terminal.video.Row(3)[1].ch = '\xB3', terminal.video.Row(3)[5].ch = 'k'; })
        .ClickOn("k")
        .Press("F1");
    EXPECT_EQ(Next(terminal), Input(MouseReport{MouseButton::Left, 5, 3}));
    // The release is a report of its own, with no button, at the same cell.
    EXPECT_EQ(Next(terminal), Input(MouseReport{{}, 5, 3}));
    EXPECT_EQ(std::get<KeyStroke>(Next(terminal)).key, Key::F1);
    EXPECT_TRUE(terminal.Finished());
}

}  // namespace
}  // namespace host
