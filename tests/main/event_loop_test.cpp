/*
 * Runs the program's event loop from a scripted terminal. Keys, idle time and close requests are
 * queued first; Press, Play or a modal box then runs the loop until the script is used up or the
 * program ends. The effects are read from a probe document on the desktop, from the program's end
 * state and from the screen text, and callbacks queued with Then look at states that last only
 * while the script is running.
 */
#include "app/desktop/clock_view.h"
#include "app/desktop/trash_can.h"
#include "app/desktop/whole_user_screen.h"
#include "app/run/idle_program.h"
#include "app/savers/screen_savers.h"
#include "app/settings/confirmations.h"
#include "app/settings/interface_settings.h"
#include "app/settings/system_settings.h"
#include "core/screen/window.h"
#include "resources/app/commands.h"
#include "resources/tui/commands.h"
#include "tests/support/main/main_app_test.h"
#include "tests/support/tui/probe_view.h"
#include "tui/help/help_window.h"
#include "tui/program/message_box.h"

namespace korvalith {
namespace {

using namespace core;
using namespace tui;

// Stands for a window with work in it: it notes the keys that reach it, and `changed` decides
// whether it reports unsaved changes.
class Document : public test::ProbeView, public app::UnsavedWork {
public:
    // Shares the desktop's help context, so that F1 here and a help command sent with the
    // desktop's number ask for the same topic.
    Document() : ProbeView({0, 0, 9, 9}, 'x', Option::Selectable) { helpCtx = Desktop()->helpCtx; }
    bool HasUnsavedChanges() const override { return changed; }

    std::string Typed() const {
        std::string text;
        for (Key key : Keys()) text += host::CharOf(key);
        return text;
    }

    bool changed = false;
};

class EventLoop : public test::MainAppTest {
protected:
    bool Ended() const { return program->endState == Cmd::Quit; }

