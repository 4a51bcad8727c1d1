/*
 * Loads and saves the configuration file, and passes settings on to the parts that keep copies of
 * them. Loading finds the version from the signature, keeps the raw records, and applies them one
 * by one through the layouts in `ConfigRecords` and `OldConfigRecords`. The kept bytes let
 * `ConfigChanged` notice a difference by writing the settings to memory again and comparing.
 * `ConfigVersion` describes the file that was loaded, so `ConfigIsOld` and `ConvertOldConfig` make
 * sense only after `LoadConfig`.
 */
#include "app/settings/configuration.h"

#include <string_view>
#include <utility>

#include "app/directories.h"
#include "app/own_files.h"
#include "app/settings/config_records.h"
#include "app/settings/config_state.h"
#include "app/settings/panel_settings.h"
#include "app/settings/system_settings.h"
#include "core/files/drive_settings.h"
#include "core/files/files.h"
#include "core/screen/screen.h"
#include "core/screen/vga_palette.h"
#include "core/streams/memory_stream.h"
#include "core/text/letter_case.h"
#include "host/environment.h"
#include "resources/app/commands.h"
#include "resources/app/configuration.h"
#include "resources/tui/commands.h"
#include "tui/program/all_views.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"

using namespace core;
using namespace tui;

// The file is a signature and then records: a 16-bit tag, a 16-bit length and the data. Tag 0 ends them.

