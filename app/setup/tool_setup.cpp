/*
 * Runs the setup dialogs of the editor, the viewer and the terminal. Each public function hands
 * EditSettings a dialog and a Bind function, which pairs the dialog's fields with the settings
 * through one exchange object. The change is announced to the program only when EditSettings
 * returns true.
 */
#include <algorithm>

#include "app/settings/configuration.h"
#include "app/settings/editor_settings.h"
#include "app/settings/terminal_settings.h"
#include "app/settings/viewer_settings.h"
#include "app/setup/exchange.h"
#include "app/setup/setup_dialogs.h"
#include "resources/app/tool_setup.h"

namespace app {
namespace {

constexpr int kLeastTabSize = 2;

void BindEditor(const Exchange& exchange, Dlg::EditorSetupData& data) {
    using enum EditorSetupFlag;
    EditorSettings& editor = GetEditorSettings();
    exchange(data.options, editor.options);
    exchange(data.lineEnd, editor.defaultLineEnd);
    exchange(data.flags, editor.setupFlags,
             {MakeBackup, PersistentBlocks, TypingReplacesBlock, LockFile, SkipMemoryCheck});
    exchange(data.leftMargin, editor.leftMargin);
    exchange(data.rightMargin, editor.rightMargin);
    exchange(data.paragraphIndent, editor.paragraphIndent);
    // The clamp must come before the exchange: with a 1 in the dialog data, the value is already 2
    // when it is paired with the setting.
    data.tabSize = std::max(data.tabSize, kLeastTabSize);
    exchange(data.tabSize, editor.tabSize);
}

void BindViewer(const Exchange& exchange, Dlg::ViewerSetupData& data) {
    exchange(data.flags, GetViewerSettings().flags);
    data.tabSize = std::max(data.tabSize, kLeastTabSize);
    exchange(data.tabSize, GetViewerSettings().tabSize);
}

void BindTerminal(const Exchange& exchange, Dlg::TerminalSetupData& data) {
    using enum TermFlag;
    exchange(data.emulation, GetTerminalSettings().emulation);
    exchange(data.flags, GetTerminalSettings().termFlags,
             {NewLineMode, LocalEcho, InsertMode, AutoDownload, AbortOnLostCarrier, ConnectAlarm, CaptureRaw});
}

}  // namespace

void EditorSetup() {
    if (EditSettings(Dlg::EditorSetup, BindEditor)) AnnounceSettingsChanged();
}

void ViewerSetup() {
    if (EditSettings(Dlg::ViewerSetup, BindViewer)) AnnounceSettingsChanged();
}

bool TerminalSetup() {
    // The caller learns whether the dialog went through, and a false result comes without an
    // announcement.
    if (!EditSettings(Dlg::TerminalSetup, BindTerminal)) return false;
    AnnounceSettingsChanged();
    return true;
}

}  // namespace app
