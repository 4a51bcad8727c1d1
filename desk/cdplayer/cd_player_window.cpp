/*
 * Puts a window round the disc player: keys, clicks, button broadcasts and commands lead to Run,
 * or to SelectTrack when a track is picked, and the display is refreshed afterwards. Between them
 * PeriodicUpdate polls the player and refreshes the same views through UpdateDisplay. The
 * constructor reads the disc first, then the title and programme files found by the disc's id, and
 * builds the play order from them. The play state lives outside the window, and openPlayer keeps
 * it to one window at a time. OpenCdPlayer makes the window from the saved settings, Load makes it
 * from a stream, and the destructor writes its place back to the settings.
 */
#include "desk/cdplayer/cd_player_window.h"

#include "app/directories.h"

#include <algorithm>
#include <optional>

#include "app/settings/configuration.h"
#include "app/settings/confirmations.h"
#include "core/objects/registry.h"
#include "core/streams/stream.h"
#include "desk/cdplayer/cd_title_dialog.h"
#include "desk/cdplayer/cd_titles.h"
#include "desk/cdplayer/cd_track_keypad.h"
#include "desk/cdplayer/kernel_cd_driver.h"
#include "resources/app/commands.h"
#include "resources/desk/cd_player.h"
#include "resources/tui/commands.h"
#include "tui/dialogs/button.h"
#include "tui/dialogs/static_text.h"
#include "tui/menus/menu.h"
#include "tui/menus/menu_box.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"
#include "tui/views/frame.h"
#include "tui/views/updates.h"

using namespace tui;
using core::TPoint;
using core::TRect;

