#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/tui/commands.h"
#include "tests/support/tui/tui_test.h"
#include "tui/menus/status_line.h"
#include "tui/views/command_set.h"
#include "tui/views/window.h"

// A click on any cell of a key that the status line shows gives that key's command, in every set of keys that the
// resources declare: the place that a click acts on covers the text drawn there. The sets are read from the loaded
// status line, so that one declared later is walked too.

namespace tui {
namespace {

// A window in the help context of a set of keys, which notes the commands that reach it.
class Listener : public TWindow {
public:
    explicit Listener(HelpId context) : TWindow(core::TRect(0, 0, 20, 5), "Listener") { helpCtx = context; }

    void HandleEvent(TEvent& event) override {
        if (event.what == EventKind::Command) {
            heard.push_back(event.command);
            return ClearEvent(event);
        }
        TWindow::HandleEvent(event);
    }

    std::vector<CommandId> heard;
};

class StatusClicks : public test::TuiTest {};

TEST_F(StatusClicks, AClickOnEveryCellOfAShownKeyGivesItsCommand) {
    TStatusLine& line = *program.statusLine;
    EnableCommands(TCommandSet::Range(CommandId{0}, CommandId{TCommandSet::kLimit - 1}));
    const int row = line.MakeGlobal({0, 0}).y;
    int clicked = 0;
    for (const TStatusDef& def : line.defs) {
        auto* listener = Open<Listener>(def.min);
        line.Update();
        line.DrawView();
        int x = 0;
        for (const TStatusItem& item : def.items) {
            // Only the plain row; the others show while a modifier is held.
            if (item.text.empty() || std::string("^-+:").find(item.text.front()) != std::string::npos) continue;
            std::string shown = item.text;
            std::erase(shown, '~');
            if (x + std::ssize(shown) >= line.size.x) break;
            // Each key is drawn with a blank on either side, from where the one before it ended.
            for (int cell = x + 1; cell <= x + std::ssize(shown); ++cell) {
                ASSERT_EQ(terminal.At(cell, row).ch, shown[static_cast<std::size_t>(cell - x - 1)])
                    << "set " << Number(def.min) << ": \"" << shown << "\" is not drawn at " << x + 1;
                // The menu bar takes its own command before any window, and opens.
                if (item.command == kNoCommand || item.command == Cmd::Menu) continue;
                listener->heard.clear();
                terminal.Click(cell, row);
                Play();
                EXPECT_EQ(listener->heard, std::vector<CommandId>{item.command})
                    << "set " << Number(def.min) << ": a click on cell " << cell << " of \"" << shown << "\"";
                ++clicked;
            }
            x += std::ssize(shown) + 2;
        }
        listener->Close();
    }
    EXPECT_GT(clicked, 1000);
}

}  // namespace
}  // namespace tui
