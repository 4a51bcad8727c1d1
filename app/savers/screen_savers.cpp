/*
 * Decides whether a screen saver may start, picks one by index or at random, and runs it. The
 * public calls end in `PreviewScreenSaver`, which hands unmarked names to the source's external
 * savers and runs marked ones as a modal view. `SetSaverSource` has to come first, as `MayStart`
 * refuses without a source.
 */
#include "app/savers/screen_savers.h"

#include <random>

#include "app/run/idle_program.h"
#include "app/settings/saver_settings.h"
#include "host/clock.h"
#include "resources/tui/commands.h"
#include "tui/events/mouse.h"
#include "tui/program/program.h"

namespace app {
namespace {

using namespace tui;

constexpr std::size_t kKindLetter = 2;

SaverSource* saverSource = nullptr;

// Goes by the third character alone. Names of one or two characters, and unlisted letters, give
// the star field.
SaverKind KindOf(std::string_view name) {
    switch (name.size() > kKindLetter ? name[kKindLetter] : 0) {
        case 'F': return SaverKind::Flashlight;
        case 'B': return SaverKind::Blank;
        case 'C': return SaverKind::Clock;
        default: return SaverKind::StarField;
    }
}

bool MayStart(const TProgram& program) {
    const bool mouseForbids = GetSaverSettings().options.Has(SaverOption::ScreenCorners) &&
                              Mouse().where == program.size - core::TPoint{1, 1};
    return saverSource && program.busyCount == 0 && !program.screenSaver && !mouseForbids;
}

// True when it ran for its whole hour.
bool RunBuiltInSaver(TProgram& program, SaverKind kind) {
    const std::unique_ptr<TView> saver = saverSource->NewSaver(kind, program.GetExtent());
    if (!saver) return false;
    program.screenSaver = saver.get();
    return program.ExecView(*saver) == Cmd::Cancel;
}

}  // namespace

void SetSaverSource(SaverSource* source) { saverSource = source; }

void StartRandomScreenSaver() {
    const std::size_t count = GetSaverSettings().chosen.size();
    std::minstd_rand random(static_cast<std::minstd_rand::result_type>(host::TheClock().SinceEpoch()));
    // The test also keeps the remainder from dividing by zero when no saver is chosen.
    if (count > 0) RunScreenSaver(static_cast<int>(random() % count));
}

void RunScreenSaver(int index) { PreviewScreenSaver(GetSaverSettings().chosen, index); }

void PreviewScreenSaver(std::span<const std::string> list, int index) {
    TProgram* program = Application();
    if (!program || !MayStart(*program) || index < 0 || index >= std::ssize(list)) return;
    const std::string name = list[static_cast<std::size_t>(index)];
    // The idle program can follow only a built-in saver that ended with `Cmd::Cancel`.
    if (!name.starts_with(kBuiltInSaverMark)) return saverSource->RunExternalSaver(name);
    if (RunBuiltInSaver(*program, KindOf(name))) RunIdleProgram();
}

}  // namespace app
