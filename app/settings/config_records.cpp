/*
 * Lays out the records of the configuration file, with one function for both directions.
 * `RecordFields` either reads the next field into a setting or writes the setting out, so the
 * order and widths of the calls are the file format, and changing them makes stored files
 * unreadable. `kRecords` ties each function to its tag and fixes the order of writing. The
 * settings themselves live behind global accessors, and several functions correct a value just
 * after its field, since a file can hold one that the program does not know. Those corrections run
 * while writing as well, so they must leave valid settings unchanged.
 */
#include "app/settings/config_records.h"

#include <algorithm>

#include "app/history/history_file.h"
#include "app/settings/archive_settings.h"
#include "app/settings/configuration.h"
#include "app/settings/confirmations.h"
#include "app/settings/desk_settings.h"
#include "app/settings/editor_settings.h"
#include "app/settings/file_groups.h"
#include "app/settings/file_op_settings.h"
#include "app/settings/panel_settings.h"
#include "app/settings/saver_settings.h"
#include "app/settings/system_settings.h"
#include "app/settings/terminal_settings.h"
#include "app/settings/view_modes.h"
#include "app/settings/viewer_settings.h"
#include "core/files/drive_settings.h"
#include "core/files/name_column.h"
#include "core/screen/screen.h"
#include "core/screen/vga_palette.h"
#include "core/text/country.h"
#include "tui/colors/palette.h"
#include "tui/settings.h"

using namespace core;
using namespace tui;