    // Opened as the fixture is built, so the document is on the desktop before a test body begins.
    Document& document = *Open<Document>();
};

TEST_F(EventLoop, AMacroPlaysWhatWasTypedAndLosesNoKey) {
    Press("Ctrl+Alt+3 Alt+Shift+3 a b");
    terminal.WaitFor(">MACRO<");
    Press("Alt+Shift+3");
    terminal.TypeAhead("Ctrl+Alt+3 c").Idle(host::kSecond);
    Play();
    // "ab" is typed while recording, "ab" comes from the macro, and the "c" typed ahead must wait
    // until the playback is over. The first Ctrl+Alt+3 comes before the recording and adds
    // nothing.
    EXPECT_EQ(document.Typed(), "ababc");
}

TEST_F(EventLoop, AnEmptyMacroPlaysNothing) {
    Press("Alt+Shift+1 Alt+Shift+1 Ctrl+Alt+1 a");
    EXPECT_EQ(document.Typed(), "a");
}

TEST_F(EventLoop, AKeyThatAViewPutsBackIsRecordedOnce) {
    Press("Alt+Shift+1 Alt+W r Alt+Shift+1");
    EXPECT_TRUE(terminal.Shows("Trash"));
    // Hides the can again, so that seeing it after the playback proves that the macro chose the
    // menu item once more. A key recorded twice could upset that.
    app::TrashCan()->Toggle();
    terminal.Press("Ctrl+Alt+1").Idle(host::kSecond);
    Play();
    EXPECT_TRUE(terminal.Shows("Trash"));
}

TEST_F(EventLoop, QuittingAsksOnceAndAWindowMayObject) {
    // Right moves to the button that declines, so the program goes on.
    Press("Alt+X Right Enter");
    EXPECT_FALSE(Ended());
    // Now the question is answered with yes, and it is the document that refuses to close.
    document.valid = false;
    Press("Alt+X Enter");
    EXPECT_FALSE(Ended());
    document.valid = true;
    Press("F9 Enter x Enter");
    EXPECT_TRUE(Ended());
}

TEST_F(EventLoop, ACloseRequestCanBeDeclinedAndGetsPastADialog) {
    EnableWinClose();
    terminal.RequestClose().WaitFor("want to quit").Press("n");
    Play();
    EXPECT_FALSE(Ended());

    app::ConfirmOptions().Clear(app::ConfirmOption::Quit);
    terminal.RequestClose();
    // No key is queued for this box. It returns only because the close request ends it along with
    // the program.
    MessageBoxStr("Nobody answers this", {}, kInformationBox);
    EXPECT_TRUE(Ended());
}

TEST_F(EventLoop, AnIdleHourNeverEndsTheProgramOverUnsavedWork) {
    app::GetSystemSettings().shutdown.Set(app::ShutdownOption::IdleExit);
    document.changed = true;
    // 100 seconds more than an hour, so the limit is surely passed; only the unsaved document
    // holds the exit back.
    terminal.Idle(3700 * host::kSecond);
    Play();
    EXPECT_FALSE(Ended());
    document.changed = false;
    terminal.Idle(3700 * host::kSecond);
    Play();
    EXPECT_TRUE(Ended());
}

TEST_F(EventLoop, HelpIsOneWindowButModalOverADialog) {
    Press("F1");
    Send(Cmd::HelpOnTopic, Number(Desktop()->helpCtx));
    const int views = Desktop()->Count();
    ASSERT_NE(Desktop()->Find<THelpWindow>(), nullptr);

    // Esc closes just the help window, and "n" then answers the box below it. The unchanged view
    // count shows that the modal help left nothing on the desktop.
    terminal.Press("F1").Then([] { EXPECT_NE(dynamic_cast<THelpWindow*>(TheTopView()), nullptr); }).Press("Esc n");
    EXPECT_EQ(MessageBoxStr("Well?", {}, kConfirmationBox), Cmd::No);
    EXPECT_EQ(Desktop()->Count(), views);
}

TEST_F(EventLoop, TheUserScreenStaysUntilAnyKey) {
    Screen().startupScreen.emplace().Reset({80, 25});
    Screen().startupScreen->cells.front().ch = 'Q';
    for (const char* key : {"a", "F9"}) {
        terminal.Press("Ctrl+O").Idle(2 * host::kSecond).Then([this] { EXPECT_EQ(terminal.Row(0), "Q"); });
        Press(key);
        EXPECT_TRUE(terminal.Shows("Options"));
    }
    // The key that leaves the user screen is used up by that and must not reach the document.
    EXPECT_EQ(document.Typed().find('a'), std::string::npos);
}

// The question must not be asked behind the user screen, where a key pressed to leave it would answer.
TEST_F(EventLoop, ACloseRequestOnTheUserScreenLeavesItAndAsksOnTheDesktop) {
    EnableWinClose();
    Screen().startupScreen.emplace().Reset({80, 25});
    // Starts as true, so the test also fails if the question never comes up.
    bool behindUserScreen = true;
    terminal.Press("Ctrl+O").Idle(2 * host::kSecond).RequestClose();
    terminal.WaitFor("want to quit").Then([&] { behindUserScreen = app::UserScreenShown(); }).Press("n");
    Play();
    EXPECT_FALSE(behindUserScreen);
    EXPECT_FALSE(Ended());
    EXPECT_TRUE(terminal.Shows("Options"));
}

TEST_F(EventLoop, TheTrashCanErasesWithoutQuestionsUnlessDropsAreConfirmed) {
    std::vector<bool> wouldAsk;
    document.onEvent = [&](TEvent& event) {
        // Notes, at the moment of the erase command, whether any confirmation is switched on. The
        // first drop must find none and the second some, and the last check shows that the options
        // are back afterwards.
        if (event.IsCommand(Cmd::EraseDroppedFiles)) wouldAsk.push_back(!app::ConfirmOptions().Empty());
    };
    app::TTrashCan& can = *app::TrashCan();
    can.Toggle();
    const app::DroppedFiles drop{.source = &document, .where = can.MakeGlobal({1, 1})};
    Broadcast(&can, Cmd::FilesDropped, &drop);
    app::ConfirmOptions().Set(app::ConfirmOption::DragAndDrop);
    Broadcast(&can, Cmd::FilesDropped, &drop);
    EXPECT_EQ(wouldAsk, (std::vector{false, true}));
    EXPECT_TRUE(app::ConfirmOptions().Has(app::ConfirmOption::EraseOne));
}

TEST_F(EventLoop, TheClockGrowsAwayFromItsEdgeWhileAModifierIsHeld) {
    terminal.reportsReleases = true;
    app::GetInterfaceSettings().clock.daysOfWeek = "sumotuwethfrsa";
    app::TClockView& clock = *app::ClockView();
    // The setting holds two letters for each day, and weekday 0 takes the first pair.
    EXPECT_TRUE(clock.FormatDay({.weekday = 0}).starts_with(" su "));

    const TRect usual = clock.GetBounds();
    terminal.Send(host::KeyStroke{.scan = host::kScanCtrl, .modifiers = host::Modifier::Ctrl}).Idle(2 * host::kSecond);
    // The right edge stays at column 80 and the clock widens to the left, to 80 - 65 = 15 columns.
    terminal.Then([&] { EXPECT_EQ(clock.GetBounds(), TRect(65, 0, 80, 1)); });
    terminal.Send(host::KeyStroke{.scan = host::kScanCtrl | host::kScanReleased}).Idle(host::kSecond);
    Play();
    EXPECT_EQ(clock.GetBounds(), usual);
}

TEST_F(EventLoop, ASaverIsChosenByItsLetterAndNeverDuringLongWork) {
    struct Source : app::SaverSource {
        std::unique_ptr<TView> NewSaver(app::SaverKind kind, const TRect&) override {
            started += std::to_string(static_cast<int>(kind));
            return nullptr;
        }
        void RunExternalSaver(std::string_view name) override { started += name; }
        std::string started;
    } source;
    app::SetSaverSource(&source);
    const std::string list[] = {"\xF9 Clock", "\xF9", "FISH.SS"};
    for (int index : {0, 1, 2, 3}) app::PreviewScreenSaver(list, index);
    const BusyScope busy;
    app::PreviewScreenSaver(list, 0);
    // The source is a local object, so the pointer to it has to be withdrawn before the test
    // returns.
    app::SetSaverSource(nullptr);
    // In the order of the calls: 2 and 0 from the two marked entries, then the external saver by
    // name. Index 3 lies past the end of the list and starts nothing, and neither does the call
    // made under BusyScope.
    EXPECT_EQ(source.started, "20FISH.SS");
}

}  // namespace
}  // namespace korvalith
