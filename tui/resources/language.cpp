/*
 * Chooses a language whose files exist and reads them, the user's own copy before the one beside
 * the program. PlacesOf gives the two paths and Load tries them in that order; a callback that
 * answers false sends Load on to the next place, and true ends the search. An own file that gave
 * way to the other is kept in one shared list until TakePassedOverFiles empties it. The settings
 * are shared too, and GetActiveLanguage may replace the language there.
 */
#include "tui/resources/language.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "core/files/directories.h"
#include "core/files/file_utils.h"
#include "core/files/paths.h"
#include "core/files/search.h"
#include "core/screen/screen.h"
#include "core/streams/file_stream.h"
#include "host/environment.h"
#include "host/files/drives.h"
#include "host/process/process.h"
#include "host/terminal/terminal.h"

namespace tui {
namespace {

using namespace core;

constexpr char kDefaultLanguage[] = "English";
constexpr char kLanguageVariable[] = "RIZIR";
constexpr char kDirectoryVariable[] = "DAVIZ";
constexpr std::size_t kMaxLanguageName = 9;

// An unset or empty variable means the start directory. A value that begins with a slash is a path
// of the host and goes through the drives; any other is read with GetEnv.
std::string ResourceDirectory() {
    const std::string hostPath = host::GetHostEnv(kDirectoryVariable).value_or("");
    if (hostPath.empty()) return Directories().start;
    return WithSeparator(hostPath.starts_with('/') ? host::TheDrives().Reach(hostPath)
                                                   : host::GetEnv(kDirectoryVariable));
}

// The user's own file comes before the one beside the program.
std::array<std::string, 2> PlacesOf(std::string_view language, std::string_view extension) {
    const std::string name = std::string(language).append(extension);
    // The help file does not follow the variable: the user's own is sought in the start directory.
    const std::string own = extension == ".HLP" ? Directories().start : ResourceDirectory();
    return {MatchCase(own + name), MatchCase(Directories().program + name)};
}

bool Exists(std::string_view language, std::string_view extension) {
    const auto [own, shipped] = PlacesOf(language, extension);
    return FileExists(own) || FileExists(shipped);
}

using Loader = std::function<bool(std::vector<std::uint8_t>)>;

std::vector<std::string>& PassedOver() {
    static std::vector<std::string> paths;
    return paths;
}

enum class Taken { None, Own, Shipped };

using PlaceLoader = std::function<bool(std::vector<std::uint8_t>, Taken)>;

// The first place whose file reads whole and that `load` accepts.
Taken Load(std::string_view language, std::string_view extension, const PlaceLoader& load) {
    Taken place = Taken::Own;
    for (const std::string& path : PlacesOf(language, extension)) {
        TDosStream file(path, StreamMode::ReadPacked);
        std::vector<std::uint8_t> bytes = file.ReadBytes(file.Remaining());
        // Ok is asked after the reading, so that a file that opens but fails midway is passed over
        // too.
        if (file.Ok() && load(std::move(bytes), place)) return place;
        place = Taken::Shipped;
    }
    return Taken::None;
}

// The one beside the program is used in place of the user's own, which is there but cannot be.
void NotePassedOver(std::string_view language, std::string_view extension) {
    const auto [own, shipped] = PlacesOf(language, extension);
    // Nothing is noted when both places are one path, when the user has no such file, or when it
    // is in the list already.
    if (own == shipped || !FileExists(own) || std::ranges::find(PassedOver(), own) != PassedOver().end()) return;
    PassedOver().push_back(own);
}

std::string FallbackLanguage() {
    for (const std::string& name : {host::GetEnv(kLanguageVariable), std::string(kDefaultLanguage)}) {
        if (LanguageFilesExist(name)) return name;
    }
    // The first .LNG file found beside the program decides now: Polish.LNG gives Polish. When
    // there is none, English is the answer although its files are missing.
    LongSearchRec search;
    if (!FindFirstEx(Directories().program + "*.LNG", kAnyFile, search)) return kDefaultLanguage;
    return SplitPath(search.longName).name;
}

}  // namespace

TLanguageSettings& LanguageSettings() {
    static TLanguageSettings settings;
    return settings;
}

bool LanguageFilesExist(std::string_view name, bool forHelp) {
    if (name.empty()) return false;
    return forHelp ? Exists(name, ".HLP") : Exists(name, ".DLG") && Exists(name, ".LNG");
}

std::string GetActiveLanguage() {
    TLanguageSettings& settings = LanguageSettings();
    if (LanguageFilesExist(settings.activeLanguage)) return settings.activeLanguage;

    // A name that the setting cannot hold is used without being remembered: cut, it would name no file.
    const std::string language = FallbackLanguage();
    // Portuguese, with 10 letters, is over the limit, so it is returned but not stored. When the
    // fallback equals the setting, there is nothing to save.
    if (language != settings.activeLanguage && language.size() <= kMaxLanguageName) {
        settings.activeLanguage = language;
        if (settings.save) settings.save();
    }
    return language;
}

// Leaves the settings as they are. English is the answer even when it has no help file, and
// LoadHelpFile then returns false.
std::string GetHelpLanguage() {
    const TLanguageSettings& settings = LanguageSettings();
    for (const std::string& name :
         {settings.helpLanguageOverride, settings.activeLanguage, host::GetEnv(kLanguageVariable)}) {
        if (LanguageFilesExist(name, true)) return name;
    }
    return kDefaultLanguage;
}

// The callback always answers false, so both places are looked at. If only the second passes, the
// result holds that one and the own file is noted; if neither does, it holds the first that was
// read. It is never empty, since FailForResourceFile does not return.
std::vector<std::vector<std::uint8_t>> ReadLanguageFiles(std::string_view extension, const SoundTest& sound) {
    std::string language = GetActiveLanguage();
    std::optional<std::vector<std::uint8_t>> first;
    std::vector<std::vector<std::uint8_t>> chosen;
    bool ownTaken = false;
    Load(language, extension, [&](std::vector<std::uint8_t> bytes, Taken place) {
        if (!sound(bytes)) {
            if (!first) first = std::move(bytes);
        } else {
            ownTaken = ownTaken || place == Taken::Own;
            chosen.push_back(std::move(bytes));
        }
        return false;
    });
    if (!chosen.empty() && !ownTaken) NotePassedOver(language, extension);
    if (chosen.empty() && first) chosen.push_back(std::move(*first));
    if (chosen.empty()) FailForResourceFile(language.append(extension));
    return chosen;
}

void LoadEveryLanguageFile(std::string_view extension, const Loader& load) {
    std::string language = GetActiveLanguage();
    bool read = false;
    bool taken = false;
    bool ownTaken = false;
    Load(language, extension, [&](std::vector<std::uint8_t> bytes, Taken place) {
        read = true;
        const bool took = load(std::move(bytes));
        // Refusing the second file after the own one was taken is no reason to note anything, so
        // the two answers are kept apart.
        ownTaken = ownTaken || (took && place == Taken::Own);
        taken = taken || took;
        return false;
    });
    if (taken && !ownTaken) NotePassedOver(language, extension);
    // A file that is missing is named as it is; "reading" says that one was there but could not be used.
    if (!taken) FailForResourceFile((read ? "reading " : "") + language.append(extension));
}

bool LoadHelpFile(const Loader& load) {
    const std::string language = GetHelpLanguage();
    const Taken taken =
        Load(language, ".HLP", [&](std::vector<std::uint8_t> bytes, Taken) { return load(std::move(bytes)); });
    if (taken == Taken::Shipped) NotePassedOver(language, ".HLP");
    return taken != Taken::None;
}

std::vector<std::string> TakePassedOverFiles() { return std::exchange(PassedOver(), {}); }

void FailForResourceFile(std::string_view what) {
    // The screen is given back first, so that the message is printed on the normal terminal.
    if (Screen().active) DoneVideo();
    host::TheTerminal().Print("FATAL: Could not open resource file (" + std::string(what) + ")\n");
    host::Halt(kNoResourcesExitCode);
}

}  // namespace tui
