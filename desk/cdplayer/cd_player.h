#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/settings/desk_settings.h"
#include "desk/cdplayer/cd_requests.h"

// What the audio CD player does, apart from its window: it reads the disc, polls the drive once a second, decides when
// the next track starts by the play mode, and answers the player's buttons.

namespace desk {

enum class PlayerState : std::uint8_t { NoDisc, Playing, Stopped, Paused, DiscWaiting };

// What the big digits show: a track of 255 is no disc, 0 a stop, which shows no time.
struct CdShown {
    int track = 255;
    int minute = 0;
    int second = 0;
};

inline constexpr int kNoDiscTrack = 255;
inline constexpr int kMaxTracks = 99;
inline constexpr std::size_t kMaxProgramme = 255;  // entries, as the window stores them

// The three rows of the big digits, 27 columns each.
std::array<std::string, 3> BigDigits(int track, int minute, int second);

class TCdPlayer {
public:
    TCdPlayer(CdDriver& driver, int drive, CdPlayState& state, app::CdPlayerSettings& settings);

    void ReadDisc();
    void BuildPlayOrder();
    void PeriodicUpdate();

    void Play();
    void Stop();
    void NextTrack();
    void PreviousTrack();
    void Pause();
    void Forward();
    void Rewind();
    void EjectOrLoad();
    void NextTimeMode();
    void NextPlayMode();
    // From 1, counted from the disc's first track; a number that the disc lacks does nothing.
    void SelectTrack(int number);
    // Takes an edited programme and plays it.
    void PlayProgramme(std::string programme);
    // The program as the window kept it; entries that the disc lacks are left out.
    void RestoreProgramme(std::string programme, std::string remaining);
    void ApplyOptions(host::Flags<app::CdOption> options, app::CdPlayMode mode);

    PlayerState State() const { return state_; }
    bool HasDisc() const { return firstTrack_ > 0; }
    int FirstTrack() const { return firstTrack_; }
    int LastTrack() const { return lastTrack_; }
    int TrackCount() const { return HasDisc() ? lastTrack_ - firstTrack_ + 1 : 0; }
    std::uint32_t DiscId() const { return discId_; }
    // Minutes and seconds of a track of the disc.
    std::pair<int, int> TrackLength(int track) const;
    const std::string& Programme() const { return programme_; }
    const std::string& Remaining() const { return remaining_; }
    int CurrentTrack() const { return playState_.currentTrack; }

    // Titles, from the title file: the disc's and one per track from the first.
    std::string discTitle;
    std::vector<std::string> trackTitles;
    // The saved programme, as tracks counted from the first; set before the play order is built.
    std::vector<int> savedProgramme;

    CdShown Shown() const { return shown_; }
    // Three letters: repeat or auto-play, the play mode, lock or eject at the end.
    std::string Indicator() const;
    // The playing track's title up to its first ";", or nothing while the disc does not play.
    std::string ShownTitle() const;

private:
    using Mode = app::CdPlayMode;

    bool Has(app::CdOption option) const { return settings_.options.Has(option); }
    Mode PlayMode() const { return settings_.playMode; }
    bool ReadQ();
    bool EndReached(const RedBook& target) const;
    bool EndOfDisc();
    TrackEntry& Entry(int track) { return tracks_[static_cast<std::size_t>(track)]; }
    const TrackEntry& Entry(int track) const { return tracks_[static_cast<std::size_t>(track)]; }
    const TrackEntry& LeadOut() const { return Entry(lastTrack_ + 1); }
    void PlayTo(int track, const TrackEntry& stop);
    void PlayRange(int track);  // up to the next track's start
    void Step();
    void ShowTrackAtStart(int track) { shown_ = {track, 0, 0}; }
    void ShowPlaying();
    int PlayingTrack() const;
    int SecondsOf(const RedBook& address) const { return address.minute * 60 + address.second; }
    int PlaceOf(int track) const;
    void SetTimer(int seconds);
    bool TimerExpired() const;

    CdDrive drive_;
    CdPlayState& playState_;
    app::CdPlayerSettings& settings_;
    PlayerState state_ = PlayerState::NoDisc;
    bool discOk_ = false;
    bool trayClosed_ = false;
    int firstTrack_ = 0;
    int lastTrack_ = 0;
    std::array<TrackEntry, kMaxTracks + 2> tracks_{};  // by track number; the lead-out follows the last
    std::array<std::pair<int, int>, kMaxTracks + 1> lengths_{};
    std::array<std::uint8_t, kMaxTracks + 2> playOrder_{};
    std::uint32_t discId_ = 0;
    std::string programme_;
    std::string remaining_;
    CdQChannel q_;
    std::int64_t stepTimer_ = 0;
    int stepTrack_ = 0;
    CdShown shown_;
};

}  // namespace desk