namespace app {
namespace {

constexpr std::uint16_t kEndTag = 0;

// The version word follows. In its place the first files of this name had two bytes that read as an old version.
constexpr std::string_view kSignature = "QV YRB Configuration\x1A";

struct OldSignature {
    std::string_view text;
    int version;
};

constexpr OldSignature kOldSignatures[] = {
    {"QV2 Configuration\x1A\x97\x2A", 15104},
    {"QV2 Configuration\x1A\x97\x05", 15104},
    {"QV2 Configuration\x1A\x01\x24", 136},
};

// Leaves the stream at the first record.
int DetectConfigVersion(std::string_view contents, TStream& stream) {
    if (contents.starts_with(kSignature)) {
        stream.Skip(std::ssize(kSignature));
        return stream.Read<std::uint16_t>();
    }
    for (const OldSignature& signature : kOldSignatures) {
        if (!contents.starts_with(signature.text)) continue;
        stream.Skip(std::ssize(signature.text));
        return signature.version;
    }
    // Zero stands for an unknown file, and also for an empty one, which is what `LoadConfig` gets
    // when loading fails.
    return 0;
}

// False for a damaged record. One with an unknown tag is passed over.
bool ReadRecord(std::uint16_t tag, std::span<const std::uint8_t> data) {
    TSpanStream stream(data);
    RecordFields fields(stream, RecordFields::Direction::Read);
    for (const ConfigRecord& record : ConfigRecords()) {
        if (record.tag == tag) record.fields(fields);
    }
    for (const OldConfigRecord& record : OldConfigRecords()) {
        if (record.tag != tag) continue;
        // An old layout has a known size; shorter data is refused before the conversion touches
        // the settings.
        if (data.size() < record.length) return false;
        record.read(fields);
    }
    return stream.Ok();
}

// What was read before the end of a cut file, or before a damaged record, stays.
void ReadRecords(TStream& stream) {
    while (const auto tag = stream.Read<std::uint16_t>()) {
        const std::vector<std::uint8_t> data = stream.ReadBytes(stream.Read<std::uint16_t>());
        // The stream is checked before the data is used, so a record that the end of the file cuts
        // off is not applied. A damaged one may already have set some of its fields when
        // `ReadRecord` finds out.
        if (!stream.Ok() || !ReadRecord(tag, data)) return;
    }
}

void WriteRecord(TStream& stream, std::uint16_t tag, std::span<const std::uint8_t> data) {
    stream.Write<std::uint16_t>(tag);
    stream.WriteChecked<std::uint16_t>(data.size());
    stream.Write(data);
}

bool WriteRecords(TStream& stream) {
    for (const ConfigRecord& record : ConfigRecords()) {
        if (record.present && !record.present()) continue;
        // Each record is built in memory first, because its length stands before its data.
        TMemoryStream data;
        RecordFields fields(data, RecordFields::Direction::Write);
        record.fields(fields);
        if (!data.Ok()) return false;
        WriteRecord(stream, record.tag, data.Bytes());
    }
    // The end mark is written like a record, so a zero length follows the zero tag.
    WriteRecord(stream, kEndTag, {});
    return stream.Ok();
}

bool WriteConfig(TStream& stream) {
    stream.WriteChars(kSignature);
    stream.Write<std::uint16_t>(kCurrentConfigVersion);
    return WriteRecords(stream);
}

// What the settings would write now. A dialog that changes a setting and forgets to say so is still saved by this.
std::vector<std::uint8_t> CurrentRecords() {
    // Has no signature or version, because `stored` starts at the first record too; with them the
    // two would never be equal.
    TMemoryStream stream;
    WriteRecords(stream);
    return stream.Bytes();
}

}  // namespace

// The variable picks a separate configuration: with `QVCFG` set to `HOME` the name is built from
// `QVHOME.CFG`, and with an empty value from `QV.CFG`.
std::string GetConfigFileName() { return MatchCase(StartDirectory() + "QV" + host::GetEnv("QVCFG") + ".CFG"); }

void LoadConfig() {
    const std::string contents = LoadFile(GetConfigFileName()).ValueOr({});
    TSpanStream stream(AsBytes(contents));
    const int version = DetectConfigVersion(contents, stream);
    // A file from a newer version is treated like an unknown one: the version becomes 0 and none
    // of its records are read.
    GetConfigState().version = version <= kCurrentConfigVersion ? version : 0;
    if (ConfigVersion() == 0) return;

    if (stream.Ok()) {
        // Has to be taken before `ReadRecords` moves the position away from the first record.
        const auto records = AsBytes(contents).subspan(static_cast<std::size_t>(stream.GetPos()));
        GetConfigState().stored.assign(records.begin(), records.end());
    }
    ReadRecords(stream);
    InitXlatTables();
    // Must come before the palette test below, since this is what sets `Screen().usePalette` from
    // the startup options just read.
    PublishSettings();
    SetBlinking(Screen().blinking);
    if (Screen().usePalette) SetPalette16(Screen().palette);
}

void SaveConfig() {
    // Cleared even if the save then fails. `stored` is replaced only after success, so a real
    // difference from the file is still noticed by comparison.
    GetConfigState().changed = false;
    TMemoryStream stream;
    if (!WriteConfig(stream)) return ShowError(Text::CannotSaveConfig);
    const host::Status saved = SaveOwnFile(GetConfigFileName(), AsText(stream.Bytes()));
    if (!saved) {
        // A full disk brings up no message from here, but the save still counts as failed.
        if (saved.Error() != host::DosError::DiskFull) ShowError(Text::CannotSaveConfig);
        return;
    }
    GetConfigState().stored = CurrentRecords();
}

int ConfigVersion() { return GetConfigState().version; }

bool ConfigIsOld() {
    constexpr int kFirstWithLongNames = 30200;
    // Version 0, for no usable file, is not old. 15104 is, and 30200 no longer is.
    return ConfigVersion() > 0 && ConfigVersion() < kFirstWithLongNames;
}

void ConvertOldConfig() {
    if (!ConfigIsOld()) return;
    PanelSettings& panels = GetPanelSettings();
    auto& options = panels.defaults.options;
    if (panels.showLongName != ShowLongName::Never) options.Set(PanelOption::LongNameRow);
    if (!options.Has(PanelOption::SelectionRow)) options.Set(PanelOption::SelectionInDivider);
    // Has the converted options saved. The version in memory stays old, so a second call would set
    // the same bits again.
    MarkConfigChanged();
}

void MarkConfigChanged() { GetConfigState().changed = true; }

// Without a file there is nothing to compare with.
bool ConfigChanged() {
    const ConfigState& state = GetConfigState();
    return state.changed || (!state.stored.empty() && CurrentRecords() != state.stored);
}

void AnnounceSettingsChanged() {
    // Comes first, so that views handling the command already find the copied settings up to date.
    PublishSettings();
    SendCommand(Application(), Cmd::SettingsChanged);
}

void PublishSettings() {
    const SystemSettings& system = GetSystemSettings();
    GetDriveSettings().safeDiskAccess = system.flags.Has(SystemFlag::SafeDiskAccess);
    Screen().usePalette = system.startup.Has(StartupOption::ProgramPalette);

    const bool showHidden = system.flags.Has(SystemFlag::ShowHidden);
    // Stores the new value and compares the old one with it, so the views reread only when the
    // showing of hidden files really changed. Without an application there are no views to tell.
    const bool changed = std::exchange(GetDriveSettings().showHidden, showHidden) != showHidden;
    if (changed && Application()) MessageAllViews(EventKind::Command, Cmd::Reread);
}

}  // namespace app
