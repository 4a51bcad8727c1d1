/*
 * Shows the CD player's track lists in one modal dialog with two modes: choosing a track of the
 * disc, and editing the programme. A list travels as a string whose character codes are track
 * numbers; the dialog keeps its own copy and turns it into lines with MakeTrackList again after an
 * entry is added or deleted. Adding opens a second dialog of the same class through ChooseTrack.
 * The player is read but not changed here, so EditProgramme hands the edited list back to its
 * caller.
 */
#include "desk/cdplayer/cd_title_dialog.h"

#include <algorithm>

#include "app/directories.h"
#include "desk/cdplayer/cd_titles.h"
#include "resources/desk/cd_player.h"
#include "resources/tui/commands.h"
#include "resources/tui/message_box.h"
#include "tui/dialogs/button.h"
#include "tui/dialogs/dialog.h"
#include "tui/dialogs/label.h"
#include "tui/lists/list_box.h"
#include "tui/program/program.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"
#include "tui/text/format.h"
#include "tui/views/scroll_bar.h"

using namespace tui;
using core::TRect;

namespace desk {
namespace {

constexpr int kMinRows = 8;
constexpr int kSpareRows = 6;

enum class ListMode { Tracks, Programme };

class TCdTitleDialog : public TDialog {
public:
    TCdTitleDialog(const TCdPlayer& player, ListMode mode, std::string tracks, int focus)
        : TDialog(TRect(0, 0, 68, Rows(tracks.size()) + 6), GetString(Text::CdTrackListTitle)),
          player_(player),
          mode_(mode),
          tracks_(std::move(tracks)) {
        options.Set(kCentered);
        helpCtx = mode == ListMode::Tracks ? Help::CdTrackList : Help::CdProgrammeList;
        const int rows = size.y - 6;
        auto* bar = Insert(std::make_unique<TScrollBar>(TRect(64, 2, 65, rows + 2)));
        list_ = Insert(std::make_unique<TListBox>(TRect(4, 2, 64, rows + 2), 1, bar));
        Insert(std::make_unique<TLabel>(TRect(4, 1, 12, 2), GetString(Text::CdTrackListLabel), list_));
        int x = mode == ListMode::Tracks ? 22 : 2;
        Insert(std::make_unique<TButton>(TRect(x, rows + 3, x + 12, rows + 5), GetString(Text::Ok), Cmd::Ok,
                                         ButtonFlag::Default));
        if (mode == ListMode::Programme) {
            for (const auto& [caption, command] :
                 {std::pair{Text::CdAddEntry, Cmd::CdAddPressed}, std::pair{Text::CdDeleteEntry, Cmd::CdDeletePressed},
                  std::pair{Text::CdSaveProgramme, Cmd::CdSavePressed}}) {
                x += 13;
                // These buttons reach HandleEvent as broadcasts and leave the dialog open, whereas
                // Ok and Cancel end it.
                Insert(std::make_unique<TButton>(TRect(x, rows + 3, x + 12, rows + 5), GetString(caption), command,
                                                 ButtonFlag::Broadcast));
            }
        }
        x += 13;
        Insert(std::make_unique<TButton>(TRect(x, rows + 3, x + 12, rows + 5), GetString(Text::Cancel), Cmd::Cancel));
        Rebuild(focus);
        list_->Select();
    }

    const std::string& Tracks() const { return tracks_; }
    int Focused() const { return list_->focused; }

