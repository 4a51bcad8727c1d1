// Every item of the menus, opened with the keyboard in the real program and left again. The items are read from the
// menu bars in resources/, so that a new item is walked as soon as it is declared.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/e2e/tmux_session.h"
#include "tools/resc/source/caption.h"
#include "tools/resc/source/encoding.h"
#include "tools/resc/source/lines.h"
#include "tools/resc/source/statement.h"

namespace test {
namespace {

using namespace std::chrono_literals;

struct MenuEntry {
    std::string caption;  // UTF-8, with its `~` marks.
    std::string command;  // Empty for a submenu.
    std::vector<MenuEntry> entries;
};

// Items that are not opened, each for its reason. They are named by their command.
const std::map<std::string, std::string> kNotWalked{
    {"Quit", "ends the program"},
    {"InteractiveShell", "hands the terminal to an outside shell"},
};

std::vector<MenuEntry> ReadMenu(resc::Statement& menu) {
    std::vector<MenuEntry> entries;
    for (resc::Statement& line : menu.Children()) {
        const std::string keyword = line.Word("item, menu or -");
        if (keyword == "-") continue;
        MenuEntry entry{.caption = resc::ToUtf8(line.String("a caption"))};
        if (keyword == "item") {
            entry.command = line.Word("a command");
        } else {
            entry.entries = ReadMenu(line);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<MenuEntry> ReadMenuBar(const std::string& file, std::string_view name) {
    std::ifstream stream(std::string(KORVALITH_SOURCE_DIR) + '/' + file, std::ios::binary);
    const std::string source{std::istreambuf_iterator<char>(stream), {}};
    for (const resc::Block& block : resc::SplitIntoBlocks(file, source)) {
        resc::Statement bar(block.head);
        if (bar.Word("a declaration") != "menubar" || bar.Word("a name") != name) continue;
        bar.Adopt(block.body);
        return ReadMenu(bar);
    }
    return {};
}

// The letter that chooses an entry in its menu, or 0 when its caption marks none.
char HotKey(const MenuEntry& entry) {
    const std::size_t mark = entry.caption.find('~');
    if (mark == std::string::npos || mark + 1 >= entry.caption.size()) return 0;
    const char letter = entry.caption[mark + 1];
    return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

std::string Shown(const MenuEntry& entry) { return resc::WithoutMarks(entry.caption); }

// One menu whose items a test opens, and the way there from the menu bar.
struct MenuCase {
    std::string program;         // "panels" or "editor".
    std::vector<int> path;       // Indexes of the menu and of the submenus on the way, from the bar.
    std::vector<MenuEntry> bar;  // The whole bar.
    std::string name;
};

void PrintTo(const MenuCase& menuCase, std::ostream* stream) { *stream << menuCase.name; }

const MenuEntry& EntryAt(const std::vector<MenuEntry>& bar, std::span<const int> path) {
    const MenuEntry* entry = &bar[path[0]];
    for (int index : path.subspan(1)) entry = &entry->entries[index];
    return *entry;
}

void AddCases(std::vector<MenuCase>& cases, const std::string& program, const std::vector<MenuEntry>& bar,
              std::vector<int> path, std::string name) {
    const MenuEntry& menu = EntryAt(bar, path);
    std::string own;
    for (char c : Shown(menu)) own += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    if (own.find_first_not_of('_') == std::string::npos) own = "FirstMenu";  // Its title is a character of QV.INI.
    name += (name.empty() ? "" : "_") + own;
    if (std::ranges::any_of(menu.entries, [](const MenuEntry& entry) { return !entry.command.empty(); })) {
        cases.push_back({program, path, bar, program + '_' + name});
    }
    for (int index = 0; index < static_cast<int>(menu.entries.size()); ++index) {
        if (menu.entries[index].command.empty()) {
            std::vector<int> deeper = path;
            deeper.push_back(index);
            AddCases(cases, program, bar, deeper, name);
        }
    }
}

std::vector<MenuCase> AllMenus() {
    std::vector<MenuCase> cases;
    const std::pair<std::string, std::vector<MenuEntry>> bars[] = {
        {"panels", ReadMenuBar("resources/app/main_menu.res", "MainMenu")},
        {"editor", ReadMenuBar("resources/editor/editor.res", "EditorMenu")},
    };
    for (const auto& [program, bar] : bars) {
        for (int index = 0; index < static_cast<int>(bar.size()); ++index) AddCases(cases, program, bar, {index}, "");
    }
    return cases;
}

// What a dialog or message shows where a text or a number was not filled in, or where a number stands for a text:
// a line of a dialog that holds nothing but a number.
const std::regex kPlaceholder(R"(%-?[0-9]*l*[sdiuxXc]|\?\?\?|║ +[0-9]+ +║)");

// The screen without the clock, which changes by itself.
std::string Still(TmuxSession& qv) {
    std::string screen = qv.Text();
    static const std::regex clock("[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?( ?[ap]m?)?");
    return std::regex_replace(screen.substr(0, screen.find('\n')), clock, "") + screen.substr(screen.find('\n'));
}

// Waits until the screen differs from `before` and then stays the same a moment, or for a few seconds when it does
// not change at all (a toggle that shows nothing, a dimmed item) or keeps changing (a game).
void Settle(TmuxSession& qv, const std::string& before) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    std::string last = Still(qv);
    for (int equal = 0; equal < 4 && std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(60ms);
        const std::string now = Still(qv);
        equal = now == last && now != before ? equal + 1 : 0;
        last = now;
    }
}

std::string LastLine(const std::string& screen) {
    const std::string trimmed = screen.substr(0, screen.find_last_not_of('\n') + 1);
    return trimmed.substr(trimmed.rfind('\n') + 1);
}

// A toggle is chosen a second time, which puts the screen back as it was for the items after it.
bool IsToggle(const MenuEntry& entry) { return entry.caption.find("on/off") != std::string::npos; }

class MenuWalk : public testing::TestWithParam<MenuCase> {
protected:
    bool Alive() { return !qv->sandbox.Exists(qv->sandbox.Root() + "/exit-code"); }

    // The panels, or the editor, with nothing in front of them.
    bool AtHome() {
        const std::string screen = qv->Text();
        if (LastLine(screen) != homeStatus) return false;
        const std::string second = screen.substr(screen.find('\n') + 1);
        return GetParam().program != "editor" || second.find("Edit - C:\\a.txt") < second.find('\n');
    }

    // Without a window or a dialog in front, but with the panels moved, hidden or closed.
    bool OnDesktop() { return LastLine(qv->Text()).find("F10 Quit") != std::string::npos; }

    void StartHome() {
        qv = std::make_unique<TmuxSession>();
        qv->sandbox.Write("a.txt", "hello\nsecond line\n");
        qv->Start().WaitFor("a.txt");
        if (GetParam().program == "editor") qv->Press("F4").WaitFor("Edit - C:\\a.txt");
        qv->WaitUntil("the status line", [&] { return LastLine(qv->Text()).find("F1 Help") != std::string::npos; });
        homeStatus = LastLine(qv->Text());
    }

    void WaitForMenu(const MenuEntry& menu) {
        qv->WaitUntil("the menu " + Shown(menu), [&] {
            const std::string screen = qv->Text();
            return std::ranges::any_of(menu.entries, [&](const MenuEntry& entry) {
                return screen.find("│ " + Shown(entry) + ' ') != std::string::npos;
            });
        });
    }

    // From home to the open menu of the case.
    void OpenMenu(std::span<const MenuEntry> bar, std::span<const int> path) {
        qv->Press("F9");
        const int first = path[0];
        if (first == 0) {
            qv->Type(std::string(1, HotKey(bar[1])));
            WaitForMenu(bar[1]);
            qv->Press("Left");
        } else {
            qv->Type(std::string(1, HotKey(bar[first])));
        }
        const MenuEntry* menu = &bar[first];
        for (int index : path.subspan(1)) {
            WaitForMenu(*menu);
            qv->Type(std::string(1, HotKey(menu->entries[index])));
            menu = &menu->entries[index];
        }
        WaitForMenu(*menu);
    }

    void Choose(const std::vector<MenuEntry>& entries, int index) {
        if (const char letter = HotKey(entries[index])) {
            qv->Type(std::string(1, letter));
            return;
        }
        std::string keys = "Home";
        for (int i = 0; i < index; ++i) keys += " Down";
        qv->Press(keys + " Enter");
    }

    void Press(std::string_view keys) {
        const std::string before = Still(*qv);
        qv->Press(keys);
        Settle(*qv, before);
    }

    // Esc until home; a window that Esc leaves open closes with its own key, Ctrl+F4.
    bool Leave() {
        for (std::string_view keys : {"Esc", "Esc", "Esc", "Esc", "Ctrl+F4", "Esc"}) {
            if (!Alive() || AtHome()) break;
            Press(keys);
        }
        return Alive() && AtHome();
    }

    bool Walk(const std::string& item, const std::vector<MenuEntry>& entries, int index) {
        OpenMenu(GetParam().bar, GetParam().path);
        const std::string before = Still(*qv);
        Choose(entries, index);
        Settle(*qv, before);
        if (!Alive()) {
            ADD_FAILURE() << item << " ended the program. The last screen:\n" << qv->Text();
            return false;
        }
        const std::string screen = qv->Text();
        std::smatch found;
        if (std::regex_search(screen, found, kPlaceholder)) {
            ADD_FAILURE() << item << " shows the placeholder \"" << found.str() << "\":\n" << screen;
        }
        if (Leave()) return true;
        if (!Alive()) {
            ADD_FAILURE() << item << " ended the program on the way back. The last screen:\n" << qv->Text();
        } else if (!OnDesktop()) {
            ADD_FAILURE() << item << " cannot be left with Esc or Ctrl+F4. The screen:\n" << qv->Text();
        }
        return false;
    }

    std::unique_ptr<TmuxSession> qv;
    std::string homeStatus;
};

TEST_P(MenuWalk, EveryItemOpensAndIsLeftAgain) {
    const MenuEntry& menu = EntryAt(GetParam().bar, GetParam().path);
    StartHome();
    for (int index = 0; index < static_cast<int>(menu.entries.size()); ++index) {
        const MenuEntry& entry = menu.entries[index];
        if (entry.command.empty() || kNotWalked.contains(entry.command)) continue;
        const std::string item = GetParam().name + ": \"" + Shown(entry) + "\" (" + entry.command + ")";
        SCOPED_TRACE(item);
        bool home = Walk(item, menu.entries, index);
        if (home && IsToggle(entry)) home = Walk(item + ", again", menu.entries, index);
        // An item that closed or hid the panels leaves the next one a program of its own.
        if (!home) StartHome();
    }
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuWalk, testing::ValuesIn(AllMenus()),
                         [](const testing::TestParamInfo<MenuCase>& info) { return info.param.name; });

}  // namespace
}  // namespace test
