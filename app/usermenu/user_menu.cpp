#include "app/usermenu/user_menu.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "app/directories.h"
#include "app/run/batch_file.h"
#include "app/run/hand_over.h"
#include "app/run/run_command.h"
#include "app/usermenu/menu_file.h"
#include "app/usermenu/metachars.h"
#include "app/usermenu/panel_files.h"
#include "app/usermenu/trusted_files.h"
#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/screen/window.h"
#include "core/text/numbers.h"
#include "host/files/drives.h"
#include "host/process/shell_text.h"
#include "host/text/cp866.h"
#include "host/text/names.h"
#include "resources/app/commands.h"
#include "resources/app/run.h"
#include "resources/app/user_menu.h"
#include "resources/tui/commands.h"
#include "tui/events/keyboard.h"
#include "tui/history/history_list.h"
#include "tui/menus/menu_box.h"
#include "tui/program/input_box.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/resources/strings.h"
#include "tui/text/hot_text.h"

namespace app {
namespace {

using namespace core;
using namespace tui;

constexpr int kFirstItemCommand = 1000;
constexpr int kLeastMenuWidth = 30;
constexpr int kMaxParameter = 125;
constexpr HistoryId kParameterHistory = 132;
constexpr std::string_view kMenuFile = "qv.mnu";

// A submenu box, which the status line's Esc closes alone: handed on, it would close the boxes and the dialog behind.
class TUserSubMenuBox : public TMenuBox {
public:
    using TMenuBox::TMenuBox;

    void GetEvent(TEvent& event) override {
        TMenuBox::GetEvent(event);
        if (event.IsCommand(Cmd::Cancel)) event = TEvent::OfKey(Key::Esc);
    }

    // The status line says how the menu's file is edited, where not as usual.
    HelpId GetHelpCtx() const override { return statusHelp != kNoHelp ? statusHelp : TMenuBox::GetHelpCtx(); }

    std::unique_ptr<TMenuView> NewSubView(const TRect& bounds, TMenu& subMenu, TMenuView* parent) override {
        auto box = std::make_unique<TUserSubMenuBox>(bounds, subMenu, parent);
        box->statusHelp = statusHelp;
        return box;
    }

    HelpId statusHelp = kNoHelp;
};

// The box, at least as wide as its titles ask, with keys that edit its file: F4, unless an item's title takes it, and
// Shift+F4. A menu without a file of its own has nothing to edit.
class TUserMenuBox final : public TUserSubMenuBox {
public:
    TUserMenuBox(TMenu& menu, HelpId help, int titleWidth, bool hasFile)
        : TUserSubMenuBox(TRect(), menu), hasFile_(hasFile) {
        options.Set(kCentered);
        helpCtx = help;
        leastTextWidth = titleWidth;
        if (!hasFile) {
            statusHelp = Help::TypeUserMenu;
        } else if (HotKey(Key::F4)) {
            statusHelp = Help::UserMenuF4Taken;
        }
    }

    void GetEvent(TEvent& event) override {
        TUserSubMenuBox::GetEvent(event);
        const bool f4Edits = statusHelp != Help::UserMenuF4Taken;
        if (hasFile_ &&
            ((event.IsKey(Key::F4) && f4Edits) || event.IsKey(Key::ShiftF4) || event.IsCommand(Cmd::EditUserMenu))) {
            editWanted = true;
            event = TEvent::OfKey(Key::Esc);
        }
    }