namespace app {
namespace {

// One more than the longest string a stream stores. `UuFields` takes it as the full size of a text
// field.
constexpr std::size_t kFullTextSize = TStream::kMaxStrLength + 1;

void SystemSetupFields(RecordFields& fields) {
    SystemSettings& system = GetSystemSettings();
    fields.Value(system.flags);
    ScreenModeFields(fields);
    fields.Text(system.tempDirectory);
    // The template argument fixes the width in the file, whatever type the setting has in memory.
    fields.Number<std::uint16_t>(system.reservedWord);
    fields.Text(system.reservedText, kShortNumberLength);
    DriveOptionFields(fields);
}

void SystemOptionFields(RecordFields& fields) {
    SystemSettings& system = GetSystemSettings();
    fields.Value(system.startup);
    fields.Value(system.shutdown);
    fields.Value(system.timeSlices);
    fields.Value(system.multitask);
    fields.Number<std::uint16_t>(system.idleNumber);
}

void MouseFields(RecordFields& fields) {
    fields.Number<std::uint16_t>(UiSettings().mouseSpeedX);
    fields.Number<std::uint16_t>(UiSettings().mouseSpeedY);
    fields.Value(UiSettings().mouseOptions);
}

void InterfaceFields(RecordFields& fields) {
    fields.Value(UiSettings().interfaceOptions);
    fields.Value(GetPanelSettings().driveInfoType);
    // Keeps a byte in the record that belongs to no setting, so that its length stays the same.
    fields.Unused(1);
}

void SaverFields(RecordFields& fields) {
    fields.NumberText(GetSaverSettings().delayMinutes, kShortNumberLength);
    SaverSwitchFields(fields);
}

void SaverListFields(RecordFields& fields) {
    std::vector<std::string>& chosen = GetSaverSettings().chosen;
    if (fields.Reading()) {
        const auto stored = fields.Stream().Get<THistoryStrings>();
        // A stream that failed leaves the earlier choice alone. One that is in order but yields no
        // list empties it.
        if (fields.Stream().Ok()) chosen = stored ? stored->Items() : std::vector<std::string>();
    } else {
        THistoryStrings stored;
        // A name too long for a stored string is left out. The list carries its own items, so
        // dropping one does not disturb the others, unlike in `QuickDirFields`.
        std::copy_if(chosen.begin(), chosen.end(), std::back_inserter(stored.Items()),
                     [](const std::string& name) { return name.size() <= TStream::kMaxStrLength; });
        fields.Stream().Put(stored);
    }
}

// An entry that a shorter palette lacks keeps its colour.
void PaletteFields(RecordFields& fields) {
    for (auto& palette : Colors().palettes) {
        std::string attributes(AsText(palette));
        fields.Text(attributes);
        // Bounded by both lengths: a text longer than the palette is cut, and a shorter one
        // changes only the entries it has. If 100 attributes come for a palette of 120, entries 0
        // to 99 are replaced. When writing, the same bytes are copied back.
        std::copy_n(attributes.begin(), std::min(attributes.size(), palette.size()), palette.begin());
    }
}

void EditorFields(RecordFields& fields) {
    EditorSettings& editor = GetEditorSettings();
    fields.Value(editor.setupFlags);
    fields.Value(editor.options);
    fields.Choice(editor.defaultLineEnd, LineEnd::LfCr);
    MarginFields(fields);
    fields.NumberText(editor.tabSize, kShortNumberLength);
}

void ViewerFields(RecordFields& fields) {
    fields.Value(GetViewerSettings().flags);
    fields.NumberText(GetViewerSettings().tabSize, kShortNumberLength);
}

void GameFields(RecordFields& fields) {
    GameSettings& game = GetDeskSettings().game;
    fields.Number<std::uint16_t>(game.startLevel);
    // A higher level from the file is lowered to the last one that can be chosen.
    game.startLevel = std::min(game.startLevel, GameSettings::kLastStartLevel);
    fields.Value(game.pieceSet);
    // Whatever is not `Extended` becomes `Standard`, so an unknown stored value does not stay in
    // the enumeration.
    if (game.pieceSet != GamePieceSet::Extended) game.pieceSet = GamePieceSet::Standard;
    fields.Value(game.flags);
}

template <FileTypeGroup first, FileTypeGroup last>
void MaskFields(RecordFields& fields) {
    // Takes the groups from `first` to `last` by their numbers. The order of `FileTypeGroup` is
    // therefore part of the file format: a group inserted in the middle would shift the masks
    // behind it.
    for (int group = static_cast<int>(first); group <= static_cast<int>(last); ++group) {
        std::string& masks = GetFileGroups().masks[group];
        // The file has a semicolon at both ends of the list, and the setting has neither added.
        // Bare masks `*.c;*.h` are written as `;*.c;*.h;`. The setting is assigned only when
        // reading, so saving does not touch it.
        std::string stored = ';' + BareMasks(masks) + ';';
        fields.Text(stored);
        if (fields.Reading()) masks = BareMasks(stored);
    }
}

void PrinterFields(RecordFields& fields) {
    PrinterSetupRecord& printer = GetFileOpSettings().printer;
    fields.Value(printer.device);
    // `Nul` is the last device accepted; a higher value falls back to printing to a file.
    if (printer.device > PrinterDevice::Nul) printer.device = PrinterDevice::File;
    fields.Text(printer.initString);
    fields.Text(printer.resetString);
}

template <ViewModeTable ViewModeSettings::*table>
void TableFields(RecordFields& fields) {
    // The table is a template argument, not a parameter, so that each instance is a plain function
    // that fits `ConfigRecord::fields`. The five view mode records thus share one layout.
    ViewModeFields(fields, GetViewModes().*table, kShortNumberLength);
}

void CountryFields(RecordFields& fields) {
    constexpr std::size_t kCurrencySymbolLength = 4;
    TCountrySettings& country = CountrySettings();
    fields.Choice(country.dateFormat, DateFormat::YearMonthDay);
    fields.Choice(country.timeFormat, TimeFormat::Hours24);
    fields.Text(country.dateSeparator, 1);
    fields.Text(country.timeSeparator, 1);
    fields.Text(country.thousandsSeparator, 1);
    fields.Text(country.decimalSeparator, 1);
    fields.Text(country.currencyDigits, 1);
    fields.Text(country.currencySymbol, kCurrencySymbolLength);
    fields.Choice(country.currencyFormat, CurrencyFormat::AtDecimalSeparator);
    fields.Bytes(country.upperCase);
}

void ConfirmationFields(RecordFields& fields) {
    constexpr int kFirstVersionWithFormatWarning = 15106;
    fields.Value(ConfirmOptions());
    // Files before this version get the warning switched on: one of version 15104 does, while one
    // of 15106 keeps its stored bit. This relies on `LoadConfig` setting the version before it
    // reads records. The test for reading matters because the version stays that of the loaded
    // file; without it, a save would switch the option on again after the user had turned it off.
    if (fields.Reading() && ConfigVersion() < kFirstVersionWithFormatWarning) {
        ConfirmOptions().Set(ConfirmOption::FormatUnderOs2);
    }
}

// The encoder's part begins with a path that is never kept; the file-list word lies in that field.
void UuFields(RecordFields& fields) {
    constexpr std::size_t kLinesLength = 4;
    FileOpSettings& settings = GetFileOpSettings();
    fields.Value(settings.uuDecode);
    fields.Value(settings.fileList);
    // Passes over the rest of the old path field so that the encoder's options are found behind
    // it. With a two-byte word, that is `kMaxStrLength` - 1 bytes.
    fields.Unused(kFullTextSize - sizeof(settings.fileList));

    UuEncodeSettings& encode = settings.uuEncode;
    fields.Value(encode.options);
    fields.Choice(encode.checkLevel, UuCheckLevel::Crc64);
    fields.Text(encode.linesPerSection, kLinesLength);
    fields.Value(encode.lineEnd);
    // Anything other than `Lf` is taken as `CrLf`.
    if (encode.lineEnd != UuLineEnd::Lf) encode.lineEnd = UuLineEnd::CrLf;
}

void TerminalFields(RecordFields& fields) {
    fields.Choice(GetTerminalSettings().emulation, Emulation::Vt100);
    fields.Value(GetTerminalSettings().termFlags);
}

void CdPlayerFields(RecordFields& fields) {
    CdPlayerSettings& player = GetDeskSettings().cdPlayer;
    // The list fixes the order in the file: position first, then size, as four 32-bit numbers.
    for (std::int32_t* place : {&player.originX, &player.originY, &player.width, &player.height}) {
        fields.Number<std::int32_t>(*place);
    }
    fields.Value(player.options);
    fields.Choice(player.playMode, CdPlayMode::Programme);
    fields.Choice(player.timeMode, CdTimeMode::DiscRemaining);
    fields.Text(player.command);
}

void VgaPaletteFields(RecordFields& fields) {
    PaletteBytes bytes = ToBytes(Screen().palette);
    fields.Bytes(bytes);
    // Assigned when writing as well, so the conversion to bytes and back must give the same
    // palette. Otherwise a save, or even the comparison in `ConfigChanged`, would alter the
    // colours in use.
    Screen().palette = PaletteFromBytes(bytes);
}

void FindFields(RecordFields& fields) {
    fields.Value(GetFileOpSettings().findOptions);
    fields.Choice(GetFileOpSettings().findScope, FindScope::AllDrives);
}

void PackFields(RecordFields& fields) {
    ArchiveSettings& archives = GetArchiveSettings();
    fields.Number<std::uint8_t>(archives.compressionLevel);
    // A stored level of 9, for instance, becomes 5.
    archives.compressionLevel = std::min(archives.compressionLevel, kBestCompression);
    fields.Value(archives.packOptions);
}

void CaseChangeFields(RecordFields& fields) {
    fields.Choice(GetPanelSettings().caseChangeModes.name, CaseChange::Upper);
    fields.Choice(GetPanelSettings().caseChangeModes.extension, CaseChange::Upper);
}

void QuickDirFields(RecordFields& fields) {
    TStream& stream = fields.Stream();
    for (std::string& dir : GetPanelSettings().quickDirs) {
        if (fields.Reading()) {
            dir = stream.ReadStr();
        } else {
            // A directory that is too long is written as an empty string, not skipped. The strings
            // have no index and are read back by position, so a missing one would move the later
            // directories up.
            stream.WriteStr(dir.size() <= TStream::kMaxStrLength ? dir : "");
        }
    }
}

// `ReadRecord` runs each entry whose tag matches, so a tag may stand here only once, and 0 is
// taken by the end mark. The file-list word is stored under both 22 and 29; in a file written in
// this order, 29 is read later and decides. Record 34 has no data: its presence is the setting, so
// it is written only once `oldResourcesChecked` is true, and reading it sets that flag.
constexpr ConfigRecord kRecords[] = {
    {58, SystemSetupFields},
    {48, SystemOptionFields},
    {3, MouseFields},
    {4, InterfaceFields},
    {47, [](RecordFields& fields) { fields.Value(UiSettings().panelScrollBarsShown); }},
    {37, SaverFields},
    {61, SaverListFields},
    {6, PaletteFields},
    {60, PanelDefaultsFields},
    {64, EditorFields},
    {65, ViewerFields},
    {9, GameFields},
    {55, MaskFields<FileTypeGroup::Archives, FileTypeGroup::Archives>},
    {53, MaskFields<FileTypeGroup::Sources, FileTypeGroup::Pictures>},
    {54, MaskFields<FileTypeGroup::Configuration, FileTypeGroup::Libraries>},
    {11, PrinterFields},
    {66, TableFields<&ViewModeSettings::drive>},
    {67, TableFields<&ViewModeSettings::find>},
    {68, TableFields<&ViewModeSettings::temp>},
    {69, TableFields<&ViewModeSettings::archive>},
    {70, TableFields<&ViewModeSettings::tape>},
    {14, CountryFields},
    {15, ConfirmationFields},
    {22, UuFields},
    {29, [](RecordFields& fields) { fields.Value(GetFileOpSettings().fileList); }},
    {16, TerminalFields},
    {56, FileManagerFields},
    {21, CdPlayerFields},
    {23, VgaPaletteFields},
    {24, [](RecordFields& fields) { fields.Value(Screen().blinking); }},
    {26, FindFields},
    {28, [](RecordFields& fields) { fields.Value(GetPanelSettings().infoPanel); }},
    {35, [](RecordFields& fields) { fields.Value(GetArchiveSettings().extractWithPaths); }},
    {49, [](RecordFields& fields) { fields.Number<std::uint16_t>(GetArchiveSettings().defaultArchiverId); }},
    {50, PackFields},
    {62, CaseChangeFields},
    {33, IniCacheFields},
    {34, [](RecordFields&) { GetSystemSettings().oldResourcesChecked = true; },
     [] { return GetSystemSettings().oldResourcesChecked; }},
    {17, QuickDirFields},
};

}  // namespace

std::span<const ConfigRecord> ConfigRecords() { return kRecords; }

void ScreenModeFields(RecordFields& fields) {
    constexpr std::size_t kModeLength = 5;
    for (int& mode : GetSystemSettings().userScreenModes) fields.NumberText(mode, kModeLength);
}

void DriveOptionFields(RecordFields& fields) {
    for (DriveOptionSet& options : GetDriveSettings().options) fields.Value(options);
}

void SaverSwitchFields(RecordFields& fields) {
    fields.Value(GetSaverSettings().enabled);
    fields.Value(GetSaverSettings().options);
}

void PanelDefaultsFields(RecordFields& fields) {
    PanelDefaults& defaults = GetPanelSettings().defaults;
    fields.Value(defaults.sort);
    // `Unsorted` is the highest sort accepted, so a larger stored value becomes that.
    defaults.sort = std::min(defaults.sort, SortItem::Unsorted);
    fields.Value(defaults.options);
    fields.Choice(defaults.startMode, StartMode::Hidden);
}

void MarginFields(RecordFields& fields) {
    EditorSettings& editor = GetEditorSettings();
    fields.NumberText(editor.leftMargin, kShortNumberLength);
    fields.NumberText(editor.rightMargin, kShortNumberLength);
    fields.NumberText(editor.paragraphIndent, kShortNumberLength);
}

// The caller gives the length of the width texts, so that a record with another length can share
// the layout. The number of modes is not stored; it comes from the table, and changing it would
// change the record.
void ViewModeFields(RecordFields& fields, ViewModeTable& table, std::size_t widthLength) {
    for (ViewMode& mode : table.modes) {
        fields.Value(mode.flags);
        fields.NumberText(mode.nameWidth, widthLength);
        fields.NumberText(mode.extWidth, widthLength);
    }
    fields.Choice(table.fileCase, CaseRule::DefaultUnlessMixed);
    fields.Choice(table.dirCase, CaseRule::DefaultUnlessMixed);
}

void FileManagerFields(RecordFields& fields) {
    PanelSettings& panels = GetPanelSettings();
    fields.Value(panels.fileManager);
    fields.Value(panels.features);
    fields.Choice(panels.quickSearchKey, QuickSearchKey::CapsLock);
    // The two marks are kept apart from `PanelSettings` but are stored here, between the quick
    // search key and the description file names.
    fields.Character(TheNameMarks().check);
    fields.Character(TheNameMarks().cut);
    fields.Text(panels.descriptionFiles);
}

}  // namespace app
