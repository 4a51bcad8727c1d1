#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "app/open/open_file.h"
#include "comm/phone/phone_book_dialog.h"
#include "desk/ascii/ascii_table.h"
#include "desk/calculator/calculator_window.h"
#include "desk/cdplayer/cd_track_keypad.h"
#include "desk/dbf/dbf_memo_view.h"
#include "disktools/sysinfo/system_info.h"
#include "resources/app/commands.h"
#include "resources/editor/editor.h"
#include "tests/support/main/main_app_test.h"
#include "tui/dialogs/dialog.h"
#include "tui/program/desktop.h"
#include "tui/program/input_box.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/resource_file.h"

// Every dialog of the dialog file fits the desktop of an 80 x 25 screen, whose bottom rows the command line and the
// status line take; on a 40 x 12 screen each one either fits or says that the screen is too small. The walk goes over
// every entry of the loaded file, so that a dialog declared later is walked too.

namespace korvalith {
namespace {

using namespace tui;

class DialogSizes : public test::MainAppTest {
protected:
    // Every dialog of the file, loaded as the program loads it.
    template <class Check>
    int Walk(const Check& check) {
        int walked = 0;
        const TResourceFile& file = OpenResourceFile();
        for (int entry = 0; entry < file.Count(); ++entry) {
            std::unique_ptr<core::TObject> object = file.Get(DialogId(entry));
            auto* dialog = dynamic_cast<TDialog*>(object.get());
            if (!dialog) continue;
            ++walked;
            check(entry, *dialog);
        }
        return walked;
    }

    static bool Fits(const TView& dialog) {
        return dialog.size.x <= Desktop()->size.x && dialog.size.y <= Desktop()->size.y;
    }
};

TEST_F(DialogSizes, EveryDialogFitsTheDesktopOfAnEightyByTwentyFiveScreen) {
    Send(Cmd::NewPanelWindow);
    ASSERT_EQ(program->size, (core::TPoint{80, 25}));
    const int walked = Walk([](int entry, const TDialog& dialog) {
        EXPECT_TRUE(Fits(dialog)) << "dialog " << entry << " \"" << dialog.title << "\" is " << dialog.size.x << " x "
                                  << dialog.size.y << ", and the desktop " << Desktop()->size.x << " x "
                                  << Desktop()->size.y;
    });
    EXPECT_GT(walked, 100);
}

TEST_F(DialogSizes, OnAFortyByTwelveScreenEveryDialogFitsOrSaysThatItCannot) {
    terminal.Resize({40, 12});
    Play();
    ASSERT_EQ(program->size, (core::TPoint{40, 12}));
    int refused = 0;
    Walk([&](int entry, TDialog& dialog) {
        if (Fits(dialog)) return;
        ++refused;
        const std::string needs =
            "needs a screen of " + std::to_string(std::max(dialog.size.x + 40 - Desktop()->size.x, 40)) + "x";
        terminal
            .Then([&, entry] { EXPECT_TRUE(terminal.Shows(needs)) << "dialog " << entry << "\n"
                                                                  << terminal.Text(); })
            .Press("Enter");
        EXPECT_EQ(detail::ExecOnDesktop(dialog), Cmd::Cancel) << entry;
    });
    EXPECT_GT(refused, 0);
}

// The dialogs and windows that the code builds and runs straight on the desktop say so too, rather than hide their
// buttons.
TEST_F(DialogSizes, OnAFortyByTwelveScreenTheDialogsBuiltByTheCodeSayThatTheyCannot) {
    drive.Write("a.txt", "hello\n");
    terminal.Resize({40, 12});
    Play();
    struct Opening {
        const char* name;
        const char* keys;  // pressed in what `run` opens first, to open the dialog from there
        std::function<void()> run;
    };
    const Opening dialogs[] = {
        {"the memo of a database field", "", [] { desk::RunMemoDialog("memo"); }},
        {"the keypad of the CD player's tracks", "", [] { static_cast<void>(desk::RunTrackKeypad(20)); }},
        {"system information", "", [] { disktools::ShowSystemInfo(); }},
        {"the calculator of an input line", "", [] { static_cast<void>(desk::RunCalculator("")); }},
        {"the character table of the menu", "", [] { desk::RunAsciiTable(); }},
        {"the character table of an input line", "Ctrl+B",
         [] {
             std::string text;
             InputBox("Box", "~T~ext", text, 10);
         }},
        {"the character table of the editor", "",
         [this] {
             app::OpenBuiltInEditor("C:\\a.txt");
             Send(Cmd::EditorSpecialChar);
         }},
        {"the phone book", "", [] { comm::PhoneBookDialog(false); }},
    };
    for (const Opening& opening : dialogs) {
        bool told = false;
        if (*opening.keys) terminal.Press(opening.keys);
        terminal.Then([&] { told = terminal.Shows("needs a screen of"); }).Press("Esc");
        if (*opening.keys) terminal.Press("Esc");
        opening.run();
        EXPECT_TRUE(told) << opening.name;
    }
}

}  // namespace
}  // namespace korvalith
