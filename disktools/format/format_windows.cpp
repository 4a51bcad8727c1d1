/*
 * Builds two centred windows for a format: a bare one with a line of text, and a dialog that lists
 * file names and asks yes or no. The first is handed to the caller, who owns it and decides when
 * it appears. The second is run to its end here, so the caller gets only the answer. Both are laid
 * out from 0, 0 and leave their place on the screen to the centring option.
 */
#include "disktools/format/format_windows.h"

#include "resources/disktools/format.h"
#include "resources/tui/commands.h"
#include "resources/tui/message_box.h"
#include "tui/dialogs/button.h"
#include "tui/dialogs/dialog.h"
#include "tui/dialogs/static_text.h"
#include "tui/lists/list_box.h"
#include "tui/program/program.h"
#include "tui/resources/strings.h"
#include "tui/views/scroll_bar.h"

namespace disktools {

using namespace core;
using namespace tui;

namespace {

constexpr TRect kPhaseBounds{0, 0, 40, 5};
constexpr TRect kWarningBounds{0, 0, 41, 17};
constexpr std::string_view kWarningTitle = "WARNING";
// The centring mark of a static text.
constexpr char kCentred = '\x03';

}  // namespace

std::unique_ptr<TWindow> MakePhaseWindow(const std::string& text) {
    auto window = std::make_unique<TWindow>(kPhaseBounds, std::string(), Numbering::None);
    window->flags = {};
    window->options.Set(kCentered);
    window->Insert(std::make_unique<TStaticText>(TRect{1, 2, 39, 3}, kCentred + text));
    return window;
}

bool KeepFoundFiles(char letter, const std::vector<std::string>& files) {
    auto dialog = std::make_unique<TDialog>(kWarningBounds, std::string(kWarningTitle));
    dialog->options.Set(kCentered);
    dialog->helpCtx = Help::Formatting;
    dialog->Insert(std::make_unique<TStaticText>(TRect{1, 2, 40, 4}, kCentred + GetString(Text::FormatFoundFilesOn) +
                                                                         letter + GetString(Text::FormatFoundFiles)));
    // The bar goes in before the list, which takes a pointer to it. The dialog owns both, so the
    // plain pointers from Insert hold only while it lives.
    auto* bar = dialog->Insert(std::make_unique<TScrollBar>(TRect{30, 5, 31, 10}));
    auto list = std::make_unique<TListBox>(TRect{10, 5, 30, 10}, 1, bar);
    std::vector<std::string> shown;
    shown.reserve(files.size());
    for (const std::string& name : files) shown.push_back("  " + name);
    list->NewList(std::move(shown));
    TListBox* found = dialog->Insert(std::move(list));
    dialog->Insert(std::make_unique<TStaticText>(TRect{1, 11, 40, 13}, kCentred + GetString(Text::FormatOverwrite)));
    dialog->Insert(std::make_unique<TButton>(TRect{8, 14, 18, 16}, GetString(Text::Yes), Cmd::Ok,
                                             ButtonFlags{ButtonFlag::Default}));
    dialog->Insert(std::make_unique<TButton>(TRect{22, 14, 32, 16}, GetString(Text::No), Cmd::Cancel));
    found->Select();
    // Only OK, which the Yes button sends, gives false. No, another way of closing, or a run
    // without an application keeps the files.
    return !Application() || Application()->ExecDialog(std::move(dialog)) != Cmd::Ok;
}

}  // namespace disktools