    bool editWanted = false;

private:
    bool hasFile_;
};

// The nearest qv.mnu from the current directory up to its root.
std::optional<std::string> LocalMenuFile() {
    std::string dir = GetDirEx();
    for (;;) {
        const std::string path = MatchCase(WithSeparator(dir) + std::string(kMenuFile));
        if (FileExists(path)) return path;
        const std::string parent = WithoutSeparator(GetDirPart(WithoutSeparator(dir)));
        if (parent.empty() || parent == dir || WithSeparator(parent) == WithSeparator(dir)) return std::nullopt;
        dir = parent;
    }
}

std::string MainMenuFile() { return MatchCase(StartDirectory() + "QV.MNU"); }

// The items of one level from `next` on, with the deeper ones below each as its submenu. A shallower item ends a
// submenu; the top menu takes them all.
TMenu BuildUserMenu(const std::vector<UserMenuItem>& items, std::size_t& next, HelpId help, bool top = false) {
    TMenu menu;
    const int level = items[next].level;
    while (next < items.size() && (top || items[next].level >= level)) {
        const std::size_t index = next++;
        const UserMenuItem& item = items[index];
        if (next < items.size() && items[next].level > item.level) {
            TMenu sub = BuildUserMenu(items, next, help);
            menu.NewSubMenu(item.title.empty() ? GetString(Text::EmptyMenuLine) : item.title, help, std::move(sub));
            continue;
        }
        if (item.title.empty() && menu.Count() > 0) {
            menu.NewLine();
            continue;
        }
        const std::string title = item.title.empty() ? GetString(Text::EmptyMenuLine) : item.title;
        // The title names its key already.
        menu.NewItem(title, "", item.hotKey, CommandId(kFirstItemCommand + static_cast<int>(index)), help);
    }
    return menu;
}

std::vector<UserMenuItem> WithShownTitles(std::vector<UserMenuItem> items, const PanelFilesQuery& files) {
    for (UserMenuItem& item : items) item.title = ExpandMetachars(item.title, files, RawForm::Title);
    return items;
}

// The parameter for %3, when the block asks for one. None when the user cancels.
std::optional<std::string> AskParameter(const MenuBlock& block, const PanelFilesQuery& files) {
    if (!block.asksParameter) return std::string();
    std::string text = ExpandMetachars(block.defaultText, files, RawForm::Plain);
    const std::string label = block.label.empty() ? GetString(Text::ParameterLabel) : block.label;
    if (InputBox(GetString(Text::ParameterTitle), label, text, kMaxParameter, kParameterHistory) != Cmd::Ok) {
        return std::nullopt;
    }
    return text;
}

// The block as a batch, with "@echo off" first unless it starts as a script of another shell would.
std::optional<std::string> ComposeBatch(const MenuBlock& block, const PanelFilesQuery& files) {
    host::ShellText batch;
    bool first = true;
    for (const std::string& line : block.commands) {
        if (first && !line.starts_with("/*") && !line.starts_with("#")) batch.Append("@echo off\n");
        first = false;
        if (!ExpandMetachars(batch, line, files)) {
            ShowError(Text::OutOfReach);
            return std::nullopt;
        }
        batch.Append("\n");
    }
    return batch.Text();
}

// Each name as the host spells it, ended by a NUL, which no name holds: a line break in a name stays in it. A name
// that begins with "-" gets "./", so that no program that takes the list as words reads it as an option. Nothing, once
// the user has been told why, when a name cannot be passed or the file cannot be written.
std::optional<std::string> WriteList(const std::vector<std::string>& names, const std::string& path) {
    if (names.empty()) return std::string();
    std::string entries;
    for (const std::string& name : names) {
        const bool isPath = name.find('\\') != std::string::npos || name.find(':') != std::string::npos;
        const host::Result<std::string> hostName =
            isPath ? host::TheDrives().HostPathOf(name) : host::Result<std::string>(host::ToHostName(name));
        if (!hostName) {
            ShowError(Text::OutOfReach);
            return std::nullopt;
        }
        if (hostName->starts_with('-')) entries += "./";
        entries += *hostName;
        entries += '\0';
    }
    if (!WriteInstanceFile(path, entries)) return std::nullopt;
    return path;
}

void EraseLists(const PanelLists& lists) {
    if (!lists.active.empty()) EraseQuiet(lists.active);
    if (!lists.other.empty()) EraseQuiet(lists.other);
}

// Runs the block of the item at `index`, after asking for its parameter.
void RunItem(const std::vector<std::string>& lines, const UserMenuItem& item, const std::string& menuPath) {
    const PanelFilesQuery files = AskPanelFiles();
    const MenuBlock block = ReadMenuBlock(lines, item);
    const auto batch = ComposeBatch(block, files);
    if (!batch) return;
    if (!MayRunCommandFrom(menuPath, block.commands.empty() ? "" : block.commands.front())) return;
    const auto parameter = AskParameter(block, files);
    if (!parameter) return;

    const std::optional<PanelLists> lists = WritePanelLists();
    if (!lists) return;
    const auto command = WriteBatchFile(*batch, {lists->active, lists->other, *parameter});
    if (!command) return EraseLists(*lists);
    if (!CloseDiskEditors()) return EraseLists(*lists);
    GetRunState().loaderOption = item.loaderOption;
    ExecCommandLine(*command);
    EraseLists(*lists);
}

void ShowMenu(const std::string& path, bool main, bool isOwnFile) {
    const std::string savedTitle = HostWindow().appTitle;
    SetAppTitle(GetString(Text::UserMenuTitle));
    const auto lines = ReadMenuLines(path);
    if (isOwnFile) EraseQuiet(path);
    if (!lines) {
        SetAppTitle(savedTitle);
        return ShowError(Text::NoUserMenu);
    }
    const std::vector<UserMenuItem> items = WithShownTitles(ReadMenuItems(*lines), AskPanelFiles());
    if (items.empty()) return SetAppTitle(savedTitle);

    std::size_t next = 0;
    TMenu menu = BuildUserMenu(items, next, main ? Help::MainUserMenu : Help::LocalUserMenu, true);
    int titleWidth = kLeastMenuWidth;
    for (const UserMenuItem& item : items) {
        if (item.level == 1) titleWidth = std::max(titleWidth, CStrLen(item.title));
    }
    for (;;) {
        TUserMenuBox box(menu, main ? Help::MainUserMenu : Help::LocalUserMenu, titleWidth, !isOwnFile);
        const CommandId choice = Application()->ExecView(box);
        const int index = static_cast<int>(choice) - kFirstItemCommand;
        if (box.editWanted && !isOwnFile) {
            Application()->PutCommand(main ? Cmd::EditMainMenu : Cmd::EditLocalMenu);
            break;
        }
        if (index < 0 || index >= static_cast<int>(items.size())) break;
        const auto at = static_cast<std::size_t>(index);
        // An item with a submenu is not a command of its own.
        if (at + 1 < items.size() && items[at + 1].level > items[at].level) continue;
        SetAppTitle(savedTitle);
        return RunItem(*lines, items[at], path);
    }
    SetAppTitle(savedTitle);
}

}  // namespace

std::optional<PanelLists> WritePanelLists() {
    const PanelFilesQuery query = AskPanelFileLists();
    const std::optional<std::string> active = WriteList(query.activeNames, InstanceFileName(".LST"));
    if (!active) return std::nullopt;
    const std::optional<std::string> other =
        WriteList(query.otherNames, SwapDirectory() + "$QV" + IntToStr(LoaderInstance()) + ".LST");
    if (other) return PanelLists{*active, *other};
    EraseLists({*active, std::string()});
    return std::nullopt;
}

void UserMenu(bool main) {
    std::optional<std::string> path = main ? std::nullopt : LocalMenuFile();
    if (!path) path = MainMenuFile();
    if (!FileExists(*path)) return ShowError(Text::NoUserMenu);
    ShowMenu(*path, main, false);
}

void UserMenuFromFile(std::string_view path) { ShowMenu(std::string(path), false, true); }

std::optional<std::string> RunCommandBlock(int number) {
    std::optional<CommandBlock> found;
    std::string path;
    for (const std::string& candidate : {MatchCase("QV.XRN"), MatchCase(StartDirectory() + "QV.XRN")}) {
        const auto lines = ReadMenuLines(candidate);
        if (lines && (found = FindCommandBlock(*lines, number))) {
            path = candidate;
            break;
        }
    }
    if (!found) return std::nullopt;

    const PanelFilesQuery files = AskPanelFiles();
    // A session prefix asks for a session of its own, which only OS/2 has; here the block runs as any other.
    const auto batch = ComposeBatch(found->block, files);
    if (!batch) return std::nullopt;
    if (!MayRunCommandFrom(path, found->block.commands.empty() ? "" : found->block.commands.front())) {
        return std::nullopt;
    }
    MenuBlock block = found->block;
    if (block.label.empty()) block.label = GetString(Text::ParameterLabel);
    const auto parameter = AskParameter(block, files);
    if (!parameter) return std::nullopt;

    const std::optional<PanelLists> lists = WritePanelLists();
    if (!lists) return std::nullopt;
    const auto command = WriteBatchFile(*batch, {lists->active, lists->other, *parameter});
    if (!command) EraseLists(*lists);
    return command;
}

}  // namespace app