    void HandleEvent(TEvent& event) override {
        TDialog::HandleEvent(event);
        if (event.what != EventKind::Broadcast || mode_ != ListMode::Programme) return;
        if (event.command == Cmd::CdAddPressed) {
            // A full programme swallows the command without opening the track list.
            if (tracks_.size() >= kMaxProgramme) return ClearEvent(event);
            if (const auto track = ChooseTrack(player_, player_.FirstTrack())) {
                tracks_ += static_cast<char>(*track);
                // The new entry goes to the end, whichever line had the focus, and takes the
                // focus.
                Rebuild(static_cast<int>(tracks_.size()) - 1);
            }
        } else if (event.command == Cmd::CdDeletePressed) {
            const int at = list_->focused;
            if (at < static_cast<int>(tracks_.size())) tracks_.erase(static_cast<std::size_t>(at), 1);
            // Deleting the last of five entries, index 4, leaves four and moves the focus to 3. An
            // emptied list gives -1, which Rebuild raises to 0.
            Rebuild(std::min(at, static_cast<int>(tracks_.size()) - 1));
        } else if (event.command == Cmd::CdSavePressed) {
            SaveProgramme(player_, tracks_);
        } else {
            return;
        }
        ClearEvent(event);
    }

private:
    // Height of the list: up to 6 entries get 8 rows, more get a row each within the room there
    // is. On a desktop of 23 rows the room is 17, so 12 tracks take 12 rows and 20 take 17. The
    // inner max keeps the upper bound of std::clamp from falling below the lower one, which would
    // be undefined.
    static int Rows(std::size_t count) {
        const int room = Desktop() ? Desktop()->size.y - kSpareRows : kMinRows;
        return count > kSpareRows ? std::clamp(static_cast<int>(count), kMinRows, std::max(kMinRows, room)) : kMinRows;
    }

    void Rebuild(int focus) {
        list_->NewList(MakeTrackList(player_, tracks_, mode_ == ListMode::Programme), std::max(0, focus));
    }

    const TCdPlayer& player_;
    ListMode mode_;
    std::string tracks_;
    TListBox* list_ = nullptr;
};

std::string AllTracks(const TCdPlayer& player) {
    std::string tracks;
    for (int track = player.FirstTrack(); player.HasDisc() && track <= player.LastTrack(); ++track) {
        tracks += static_cast<char>(track);
    }
    return tracks;
}

}  // namespace

std::vector<std::string> MakeTrackList(const TCdPlayer& player, const std::string& tracks, bool byTrack) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const int track = static_cast<std::uint8_t>(tracks[i]);
        const auto [minute, second] = player.TrackLength(track);
        // Titles are stored from the disc's first track on. If that is track 3, track 5 has its
        // title at index 2; without byTrack the place in the list is the index.
        const int titleIndex = byTrack ? track - player.FirstTrack() : static_cast<int>(i);
        const std::string title = titleIndex >= 0 && titleIndex < static_cast<int>(player.trackTitles.size())
                                      ? player.trackTitles[static_cast<std::size_t>(titleIndex)]
                                      : "";
        const int number = byTrack ? track : static_cast<int>(i) + 1;
        // The title is joined on after formatting, so a percent sign in it stays plain text.
        lines.push_back(FormatStr("%3d \xB3 %2d:%02d \xB3 ", {number, minute, second}) + title);
    }
    return lines;
}

std::optional<int> ChooseTrack(const TCdPlayer& player, int focusedTrack) {
    if (!player.HasDisc()) return std::nullopt;
    TCdTitleDialog dialog(player, ListMode::Tracks, AllTracks(player), focusedTrack - player.FirstTrack());
    if (detail::ExecOnDesktop(dialog) != Cmd::Ok) return std::nullopt;
    // The list holds the tracks without gaps from the first one, so the focused line plus the
    // first track is the track number.
    return player.FirstTrack() + dialog.Focused();
}

std::optional<std::string> EditProgramme(const TCdPlayer& player) {
    const bool inProgramme = player.Programme().size() > 0;
    // The focus starts behind the entries that are no longer in Remaining: 10 entries with 4
    // remaining give index 6.
    const int done = inProgramme ? static_cast<int>(player.Programme().size() - player.Remaining().size()) : 0;
    TCdTitleDialog dialog(player, ListMode::Programme, player.Programme(), done);
    if (detail::ExecOnDesktop(dialog) != Cmd::Ok) return std::nullopt;
    return dialog.Tracks();
}

bool SaveProgramme(const TCdPlayer& player, const std::string& tracks) {
    // An empty programme writes nothing and counts as success, so an earlier file for the disc
    // stays as it is.
    if (tracks.empty()) return true;
    std::vector<int> numbers;
    // The file counts the disc's first track as 1: with a first track of 3, track 5 is written as
    // 3.
    for (char track : tracks) numbers.push_back(static_cast<std::uint8_t>(track) - player.FirstTrack() + 1);
    return WriteCdLines(CdProgrammeFile(app::StartDirectory(), player.DiscId()), ProgrammeLines(numbers));
}

}  // namespace desk
