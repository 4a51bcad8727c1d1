/*
 * Lets the user pick a file of one directory from a pop-up menu and gives back its path.
 * SelectFileFromMenu collects and sorts the names, builds a menu from them and runs it modally. A
 * file's place in the sorted names travels in its command, as an offset from Cmd::PickFirstFile,
 * so the names must not change between building the menu and reading the choice.
 */
#include "tui/files/file_menu.h"

#include <algorithm>
#include <vector>

#include "core/files/masks.h"
#include "core/files/name_column.h"
#include "core/files/paths.h"
#include "core/files/search.h"
#include "core/text/letter_case.h"
#include "resources/tui/file_dialog.h"
#include "tui/menus/menu.h"
#include "tui/menus/menu_box.h"
#include "tui/program/desktop.h"
#include "tui/program/program.h"
#include "tui/resources/strings.h"

using namespace core;

namespace tui {
namespace {

constexpr int kNameWidth = 40;
constexpr std::string_view kHotKeys = "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// Each file has a command of its own.
constexpr std::size_t kMaxFiles = UINT16_MAX - Number(Cmd::PickFirstFile);

std::vector<std::string> MatchingFiles(const FileMenu& request) {
    std::vector<std::string> names;
    LongSearchRec found;
    // Stopping at kMaxFiles keeps the highest command, Cmd::PickFirstFile + kMaxFiles - 1, at
    // 65534, which fits in 16 bits.
    for (auto more = FindFirstEx(MakePath(request.directory, "*.*"), kAnyFile, found); more && names.size() < kMaxFiles;
         more = FindNextEx(found)) {
        if (found.size > 0 && MatchFilterList(found.longName, request.masks)) names.push_back(found.longName);
    }
    std::ranges::sort(names, [](const auto& left, const auto& right) { return CompareNames(left, right) < 0; });
    return names;
}

std::string HotKeyPrefix(std::size_t index) {
    // Index 0 gets the key 1, index 9 gets 0, index 10 gets A and index 34 gets Z. Later files get
    // two blanks, as wide as a key and its blank, since the tildes only mark the key and are not
    // shown.
    return index < kHotKeys.size() ? std::string{'~', kHotKeys[index], '~', ' '} : "  ";
}

TMenu BuildMenu(const FileMenu& request, const std::vector<std::string>& names) {
    TMenu menu;
    if (request.offerNone) menu.NewItem("~\x1B~ " + GetString(Text::NoFile), "", Key::Backspace, Cmd::PickNoFile);
    if (request.offerOther) menu.NewItem("  " + GetString(Text::OtherFile), "", Key::Space, Cmd::PickOtherFile);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The count is read before the item is added, so it is the number of entries above it:
        // with both offers made, the first file has 2.
        if (EqualsNoCase(names[i], request.current)) menu.defaultItem = menu.Count();
        const std::string prefix = request.hotKeys ? HotKeyPrefix(i) : "";
        menu.NewItem(prefix + FormatNameColumnAlt(ProperCase(names[i]), kNameWidth), Cmd::PickFirstFile + i);
    }
    return menu;
}

}  // namespace

FileMenuChoice SelectFileFromMenu(const FileMenu& request) {
    using Kind = FileMenuChoice::Kind;

    const std::vector<std::string> names = MatchingFiles(request);
    TMenu menu = BuildMenu(request, names);
    if (menu.Count() == 0) return {};

    // On the desktop, a long list scrolls between the menu bar and the status line instead of covering them.
    TMenuBox box({}, menu);
    box.options.Set(kCentered);
    TGroup* const owner = Desktop() ? static_cast<TGroup*>(Desktop()) : Application();
    const CommandId choice = owner->ExecView(box);
    if (choice == Cmd::PickNoFile) return {Kind::None};
    if (choice == Cmd::PickOtherFile) return {Kind::Other};
    const int index = choice - Cmd::PickFirstFile;
    // A command that belongs to no file falls outside the range and ends as Cancelled, the default
    // kind.
    if (index < 0 || index >= std::ssize(names)) return {};
    // The path takes the name as it was found, not in the case that the menu shows.
    return {Kind::File, MakePath(request.directory, names[index])};
}

// After a letter only the Latin capitals are lowered; a Cyrillic name keeps the case that it has.
std::string ProperCase(std::string_view text) {
    std::string result;
    bool afterLetter = false;
    for (const char c : text) {
        result += !afterLetter ? UpCase(c) : c >= 'A' && c <= 'Z' ? LowCase(c) : c;
        // A character without two cases ends the word, so LEVEL2MAP becomes Level2Map.
        afterLetter = UpCase(c) != LowCase(c);
    }
    return result;
}

}  // namespace tui
