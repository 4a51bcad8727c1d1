#include "desk/savers/screen_saver.h"

#include <memory>
#include <set>

#include "app/savers/screen_savers.h"
#include "app/settings/system_settings.h"
#include "desk/savers/saver_factory.h"
#include "resources/tui/commands.h"
#include "tests/support/app/app_test.h"

namespace desk {
namespace {

class Savers : public test::AppTest {
protected:
    std::unique_ptr<tui::TView> New(app::SaverKind kind) { return desk::Savers().NewSaver(kind, program.GetExtent()); }
};

constexpr app::SaverKind kKinds[] = {app::SaverKind::Blank, app::SaverKind::StarField, app::SaverKind::Flashlight,
                                     app::SaverKind::Clock};

TEST_F(Savers, EachSleepsBetweenItsStepsAndEndsOnAKeyOrAResize) {
    for (const app::SaverKind kind : kKinds) {
        const auto saver = New(kind);
        terminal.Idle(10 * host::kSecond).Press("x");
        EXPECT_EQ(program.ExecView(*saver), Cmd::Ok);
        EXPECT_TRUE(terminal.Finished());

        const auto resized = New(kind);
        terminal.Idle(2 * host::kSecond).Resize({100, 30});
        EXPECT_EQ(program.ExecView(*resized), Cmd::Ok);
        terminal.Resize({80, 25});
        Play();
    }
}

TEST_F(Savers, AnHourWithoutInputEndsASaverForTheIdleProgram) {
    app::GetSystemSettings().shutdown.Set(app::ShutdownOption::IdleExit);
    const auto saver = New(app::SaverKind::Blank);
    terminal.Idle(3601 * host::kSecond);
    EXPECT_EQ(program.ExecView(*saver), Cmd::Cancel);
}

TEST(StarField, UsesAsManyStarsAsTheScreenAllows) {
    const std::tuple<int, int, int, int> cases[] = {
        {80, 25, 96, 48}, {80, 50, 96, 96}, {132, 60, 200, 100}, {255, 60, 200, 100}, {40, 40, 16, 16},
    };
    for (const auto& [width, height, stars, active] : cases) {
        TStarFieldSaver saver({0, 0, width, height});
        EXPECT_EQ(static_cast<int>(saver.Stars().size()), stars) << width << "x" << height;
        EXPECT_EQ(saver.ActiveStars(), active) << width << "x" << height;
    }
}

TEST_F(Savers, StarsAndTheClockStayOnTheScreen) {
    TStarFieldSaver stars({0, 0, 200, 60});
    std::set<tui::Attr> colours;
    TBouncingClockSaver clock(program.GetExtent());
    for (int second = 0; second < 400; ++second) {
        terminal.clock.AdvanceTicks(18);
        stars.PeriodicUpdate();
        for (const auto& star : stars.Stars()) EXPECT_LE(star.level, TStarFieldSaver::kBrightest);
        clock.PeriodicUpdate();
        colours.insert(clock.Colour());
        EXPECT_GE(clock.Place().x, 0);
        EXPECT_LE(clock.Place().x, 80 - 6);
        EXPECT_GE(clock.Place().y, 0);
        EXPECT_LT(clock.Place().y, 25);
    }
    EXPECT_EQ(colours.size(), 6U);
}

TEST_F(Savers, TheFlashlightKeepsStillOnAScreenTooSmallForAnyStep) {
    TFlashlightSaver saver({0, 0, 2, 2});
    saver.PeriodicUpdate();
    EXPECT_EQ(saver.Centre(), (core::TPoint{1, 1}));
}

TEST_F(Savers, TheFlashlightShowsTheFormerScreenOnlyInItsSpot) {
    Play();
    const auto before = terminal.At(40, 24);
    auto* saver = program.Insert(std::make_unique<TFlashlightSaver>(program.GetExtent()));
    for (const auto& [x, y] : {std::pair{0, 0}, {79, 24}, {-5, 100}, {40, 24}}) {
        saver->PlaceSpot(x, y);
        saver->DrawView();
        EXPECT_GE(saver->SpotLevel(), 1);
        EXPECT_LE(saver->SpotLevel(), 4);
    }
    Play();
    EXPECT_EQ(terminal.At(40, 24).ch, before.ch);
    EXPECT_EQ(terminal.At(0, 0).ch, ' ');
    saver->Destroy();
}

}  // namespace
}  // namespace desk

namespace desk {
namespace {

// Starts a saver from a key, as the setup's Test button does.
class SaverStarter : public tui::TView {
public:
    SaverStarter() : TView({0, 0, 1, 1}) { options.Set(tui::Option::Selectable); }
    void HandleEvent(tui::TEvent& event) override {
        if (!event.IsKey(host::Key::AltT)) return;
        const std::string list[] = {"\xF9 Clock"};
        app::PreviewScreenSaver(list, 0);
        ClearEvent(event);
    }
};

TEST_F(Savers, ASaverStartedByAKeyWithAltRunsOn) {
    app::SetSaverSource(&desk::Savers());
    desktop.Insert(std::make_unique<SaverStarter>())->Select();
    bool running = false;
    terminal.Press("Alt+T").Idle(2 * host::kSecond).Then([&] { running = !terminal.Shows("Help"); }).Press("x");
    Play();
    EXPECT_TRUE(running) << terminal.Text();
    app::SetSaverSource(nullptr);
}

}  // namespace
}  // namespace desk
