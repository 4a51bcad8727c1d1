/*
 * Reads configuration records with older layouts into the settings in use now. kRecords pairs a
 * record's number and size with its reader, and OldConfigRecords hands out that table. A reader
 * takes the fields in their stored order and writes them straight into the shared settings
 * structs, so a field missed or read at the wrong width shifts all that follow. Where bits or
 * enumeration values have moved since, the reader maps the old places to the new ones after
 * reading.
 */
#include <algorithm>

#include "app/settings/config_records.h"
#include "app/settings/editor_settings.h"
#include "app/settings/file_groups.h"
#include "app/settings/panel_settings.h"
#include "app/settings/saver_settings.h"
#include "app/settings/system_settings.h"
#include "app/settings/view_modes.h"
#include "app/settings/viewer_settings.h"
#include "core/files/name_column.h"

using namespace core;

namespace app {
namespace {

// With its length byte such a path takes 80 bytes.
constexpr std::size_t kShortPathLength = 79;
constexpr std::size_t kOldWidthLength = 2;

template <class Bit>
void SetBits(host::Flags<Bit>& flags, unsigned bits) {
    // This replaces the whole set. The cast drops bits beyond the enumeration's type: 0x8000
    // shifted left by one leaves nothing in the 16-bit DisplayFlag.
    flags = static_cast<Bit>(bits);
}

unsigned ReadWord(RecordFields& fields) { return fields.Stream().Read<std::uint16_t>(); }

// The reserved word lies between the flags and the screen modes, so a layout without it must not
// read it, or all later fields would start two bytes late.
template <bool hasReservedWord, std::size_t tempLength>
void ReadSystemSetup(RecordFields& fields) {
    SystemSettings& system = GetSystemSettings();
    fields.Value(system.flags);
    if (hasReservedWord) fields.Number<std::uint16_t>(system.reservedWord);
    ScreenModeFields(fields);
    fields.Text(system.tempDirectory, tempLength);
    DriveOptionFields(fields);
}

void ReadSystemOptions(RecordFields& fields) {
    SystemSettings& system = GetSystemSettings();
    fields.Value(system.startup);
    fields.Value(system.shutdown);
    fields.Value(system.timeSlices);
    fields.Number<std::uint16_t>(system.idleNumber);
}

void ReadSaver(RecordFields& fields) {
    constexpr unsigned kLongestDelay = 999;
    // The stored word can reach 65535; 1200 becomes 999, and 0 stays 0, which means never.
    GetSaverSettings().delayMinutes = static_cast<int>(std::min(ReadWord(fields), kLongestDelay));
    SaverSwitchFields(fields);
}

// The two orders by long name came later.
void ReadPanelDefaults(RecordFields& fields) {
    PanelDefaultsFields(fields);
    SortItem& sort = GetPanelSettings().defaults.sort;
    const int old = static_cast<int>(sort);
    // Old 0 stays Name, old 1 becomes 2 (Extension) and old 2 becomes 4 (Size). From there on the
    // shift stays 2, so old 6 becomes 8 (Unsorted).
    sort = std::min(static_cast<SortItem>(old + std::min(old, 2)), SortItem::Unsorted);
}

// One word held both the setup flags (bits 0 and 10-14) and the first editor options (bits 1-8 and 15).
void ReadEditorAndViewer(RecordFields& fields, unsigned mixed, unsigned laterOptions) {
    EditorSettings& editor = GetEditorSettings();
    SetBits(editor.setupFlags, (mixed & 0x7C00) >> 9 | (mixed & 1));
    // Bits 1-8 go to 0-7, bit 15 goes to 9, and the later options come in already shifted. A mixed
    // word of 0x8403 gives setup flags 3 and options 0x201.
    SetBits(editor.options, laterOptions | (mixed & 0x8000) >> 6 | (mixed & 0x1FE) >> 1);

    ViewerSettings& viewer = GetViewerSettings();
    fields.Value(viewer.flags);
    // This must follow the reading of the viewer's flags, which would overwrite it. It can switch
    // tab expansion on but never off.
    if (editor.options.Has(EditorOption::TabsAsSpaces)) viewer.flags.Set(ViewerFlag::ExpandTabs);
    MarginFields(fields);
    fields.Choice(editor.defaultLineEnd, LineEnd::LfCr);
    fields.NumberText(editor.tabSize, kShortNumberLength);
    // These records hold one tab size for both the editor and the viewer.
    viewer.tabSize = editor.tabSize;
}

void ReadEditorOfTwoWords(RecordFields& fields) {
    // The first word needs its own statement, because C++ does not fix the order in which the
    // arguments of one call are evaluated.
    const unsigned mixed = ReadWord(fields);
    ReadEditorAndViewer(fields, mixed, ReadWord(fields) << 10);
}

void ReadEditorOfOneWord(RecordFields& fields) {
    constexpr host::Flags<EditorOption> kLater{EditorOption::Highlighting, EditorOption::SmartTab};
    ReadEditorAndViewer(fields, ReadWord(fields), kLater.Bits());
}

// Zero bytes separated and enclosed the masks.
template <FileTypeGroup first, FileTypeGroup last>
void ReadMasks(RecordFields& fields) {
    for (int group = static_cast<int>(first); group <= static_cast<int>(last); ++group) {
        std::string masks;
        fields.Text(masks);
        if (!fields.Stream().Ok()) return;
        std::replace(masks.begin(), masks.end(), '\0', ';');
        // The bytes 0 *.c 0 *.h 0 have become ;*.c;*.h; and lose their outer marks here, leaving
        // *.c;*.h. The size test keeps substr from throwing on an empty text.
        GetFileGroups().masks[group] = masks.size() < 2 ? "" : masks.substr(1, masks.size() - 2);
    }
}

// The member pointer picks the table at compile time, so that each table has a plain function to
// put into kRecords.
template <ViewModeTable ViewModeSettings::*table>
void ReadTable(RecordFields& fields) {
    ViewModeFields(fields, GetViewModes().*table, kOldWidthLength);
}

// Each table was a single mode, and only the tape's had the bit for long names.
void ReadFirstModes(RecordFields& fields) {
    ViewModeSettings& tables = GetViewModes();
    for (ViewModeTable* table : {&tables.drive, &tables.find, &tables.temp, &tables.archive}) {
        // The shift makes room for LongName at bit 0 and leaves it clear: an old 3 becomes 6, Size
        // and Date. Modes 2 to 10 and the widths keep their values.
        SetBits(table->modes.front().flags, ReadWord(fields) << 1);
    }
    fields.Value(tables.tape.modes.front().flags);
}

// The options from bit 9 on have moved up by one.
void MakeRoomForPassiveOption() {
    host::Flags<FileManagerOption>& options = GetPanelSettings().fileManager;
    // Bit 9, CtrlArrowsChoosePassive, ends up clear. An old 0x0210 becomes 0x0410: SpaceSelects
    // stays and BackspaceGoesUp moves up. A second call would shift the options again, so it runs
    // once for a record.
    SetBits(options, (options.Bits() & 0xFE00U) << 1 | (options.Bits() & 0x1FFU));
}

void ReadFileManagerWithOneMark(RecordFields& fields) {
    PanelSettings& panels = GetPanelSettings();
    fields.Value(panels.fileManager);
    MakeRoomForPassiveOption();
    fields.Value(panels.features);
    fields.Choice(panels.quickSearchKey, QuickSearchKey::CapsLock);
    fields.Character(TheNameMarks().check);
    fields.Text(panels.descriptionFiles);
}

void ReadFileManager(RecordFields& fields) {
    FileManagerFields(fields);
    MakeRoomForPassiveOption();
}

// The second number is the record's size in bytes and must agree with what the reader takes: four
// words make 8 for ReadSystemOptions, and five make 10 for ReadFirstModes. Records 51 and 36
// differ by the two bytes of the reserved word.
constexpr OldConfigRecord kRecords[] = {
    {51, 298, ReadSystemSetup<true, TStream::kMaxStrLength>},
    {36, 296, ReadSystemSetup<false, TStream::kMaxStrLength>},
    {32, 120, ReadSystemSetup<false, kShortPathLength>},
    {31, 8, ReadSystemOptions},
    {5, 4, ReadSaver},
    {7, 6, ReadPanelDefaults},
    {59, 24, ReadEditorOfTwoWords},
    {30, 22, ReadEditorOfOneWord},
    {10, 1280, ReadMasks<FileTypeGroup::Sources, FileTypeGroup::Pictures>},
    {52, 1280, ReadMasks<FileTypeGroup::Configuration, FileTypeGroup::Libraries>},
    {38, 84, ReadTable<&ViewModeSettings::drive>},
    {39, 84, ReadTable<&ViewModeSettings::find>},
    {40, 84, ReadTable<&ViewModeSettings::temp>},
    {41, 84, ReadTable<&ViewModeSettings::archive>},
    {45, 84, ReadTable<&ViewModeSettings::tape>},
    {12, 10, ReadFirstModes},
    {27, 264, ReadFileManagerWithOneMark},
    {43, 266, ReadFileManager},
};

}  // namespace

std::span<const OldConfigRecord> OldConfigRecords() { return kRecords; }

}  // namespace app
