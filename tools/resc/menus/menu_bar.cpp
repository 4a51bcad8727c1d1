/*
 * Compiles a menu declaration into the stored view of a menu bar. Menu walks the lines and calls
 * itself for submenus, so the entries land in one byte string in the order of the source, each
 * menu closed by an end mark. Bar checks the total width and puts the view's own fields in front.
 * The help context passes from a menu to its lines unless they name their own.
 */
#include "tools/resc/menus/menu_bar.h"

#include <map>

#include "tools/resc/menus/keys.h"
#include "tools/resc/source/caption.h"
#include "tools/resc/stored_view.h"

namespace resc {
namespace {

// This byte precedes every entry, and the end mark stands where the next one would be.
constexpr int kItemFollows = 0xFF;
constexpr int kEndOfMenu = 0;
constexpr int kBarItemMargins = 2;
constexpr int kBoxItemMargins = 8;

class MenuCompiler {
public:
    explicit MenuCompiler(const Catalog& catalog) : catalog_(catalog) {}

    Bytes Bar(Statement& bar) {
        const int help = HelpOf(bar, 0);
        const ViewFields view{.box = {0, 0, kScreenWidth, 1},
                              .growMode = grow::Right,
                              .helpCtx = help,
                              .options = option::PreProcess,
                              .eventMask = events::WithBroadcasts};
        // Menu also fills out_, so it must run before the bytes are joined below. A bar as wide as
        // the screen is refused too.
        if (Menu(bar, help) >= kScreenWidth) Fail(bar.Where(), "the menu bar is wider than the screen");
        return Bytes().Object(type::MenuBar, view.Stored().Raw(out_));
    }

private:
    int HelpOf(Statement& statement, int inherited) const {
        const auto name = statement.Option("help");
        return name ? catalog_.Find(Kind::Help, *name, statement.Where()) : inherited;
    }

    // Returns the width that the items would take in a bar.
    int Menu(Statement& menu, int help) {
        if (menu.Children().empty()) Fail(menu.Where(), "the menu is empty");
        // Hot keys are claimed per menu, so two different menus may use the same letter.
        HotKeys hotKeys;
        int width = 0;
        for (Statement& line : menu.Children()) {
            const std::string keyword = line.Word("item, menu or -");
            if (keyword == "-") {
                // A divider is an entry without a caption, which is why a written caption must not
                // be empty. It adds nothing to the width.
                Entry(line, "", 0, 0, 0);
                continue;
            }
            if (keyword != "item" && keyword != "menu") Fail(line.Where(), "expected item, menu or -");

            const std::string caption = line.String("a caption");
            if (caption.empty()) Fail(line.Where(), "the caption is empty");
            hotKeys.Claim(line.Where(), caption);
            // The width sums up captions side by side, which has a meaning only for the bar, so
            // the recursive call below ignores its result.
            width += CaptionWidth(caption) + kBarItemMargins;
            const int ownHelp = HelpOf(line, help);
            if (keyword == "item") {
                Item(line, caption, ownHelp);
            } else {
                // Command 0 marks a submenu, whose entries follow directly and end with their own
                // mark.
                Entry(line, caption, 0, 0, ownHelp);
                Menu(line, ownHelp);
            }
        }
        out_.Byte(kEndOfMenu);
        return width;
    }

    void Item(Statement& line, const std::string& caption, int help) {
        const int command = catalog_.Find(Kind::Command, line.Word("a command"), line.Where());
        if (command == 0) Fail(line.Where(), "command 0 would stand for a submenu");

        // Code 0 stands for an item without a key.
        int keyCode = 0;
        std::string keyText;
        if (const auto name = line.Option("key")) {
            const Key key = ParseCodedKey(line.Where(), *name);
            // Unlike hot keys, these are collected over the whole bar, so a key bound in one menu
            // cannot be bound again in another.
            const auto [other, isNew] = boundKeys_.emplace(key.code, caption);
            if (!isNew) Fail(line.Where(), *name + " is bound to " + Quoted(other->second) + " too");
            keyCode = key.code;
            keyText = key.FullName();
        }
        // This changes only the text beside the caption and leaves the key code alone. A quoted
        // value is shown as written, while an unquoted one must be a key and is shown by its full
        // name.
        if (const auto shown = line.OptionToken("shows")) {
            keyText = shown->valueQuoted ? *shown->value : ParseKey(line.Where(), *shown->value).FullName();
        }
        // Caption and key text share a row of the menu box, so together they may take at most the
        // screen width less 8 columns.
        if (CaptionWidth(caption + keyText) + kBoxItemMargins > kScreenWidth) {
            Fail(line.Where(), "the item is wider than the screen");
        }
        Entry(line, caption, command, keyCode, help);
        // The key text belongs to items alone and is written even when empty; submenus and
        // dividers have none.
        out_.Str(line.Where(), keyText);
    }

    void Entry(const Statement& line, const std::string& caption, int command, int keyCode, int help) {
        constexpr int kEnabled = 0;
        out_.Byte(kItemFollows).Str(line.Where(), caption).Word(command).Byte(kEnabled).Word(keyCode).Word(help);
    }

    const Catalog& catalog_;
    std::map<int, std::string> boundKeys_;
    // Submenus append here too, so the bytes of a menu must be written strictly in order.
    Bytes out_;
};

}  // namespace

// A new compiler for each declaration keeps the bound keys of one menu bar apart from those of the
// next.
Bytes CompileMenuBar(Statement& declaration, const Catalog& catalog) { return MenuCompiler(catalog).Bar(declaration); }

}  // namespace resc
