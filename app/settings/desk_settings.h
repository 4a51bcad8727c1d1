#pragma once

#include <cstdint>
#include <string>

#include "host/flags.h"

namespace app {

enum class GamePieceSet : std::uint16_t { Standard, Extended };
enum class GameFlag : std::uint16_t { ShowNext = 0x01 };

struct GameSettings {
    static constexpr std::uint16_t kLastStartLevel = 9;

    std::uint16_t startLevel = 0;  // counted from 0
    GamePieceSet pieceSet = GamePieceSet::Standard;
    host::Flags<GameFlag> flags = GameFlag::ShowNext;
};

enum class CdOption : std::uint16_t { AutoPlay = 0x01, EjectAtEnd = 0x02, LockDoor = 0x04, Repeat = 0x08 };
enum class CdPlayMode : std::uint16_t { Normal, IntroScan, Shuffle, SingleTrack, Programme };
enum class CdTimeMode : std::uint16_t { TrackElapsed, TrackRemaining, DiscElapsed, DiscRemaining };

struct CdPlayerSettings {
    // Where the window stood last; all 0 before its first use.
    std::int32_t originX = 0;
    std::int32_t originY = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    host::Flags<CdOption> options{CdOption::AutoPlay, CdOption::EjectAtEnd};
    CdPlayMode playMode = CdPlayMode::Normal;
    CdTimeMode timeMode = CdTimeMode::TrackElapsed;
    std::string command;
};

// Values above ByLanguage mean the same as it.
enum class FirstWeekday : std::uint8_t { Monday, Sunday, ByLanguage };

enum class CalendarOption : std::uint8_t {
    DayClassWins = 0x01,
    IgnoreClockDayNames = 0x02,  // in holiday rules
    IgnoreLanguageDayNames = 0x04,
    ShowWeekAndDay = 0x08,
    SundayBasedWeeks = 0x10,
};

// From QV.INI.
struct CalendarSettings {
    bool showOnStartup = false;
    FirstWeekday sundayFirst = FirstWeekday::ByLanguage;
    std::string defaultInfo;
    host::Flags<CalendarOption> optionFlags;
};

// The settings of the desk tools and of the system information.
struct DeskSettings {
    GameSettings game;
    CdPlayerSettings cdPlayer;
    CalendarSettings calendar;
    bool noLevelsInfo = false;  // from QV.INI: the network information leaves the server's levels out
};

DeskSettings& GetDeskSettings();

}  // namespace app
