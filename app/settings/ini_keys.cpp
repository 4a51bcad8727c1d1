/*
 * Ties the keys of QV.INI to the variables that hold their settings, in whichever layer of the
 * program those live. BindKeys collects the addresses in one table; IniKeys builds it on first use
 * and hands out a view of it. The code that loads, saves and caches QV.INI walks this table and
 * works through the pointers, so a value read there lands directly in the live setting. An entry
 * also fixes where its value stands in the binary settings block.
 */
#include "app/settings/ini_keys.h"

#include <vector>

#include "app/settings/desk_settings.h"
#include "app/settings/editor_settings.h"
#include "app/settings/file_op_settings.h"
#include "app/settings/interface_settings.h"
#include "app/settings/panel_settings.h"
#include "app/settings/system_settings.h"
#include "app/settings/view_modes.h"
#include "app/settings/viewer_settings.h"
#include "core/clipboard/clipboard.h"
#include "core/files/drive_settings.h"
#include "core/screen/screen.h"
#include "core/screen/window.h"
#include "tui/resources/language.h"
#include "tui/settings.h"

using namespace core;
using namespace tui;

namespace app {
namespace {

// Lets a one-byte enumeration, flag set or character enter the table as a plain byte. The size
// constraint makes a wider type, such as an enumeration based on std::uint16_t, fail to compile
// instead of having just one of its bytes read and written. Nothing here checks the range, so an
// enumeration can receive a number that none of its enumerators has.
template <class T>
requires(sizeof(T) == 1) std::uint8_t* Byte(T& setting) { return reinterpret_cast<std::uint8_t*>(&setting); }

// The pointers lead into the settings objects themselves, so those must keep their addresses for
// as long as the table is used. Key names have to differ across sections too, because SaveIni
// picks a single key by its name alone.
std::vector<IniKey> BindKeys() {
    TUiSettings& ui = UiSettings();
    SystemSettings& system = GetSystemSettings();
    InterfaceSettings& interface = GetInterfaceSettings();
    PanelSettings& panels = GetPanelSettings();
    ViewModeSettings& modes = GetViewModes();
    FileOpSettings& fileOps = GetFileOpSettings();
    EditorSettings& editor = GetEditorSettings();
    ViewerSettings& viewer = GetViewerSettings();
    DeskSettings& desk = GetDeskSettings();
    // The offsets are the layout of the stored block, so fields must not overlap. A text has its
    // capacity plus one byte reserved: PanelDescrArvid at 28 with capacity 255 ends where
    // PanelDescrArc begins, 28 + 256 = 284. A std::int32_t takes four bytes, as MaxClipboardSize
    // does from 1352 to 1355. OptionFlags at 1711 fills the last of the 1712 bytes, so a key
    // placed behind it needs a larger kSettingsBlockSize.
    return {
        {"Interface", "CutDriveInfo", 0, &panels.cutDriveInfo},
        {"Interface", "DriveInfoType", 1, Byte(panels.driveInfoType)},
        {"Interface", "WinManagerSelectNext", 2, &interface.winManagerSelectNext},
        {"Interface", "DriveSelectVCenter", 3, &panels.driveSelectVCenter},
        {"Interface", "SystemMenuChar", 4, Byte(ui.systemMenuChar)},
        {"Interface", "HorizScrollBarChars", 6, &ui.horizScrollBarChars, 6},
        {"Interface", "VertScrollBarChars", 14, &ui.vertScrollBarChars, 6},
        {"Interface", "FadeDelay", 21, Byte(Screen().fadeDelay)},
        {"Interface", "ReflectCopyDirection", 22, &panels.reflectCopyDirection},
        {"Interface", "ReuseViewers", 23, Byte(viewer.reuseViewers)},
        {"Interface", "ReuseEditors", 24, Byte(editor.reuseEditors)},
        {"Interface", "HistoryErrorBeep", 25, &ui.historyErrorBeep},
        {"Interface", "PreserveMenuPositions", 26, &interface.preserveMenuPositions},
        {"Interface", "PanelDescrArvid", 28, &modes.tape.names, 255},
        {"Interface", "PanelDescrArc", 284, &modes.archive.names, 255},
        {"Interface", "PanelDescrTemp", 540, &modes.temp.names, 255},
        {"Interface", "PanelDescrFind", 796, &modes.find.names, 255},
        {"Interface", "PanelDescrDrive", 1052, &modes.drive.names, 255},
        {"Interface", "UseEnterInViewer", 1308, Byte(viewer.useEnterInViewer)},
        {"Interface", "UseF3InViewer", 1309, Byte(viewer.useF3InViewer)},
        {"Interface", "PoorFrames", 1310, &ui.poorFrames},
        {"Interface", "HistoryButtonChars", 1312, &ui.historyButtonChars, 4},
        {"Interface", "ShowCopyTime", 1317, &fileOps.showCopyTime},
        {"Clock", "AutoDisableSecondsWNT", 1318, &interface.clock.autoDisableSecondsWnt},
        {"Clock", "ShowSeconds", 1319, &interface.clock.showSeconds},
        {"Clock", "BlinkSeparator", 1320, &interface.clock.blinkSeparator},
        {"Clock", "ShowCentury", 1321, &interface.clock.showCentury},
        {"Clock", "ShowDayOfWeek", 1322, &interface.clock.showDayOfWeek},
        {"Clock", "DaysOfWeek", 1324, &interface.clock.daysOfWeek, 23},
        {"Clock", "RightAlignClock", 1348, &interface.clock.rightAlignClock},
        {"Jotterix", "InsertDate", 1349, &editor.jotterixInsertDate},
        {"Jotterix", "LineChar", 1350, Byte(editor.jotterixLineChar)},
        {"Game", "EnableGame", 1351, &ui.enableGame},
        {"Clipboard", "SaveClipboardOnExit", 1356, &system.saveClipboardOnExit},
        {"Clipboard", "MaxClipboardSize", 1352, &TheClipboard().maxClipboardSize},
        {"Kernel", "UseLFN", 1357, &GetDriveSettings().useLfn},
        {"Kernel", "AutoSave", 1358, &system.autoSave},
        {"Kernel", "ShowKeyCode", 1359, Byte(interface.showKeyCode)},
        {"Kernel", "CopyLimit", 1360, &fileOps.copyLimit},
        {"Kernel", "HandleChDirCommand", 1364, &system.handleChDirCommand},
        {"Kernel", "StoreVideoMode", 1365, Byte(system.storeVideoMode)},
        {"Kernel", "SmartWindowsBoxClose", 1366, &HostWindow().smartWindowsBoxClose},
        {"Kernel", "DoVESATest", 1367, &system.doVesaTest},
        {"Kernel", "AltGrAsAlt", 1368, &ui.altGrAsAlt},
        {"Editor", "UnlimitUnindent", 1369, &editor.unlimitUnindent},
        {"Editor", "Koi8rKeyMap", 1370, &editor.koi8rKeyMap},
        {"Editor", "DrawRShift", 1371, &editor.drawRShift},
        {"Editor", "AutoScopeDetect", 1372, &editor.autoScopeDetect},
        {"Editor", "ShowBookmarks", 1373, &editor.showBookmarks},
        {"Editor", "FastBookmark", 1374, &editor.fastBookmark},
        {"Editor", "DefCodePage", 1376, &editor.defCodePage, 9},
        {"Editor", "FastSearchDeep", 1386, &editor.fastSearchDeep},
        {"Editor", "WinManagerPosToEdit", 1390, &interface.winManagerPosToEdit},
        {"Editor", "AutoBracketPairs", 1392, &editor.autoBracketPairs, 255},
        {"Editor", "RecombineLongLines", 1648, &editor.recombineLongLines},
        {"FilePanels", "ShowFileMask", 1649, &panels.showFileMask},
        {"FilePanels", "ShowLongName", 1650, Byte(panels.showLongName)},
        {"FilePanels", "AlignLFNInBottom", 1651, Byte(panels.alignLfnInBottom)},
        {"FilePanels", "LFNCutSide", 1652, Byte(panels.lfnCutSide)},
        {"FilePanels", "QuickRenameInDialog", 1653, &panels.quickRenameInDialog},
        {"FilePanels", "QuickSearchType", 1654, &panels.quickSearchByMask},
        {"NetInfo", "NoLevelsInfo", 1655, &desk.noLevelsInfo},
        {"Language", "ActiveLanguage", 1656, &LanguageSettings().activeLanguage, 9},
        {"Language", "HelpLanguageOverride", 1666, &LanguageSettings().helpLanguageOverride, 9},
        {"Language", "ShowLanguageMenu", 1676, &interface.showLanguageMenu},
        {"Calendar", "ShowOnStartup", 1677, &desk.calendar.showOnStartup},
        {"Calendar", "SundayFirst", 1678, Byte(desk.calendar.sundayFirst)},
        {"Calendar", "DefaultInfo", 1680, &desk.calendar.defaultInfo, 30},
        {"Calendar", "OptionFlags", 1711, Byte(desk.calendar.optionFlags)},
    };
}

}  // namespace

std::span<const IniKey> IniKeys() {
    // Built on the first call and not changed afterwards, so the returned span stays valid until
    // static objects are destroyed at program end.
    static const std::vector<IniKey> keys = BindKeys();
    return keys;
}

}  // namespace app
