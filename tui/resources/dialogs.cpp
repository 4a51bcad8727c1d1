#include "tui/resources/dialogs.h"

#include "tui/program/program.h"
#include "tui/resources/language.h"

namespace tui::detail {

std::unique_ptr<TDialog> LoadValidDialog(DialogId id) {
    return Application() ? Application()->ValidView(LoadResource<TDialog>(id)) : nullptr;
}

CommandId ExecOnDesktop(TDialog& dialog) { return Desktop() ? Desktop()->ExecView(dialog) : Cmd::Cancel; }

void ReportMismatch(DialogId id) {
    FailForResourceFile("dialog " + std::to_string(Number(id)) + " of " + GetActiveLanguage() +
                        ".DLG is of another version");
}

}  // namespace tui::detail
