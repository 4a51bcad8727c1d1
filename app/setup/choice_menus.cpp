/*
 * Runs two centred menus, one for the video mode and one for the language of the texts. Both
 * encode a choice as a base command plus an offset, which is the mode number or the index in the
 * language list, and subtract the base again from the command that RunCentred returns.
 * VideoModeMenu switches the screen and may store the mode in a user slot. ChooseLanguage either
 * asks or steps to the next language, and SwitchLanguage then saves the choice and reloads the
 * texts.
 */
#include "app/setup/choice_menus.h"

#include <algorithm>
#include <optional>
#include <set>

#include "app/directories.h"
#include "app/settings/configuration.h"
#include "app/settings/ini_settings.h"
#include "app/settings/interface_settings.h"
#include "app/settings/system_settings.h"
#include "core/files/search.h"
#include "core/screen/screen.h"
#include "core/text/letter_case.h"
#include "host/environment.h"
#include "resources/app/choice_menus.h"
#include "resources/tui/commands.h"
#include "tui/menus/menu_box.h"
#include "tui/program/program.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/language.h"
#include "tui/resources/strings.h"
#include "tui/text/format.h"
#include "tui/text/hot_text.h"

using namespace core;
using namespace tui;

namespace app {
namespace {

// The modes of one width have consecutive numbers.
struct ModeGroup {
    // A mode's number is firstMode plus the place of its height in rows: 80 x 30 is 144 + 3 = 147.
    // Inserting a height therefore renumbers those after it.
    int columns;
    int firstMode;
    std::span<const int> rows;
};

constexpr int kVgaRows[] = {12, 14, 25, 30, 34, 43, 50, 60};
constexpr int kWideRows[] = {25, 43, 50, 60};
constexpr ModeGroup kModeGroups[] = {
    {40, 128, kVgaRows}, {80, 144, kVgaRows}, {94, 160, kVgaRows}, {132, 265, kWideRows}};
// The 80-column group, preselected when the current mode is in none of the groups.
constexpr int kUsualGroup = 1;
constexpr int kFirstExtendedMode = 0x100;

constexpr std::size_t kMaxLanguageName = 9;

std::optional<CommandId> RunCentred(TMenu& menu, HelpId help) {
    TMenuBox box({}, menu);
    box.options.Set(kCentered);
    box.helpCtx = help;
    const CommandId choice = Application()->ExecView(box);
    // Closing the box without a command and cancelling it both count as no choice.
    return choice == kNoCommand || choice == Cmd::Cancel ? std::nullopt : std::optional(choice);
}

TMenu VideoModes(int currentMode) {
    TMenu widths{.defaultItem = kUsualGroup};
    for (const ModeGroup& group : kModeGroups) {
        // Leaving the loop is enough because the groups with extended modes stand last in the
        // table.
        if (group.firstMode >= kFirstExtendedMode && !GetSystemSettings().doVesaTest) break;

        TMenu heights;
        for (int rows : group.rows) {
            // The count before the item is added is its index, so the mode must be worked out
            // ahead of NewItem.
            const int mode = group.firstMode + heights.Count();
            if (mode == currentMode) {
                heights.defaultItem = heights.Count();
                widths.defaultItem = widths.Count();
            }
            heights.NewItem(FormatStr("~%d~ %d x %d", {heights.Count() + 1, group.columns, rows}),
                            Cmd::FirstVideoMode + mode, Help::VideoModes);
        }
        widths.NewSubMenu(FormatStr("~%d~ %3d x ??", {widths.Count() + 1, group.columns}), Help::VideoModes,
                          std::move(heights));
    }
    return widths;
}

void RememberVideoMode(int mode) {
    SystemSettings& system = GetSystemSettings();
    if (system.storeVideoMode == 0) return;
    // Slots count from 1, so 2 writes userScreenModes[1]. A number beyond the slots is set back to
    // 0, which turns the storing off.
    if (system.storeVideoMode <= system.userScreenModes.size()) {
        system.userScreenModes[system.storeVideoMode - 1] = mode;
    } else {
        system.storeVideoMode = 0;
    }
    AnnounceSettingsChanged();
}

// Gives names one spelling, so that they can be compared whatever the case of the file or setting:
// ENGLISH becomes English. Anything but A-Z ends a word, so pt_br becomes Pt_Br.
std::string NameCase(std::string_view text) {
    std::string name;
    bool inWord = false;
    for (char c : text) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        name += inWord && letter ? LowCase(c) : UpCase(c);
        inWord = letter;
    }
    return name;
}

std::vector<std::string> PresentLanguages() {
    // The set sorts the names and drops doubles, which arise when both directories hold a language
    // or are the same one.
    std::set<std::string> names;
    for (const std::string& directory : {StartDirectory(), ProgramDirectory()}) {
        LongSearchRec file;
        for (auto found = FindFirstEx(directory + "*.LNG", kAnyFile, file); found; found = FindNextEx(file)) {
            const std::string name = NameCase(file.longName.substr(0, file.longName.find('.')));
            const bool fits = !name.empty() && name.size() <= kMaxLanguageName;
            if (file.size > 0 && fits && LanguageFilesExist(name)) names.insert(name);
        }
    }
    return {names.begin(), names.end()};
}

int CurrentLanguageIndex(const std::vector<std::string>& languages) {
    // English is the second try; if it is missing too, the first language counts as the current
    // one.
    for (const std::string& name : {NameCase(GetActiveLanguage()), std::string("English")}) {
        const auto found = std::find(languages.begin(), languages.end(), name);
        if (found != languages.end()) return static_cast<int>(found - languages.begin());
    }
    return 0;
}

std::optional<int> AskLanguage(const std::vector<std::string>& languages, int current) {
    constexpr int kDigits = 10;
    TMenu menu{.defaultItem = current};
    for (const std::string& name : languages) {
        const int number = menu.Count() + 1;
        // The tenth language gets the key 0, and later ones get two blanks to keep the names
        // aligned.
        const std::string key = number <= kDigits ? FormatStr("~%d~ ", {number % kDigits}) : "  ";
        menu.NewItem(key + Literal(name), Cmd::FirstLanguage + menu.Count(), Help::Languages);
    }
    const std::optional<CommandId> choice = RunCentred(menu, Help::Languages);
    // The result is used as an index into the languages, so a command outside their range counts
    // as no choice.
    if (!choice || *choice - Cmd::FirstLanguage < 0 || *choice - Cmd::FirstLanguage >= menu.Count())
        return std::nullopt;
    return *choice - Cmd::FirstLanguage;
}

void SwitchLanguage(const std::string& name) {
    std::string& active = LanguageSettings().activeLanguage;
    if (name == NameCase(active)) return;
    // A language that RIZIR names already is stored as the empty text. The setting must change
    // before SaveIni writes it.
    active = name == NameCase(host::GetEnv("RIZIR")) ? "" : name;
    SaveIni("ActiveLanguage");
    MarkConfigChanged();
    // The cached strings and the open resource file belong to the old language, so both go before
    // the texts are loaded again.
    ResetStringCache();
    CloseResourceFile();
    Application()->ReloadTexts();
}

}  // namespace

void VideoModeMenu() {
    const int current = static_cast<int>(GetScreenMode());
    TMenu menu = VideoModes(current);
    const std::optional<CommandId> choice = RunCentred(menu, Help::VideoModes);
    if (!choice || *choice - Cmd::FirstVideoMode < 0) return;
    const int mode = *choice - Cmd::FirstVideoMode;
    if (mode != current) Application()->ReinitScreen(static_cast<ScreenMode>(mode));
    // Choosing the mode in use leaves the screen alone but still stores it in the user slot.
    RememberVideoMode(mode);
}

void ChooseLanguage() {
    const std::vector<std::string> languages = PresentLanguages();
    if (languages.empty()) return;
    const int current = CurrentLanguageIndex(languages);
    // The step wraps round: with three languages, index 2 leads to 0. The test for an empty list
    // above also keeps this from dividing by zero.
    const int next = (current + 1) % static_cast<int>(languages.size());
    const std::optional<int> chosen = GetInterfaceSettings().showLanguageMenu ? AskLanguage(languages, current) : next;
    if (chosen) SwitchLanguage(languages[*chosen]);
}

}  // namespace app
