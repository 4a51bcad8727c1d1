// The keys that help topics name: each is a key that the program knows, and a function key that the tables bind
// somewhere is bound where the topic is shown, by the status line of a context that shows it or of a topic that leads
// to it, by a menu item, or by the editor's key table. The topics are read from the resource sources, and the bindings
// from the loaded status line and menus, so that a new topic is checked as soon as it is written.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/keys.h"
#include "resources/editor/editor.h"
#include "tests/support/host/key_names.h"
#include "tests/support/main/main_app_test.h"
#include "tui/menus/menu.h"
#include "tui/menus/menu_bar.h"
#include "tui/menus/status_line.h"
#include "tui/resources/dialogs.h"

namespace korvalith {
namespace {

using namespace tui;

// A topic as its source declares it: the contexts that show it, and the texts it marks.
struct Topic {
    std::string name;
    std::string where;
    std::set<int> contexts;
    std::vector<std::string> marked;
    std::vector<std::string> links;  // the topics that it leads to
};

// The declarations of one kind that start at the first column, each with the lines indented below it.
struct Declaration {
    std::string head;
    std::string where;
    std::vector<std::string> body;
};

std::vector<Declaration> ReadDeclarations(const std::filesystem::path& folder) {
    std::vector<Declaration> declarations;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().extension() != ".res") continue;
        std::ifstream file(entry.path());
        int number = 0;
        for (std::string line; std::getline(file, line);) {
            ++number;
            if (line.empty()) {
                if (!declarations.empty()) declarations.back().body.push_back(line);
            } else if (line.front() != ' ' && line.front() != '#') {
                const std::string where = entry.path().filename().string() + ":" + std::to_string(number);
                declarations.push_back({line, where, {}});
            } else if (!declarations.empty()) {
                declarations.back().body.push_back(line);
            }
        }
    }
    return declarations;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

// Each topic with its contexts: its own number, and those of the contexts that show it with `see=`.
std::vector<Topic> ReadTopics(const std::vector<Declaration>& declarations) {
    std::vector<Topic> topics;
    std::map<std::string, std::size_t> byName;
    std::vector<std::pair<std::string, int>> seeAlso;
    static const std::regex mark(R"(`((?:[^`\\]|\\.)+)`)");
    static const std::regex link(R"(\{(?:[^}|]*\|)?([A-Za-z0-9]+)\})");
    for (const Declaration& declaration : declarations) {
        const std::vector<std::string> words = Words(declaration.head);
        if (words.size() < 3 || words[0] != "help") continue;
        const int number = std::stoi(words[2], nullptr, 0);
        if (const std::size_t see = declaration.head.find("see="); see != std::string::npos) {
            seeAlso.emplace_back(Words(declaration.head.substr(see + 4)).front(), number);
            continue;
        }
        Topic topic{words[1], declaration.where, {number}, {}};
        for (const std::string& line : declaration.body) {
            for (std::sregex_iterator it(line.begin(), line.end(), mark), end; it != end; ++it) {
                topic.marked.push_back((*it)[1]);
            }
            for (std::sregex_iterator it(line.begin(), line.end(), link), end; it != end; ++it) {
                topic.links.push_back((*it)[1]);
            }
        }
        byName[topic.name] = topics.size();
        topics.push_back(std::move(topic));
    }
    for (const auto& [name, context] : seeAlso) {
        if (const auto found = byName.find(name); found != byName.end()) topics[found->second].contexts.insert(context);
    }
    // A topic is shown too where the topics that lead to it are, as the help window follows the link.
    std::vector<std::set<int>> reached(topics.size());
    for (const Topic& topic : topics) {
        for (const std::string& name : topic.links) {
            if (const auto found = byName.find(name); found != byName.end()) {
                reached[found->second].insert(topic.contexts.begin(), topic.contexts.end());
            }
        }
    }
    for (std::size_t index = 0; index < topics.size(); ++index) topics[index].contexts.merge(reached[index]);
    return topics;
}

// A marked text as a key name: the help writes the keys as the user reads them, "Ctrl+[" or "Alt+Gray +".
std::string AsKeyName(std::string text) {
    static const std::pair<std::string_view, std::string_view> kSigns[] = {
        {"Gray +", "GrayPlus"},   {"Gray -", "GrayMinus"}, {"Gray *", "GrayStar"}, {"Gray /", "GraySlash"},
        {"Ctrl+Space", "AltTap"}, {"[", "LeftBracket"},    {"]", "RightBracket"},  {"/", "Slash"},
        {",", "Comma"},           {".", "Period"},         {"'", "Quote"},         {"\\\\", "Backslash"},
        {";", "Semicolon"},       {"=", "Equal"},          {"\\`", "Grave"}};
    for (const auto& [sign, name] : kSigns) {
        if (const std::size_t at = text.find(sign); at != std::string::npos) text.replace(at, sign.size(), name);
    }
    // A minus after a modifier is the key, not a joint.
    if (text.ends_with("+-")) text.replace(text.size() - 1, 1, "Minus");
    return text;
}

// The key code that a marked text names, as the terminal would send it; none for a text that is no key. Shift and the
// other modifiers held alone are named too, and are known.
std::optional<host::Key> KeyOf(const std::string& text) {
    static const std::regex modifiers(R"((Ctrl|Alt|Shift)(\+(Ctrl|Alt|Shift))*)");
    if (std::regex_match(text, modifiers)) return host::Key::None;
    try {
        const std::vector<host::KeyStroke> strokes = test::ParseKeys(AsKeyName(text));
        // A tap is a press and a release.
        if (strokes.size() == 1 || AsKeyName(text) == "AltTap") return strokes.front().key;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// Texts that can only be keys: with a modifier, or a function key.
bool LooksLikeAKey(const std::string& text) {
    static const std::regex shape(R"((Ctrl|Alt|Shift)\+.+|F[0-9]{1,2})");
    return std::regex_match(text, shape);
}

// The keys that only commands take: the function keys, with any modifier. Other keys also edit, move and choose in
// views, or are the hot keys of their controls, which answer them without a table.
bool IsCommandKey(const std::string& text) {
    static const std::regex shape(R"(((Ctrl|Alt|Shift)\+)*F[0-9]{1,2})");
    return std::regex_match(text, shape);
}

// An editor sequence of two keys, "Ctrl+K G", in the key table's form "^KG".
std::optional<std::string> AsSequence(const std::string& text) {
    static const std::regex shape(R"(Ctrl\+([A-Z]) ([A-Z0-9]))");
    std::smatch parts;
    if (!std::regex_match(text, parts, shape)) return std::nullopt;
    return "^" + parts[1].str() + parts[2].str();
}

// What the items of a menu bind and show, by the help context that each shows.
struct MenuKeys {
    std::multimap<int, host::Key> byContext;
    std::multimap<int, CommandId> commands;
    std::set<host::Key> everywhere;  // bound by the menu itself
};

void CollectMenuKeys(const TMenu& menu, HelpId inherited, MenuKeys& into) {
    for (const TMenuItem& item : menu.items) {
        const HelpId context = item.helpCtx != kNoHelp ? item.helpCtx : inherited;
        if (item.subMenu) {
            CollectMenuKeys(*item.subMenu, context, into);
            continue;
        }
        if (item.command != kNoCommand) into.commands.emplace(Number(context), item.command);
        std::optional<host::Key> key;
        if (item.keyCode != host::Key{}) {
            key = item.keyCode;
            into.everywhere.insert(item.keyCode);
        } else if (!item.param.empty()) {
            key = KeyOf(item.param);
        }
        if (key) into.byContext.emplace(Number(context), *key);
    }
}

// Keys that a topic names for another place than those that show it, each with that place.
const std::map<std::pair<std::string_view, std::string_view>, std::string_view> kNamedForElsewhere{
    {{"Editor", "Shift+F4"}, "the viewer, where it brings the editor back"},
    {{"LocalUserMenu", "F12"}, "the user menu's box, whose items take the function keys their titles begin with"},
    {{"CommandBlocks", "Shift+Ctrl+F1"}, "the desktop, whose event loop runs the blocks before any view"},
    {{"OutsidePrograms", "F3"}, "the panels"},
    {{"OutsidePrograms", "Alt+F3"}, "the panels"},
    {{"OutsidePrograms", "F4"}, "the panels"},
    {{"OutsidePrograms", "Alt+F4"}, "the panels"},
    {{"SystemSetup", "F3"}, "the panels"},
    {{"SystemSetup", "F4"}, "the panels"},
};

class HelpKeys : public test::MainAppTest {
protected:
    // The keys that the status line binds in a context, in every row of modifiers.
    std::set<host::Key> StatusKeys(int context) {
        std::set<host::Key> keys;
        program->statusLine->helpCtx = HelpId{static_cast<std::uint16_t>(context)};
        for (const TStatusItem& item : program->statusLine->Items()) keys.insert(item.keyCode);
        return keys;
    }

    // The keys of the status lines that bind a command, where the menu item that shows the topic works.
    std::set<host::Key> KeysBeside(CommandId command) {
        std::set<host::Key> keys;
        for (const TStatusDef& definition : program->statusLine->defs) {
            if (std::ranges::none_of(definition.items,
                                     [&](const TStatusItem& item) { return item.command == command; }))
                continue;
            for (const TStatusItem& item : definition.items) keys.insert(item.keyCode);
        }
        return keys;
    }
};

TEST_F(HelpKeys, EveryKeyThatAHelpTopicNamesIsKnownAndBoundWhereTheTopicIsShown) {
    const std::vector<Declaration> declarations =
        ReadDeclarations(std::filesystem::path(KORVALITH_SOURCE_DIR) / "resources");
    const std::vector<Topic> topics = ReadTopics(declarations);
    ASSERT_FALSE(topics.empty());

    // The main menu binds the keys of its items for every window. The editor's menu and key table bind theirs in the
    // editor, whose topics are those of its menu's items.
    MenuKeys mainMenu;
    CollectMenuKeys(*program->menuBar->menu, program->menuBar->GetHelpCtx(), mainMenu);
    const std::unique_ptr<TMenuBar> bar = LoadResource<TMenuBar>(Dlg::EditorMenu);
    ASSERT_NE(bar, nullptr);
    MenuKeys editorMenu;
    CollectMenuKeys(*bar->menu, Help::EditorMenu, editorMenu);
    std::set<int> editorContexts{Number(Help::Editor), Number(Help::EditorMenu)};
    std::set<host::Key> inEditor = editorMenu.everywhere;
    for (const auto& [context, key] : editorMenu.byContext) {
        editorContexts.insert(context);
        inEditor.insert(key);
    }
    std::set<std::string> editorSequences;
    for (const Declaration& declaration : declarations) {
        if (!declaration.head.starts_with("keytable ")) continue;
        for (const std::string& line : declaration.body) {
            const std::vector<std::string> words = Words(line.substr(0, line.find('#')));
            for (std::size_t i = 1; i < words.size(); ++i) {
                if (words[i].starts_with("^")) editorSequences.insert(words[i]);
                if (const auto key = host::KeyFromName(words[i])) inEditor.insert(*key);
            }
        }
    }

    // Keys that no table binds anywhere are answered by the views themselves, which only their own tests judge.
    std::set<host::Key> boundSomewhere = mainMenu.everywhere;
    boundSomewhere.insert(inEditor.begin(), inEditor.end());
    for (const auto& [context, key] : mainMenu.byContext) boundSomewhere.insert(key);
    for (const TStatusDef& definition : program->statusLine->defs) {
        for (const TStatusItem& item : definition.items) boundSomewhere.insert(item.keyCode);
    }

    int named = 0, judged = 0;
    for (const Topic& topic : topics) {
        std::set<host::Key> bound = mainMenu.everywhere;
        if (std::ranges::any_of(topic.contexts, [&](int context) { return editorContexts.contains(context); })) {
            bound.merge(std::set<host::Key>(inEditor));
        }
        for (const int context : topic.contexts) {
            bound.merge(StatusKeys(context));
            for (auto [at, end] = mainMenu.byContext.equal_range(context); at != end; ++at) bound.insert(at->second);
            for (auto [at, end] = mainMenu.commands.equal_range(context); at != end; ++at) {
                bound.merge(KeysBeside(at->second));
            }
        }
        for (const std::string& text : topic.marked) {
            const std::string shown = topic.where + ": help " + topic.name + " names " + text;
            if (const auto sequence = AsSequence(text)) {
                ++named;
                EXPECT_TRUE(editorSequences.contains(*sequence)) << shown << ", which the editor does not know";
                continue;
            }
            const std::optional<host::Key> key = KeyOf(text);
            if (!key) {
                EXPECT_FALSE(LooksLikeAKey(text)) << shown << ", which is no key";
                continue;
            }
            ++named;
            if (!boundSomewhere.contains(*key) || !IsCommandKey(text)) continue;
            if (kNamedForElsewhere.contains({topic.name, text})) continue;
            ++judged;
            EXPECT_TRUE(bound.contains(*key)) << shown << ", which does nothing where the topic is shown";
        }
    }
    RecordProperty("topics", static_cast<int>(topics.size()));
    RecordProperty("keysNamed", named);
    RecordProperty("keysJudged", judged);
}

}  // namespace
}  // namespace korvalith
