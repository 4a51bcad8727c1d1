#pragma once

#include <cstdint>
#include <span>

#include "app/settings/record_fields.h"

// The layouts of the configuration file's records.

namespace app {

struct ConfigRecord {
    std::uint16_t tag;
    void (*fields)(RecordFields&);
    bool (*present)() = nullptr;  // for a record that is not always written
};

// In the order in which they are written.
std::span<const ConfigRecord> ConfigRecords();

// A record that earlier versions wrote, and the reading that converts it.
struct OldConfigRecord {
    std::uint16_t tag;
    std::uint16_t length;
    void (*read)(RecordFields&);
};

std::span<const OldConfigRecord> OldConfigRecords();

// The copy of QV.INI's settings, behind the stamp of that file.
void IniCacheFields(RecordFields& fields);

// The parts that old and current records share.

inline constexpr std::size_t kShortNumberLength = 3;

struct ViewModeTable;

void ScreenModeFields(RecordFields& fields);
void DriveOptionFields(RecordFields& fields);
void SaverSwitchFields(RecordFields& fields);
void PanelDefaultsFields(RecordFields& fields);
void MarginFields(RecordFields& fields);
void ViewModeFields(RecordFields& fields, ViewModeTable& table, std::size_t widthLength);
void FileManagerFields(RecordFields& fields);

}  // namespace app
