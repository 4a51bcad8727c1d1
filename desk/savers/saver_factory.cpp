/*
 * Hands out the program's one source of screen savers, which builds a view for a built-in kind and
 * starts a job for an external one.
 */
#include "desk/savers/saver_factory.h"

#include "app/directories.h"
#include "app/run/run_command.h"
#include "desk/savers/screen_saver.h"

namespace desk {

namespace {

constexpr std::string_view kSaverDirectory = "SSAVERS\\";

class DeskSavers final : public app::SaverSource {
public:
    std::unique_ptr<tui::TView> NewSaver(app::SaverKind kind, const core::TRect& screen) override {
        // The caller owns the view, and must expect null for a kind outside these cases.
        switch (kind) {
            case app::SaverKind::StarField: return std::make_unique<TStarFieldSaver>(screen);
            case app::SaverKind::Flashlight: return std::make_unique<TFlashlightSaver>(screen);
            case app::SaverKind::Clock: return std::make_unique<TBouncingClockSaver>(screen);
            case app::SaverKind::Blank: return std::make_unique<TScreenSaver>(screen);
        }
        return nullptr;
    }

    // The program steps aside while the saver has the terminal, and comes back as it was.
    void RunExternalSaver(std::string_view name) override {
        host::JobStep step;
        // The three parts are joined as they are, with no separator added between the start
        // directory and SSAVERS.
        step.words.push_back(
            host::JobWord::Path(app::StartDirectory() + std::string(kSaverDirectory) + std::string(name)));
        app::RunJob(host::Job{.steps = {step}});
    }
};

}  // namespace

app::SaverSource& Savers() {
    // Made at the first call and shared by all later ones.
    static DeskSavers savers;
    return savers;
}

}  // namespace desk
