#include "app/settings/view_modes.h"

namespace app {
namespace {

using DisplayFlags = host::Flags<DisplayFlag>;

constexpr DisplayFlags kName = DisplayFlag::LongName;
constexpr DisplayFlags kFull{DisplayFlag::LongName, DisplayFlag::Size, DisplayFlag::Date, DisplayFlag::Time,
                             DisplayFlag::Description};

// The tables differ only in their full mode and in the bits that set the extension apart.
ViewModeTable MakeTable(DisplayFlags full, DisplayFlag narrowExtension, DisplayFlag wideExtension) {
    return {.modes = {{
                {kName, 12, 3},
                {full, 18, 3},
                {kName, 18, 4},
                {kName, 18, 0},
                {kName | narrowExtension, 18, 4},
                {kName, 78, 0},
                {kName | DisplayFlag::Size, 252, 0},
                {kName | wideExtension, 38, 4},
                {kName, 12, 3},
                {{}, 12, 3},
            }}};
}

}  // namespace

ViewModeSettings::ViewModeSettings()
    : drive(MakeTable(kFull | DisplayFlag::ListExtension, DisplayFlag::Extension, DisplayFlag::Extension)),
      find(MakeTable(kFull, DisplayFlag::ListExtension, DisplayFlag::ListExtension)),
      temp(find),
      archive(MakeTable(kFull | DisplayFlag::Ratio, DisplayFlag::Extension, DisplayFlag::Ratio)),
      tape(find) {
    // Elsewhere `FILE` and `file` are two files, and must not look alike.
    tape.fileCase = tape.dirCase = CaseRule::DefaultUnlessMixed;
}

}  // namespace app
