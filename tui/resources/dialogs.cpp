#include "tui/resources/dialogs.h"

#include "resources/tui/windows.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/resources/language.h"

namespace tui::detail {

std::unique_ptr<TDialog> LoadValidDialog(DialogId id) {
    return Application() ? Application()->ValidView(LoadResource<TDialog>(id)) : nullptr;
}

// A dialog that the desktop cannot hold whole is not run, since its hidden controls could not be reached: the user is
// told how large a screen it needs instead.
CommandId ExecOnDesktop(TDialog& dialog) {
    TDesktop* desktop = Desktop();
    if (!desktop) return Cmd::Cancel;
    if (dialog.size.x > desktop->size.x || dialog.size.y > desktop->size.y) {
        const core::TPoint screen = desktop->owner ? desktop->owner->size : desktop->size;
        const core::TPoint needed = dialog.size + screen - desktop->size;
        ShowError(Text::ScreenTooSmall, needed.x, needed.y, screen.x, screen.y);
        return Cmd::Cancel;
    }
    return desktop->ExecView(dialog);
}

namespace {

std::string Mismatch(DialogId id) {
    return "dialog " + std::to_string(Number(id)) + " of " + GetActiveLanguage() + ".DLG is of another version";
}

}  // namespace

// In English, like the fatal line, since the language's own files are in doubt.
void RefuseMismatch(DialogId id) {
    if (!Desktop()) ReportMismatch(id);
    MessageBoxStr("\x03Korvalith cannot show this window:\r\x03%s.", {Mismatch(id)}, kErrorBox);
}

void ReportMismatch(DialogId id) { FailForResourceFile(Mismatch(id)); }

}  // namespace tui::detail
