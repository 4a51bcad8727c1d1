/*
 * Plays audio discs: it reads the table of contents, follows the drive's position and moves from
 * track to track as the play mode asks. PeriodicUpdate is the centre and has to be called
 * regularly; it reads the position, notices a disc that came or went, lets Step act on a track's
 * end and then renews the figures to show. Commands such as Play or Forward change the same state,
 * and several call PeriodicUpdate themselves so that the display follows at once. Track bounds of
 * 0 stand for no usable disc, and the play order, the programme and the step timer are shared
 * between the commands and Step.
 */
#include "desk/cdplayer/cd_player.h"

#include <algorithm>
#include <random>

#include "desk/cdplayer/cd_titles.h"
#include "host/clock.h"

namespace desk {
namespace {

constexpr int kWaitForDisc = 5;  // seconds before a found disc plays by itself
constexpr int kIntroLength = 17;
// Seconds after a step in which Step does not test for a track's end, so a position still read
// near the old end cannot cause a second step.
constexpr int kStepGuard = 3;
constexpr int kSkip = 15;
// A track counts as ended this many seconds before its end.
constexpr int kNearEnd = 2;
constexpr std::int64_t kTicksPerSecond = 18;

using Row = std::array<const char*, 3>;

// 3 x 3 cells of each glyph: lower half blocks, full blocks and blanks.
constexpr Row kDigitGlyphs[] = {
    {"\xDC\xDC\xDC", "\xDB \xDB", "\xDB\xDC\xDB"},    {"  \xDC", "  \xDB", "  \xDB"},
    {"\xDC\xDC\xDC", "\xDC\xDC\xDB", "\xDB\xDC\xDC"}, {"\xDC\xDC\xDC", "\xDC\xDC\xDB", "\xDC\xDC\xDB"},
    {"\xDC \xDC", "\xDB\xDC\xDB", "  \xDB"},          {"\xDC\xDC\xDC", "\xDB\xDC\xDC", "\xDC\xDC\xDB"},
    {"\xDC\xDC\xDC", "\xDB\xDC\xDC", "\xDB\xDC\xDB"}, {"\xDC\xDC\xDC", "  \xDB", "  \xDB"},
    {"\xDC\xDC\xDC", "\xDB\xDC\xDB", "\xDB\xDC\xDB"}, {"\xDC\xDC\xDC", "\xDB\xDC\xDB", "\xDC\xDC\xDB"},
};
constexpr Row kNoDiscGlyphs[] = {
    {"   ", "\xDC\xDC\xDC", "\xDB \xDB"},     // n
    {"   ", "\xDC\xDC\xDC", "\xDB\xDC\xDB"},  // o
    {"   ", "\xDC\xDC\xDC", "\xDB\xDC\xDC"},  // C
    {"   ", "\xDC\xDC ", "\xDB\xDC\xDB"},     // D
};
// The last glyph starts at column 24 and is 3 wide, which fills columns 24 to 26.
constexpr int kDisplayWidth = 27;
constexpr char kUpperHalf = '\xDF';

// Replaces exactly 3 characters with 3, so the rows keep their width; a glyph row of another
// length would shift what stands to its right.
void PutGlyph(std::array<std::string, 3>& rows, int column, const Row& glyph) {
    for (std::size_t row = 0; row < 3; ++row) rows[row].replace(static_cast<std::size_t>(column), 3, glyph[row]);
}

// Works in whole seconds: 3:50 plus 15 is 245 seconds, or 4:05. The seconds may be negative, but
// the sum must not be, since the parts are stored unsigned; Rewind limits its step for this.
RedBook Plus(const RedBook& address, int seconds) {
    const int total = address.minute * 60 + address.second + seconds;
    return {0, static_cast<std::uint8_t>(total % 60), static_cast<std::uint8_t>(total / 60)};
}

}  // namespace

std::array<std::string, 3> BigDigits(int track, int minute, int second) {
    std::array<std::string, 3> rows;
    rows.fill(std::string(kDisplayWidth, ' '));
    if (track >= kNoDiscTrack) {
        const int columns[] = {1, 5, 10, 14};
        for (int i = 0; i < 4; ++i) PutGlyph(rows, columns[i], kNoDiscGlyphs[i]);
        return rows;
    }
    // The remainders keep the index within the ten glyphs even for numbers above 99.
    PutGlyph(rows, 1, kDigitGlyphs[track / 10 % 10]);
    PutGlyph(rows, 5, kDigitGlyphs[track % 10]);
    // Track 0 shows its two digits alone, without a time.
    if (track == 0) return rows;
    if (minute >= 10) PutGlyph(rows, 10, kDigitGlyphs[minute / 10 % 10]);
    PutGlyph(rows, 14, kDigitGlyphs[minute % 10]);
    // Two half blocks, one above the other, form the colon.
    rows[1][18] = rows[2][18] = kUpperHalf;
    PutGlyph(rows, 20, kDigitGlyphs[second / 10 % 10]);
    PutGlyph(rows, 24, kDigitGlyphs[second % 10]);
    return rows;
}

TCdPlayer::TCdPlayer(CdDriver& driver, int drive, CdPlayState& state, app::CdPlayerSettings& settings)
    : drive_(driver, drive, state), playState_(state), settings_(settings) {}

// The timer is one shared moment in clock ticks, and setting it replaces the wait before.
void TCdPlayer::SetTimer(int seconds) { stepTimer_ = host::Ticks() + seconds * kTicksPerSecond; }
bool TCdPlayer::TimerExpired() const { return host::Ticks() >= stepTimer_; }

bool TCdPlayer::ReadQ() {
    const auto q = drive_.QChannel();
    if (q) {
        q_ = *q;
        // A track number that the disc lacks is not taken over.
        if (q_.track >= firstTrack_ && q_.track <= lastTrack_) playState_.currentTrack = q_.track;
        discOk_ = true;
    } else {
        // An error other than a missing disc keeps the disc valid and leaves the last position in
        // q_, so a single failed read does not look like a removed disc.
        discOk_ = !drive_.LastErrorMeansNoDisc();
    }
    return discOk_;
}

void TCdPlayer::ReadDisc() {
    // Cleared first, so that leaving early or finding an unusable table of contents ends with no
    // tracks.
    firstTrack_ = lastTrack_ = 0;
    if (!drive_.DiscReady()) {
        shown_ = {};
        state_ = PlayerState::NoDisc;
        return;
    }
    const auto info = drive_.DiscInfo();
    // A disc must begin at track 1, and no disc has more than 99 tracks.
    if (info && info->lowestTrack == 1 && info->highestTrack >= 1 && info->highestTrack <= kMaxTracks) {
        firstTrack_ = info->lowestTrack;
        lastTrack_ = info->highestTrack;
    }
    // With both bounds at 0 the loop would still run once, for track 0, hence the test for a disc.
    for (int track = firstTrack_; HasDisc() && track <= lastTrack_; ++track) {
        const auto entry = drive_.TrackInfo(track);
        if (!entry) {
            // One unreadable entry gives up the whole disc, because lengths and ends are worked
            // out from neighbouring entries.
            firstTrack_ = lastTrack_ = 0;
            break;
        }
        Entry(track) = *entry;
    }
    const RedBook leadOut = info ? info->leadOut : RedBook{};
    // The lead-out stands one place after the last track, so the end of a track can be read as the
    // start of the next entry, even for the last.
    Entry(lastTrack_ + 1) = {leadOut, 0};
    for (int track = firstTrack_; HasDisc() && track <= lastTrack_; ++track) {
        int minute = Entry(track + 1).start.minute;
        int second = Entry(track + 1).start.second;
        SubMsf(minute, second, Entry(track).start.minute, Entry(track).start.second);
        lengths_[static_cast<std::size_t>(track)] = {std::max(0, minute), std::max(0, second)};
    }
    shown_ = {TrackCount(), leadOut.minute, leadOut.second};
    state_ = PlayerState::Stopped;

    if (ReadQ()) {
        // A disc that is already running is taken over as playing. Otherwise it waits, and
        // PeriodicUpdate starts it after the delay if AutoPlay is set.
        if (q_.trackTime.minute != 0 || q_.trackTime.second != 0 || playState_.playing) {
            state_ = PlayerState::Playing;
            playState_.playing = true;
        } else {
            state_ = PlayerState::DiscWaiting;
            SetTimer(kWaitForDisc);
        }
        if (Has(app::CdOption::LockDoor)) drive_.LockDoor(true);
    }
    // The end of the range is exclusive, so a disc needs one more; without a disc the list is
    // empty.
    std::vector<TrackEntry> entries(tracks_.begin() + firstTrack_, tracks_.begin() + lastTrack_ + (HasDisc() ? 1 : 0));
    discId_ = CdDiscId(entries);
    if (HasDisc() && playState_.currentTrack == 0) playState_.currentTrack = static_cast<std::uint8_t>(firstTrack_);
    BuildPlayOrder();
}

// Places in the play order are numbered like the tracks, so outside Shuffle the order at a place
// is the track itself. ReadDisc must have set the track bounds before.
void TCdPlayer::BuildPlayOrder() {
    if (!HasDisc()) return;
    stepTrack_ = firstTrack_;
    for (int track = firstTrack_; track <= lastTrack_; ++track) playOrder_[static_cast<std::size_t>(track)] = track;
    std::string loaded;
    for (int number : savedProgramme) {
        // Saved numbers count from 1, while a programme holds one track number per character.
        // Numbers beyond the disc are skipped.
        if (number >= 1 && number <= TrackCount()) loaded += static_cast<char>(firstTrack_ + number - 1);
    }
    // A saved programme with no track on this disc leaves the present one as it is.
    if (!loaded.empty()) programme_ = remaining_ = loaded;
    if (PlayMode() != Mode::Shuffle) return;
    std::mt19937 random(static_cast<std::uint32_t>(host::TheClock().Monotonic()));
    for (int place = firstTrack_; place <= lastTrack_; ++place) {
        std::uniform_int_distribution<int> pick(0, TrackCount() - 1);
        // Swapping only rearranges the numbers filled in above, so a track still occurs exactly
        // once and PlaceOf can find it.
        std::swap(playOrder_[static_cast<std::size_t>(place)],
                  playOrder_[static_cast<std::size_t>(firstTrack_ + pick(random))]);
    }
}

std::pair<int, int> TCdPlayer::TrackLength(int track) const {
    if (track < firstTrack_ || track > lastTrack_) return {0, 0};
    return lengths_[static_cast<std::size_t>(track)];
}

bool TCdPlayer::EndReached(const RedBook& target) const {
    // With a target at 102 seconds this is true from second 100 on.
    return SecondsOf(q_.discTime) + kNearEnd >= SecondsOf(target);
}

// False means that playing goes on from the start. True means that the disc was stopped or
// ejected, and after ejecting the track bounds are 0, so the caller must not start a track.
bool TCdPlayer::EndOfDisc() {
    if (Has(app::CdOption::Repeat)) return false;
    if (Has(app::CdOption::EjectAtEnd)) {
        EjectOrLoad();
    } else {
        Stop();
    }
    return true;
}

void TCdPlayer::PlayTo(int track, const TrackEntry& stop) {
    if (track < firstTrack_ || track > lastTrack_) return;
    drive_.PlayAudio(Entry(track), stop);
    // Set at once, so the mode logic need not wait for the drive to report the new track.
    playState_.currentTrack = static_cast<std::uint8_t>(track);
    state_ = PlayerState::Playing;
}

void TCdPlayer::PlayRange(int track) {
    // The bounds are tested here as well because the next line reads the entry after the track.
    if (track < firstTrack_ || track > lastTrack_) return;
    PlayTo(track, Entry(track + 1));
}

int TCdPlayer::PlaceOf(int track) const {
    for (int place = firstTrack_; place <= lastTrack_; ++place) {
        if (playOrder_[static_cast<std::size_t>(place)] == track) return place;
    }
    // A track that is not in the order counts as the last one, so Shuffle goes on to the end of
    // the round.
    return lastTrack_;
}

void TCdPlayer::Step() {
    const int current = playState_.currentTrack;
    // The track being stepped must lie on the disc, its end must be near and the guard time must
    // be over.
    const bool stepEnded = stepTrack_ >= firstTrack_ && stepTrack_ <= lastTrack_ &&
                           EndReached(Entry(stepTrack_ + 1).start) && TimerExpired();
    switch (PlayMode()) {
        case Mode::IntroScan:
            // Intro scan goes by the timer alone and never looks at the position.
            if (!TimerExpired()) return;
            if (current + 1 > lastTrack_) {
                if (!EndOfDisc()) PlayTo(firstTrack_, LeadOut());
            } else {
                PlayRange(current + 1);
            }
            SetTimer(kIntroLength);
            return;
        case Mode::Shuffle: {
            if (!stepEnded) return;
            int place = PlaceOf(current) + 1;
            // With Repeat the next round runs through the same shuffled order again.
            if (place > lastTrack_) {
                if (EndOfDisc()) return;
                place = firstTrack_;
            }
            stepTrack_ = playOrder_[static_cast<std::size_t>(place)];
            PlayRange(stepTrack_);
            SetTimer(kStepGuard);
            return;
        }
        case Mode::SingleTrack:
            if (!stepEnded) return;
            SetTimer(kStepGuard);
            // Without Repeat the single track ends the playing; with it the same track starts
            // over.
            if (EndOfDisc()) return;
            stepTrack_ = current;
            PlayRange(current);
            return;
        case Mode::Programme:
            if (!programme_.empty()) {
                if (!stepEnded) return;
                // The front entry is the track just ended. For a programme of 3 and 5, the rest
                // goes from "3 5" to "5" to empty, and Repeat then fills it up again.
                if (!remaining_.empty()) remaining_.erase(0, 1);
                if (remaining_.empty()) {
                    if (EndOfDisc()) return;
                    remaining_ = programme_;
                }
                stepTrack_ = static_cast<std::uint8_t>(remaining_.front());
                PlayRange(stepTrack_);
                SetTimer(kStepGuard);
                return;
            }
            // An empty programme plays like the normal mode.
            [[fallthrough]];
        case Mode::Normal:
            // The drive runs on to the lead-out by itself, so only the end of the last track needs
            // action.
            if (current == lastTrack_ && EndReached(LeadOut().start) && !EndOfDisc()) PlayTo(firstTrack_, LeadOut());
            return;
    }
}

void TCdPlayer::PeriodicUpdate() {
    // Comes first, because stepping and display both work from the position read here.
    const bool ready = ReadQ();
    if (state_ == PlayerState::NoDisc && ready) {
        ReadDisc();
        if (!discOk_) {
            state_ = PlayerState::DiscWaiting;
            SetTimer(kWaitForDisc);
        }
    }
    // The bounds are cleared together with the state, so later commands find no track to play.
    if (!ready && state_ != PlayerState::NoDisc) {
        state_ = PlayerState::NoDisc;
        firstTrack_ = lastTrack_ = 0;
    }
    // Stepping may stop or eject, so it comes before the state decides what is shown.
    if (state_ == PlayerState::Playing) Step();
    switch (state_) {
        case PlayerState::NoDisc: shown_ = {}; break;
        case PlayerState::Playing:
        case PlayerState::Paused: ShowPlaying(); break;
        case PlayerState::DiscWaiting:
            if (TimerExpired() && Has(app::CdOption::AutoPlay)) Play();
            break;
        case PlayerState::Stopped: break;
    }
}

// Without a disc both bounds are 0, and so is the result.
int TCdPlayer::PlayingTrack() const { return std::clamp<int>(playState_.currentTrack, firstTrack_, lastTrack_); }

void TCdPlayer::ShowPlaying() {
    const int track = PlayingTrack();
    const int trackTime = SecondsOf(q_.trackTime);
    const int position = SecondsOf(q_.discTime);
    const auto lengthOf = [this](int t) {
        const auto [m, s] = TrackLength(t);
        return m * 60 + s;
    };
    int seconds = trackTime;
    switch (settings_.timeMode) {
        case app::CdTimeMode::TrackElapsed: break;
        case app::CdTimeMode::TrackRemaining: seconds = SecondsOf(Entry(track + 1).start) - position; break;
        case app::CdTimeMode::DiscElapsed:
            seconds = position;
            if (PlayMode() == Mode::Shuffle) {
                // Position on the disc means nothing in a shuffled order, so the lengths of the
                // earlier places are added up. With the order 3, 1, 2 and track 3 lasting 200
                // seconds, 20 seconds into track 1 gives 220.
                seconds = trackTime;
                for (int place = firstTrack_; place < PlaceOf(track); ++place) {
                    seconds += lengthOf(playOrder_[static_cast<std::size_t>(place)]);
                }
            } else if (PlayMode() == Mode::Programme && !programme_.empty()) {
                seconds = trackTime;
                // The playing track is still in remaining_, so the difference counts finished
                // entries only. It relies on remaining_ never being longer than programme_.
                const std::size_t done = programme_.size() - remaining_.size();
                for (std::size_t i = 0; i < done; ++i) seconds += lengthOf(static_cast<std::uint8_t>(programme_[i]));
            }
            break;
        case app::CdTimeMode::DiscRemaining:
            seconds = SecondsOf(LeadOut().start) - position;
            if (PlayMode() == Mode::Shuffle) {
                // The playing track is included in full below, so the time already played is taken
                // off first.
                seconds = -trackTime;
                for (int place = PlaceOf(track); place <= lastTrack_; ++place) {
                    seconds += lengthOf(playOrder_[static_cast<std::size_t>(place)]);
                }
            } else if (PlayMode() == Mode::Programme && !programme_.empty()) {
                seconds = -trackTime;
                for (char entry : remaining_) seconds += lengthOf(static_cast<std::uint8_t>(entry));
            }
            break;
    }
    seconds = std::max(0, seconds);
    int minute = seconds / 60;
    int second = seconds % 60;
    // 6100 seconds are 101 minutes and 40 seconds, which are shown as 1 and 41.
    if (minute >= 100) {  // hours and minutes then
        second = minute % 60;
        minute /= 60;
    }
    shown_ = {track, minute, second};
}

std::string TCdPlayer::Indicator() const {
    std::string letters;
    letters += Has(app::CdOption::Repeat) ? 'R' : Has(app::CdOption::AutoPlay) ? 'A' : ' ';
    // The letters stand in the order of the mode values, so a change to that order must be made
    // here too.
    static constexpr char kModes[] = {'N', 'I', 'S', '1', 'O'};
    const auto mode = static_cast<std::size_t>(PlayMode());
    letters += mode == 4 && programme_.empty() ? 'N' : kModes[std::min<std::size_t>(mode, 4)];
    letters += Has(app::CdOption::LockDoor) ? 'L' : Has(app::CdOption::EjectAtEnd) ? 'J' : ' ';
    return letters;
}

std::string TCdPlayer::ShownTitle() const {
    if (state_ != PlayerState::Playing && state_ != PlayerState::Paused) return {};
    const int index = PlayingTrack() - firstTrack_;
    // The title list may be shorter than the disc; tracks beyond it have no title.
    if (index < 0 || index >= static_cast<int>(trackTitles.size())) return {};
    return desk::ShownTitle(trackTitles[static_cast<std::size_t>(index)]);
}

void TCdPlayer::Play() {
    if (!HasDisc()) return;
    if (PlayMode() == Mode::Shuffle) playState_.currentTrack = playOrder_[static_cast<std::size_t>(firstTrack_)];
    // While playing, this starts the current track again; in Shuffle that is the first of the
    // order, set just above.
    if (state_ == PlayerState::Playing) {
        ShowTrackAtStart(PlayingTrack());
        PlayTo(PlayingTrack(), LeadOut());
        return;
    }
    const int first = playOrder_[static_cast<std::size_t>(firstTrack_)];
    if (PlayMode() == Mode::Programme && !programme_.empty()) {
        // Starting from a stop or a pause begins the programme from its first entry.
        remaining_ = programme_;
        stepTrack_ = static_cast<std::uint8_t>(remaining_.front());
        PlayRange(stepTrack_);
    } else {
        PlayTo(first, LeadOut());
        if (PlayMode() == Mode::IntroScan) {
            SetTimer(kIntroLength);
        } else {
            // The drive was told to play up to the lead-out, so Step needs this track to know
            // where to break off in Shuffle and SingleTrack.
            stepTrack_ = first;
        }
    }
    state_ = PlayerState::Playing;
}

void TCdPlayer::Stop() {
    shown_ = {0, 0, 0};
    drive_.StopAudio();
    state_ = PlayerState::Stopped;
}

void TCdPlayer::NextTrack() {
    if (!discOk_ || !HasDisc()) return;
    if (PlayingTrack() >= lastTrack_) return Stop();
    const int track = PlayingTrack() + 1;
    ShowTrackAtStart(track);
    PlayTo(track, LeadOut());
    stepTrack_ = playOrder_[static_cast<std::size_t>(track)];
    PeriodicUpdate();
}

void TCdPlayer::PreviousTrack() {
    if (!discOk_ || !HasDisc()) return;
    if (PlayingTrack() <= firstTrack_) return Stop();
    const int track = PlayingTrack() - 1;
    ShowTrackAtStart(track);
    PlayTo(track, LeadOut());
    stepTrack_ = playOrder_[static_cast<std::size_t>(track)];
    PeriodicUpdate();
}

void TCdPlayer::Pause() {
    if (state_ == PlayerState::Playing && discOk_) {
        drive_.StopAudio();
        state_ = PlayerState::Paused;
    } else if (state_ == PlayerState::Paused) {
        // Resumes at the position last read from the drive and plays on to the lead-out.
        drive_.PlayAudio({q_.discTime, 0}, LeadOut());
        ShowPlaying();
        state_ = PlayerState::Playing;
    }
}

void TCdPlayer::Forward() {
    if (state_ != PlayerState::Playing || !discOk_) return;
    const int track = PlayingTrack();
    const int position = SecondsOf(q_.discTime);
    int step = SecondsOf(Entry(track + 1).start) - position;
    // Goes to the end of the track, at most 15 seconds: 40 seconds left give 15, and 8 give 8.
    // With less than 2 left the full step leads into the next track, except on the last.
    if (step < kNearEnd && track != lastTrack_) step = kSkip;
    step = std::clamp(step, 0, kSkip);
    drive_.PlayAudio({Plus(q_.discTime, step), 0}, LeadOut());
    PeriodicUpdate();
}

void TCdPlayer::Rewind() {
    if (state_ != PlayerState::Playing || !discOk_) return;
    const int track = PlayingTrack();
    const int position = SecondsOf(q_.discTime);
    int step = position - SecondsOf(Entry(track).start);
    // Just after the start of a track the full step leads back into the one before; otherwise the
    // start of the track is the limit.
    if (step < kNearEnd && track != firstTrack_) step = kSkip;
    // The step is never larger than the position, so the new address cannot fall below 0.
    step = std::clamp(step, 0, std::min(kSkip, position));
    drive_.PlayAudio({Plus(q_.discTime, -step), 0}, LeadOut());
    PeriodicUpdate();
}

void TCdPlayer::EjectOrLoad() {
    if (HasDisc() && state_ != PlayerState::NoDisc) {
        if (state_ == PlayerState::Playing) drive_.StopAudio();
        drive_.Eject();
        state_ = PlayerState::NoDisc;
        firstTrack_ = lastTrack_ = 0;
        shown_ = {};
        drive_.LockDoor(false);
        trayClosed_ = false;
    } else if (trayClosed_) {
        drive_.Eject();
        trayClosed_ = false;
    } else {
        // The tray's position is remembered from the last call, not asked from the drive, so calls
        // without a disc open and close it in turn.
        drive_.CloseTray();
        trayClosed_ = true;
    }
}

void TCdPlayer::NextTimeMode() {
    settings_.timeMode = static_cast<app::CdTimeMode>((static_cast<int>(settings_.timeMode) + 1) % 4);
    PeriodicUpdate();
}

void TCdPlayer::NextPlayMode() {
    // Cycles through the values 0 to 3. Programme is not among them, and from there the cycle
    // returns to 0.
    const int next = static_cast<int>(PlayMode()) >= 3 ? 0 : static_cast<int>(PlayMode()) + 1;
    settings_.playMode = static_cast<Mode>(next);
    Stop();
    // Builds a new order for the new mode; entering Shuffle mixes the tracks anew.
    BuildPlayOrder();
    PeriodicUpdate();
}

void TCdPlayer::SelectTrack(int number) {
    if (!HasDisc() || number < 1 || number > TrackCount() || !discOk_) return;
    // The number counts from 1 on the disc and is turned into a track number.
    const int track = firstTrack_ + number - 1;
    ShowTrackAtStart(track);
    PlayTo(track, LeadOut());
    stepTrack_ = playOrder_[static_cast<std::size_t>(track)];
    PeriodicUpdate();
}

void TCdPlayer::RestoreProgramme(std::string programme, std::string remaining) {
    const auto lacking = [this](char entry) {
        const int track = static_cast<std::uint8_t>(entry);
        return track < firstTrack_ || track > lastTrack_;
    };
    // Entries are tested against the disc present, so the disc must have been read before.
    std::erase_if(programme, lacking);
    std::erase_if(remaining, lacking);
    if (programme.size() > kMaxProgramme) programme.resize(kMaxProgramme);
    // Keeps the rest no longer than the programme, as ShowPlaying needs for its subtraction.
    if (remaining.size() > programme.size()) remaining = programme;
    programme_ = std::move(programme);
    remaining_ = std::move(remaining);
}

void TCdPlayer::PlayProgramme(std::string programme) {
    RestoreProgramme(programme, programme);
    settings_.playMode = Mode::Programme;
    // Play would only restart the current track while the state is Playing, so the stop must come
    // first, and the mode must be set before Play looks at it.
    Stop();
    Play();
}

void TCdPlayer::ApplyOptions(host::Flags<app::CdOption> options, app::CdPlayMode mode) {
    settings_.options = options;
    if (mode != PlayMode()) {
        Stop();
        settings_.playMode = mode;
        BuildPlayOrder();
        // Shuffle is left out because Play takes its first track from the order.
        if (mode != Mode::Shuffle && HasDisc()) playState_.currentTrack = static_cast<std::uint8_t>(firstTrack_);
    }
    if (state_ == PlayerState::Playing && Has(app::CdOption::LockDoor)) Stop();
    drive_.LockDoor(Has(app::CdOption::LockDoor));
}

}  // namespace desk
