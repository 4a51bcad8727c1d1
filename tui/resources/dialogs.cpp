#include "tui/resources/dialogs.h"

#include <algorithm>

#include "resources/tui/windows.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/resources/language.h"

namespace tui {

bool FitsOrSaysWhyNot(const TView& dialog, const TGroup& place) {
    if (dialog.size.x <= place.size.x && dialog.size.y <= place.size.y) return true;
    const core::TPoint screen = Application() ? Application()->size : place.size;
    // A size that the screen already has is asked for as it is, so that only the short side grows.
    const core::TPoint least = dialog.size + screen - place.size;
    const core::TPoint needed{std::max(least.x, screen.x), std::max(least.y, screen.y)};
    ShowError(Text::ScreenTooSmall, needed.x, needed.y, screen.x, screen.y);
    return false;
}

}  // namespace tui

namespace tui::detail {

std::unique_ptr<TDialog> LoadValidDialog(DialogId id) {
    return Application() ? Application()->ValidView(LoadResource<TDialog>(id)) : nullptr;
}

std::unique_ptr<TDialog> LoadValidShippedDialog(DialogId id) {
    std::unique_ptr<core::TObject> object = LoadShippedResource(id);
    std::unique_ptr<TDialog> dialog(dynamic_cast<TDialog*>(object.get()) ? static_cast<TDialog*>(object.release())
                                                                         : nullptr);
    return Application() ? Application()->ValidView(std::move(dialog)) : nullptr;
}

CommandId ExecOnDesktop(TDialog& dialog) {
    TDesktop* desktop = Desktop();
    return desktop && FitsOrSaysWhyNot(dialog, *desktop) ? desktop->ExecView(dialog) : Cmd::Cancel;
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
