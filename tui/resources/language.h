#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/streams/memory_stream.h"

// Which language the program speaks, and where its three files are: <language>.LNG, .DLG and .HLP.

namespace tui {

// The section [Language] of QV.INI.
struct TLanguageSettings {
    std::string activeLanguage;
    std::string helpLanguageOverride;
    // Called when `activeLanguage` was replaced because its files are missing.
    std::function<void()> save;
};

TLanguageSettings& LanguageSettings();

// Whether the texts and the dialogs exist; with `forHelp`, whether the help file does.
bool LanguageFilesExist(std::string_view name, bool forHelp = false);

// The first whose files exist of: the setting, the variable RIZIR, English, and any other beside the program.
std::string GetActiveLanguage();
std::string GetHelpLanguage();

// The unpacked contents of the active language's ".LNG" or ".DLG" file at each place where it passes `sound`, the
// user's own first, so that a damaged file of the user's gives way to the one beside the program and an older one is
// completed by it. When none passes, the first that could be read, whose damage its reader then reports. A missing one
// is fatal.
using SoundTest = std::function<bool(const std::vector<std::uint8_t>&)>;
std::vector<std::vector<std::uint8_t>> ReadLanguageFiles(std::string_view extension, const SoundTest& sound);
// Hands the contents of each place of that file in turn to `load`, the user's own first, which answers whether it took
// them; a damaged file of the user's is then passed over. None taken is fatal.
void LoadEveryLanguageFile(std::string_view extension, const std::function<bool(std::vector<std::uint8_t>)>& load);

// Hands the help file of each place that can be read to `load`, the user's own first, until it takes one.
bool LoadHelpFile(const std::function<bool(std::vector<std::uint8_t>)>& load);

// The user's own language, dialog and help files that were there but damaged or unreadable, so that those beside the
// program were used in their place; each is given once.
std::vector<std::string> TakePassedOverFiles();

inline constexpr int kNoResourcesExitCode = 2;

// Gives the terminal back, says which file it was, and ends the program.
[[noreturn]] void FailForResourceFile(std::string_view what);

}  // namespace tui
