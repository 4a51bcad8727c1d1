/*
 * Moves settings between QV.INI and the program's variables, with a binary copy in the
 * configuration file as a shortcut. IniCacheFields first takes that copy and the stamp of QV.INI
 * from the configuration; LoadIniCached then uses the copy if the stamp still fits the file, and
 * otherwise parses the text. Bad values and an unreadable file are only noted in the shared
 * ConfigState during loading, until ReportIniErrors shows them. Loading, saving and caching all
 * run over the IniKeys table.
 */
#include "app/settings/ini_settings.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "app/directories.h"
#include "app/own_files.h"
#include "app/settings/config_records.h"
#include "app/settings/config_state.h"
#include "app/settings/configuration.h"
#include "app/settings/ini_keys.h"
#include "app/settings/system_settings.h"
#include "core/files/files.h"
#include "core/files/ini_file.h"
#include "core/streams/memory_stream.h"
#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "core/time/dates.h"
#include "resources/app/configuration.h"
#include "tui/program/message_box.h"

using namespace core;
using namespace tui;

namespace app {
namespace {

// A switch becomes 1 or 0 and a byte its number, so a character setting of 0xC4 is written as 196.
std::string FormatIniValue(const IniKey& key) {
    if (const auto* text = std::get_if<std::string*>(&key.variable)) return **text;
    if (const auto* flag = std::get_if<bool*>(&key.variable)) return **flag ? "1" : "0";
    if (const auto* byte = std::get_if<std::uint8_t*>(&key.variable)) return IntToStr(**byte);
    return IntToStr(*std::get<std::int32_t*>(key.variable));
}

// Each of these is false for a text that is no such value.

bool ParseIniValue(const std::string& text, std::size_t, bool& value) {
    const std::string word = UpStrCopy(text);
    const bool on = word == "1" || word == "TRUE" || word == "YES" || word == "ON";
    const bool off = word == "0" || word == "FALSE" || word == "NO" || word == "OFF";
    if (on || off) value = on;
    return on || off;
}

bool ParseIniValue(const std::string& text, std::size_t, std::uint8_t& value) {
    const std::optional<std::int64_t> number = ParseInt(text);
    if (number) value = static_cast<std::uint8_t>(*number);
    return number.has_value();
}

bool ParseIniValue(const std::string& text, std::size_t, std::int32_t& value) {
    const std::optional<std::int64_t> number = ParseInt(text);
    // 3000000000, for example, does not fit and is refused, which leaves the setting alone.
    if (!number || !std::in_range<std::int32_t>(*number)) return false;
    value = static_cast<std::int32_t>(*number);
    return true;
}

bool ParseIniValue(const std::string& text, std::size_t capacity, std::string& value) {
    // Unlike the other overloads, this one changes the setting even when it returns false: a text
    // that is too long is kept up to its capacity.
    value = text.substr(0, capacity);
    return text.size() <= capacity;
}

void LoadIniKey(const TIniFile& file, const IniKey& key) {
    const std::optional<std::string> text = file.FindProfileString(key.section, key.key);
    if (!text) return;
    if (std::visit([&](auto* value) { return ParseIniValue(*text, key.capacity, *value); }, key.variable)) return;
    const bool isText = std::holds_alternative<std::string*>(key.variable);
    // A text fails only by being too long, so its excess is at least 1: 12 characters for a
    // capacity of 9 give 3. Zero is thus free to mean an invalid value.
    GetConfigState().iniReports.push_back({key.section, key.key, isText ? text->size() - key.capacity : 0});
}

// Whether the stored text reads as what the setting holds: " 7" and "yes" can stand for 7 and 1, and a longer text
// for the one that the setting had to cut.
bool SaysTheSame(const std::string& stored, const IniKey& key, const std::string& text) {
    if (std::holds_alternative<std::string*>(key.variable)) {
        // A text that fills its capacity may have been cut on loading, so a longer line that
        // starts with it counts as equal. Otherwise saving would replace the user's line with the
        // cut one.
        const bool full = key.capacity > 0 && text.size() == key.capacity;
        return full ? stored.starts_with(text) : stored == text;
    }
    return std::visit(
        [&](const auto* value) {
            auto read = *value;
            return ParseIniValue(stored, key.capacity, read) && read == *value;
        },
        key.variable);
}

// A line that says the same is left alone, in the user's own words.
void SaveIniKey(TIniFile& file, const IniKey& key) {
    const std::string text = FormatIniValue(key);
    const std::optional<std::string> stored = file.FindProfileString(key.section, key.key);
    if (stored && SaysTheSame(*stored, key, text)) return;
    file.WriteProfileString(key.section, key.key, text);
}

// Zero when there is no file, and while it is so new that another change could leave its time the same.
IniStamp GetIniStamp() {
    const host::Result<FileInfo> info = GetFileInfo(GetIniFileName());
    if (!info || info->kind != FileKind::Regular) return {};
    const PackedTime time = host::ToDosTime(info->modified);
    // DOS times advance in steps of two seconds. A file written in the current step could change
    // again and keep its time and size, so it gets no stamp and is read afresh at the next start.
    if (time == PackTime(host::LocalNow())) return {};
    return {time, static_cast<std::uint32_t>(info->size)};
}

// The block is in the order of the offsets, which is not quite that of the keys.
bool SettingsBlockFields(TStream& block, RecordFields::Direction direction) {
    RecordFields fields(block, direction);
    for (const IniKey& key : IniKeys()) {
        // The fields cannot simply follow one another: MaxClipboardSize at 1352 comes after
        // SaveClipboardOnExit at 1356 in the table, and some bytes, such as 5, belong to no key.
        block.Seek(static_cast<std::int64_t>(key.offset));
        if (const auto* text = std::get_if<std::string*>(&key.variable)) fields.Text(**text, key.capacity);
        if (const auto* flag = std::get_if<bool*>(&key.variable)) fields.Value(**flag);
        if (const auto* byte = std::get_if<std::uint8_t*>(&key.variable)) fields.Number<std::uint8_t>(**byte);
        if (const auto* number = std::get_if<std::int32_t*>(&key.variable)) fields.Number<std::int32_t>(**number);
    }
    return block.Ok();
}

bool LoadCachedBlock() {
    ConfigState& state = GetConfigState();
    TMemoryStream block(std::exchange(state.settingsBlock, {}));
    // A zero stamp is ruled out by itself because a missing QV.INI yields zero too, and the two
    // would compare equal.
    if (block.Eof() || state.iniStamp == IniStamp{} || state.iniStamp != GetIniStamp()) return false;
    return SettingsBlockFields(block, RecordFields::Direction::Read);
}

}  // namespace

void IniCacheFields(RecordFields& fields) {
    ConfigState& state = GetConfigState();
    TStream& stream = fields.Stream();
    // A copy of any other size cannot match the offsets in IniKeys. It is skipped, and without a
    // block LoadCachedBlock sends the caller to QV.INI.
    if (fields.Reading() && stream.GetSize() != sizeof(IniStamp) + kSettingsBlockSize) return;

    fields.Number<std::uint32_t>(state.iniStamp.time);
    fields.Number<std::uint32_t>(state.iniStamp.size);
    if (fields.Reading()) {
        // The bytes are only kept here; they reach the settings once LoadCachedBlock has compared
        // the stamp with the file.
        state.settingsBlock = stream.ReadBytes(kSettingsBlockSize);
    } else {
        // Starting with zeros at full size gives the bytes between the fields a defined value.
        TMemoryStream block{std::vector<std::uint8_t>(kSettingsBlockSize)};
        SettingsBlockFields(block, RecordFields::Direction::Write);
        stream.Write(block.Bytes());
    }
}

std::string GetIniFileName() { return MatchCase(StartDirectory() + "QV.INI"); }

void LoadIni() {
    const TIniFile file(GetIniFileName());
    GetConfigState().iniUnreadable = !file.ReadStatus();
    for (const IniKey& key : IniKeys()) LoadIniKey(file, key);
}

void SaveIni(std::string_view key) {
    TIniFile file(GetIniFileName());
    for (const IniKey& row : IniKeys()) {
        if (key.empty() || row.key == key) SaveIniKey(file, row);
    }
    // A QV.INI that cannot be written is one that its owner wants left as it is; only a full disk is news.
    TellIfDiskFull(GetIniFileName(), file.CloseProfile());
}

bool LoadIniCached() {
    if (LoadCachedBlock()) return false;
    LoadIni();
    // AutoSave is itself a key of QV.INI, so it can be consulted only after loading.
    if (GetSystemSettings().autoSave) SaveIni();
    // Taken after SaveIni, since writing changes the file's time and size.
    GetConfigState().iniStamp = GetIniStamp();
    return true;
}

void ReloadIni() {
    LoadIni();
    GetConfigState().iniStamp = GetIniStamp();
    // Gets the new stamp and copy into the configuration file when the program ends.
    MarkConfigChanged();
    ReportIniErrors();
}

void ReportIniErrors() {
    // Both notes are cleared as they are taken, so a later call does not repeat a message.
    if (std::exchange(GetConfigState().iniUnreadable, false)) ShowError(Text::IniUnreadable, GetIniFileName());
    for (const IniReport& report : std::exchange(GetConfigState().iniReports, {})) {
        if (report.excess == 0) {
            ShowError(Text::IniValueInvalid, report.section, report.key);
        } else {
            ShowWarning(Text::IniValueTooLong, report.excess, report.section, report.key);
        }
    }
}

}  // namespace app
