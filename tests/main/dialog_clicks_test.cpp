#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "resources/app/commands.h"
#include "tests/support/main/main_app_test.h"
#include "tui/dialogs/cluster.h"
#include "tui/dialogs/dialog.h"
#include "tui/program/desktop.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/resource_file.h"

// A click on the caption of an item of a check box, radio button or multi-state cluster acts on that item, in every
// dialog of the dialog file: the place that a click acts on covers the text drawn there. The dialogs are walked from
// the loaded file, so that one declared later is walked too.

namespace korvalith {
namespace {

using namespace tui;

struct ItemClick {
    TCluster* cluster;
    int item;
    core::TPoint at;  // the middle of the caption on the screen
};

std::string Caption(const std::string& text) {
    std::string shown = text;
    std::erase(shown, '~');
    return shown;
}

class DialogClicks : public test::MainAppTest {
protected:
    // Whether a caption that ends before the cell is whole: blanks follow it to the cluster's edge or to the next item.
    bool EndsItem(const TCluster& cluster, int x, int y) const {
        const int right = cluster.MakeGlobal({cluster.size.x, 0}).x;
        while (x < right && terminal.At(x, y).ch == ' ') ++x;
        return x >= right || terminal.At(x, y).ch == '(' || terminal.At(x, y).ch == '[';
    }

    // Where the screen shows the caption, inside the cluster, behind the box or the brackets of its mark.
    std::optional<core::TPoint> Find(const TCluster& cluster, const std::string& caption) const {
        const core::TPoint origin = cluster.MakeGlobal({0, 0});
        for (int y = origin.y; y < origin.y + cluster.size.y; ++y) {
            for (int x = origin.x + 2; x + std::ssize(caption) <= origin.x + cluster.size.x; ++x) {
                const char mark = terminal.At(x - 2, y).ch;
                bool equal = terminal.At(x - 1, y).ch == ' ' && (mark == ')' || mark == ']');
                for (int i = 0; equal && i < std::ssize(caption); ++i) {
                    equal = terminal.At(x + i, y).ch == caption[static_cast<std::size_t>(i)];
                }
                if (equal && EndsItem(cluster, x + static_cast<int>(caption.size()), y)) {
                    return core::TPoint{x + static_cast<int>(caption.size()) / 2, y};
                }
            }
        }
        return std::nullopt;
    }

    std::vector<ItemClick> ClicksOf(TDialog& dialog) {
        std::vector<ItemClick> clicks;
        dialog.ForEach([&](TView& view) {
            auto* cluster = dynamic_cast<TCluster*>(&view);
            if (!cluster || !cluster->Exposed()) return;
            for (int item = 0; item < cluster->Count(); ++item) {
                const std::string caption = Caption(cluster->strings[static_cast<std::size_t>(item)]);
                if (caption.empty() || !cluster->ButtonState(item)) continue;
                const auto at = Find(*cluster, caption);
                EXPECT_TRUE(at) << "\"" << caption << "\" is not drawn in its cluster of \"" << dialog.title << "\"";
                if (at) clicks.push_back({cluster, item, *at});
            }
        });
        return clicks;
    }
};

TEST_F(DialogClicks, AClickOnAnItemsCaptionActsOnThatItemInEveryDialog) {
    Send(Cmd::NewPanelWindow);
    const TResourceFile& file = OpenResourceFile();
    int clicked = 0;
    for (int entry = 0; entry < file.Count(); ++entry) {
        std::unique_ptr<core::TObject> object = file.Get(DialogId(entry));
        auto* dialog = dynamic_cast<TDialog*>(object.get());
        if (!dialog) continue;
        std::vector<ItemClick> clicks;
        terminal.Then([&] { clicks = ClicksOf(*dialog); }).Press("Esc");
        detail::ExecOnDesktop(*dialog);

        for (const ItemClick& click : clicks) {
            const int before = click.cluster->MultiMark(click.item);
            terminal.Click(click.at.x, click.at.y).Then([&, before] {
                const bool acted = click.cluster->MultiMark(click.item) != before || click.cluster->Mark(click.item);
                EXPECT_TRUE(acted) << "dialog " << entry << " \"" << dialog->title << "\": a click on \""
                                   << Caption(click.cluster->strings[static_cast<std::size_t>(click.item)])
                                   << "\" did not act on it";
            });
            ++clicked;
        }
        terminal.Press("Esc");
        detail::ExecOnDesktop(*dialog);
    }
    EXPECT_GT(clicked, 300);
}

}  // namespace
}  // namespace korvalith