namespace desk {
namespace {

// Does not own the window: the constructor sets it and the destructor clears it. OpenCdPlayer and
// Load test it, so that two windows never share playState.
TCdPlayerWindow* openPlayer = nullptr;
CdPlayState playState;  // survives the window, as the drive goes on playing
constexpr int kUpdateInterval = 18;

struct ButtonPlace {
    TRect bounds;
    TextId caption;
    CommandId command;
};

// Places are in window coordinates with the far edges left out: {1, 6, 7, 8} covers columns 1 to 6
// and rows 6 and 7, and the next button starts at column 7. The order matters, because the
// constructor finds the buttons of row 8 by their index here.
const ButtonPlace kButtons[] = {
    {{1, 6, 7, 8}, Text::CdRewind, Cmd::CdRewindPressed},
    {{7, 6, 12, 8}, Text::CdPrevious, Cmd::CdPreviousPressed},
    {{12, 6, 23, 8}, Text::CdPlay, Cmd::CdPlayPressed},
    {{23, 6, 28, 8}, Text::CdNext, Cmd::CdNextPressed},
    {{28, 6, 34, 8}, Text::CdForward, Cmd::CdForwardPressed},
    {{1, 8, 10, 10}, Text::CdPause, Cmd::CdPausePressed},
    {{10, 8, 25, 10}, Text::CdStop, Cmd::CdStopPressed},
    {{25, 8, 34, 10}, Text::CdEject, Cmd::CdEjectPressed},
    {{1, 10, 12, 12}, Text::CdOptions, Cmd::CdOptionsPressed},
    {{12, 10, 23, 12}, Text::CdTimeMode, Cmd::CdTimeModePressed},
    {{23, 10, 34, 12}, Text::CdPlayMode, Cmd::CdPlayModePressed},
    {{1, 12, 12, 14}, Text::CdCommand, Cmd::CdCommandPressed},
    {{12, 12, 23, 14}, Text::CdProgramme, Cmd::CdProgrammePressed},
    {{23, 12, 34, 14}, Text::CdTitles, Cmd::CdTitlesPressed},
};
// Index of Pause in kButtons; Stop and Eject must follow it directly. A button put in before them
// moves this number too.
constexpr std::size_t kFirstOfRowEight = 5;

// A key and the button whose command it stands for.
struct KeyCommand {
    char key;
    CommandId command;
};
// HandleKey compares these with the typed letter after raising it to a capital, so a lower-case
// letter here would never match. R and the digits are taken before this table is searched.
const KeyCommand kKeys[] = {
    {'P', Cmd::CdPlayPressed},     {'S', Cmd::CdStopPressed},     {'.', Cmd::CdNextPressed},
    {'>', Cmd::CdNextPressed},     {'N', Cmd::CdNextPressed},     {',', Cmd::CdPreviousPressed},
    {'<', Cmd::CdPreviousPressed}, {'V', Cmd::CdPreviousPressed}, {'U', Cmd::CdPausePressed},
    {'F', Cmd::CdForwardPressed},  {']', Cmd::CdForwardPressed},  {'}', Cmd::CdForwardPressed},
    {'B', Cmd::CdRewindPressed},   {'[', Cmd::CdRewindPressed},   {'{', Cmd::CdRewindPressed},
    {'J', Cmd::CdEjectPressed},    {'Z', Cmd::CdZoomPressed},     {'O', Cmd::CdProgrammePressed},
};

app::CdPlayerSettings& Settings() { return app::GetDeskSettings().cdPlayer; }

}  // namespace

TCdTimeDisplay::TCdTimeDisplay(TPoint at) : TView(TRect(at, at + TPoint{kWidth, 3})) {
    lines.fill(std::string(30, ' '));
}

void TCdTimeDisplay::Draw() {
    const Attr color = GetColor(1);
    for (int y = 0; y < 3; ++y) {
        TDrawBuffer row(color);
        row.MoveStr(0, lines[static_cast<std::size_t>(y)], color);
        WriteLine(y, row);
    }
}

// Takes only the corner and a choice of two heights from the bounds: the width is always kWidth,
// and a height above 9 becomes 15, anything else 9. A stored height of 12 thus opens as 15.
TCdPlayerWindow::TCdPlayerWindow(const TRect& bounds, int drive)
    : TDialog(TRect(bounds.a, bounds.a + TPoint{kWidth, bounds.b.y - bounds.a.y > kCompactHeight ? kExpandedHeight
                                                                                                 : kCompactHeight}),
              GetString(Text::CdPlayerTitle), Numbering::Numbered),
      drive_(drive),
      player_(TheCdDriver(), drive, playState, Settings()) {
    flags.Set(WindowFlag::Zoom);
    helpCtx = Help::CdPlayer;
    zoomRect = TRect(origin, origin + TPoint{kWidth, kCompactHeight});
    updateInterval = kUpdateInterval;

    auto background = std::make_unique<TView>(TRect(2, 2, 34, 5));
    background->options.Set(Option::Framed);
    Insert(std::move(background));
    digits_ = Insert(std::make_unique<TCdTimeDisplay>(TPoint{4, 2}));
    indicator_ = Insert(std::make_unique<TStaticText>(TRect(33, 2, 34, 5), ""));
    const std::string timeLabel = GetString(Text::CdTimeLabel);
    // Right-aligned, so that the label ends before column 11 whatever its length: a text of 5
    // characters starts at column 6.
    Insert(std::make_unique<TStaticText>(TRect(11 - static_cast<int>(timeLabel.size()), 1, 11, 2), timeLabel));
    timeModeLabel_ = Insert(std::make_unique<TStaticText>(TRect(12, 1, 30, 2), ""));
    titleLabel_ = Insert(std::make_unique<TStaticText>(TRect(2, 5, 34, 6), ""));
    for (std::size_t i = 0; i < std::size(kButtons); ++i) {
        const ButtonPlace& place = kButtons[i];
        TButton* button = Insert(
            std::make_unique<TButton>(place.bounds, GetString(place.caption), place.command, ButtonFlag::Broadcast));
        // Keeps the buttons at indexes 5, 6 and 7 in slots 0, 1 and 2, for Zoom to hide and show.
        if (i >= kFirstOfRowEight && i < kFirstOfRowEight + rowEight_.size()) rowEight_[i - kFirstOfRowEight] = button;
    }
    // In the compact height of 9 the last row is row 8, where the frame runs, so these three
    // buttons would lie across it. The buttons from row 10 down fall outside the window and need
    // no hiding.
    if (!Expanded()) {
        for (TButton* button : rowEight_) button->Hide();
    }
    SelectNext(false);

    openPlayer = this;
    // The order counts: LoadTitles needs the disc id and the track count that ReadDisc finds, and
    // UpdateDisplay needs the views inserted above and the state of the player.
    player_.ReadDisc();
    LoadTitles();
    RegisterUpdateView(this);
    UpdateDisplay();
}

// Does not stop the player, so a playing disc goes on and playState still holds its track for the
// next window. The configuration is marked as changed only when the place or size differs from the
// saved one.
TCdPlayerWindow::~TCdPlayerWindow() {
    UnregisterUpdateView(this);
    app::CdPlayerSettings& saved = Settings();
    if (saved.originX != origin.x || saved.originY != origin.y || saved.width != size.x || saved.height != size.y) {
        saved.originX = origin.x;
        saved.originY = origin.y;
        saved.width = size.x;
        saved.height = size.y;
        app::MarkConfigChanged();
    }
    if (openPlayer == this) openPlayer = nullptr;
}

// Reads the fields in the order and widths in which Store writes them; a change to one must be
// made in the other. Gives null when the stream has failed or a player is already open, and tests
// this after the reads, so the stream has moved past the whole record by then.
std::unique_ptr<TCdPlayerWindow> TCdPlayerWindow::Load(core::TStream& stream) {
    const TRect bounds = stream.ReadRect();
    const auto drive = stream.Read<std::uint16_t>();
    const auto current = stream.Read<std::uint8_t>();
    const std::string programme = stream.ReadStr();
    const std::string remaining = stream.ReadStr();
    if (stream.Status() != core::StreamStatus::Ok || openPlayer) return nullptr;
    // Set before the window is made, because the constructor passes playState to the player and
    // reads the disc with it.
    playState.currentTrack = current;
    auto window = std::make_unique<TCdPlayerWindow>(bounds, drive);
    // Has to follow the constructor: the programme is checked against the tracks of the disc, and
    // the play order built there from the saved files would otherwise come after it.
    window->player_.RestoreProgramme(programme, remaining);
    window->UpdateDisplay();
    return window;
}

void TCdPlayerWindow::Store(core::TStream& stream) const {
    stream.WriteRect(GetBounds());
    stream.Write<std::uint16_t>(static_cast<std::uint16_t>(drive_));
    stream.Write<std::uint8_t>(playState.currentTrack);
    stream.WriteStr(player_.Programme());
    stream.WriteStr(player_.Remaining());
}

void RegisterCdPlayer() { core::RegisterType<TCdPlayerWindow>(TCdPlayerWindow::kObjType); }

// Reads the files of the disc now known to the player and rebuilds the play order, so it is called
// after ReadDisc.
void TCdPlayerWindow::LoadTitles() {
    const std::vector<std::string> lines = ReadCdLines(CdTitleFile(app::StartDirectory(), player_.DiscId()));
    const CdTitles titles = ParseTitleLines(lines, player_.TrackCount());
    player_.discTitle = titles.discTitle;
    player_.trackTitles = titles.trackTitles;
    player_.savedProgramme = ParseProgrammeLines(ReadCdLines(CdProgrammeFile(app::StartDirectory(), player_.DiscId())),
                                                 player_.TrackCount());
    player_.BuildPlayOrder();
    std::string shown = GetString(Text::CdPlayerTitle);
    const std::size_t first = titles.discTitle.find_first_not_of(' ');
    // The window's title loses the spaces at both ends, while the player keeps the text as read: "
    // Abc " gives first 2 and last 4, so 3 characters are taken. A title that is empty or all
    // spaces leaves the player's own name.
    if (first != std::string::npos) {
        shown = titles.discTitle.substr(first, titles.discTitle.find_last_not_of(' ') - first + 1);
    }
    title = shown;
    if (frame) frame->DrawView();
}

void TCdPlayerWindow::UpdateDisplay() {
    // The view is one column wide and three rows high, so a carriage return after each of the
    // first two letters sets them one below the other.
    indicator_->SetText(
        std::string{player_.Indicator()[0], '\r', player_.Indicator()[1], '\r', player_.Indicator()[2]});
    // Relies on the texts of the time modes following CdTrackElapsed in the same order as the
    // values of timeMode.
    timeModeLabel_->SetText(GetString(Text::CdTrackElapsed + static_cast<int>(Settings().timeMode)));
    titleLabel_->SetText(player_.ShownTitle());
    const CdShown shown = player_.Shown();
    digits_->lines = BigDigits(shown.track, shown.minute, shown.second);
    // The lines were assigned directly to the view, so it has to be told to draw them.
    digits_->DrawView();
}

void TCdPlayerWindow::PeriodicUpdate() {
    player_.PeriodicUpdate();
    UpdateDisplay();
}

// Shared by buttons, keys and clicks, so that all of them end with the same refresh. A command not
// listed returns without one.
void TCdPlayerWindow::Run(CommandId command) {
    switch (command) {
        case Cmd::CdPlayPressed: player_.Play(); break;
        case Cmd::CdStopPressed: player_.Stop(); break;
        case Cmd::CdNextPressed: player_.NextTrack(); break;
        case Cmd::CdPreviousPressed: player_.PreviousTrack(); break;
        case Cmd::CdEjectPressed: player_.EjectOrLoad(); break;
        case Cmd::CdPausePressed: player_.Pause(); break;
        case Cmd::CdForwardPressed: player_.Forward(); break;
        case Cmd::CdRewindPressed: player_.Rewind(); break;
        case Cmd::CdOptionsPressed: EditOptions(); break;
        case Cmd::CdTimeModePressed: player_.NextTimeMode(); break;
        case Cmd::CdPlayModePressed: player_.NextPlayMode(); break;
        case Cmd::CdZoomPressed: Zoom(); break;
        case Cmd::CdTitlesPressed: EditTitleFile(); break;
        case Cmd::CdCommandPressed: RunCommand(); break;
        case Cmd::CdProgrammePressed:
            // An edit that yields no programme leaves the player as it was.
            if (const auto programme = EditProgramme(player_)) player_.PlayProgramme(*programme);
            break;
        default: return;
    }
    UpdateDisplay();
}

// Returns true when the key is used up, even if the user left the track list or keypad without a
// choice. The low byte of the key code is the character; keys that match none, such as the arrows,
// are looked up by their whole code at the end.
bool TCdPlayerWindow::HandleKey(TEvent& event) {
    const char typed = static_cast<char>(static_cast<std::uint16_t>(event.keyCode) & 0xFF);
    const char upper = typed >= 'a' && typed <= 'z' ? static_cast<char>(typed - 'a' + 'A') : typed;
    if (upper == 'R') {
        if (const auto track = ChooseTrack(player_, player_.CurrentTrack())) {
            // ChooseTrack gives the disc's own track number, SelectTrack counts from 1: on a disc
            // that starts at track 3, track 5 becomes 5 - 3 + 1 = 3.
            player_.SelectTrack(*track - player_.FirstTrack() + 1);
        }
        UpdateDisplay();
        return true;
    }
    if (upper == '0') {
        if (const auto number = RunTrackKeypad(player_.TrackCount())) player_.SelectTrack(*number);
        UpdateDisplay();
        return true;
    }
    if (upper >= '1' && upper <= '9') {
        player_.SelectTrack(upper - '0');
        UpdateDisplay();
        return true;
    }
    for (const KeyCommand& key : kKeys) {
        if (key.key == upper && typed != 0) {
            Run(key.command);
            return true;
        }
    }
    switch (event.keyCode) {
        case Key::Up:
        case Key::PgUp: Run(Cmd::CdNextPressed); return true;
        case Key::Down:
        case Key::PgDn: Run(Cmd::CdPreviousPressed); return true;
        case Key::Right: Run(Cmd::CdForwardPressed); return true;
        case Key::Left: Run(Cmd::CdRewindPressed); return true;
        // Posts the same command that Valid asks its question for, so Esc does not get round the
        // confirmation.
        case Key::Esc: PutCommand(Cmd::Close); return true;
        default: return false;
    }
}

// The areas are tested in turn and the first match wins: row 1, column 34 opens the options,
// although it also lies in the time label's range. Row 0 is left out, so that clicks on the title
// bar still reach the dialog.
bool TCdPlayerWindow::HandleClick(const TEvent& event) {
    const TPoint at = MakeLocal(event.where);
    const auto press = [&](char key) {
        TEvent typed = TEvent::OfKey(static_cast<Key>(key));
        return HandleKey(typed);
    };
    if (at.y >= 2 && at.y <= 4 && at.x <= 32) return press('0');
    if (at.y == 5 && at.x < 30) return press('R');
    if (at.y != 0 && at.x >= 33 && at.x <= 35) {
        Run(Cmd::CdOptionsPressed);
        return true;
    }
    if (at.y == 1 && at.x > 18) {
        Run(Cmd::CdTimeModePressed);
        return true;
    }
    return false;
}

void TCdPlayerWindow::HandleEvent(TEvent& event) {
    // Runs before the dialog sees the event, so the arrows step through tracks instead of moving
    // the focus. Keys that HandleKey refuses go on to the dialog below.
    if (event.what == EventKind::KeyDown && HandleKey(event)) return ClearEvent(event);
    if (event.what == EventKind::MouseDown && HandleClick(event)) return ClearEvent(event);
    // The buttons broadcast their commands; the keys of the status line send them.
    if ((event.what == EventKind::Broadcast || event.what == EventKind::Command) &&
        event.command >= Cmd::CdPlayPressed && event.command <= Cmd::CdCommandPressed) {
        Run(event.command);
        return ClearEvent(event);
    }
    if (event.IsCommand(Cmd::GetWindowTitle)) {
        const std::string disc = player_.HasDisc() ? player_.discTitle : GetString(Text::CdNoDiscTitle);
        return event.Answer(GetString(Text::CdPlayerTitle) + (disc.empty() ? "" : " - " + disc));
    }
    TDialog::HandleEvent(event);
}

// Asks only for Close and only when that confirmation is switched on; any answer but Yes keeps the
// window open. Other commands go straight to the dialog.
bool TCdPlayerWindow::Valid(CommandId command) {
    if (command == Cmd::Close && app::ConfirmOptions().Has(app::ConfirmOption::CloseCdPlayer) &&
        MessageBoxId(Text::CdCloseQuestion, {}, {BoxKind::Question, kYesNo}) != Cmd::Yes) {
        return false;
    }
    return TDialog::Valid(command);
}

void TCdPlayerWindow::Zoom() {
    // Read before GrowTo changes the size: true means that the window is expanded now and is about
    // to become compact.
    const bool compact = Expanded();
    for (TButton* button : rowEight_) {
        if (compact) {
            button->Hide();
        } else {
            button->Show();
        }
    }
    GrowTo(kWidth, compact ? kCompactHeight : kExpandedHeight);
    // The focus must not stay on a button that can no longer be seen: Stop at row 8 gives it up,
    // Play at row 6 keeps it.
    if (compact && current && current->origin.y >= 8) SelectNext(false);
}

void TCdPlayerWindow::EditOptions() {
    app::CdPlayerSettings& settings = Settings();
    // The casts here and after the dialog carry bits and numbers over unchanged, so the dialog's
    // options and modes must be numbered like those of the settings. Nothing is stored unless the
    // dialog ends with Ok.
    Dlg::CdPlayerOptionsData data{
        .options = static_cast<Dlg::CdPlayerOptionsData::Options>(settings.options.Bits()),
        .mode = static_cast<Dlg::CdPlayerOptionsData::Mode>(settings.playMode),
        .command = settings.command,
    };
    if (ExecResource(Dlg::CdPlayerOptions, data) != Cmd::Ok) return;
    settings.command = data.command;
    player_.ApplyOptions(static_cast<app::CdOption>(data.options.Bits()), static_cast<app::CdPlayMode>(data.mode));
    app::MarkConfigChanged();
}

void TCdPlayerWindow::RunCommand() {
    if (Settings().command.empty()) return ShowInformation(Text::CdNoCommand);
    SendCommand(Application(), Cmd::RunCommandString, Settings().command);
}

void TCdPlayerWindow::EditTitleFile() {
    // Reads the files again first, so that the template below is made from the current title.
    LoadTitles();
    const std::string path = CdTitleFile(app::StartDirectory(), player_.DiscId());
    // When no lines come back, a template with the disc's title and track count is written for the
    // user to fill in; if that fails, no editor opens.
    if (ReadCdLines(path).empty() && !WriteCdLines(path, TitleTemplate(player_.discTitle, player_.TrackCount()))) {
        return;
    }
    SendCommand(Application(), Cmd::EditFile, path);
}

// With several drives the user picks one; none when the menu is left.
std::optional<int> ChooseDrive(const std::vector<int>& drives) {
    if (drives.size() == 1) return drives.front();
    TMenu menu;
    for (int drive : drives) {
        // Drive 3 is shown as D: with the letter as its hot key, and its command is CdFirstDrive +
        // 3, from which the subtraction below gets 3 back.
        menu.NewItem(std::string("~") + static_cast<char>('A' + drive) + "~:", Cmd::CdFirstDrive + drive);
        menu.items.back().helpCtx = Help::CdDriveMenu;
    }
    TMenuBox box({}, menu);
    box.options.Set(kCentered);
    const int chosen = Application()->ExecView(box) - Cmd::CdFirstDrive;
    // Leaving the menu gives a command that belongs to no listed drive, so the search fails and
    // nothing is chosen.
    if (std::ranges::find(drives, chosen) == drives.end()) return std::nullopt;
    return chosen;
}

void OpenCdPlayer() {
    if (openPlayer) return openPlayer->Select();
    const std::vector<int> drives = TheCdDriver().Drives();
    if (drives.empty()) return ShowError(Text::CdNoDriver, "QVHOST.INI");
    const auto chosen = ChooseDrive(drives);
    if (!chosen) return;
    const int first = *chosen;
    const app::CdPlayerSettings& saved = Settings();
    const TRect desktop = Desktop()->GetExtent();
    // A saved width of 0, or a corner beyond the right or bottom edge of the desktop, as after a
    // change to a smaller screen, does not count as a place, and the window is centred instead.
    const bool placed = saved.width > 0 && saved.originX < desktop.b.x && saved.originY < desktop.b.y;
    // The numbers 36 and 15 equal kWidth and kExpandedHeight, which are private to the window;
    // without a saved height it opens expanded.
    const TRect bounds(saved.originX, saved.originY, saved.originX + 36,
                       saved.originY + (saved.height > 0 ? saved.height : 15));
    auto window = std::make_unique<TCdPlayerWindow>(bounds, first);
    if (!placed) window->options.Set(kCentered);
    // Tells a disc without usable tracks from an empty drive, for which no message appears.
    if (!window->Player().HasDisc() && window->Player().State() != PlayerState::NoDisc)
        ShowInformation(Text::CdNoTracks);
    Application()->InsertWindow(std::move(window));
}

}  // namespace desk
