/*
 * Shows the falling-blocks game in a dialog and drives it by the clock. The board owns the rules
 * object and the best results; its PeriodicUpdate compares the time since lastFall_ with the speed
 * of the level and calls Fall, which runs one Step and redraws. Keys act on the piece directly,
 * while the buttons send commands that the board handles as broadcasts. The pane keeps no figures
 * of its own and reads them from the board at each Draw. Whatever holds up the game must set
 * lastFall_ again before it goes on, or the time spent waiting would count towards the next fall.
 * Store and the stream constructor must agree field by field.
 */
#include "desk/game/game_window.h"

#include <algorithm>

#include "app/directories.h"
#include "app/settings/configuration.h"
#include "app/settings/desk_settings.h"
#include "core/objects/registry.h"
#include "core/streams/stream.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "host/clock.h"
#include "resources/app/commands.h"
#include "resources/desk/game.h"
#include "resources/tui/commands.h"
#include "tui/dialogs/button.h"
#include "tui/events/wake_up.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"
#include "tui/text/format.h"
#include "tui/text/hot_text.h"
#include "tui/views/updates.h"

namespace desk {

using namespace core;
using namespace tui;

namespace {

constexpr TRect kWindowBounds{1, 1, 54, 23};
// 24 by 19 characters: two for each of the 12 columns of the well, and one line for each of its 19
// rows.
constexpr TRect kBoardBounds{2, 2, 26, 21};
constexpr TRect kPaneBounds{28, 1, 51, 16};
constexpr char kBlock = '\xDB';
constexpr std::uint16_t kWindowType = 6371;
constexpr std::uint8_t kPanePalette[] = {7, 8};
constexpr int kHundredthsPerHour = 360000;

// Where a button stands, what it says and which command it sends; BuildGameControls makes one
// button from each entry.
struct ButtonPlan {
    TRect bounds;
    TextId caption;
    CommandId command;
};
constexpr std::array kButtons{
    ButtonPlan{{28, 17, 39, 19}, Text::GameNew, Cmd::GameNewGame},
    ButtonPlan{{39, 17, 50, 19}, Text::GameOptionsButton, Cmd::GameOptions},
    ButtonPlan{{28, 19, 39, 21}, Text::GameScoresButton, Cmd::GameShowScores},
    ButtonPlan{{39, 19, 50, 21}, Text::GamePause, Cmd::GamePauseGame},
};

// Hundredths of a second within the hour, as the game has always counted them.
std::int64_t HundredthsNow() {
    // The count starts again at 0 each hour, after 359999, so two readings may be compared only
    // through Since.
    const host::CalendarTime now = host::LocalNow();
    return now.minute * 6000LL + now.second * 100LL + now.hundredths;
}

// A smaller reading now means that the hour has turned: from 359990 to 10 is 10 + 360000 - 359990
// = 20 hundredths. Whole hours in between are not seen.
std::int64_t Since(std::int64_t then, std::int64_t now) {
    return now >= then ? now - then : now + kHundredthsPerHour - then;
}

HelpId GameHelp(bool extended) { return extended ? Help::GameExtended : Help::Game; }

TGameWindow* FindGame() { return Desktop() ? Desktop()->Find<TGameWindow>() : nullptr; }

// The table of the best results, as the scores dialog shows it.
class TScoreTable : public TView {
public:
    // Keeps a reference to the scores, so the table must not outlive the board that owns them;
    // ShowScores runs the dialog to its end before it returns.
    TScoreTable(const TRect& bounds, const HighScores& scores, bool extended, std::optional<int> highlighted)
        : TView(bounds), scores_(scores), extended_(extended), highlighted_(highlighted) {}

    void Draw() override {
        const ColorPair colours = GetColors(1, 2);
        for (int row = 0; row < size.y; ++row) {
            TDrawBuffer line(colours.normal);
            if (row < HighScores::kPlaces) {
                const HighScore& entry = scores_.At(extended_, row);
                // A score of 0 marks a free place, which is left as a blank line.
                if (entry.score != 0) {
                    std::string name = entry.name;
                    // Fills a short name with dots and cuts a long one, so that the figures after
                    // it line up.
                    name.resize(HighScore::kNameLength, '.');
                    const std::string text = name + ' ' + IntToStrFill(entry.startLevel, 5, '.') + ' ' +
                                             IntToStrFill(entry.endLevel, 5, '.') + ' ' +
                                             IntToStrFill(entry.score, 10, '.');
                    // Without a highlighted place the optional is empty and equals no row.
                    const bool marked = highlighted_ == row;
                    line.MoveStr(1, text, marked ? colours.highlighted : colours.normal);
                }
            }
            WriteLine(row, line);
        }
    }

private:
    const HighScores& scores_;
    bool extended_;
    std::optional<int> highlighted_;
};

}  // namespace

std::string HighScoreFile() { return app::StartDirectory() + "qv.tet"; }

TGameBoard::TGameBoard(const TRect& bounds)
    : TView(bounds),
      game_(static_cast<std::uint32_t>(host::TheClock().Monotonic())),
      scores_(HighScores::Load(HighScoreFile(), GetString(Text::GameNobody))) {
    options.Set({Option::Selectable, Option::Framed, Option::PreProcess});
    // Broadcasts are needed as well as keys, because the buttons send their commands that way.
    eventMask = kAllEvents;
    const app::GameSettings& settings = app::GetDeskSettings().game;
    // The settings count the start level from 0 and the game from 1. This has to precede Reset,
    // which draws the first two pieces from the chosen set and starts at the chosen level.
    game_.SetOptions(settings.startLevel + 1, settings.pieceSet == app::GamePieceSet::Extended,
                     settings.flags.Has(app::GameFlag::ShowNext));
    game_.Reset();
    lastFall_ = HundredthsNow();
    RegisterUpdateView(this);
}

// Ends the periodic calls before the board is gone.
TGameBoard::~TGameBoard() { UnregisterUpdateView(this); }

// The well is drawn first and the falling piece over it, since the piece is not in the well before
// it lands.
void TGameBoard::Draw() {
    for (int row = 0; row < size.y; ++row) {
        TDrawBuffer line(0);
        for (int column = 1; column <= FallingBlocks::kWidth; ++column) {
            // The value of the cell is itself the screen attribute, so an empty cell, 0, comes out
            // as a black block on black.
            const Attr colour = game_.At(row, column);
            line.MoveChar(2 * (column - 1), kBlock, colour, 2);
        }
        WriteLine(row, line);
    }
    const FallingBlocks::Piece& piece = game_.Falling();
    const Attr colour = FallingBlocks::ColourOf(game_.Kind());
    for (int i = 0; i < piece.count; ++i) {
        const FallingBlocks::Cell& cell = piece.cells[static_cast<std::size_t>(i)];
        const Cell cells[2] = {{kBlock, colour}, {kBlock, colour}};
        const int row = game_.Row() + cell.row;
        // A piece can reach above the board, and those cells are skipped. The x agrees with that
        // of the well: offset 4 and cell column 2 mean well column 7, and both 2 * (4 + 2) and 2 *
        // (7 - 1) are 12.
        if (row >= 0) WriteBuf(2 * (game_.Column() + cell.column), row, 2, 1, cells);
    }
}

void TGameBoard::RedrawAll() {
    DrawView();
    // The pane is set only after the board has been built.
    if (pane_) pane_->DrawView();
}

void TGameBoard::NewGame() {
    game_.Reset();
    // Reset leaves this flag alone, so a new game after a pause or a lost one would otherwise
    // stand still.
    game_.stopped = false;
    lastFall_ = HundredthsNow();
    RedrawAll();
}

void TGameBoard::Fall() {
    const FallingBlocks::Landing landing = game_.Step();
    lastFall_ = HundredthsNow();
    // GameOver does its own drawing, before and after its dialogs.
    if (landing == FallingBlocks::Landing::GameOver) return GameOver();
    RedrawAll();
}

// Makes at most one step per call: a late call does not catch up on missed rows, because Fall
// counts again from the present.
void TGameBoard::PeriodicUpdate() {
    if (game_.stopped) return;
    const std::int64_t elapsed = Since(lastFall_, HundredthsNow());
    if (elapsed >= game_.Speed()) {
        Fall();
        // The wait is in coarser units than the speed: at level 1 it is 80 / 6 = 13, close to the
        // 80 * 1000 / 5493 = 14 of the finer formula below. At level 10, 4 / 6 would be 0, hence
        // the minimum of 1.
        return WakeWithin(std::max<std::int64_t>(1, game_.Speed() / 6));
    }
    // Sleep until the next fall rather than poll for it.
    WakeWithin(std::max<std::int64_t>(1, (game_.Speed() - elapsed) * 1000 / 5493));
}

// Step has already set stopped, so PeriodicUpdate does nothing while the dialogs here are open.
void TGameBoard::GameOver() {
    RedrawAll();
    ShowInformation(Text::GameOver, game_.Score());
    const bool extended = game_.Extended();
    // Empty when the score earns no place. Each piece set has a ranking of its own.
    const std::optional<int> place = scores_.PlaceFor(extended, game_.Score());
    if (place) {
        Dlg::GameWinnerData data{.name = GetString(Text::GameNobody)};
        ExecResource(Dlg::GameWinner, data);
        scores_.Insert(extended, *place, {data.name, game_.StartLevel(), game_.Level(), game_.Score()});
        // Written at once, before the table is shown, so the result does not depend on how the
        // window is closed later.
        scores_.Save(HighScoreFile());
        ShowScores(place);
    }
    RedrawAll();
}

void TGameBoard::ShowScores(std::optional<int> highlighted) {
    // Holds the fall while the dialog is open and remembers whether the game was running, so that
    // looking at the scores neither starts a paused game nor ends a running one.
    const bool wasStopped = std::exchange(game_.stopped, true);
    const bool extended = game_.Extended();
    auto dialog = LoadDialog(extended ? Dlg::GameScoresExtended : Dlg::GameScores);
    if (dialog) {
        dialog->Insert(std::make_unique<TScoreTable>(Dlg::GameScoresData::kTable, scores_, extended, highlighted));
        dialog.Exec();
    }
    game_.stopped = wasStopped;
    lastFall_ = HundredthsNow();
}

void TGameBoard::RunOptions() {
    // Nothing here clears the flag again: after Cancel the old game waits, and after OK the new
    // one does, until the pause or new-game command starts it.
    game_.stopped = true;
    Dlg::GameSettingsData data{
        .startLevel = game_.StartLevel(),
        .pieceSet =
            game_.Extended() ? Dlg::GameSettingsData::PieceSet::Extended : Dlg::GameSettingsData::PieceSet::Standard,
    };
    if (game_.ShowNext()) data.flags.Set(Dlg::GameSettingsData::Flags::ShowNext);
    if (ExecResource(Dlg::GameSettings, data) != Cmd::Ok) return;

    const bool extended = data.pieceSet == Dlg::GameSettingsData::PieceSet::Extended;
    game_.SetOptions(data.startLevel, extended, data.flags.Has(Dlg::GameSettingsData::Flags::ShowNext));
    app::GameSettings& settings = app::GetDeskSettings().game;
    // Taken from the game and not from the dialog, so it is the level after SetOptions has limited
    // it to 1 to 10; level 5 is stored as 4.
    settings.startLevel = static_cast<std::uint16_t>(game_.StartLevel() - 1);
    settings.pieceSet = extended ? app::GamePieceSet::Extended : app::GamePieceSet::Standard;
    settings.flags =
        game_.ShowNext() ? host::Flags<app::GameFlag>(app::GameFlag::ShowNext) : host::Flags<app::GameFlag>{};
    if (owner) owner->helpCtx = GameHelp(extended);
    // Drops the current game, since its pieces and level belong to the old options.
    game_.Reset();
    // The whole window is drawn again, because the pane shows the level, the next piece and the
    // best result of the chosen set.
    if (owner) owner->DrawView();
    app::AnnounceSettingsChanged();
}

void TGameBoard::TogglePause() {
    if (!game_.stopped) {
        // A game that is over cannot be resumed: Step left its last piece in the well, so Fits(0,
        // 0) is false.
        game_.stopped = true;
    } else if (game_.Fits(0, 0)) {
        game_.stopped = false;
        lastFall_ = HundredthsNow();
    }
}

void TGameBoard::SetState(State bit, bool enable) {
    TView::SetState(bit, enable);
    const bool leaving = !enable && (bit == State::Focused || bit == State::Active);
    // Pauses when the board loses the focus while its window is still active, for example to a
    // button. When the window itself is no longer active the game goes on falling.
    if (leaving && owner && owner->GetState(State::Active) && !game_.stopped && game_.Fits(0, 0)) game_.stopped = true;
}

void TGameBoard::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == EventKind::KeyDown) {
        // Handled before the test for a stopped game, so Esc closes the window during a pause too.
        if (event.keyCode == Key::Esc) {
            PutCommand(Cmd::Close);
            return ClearEvent(event);
        }
        // The event is left uncleared, so that others can still use the key.
        if (game_.stopped) return;
        switch (event.keyCode) {
            case Key::Down:
                game_.Drop();
                // The piece now rests but has not landed. Starting the delay afresh leaves one
                // full interval, 0.8 s at level 1, in which it can still be pushed sideways or
                // turned.
                lastFall_ = HundredthsNow();
                break;
            case Key::Home:
            case Key::Left: game_.Move(-1, 0); break;
            case Key::PgUp:
            case Key::Right: game_.Move(1, 0); break;
            case Key::Up: game_.Rotate(); break;
            default: return;
        }
        // The board alone is enough, as moving a piece changes none of the figures in the pane.
        DrawView();
        return ClearEvent(event);
    }
    if (event.what != EventKind::Command && event.what != EventKind::Broadcast) return;
    switch (event.command) {
        case Cmd::GameNewGame: NewGame(); break;
        case Cmd::GameOptions: RunOptions(); break;
        case Cmd::GamePauseGame: TogglePause(); break;
        case Cmd::GameShowScores: ShowScores(std::nullopt); break;
        case Cmd::GameToggleNext:
            game_.ToggleShowNext();
            // The next piece is drawn by the pane, so the owner is redrawn and not just the board.
            if (owner) owner->DrawView();
            break;
        case Cmd::GameRaiseLevel:
            game_.RaiseLevel();
            if (owner) owner->DrawView();
            break;
        case Cmd::GetWindowTitle: return event.Answer(GetString(Text::GameListTitle));
        default: return;
    }
    ClearEvent(event);
}

// The board is not owned here; it must be there whenever the pane draws.
TGameScorePane::TGameScorePane(const TRect& bounds, TGameBoard* board) : TView(bounds), board_(board) {}

Palette TGameScorePane::GetPalette() const { return kPanePalette; }

// Fills 15 lines: 0 to 10 hold the figures and the next piece in the pane's own colours, 11 to 14
// the best result in colours taken from the owner.
void TGameScorePane::Draw() {
    const FallingBlocks& game = board_->Game();
    const ColorPair own = GetColors(1, 2);
    const int inner = size.x - 2;
    // Builds a frame line with the title centred in it. In a pane 23 wide, a title of 5 letters
    // becomes 7 with its spaces and starts at (23 - 7) / 2 = 8; a longer one is cut so that the
    // corners stay.
    const auto border = [&](char left, char right, std::string_view title) {
        std::string text(static_cast<std::size_t>(size.x), '\xC4');
        text.front() = left;
        text.back() = right;
        if (!title.empty()) {
            const std::string shown = ' ' + std::string(title) + ' ';
            text.replace(static_cast<std::size_t>(std::max(1, (size.x - static_cast<int>(shown.size())) / 2)),
                         std::min(shown.size(), static_cast<std::size_t>(inner)),
                         shown.substr(0, static_cast<std::size_t>(inner)));
        }
        return text;
    };
    // Puts the label at the left and the number at the right. Blanks fill the text up to size.x -
    // 1, so the closing frame character falls in the last column.
    const auto value = [&](TextId label, std::int64_t number) {
        std::string text = '\xB3' + GetString(label);
        const std::string digits = IntToStr(number);
        while (CStrLen(text) + static_cast<int>(digits.size()) < size.x - 1) text += ' ';
        return text + digits + '\xB3';
    };
    std::vector<std::string> rows;
    rows.push_back(border('\xDA', '\xBF', GetString(Text::GameScoreTitle)));
    rows.push_back(value(Text::GameScore, game.Score()));
    rows.push_back(value(Text::GameLines, game.Lines()));
    rows.push_back(value(Text::GameLevel, game.Level()));
    rows.push_back(border('\xC3', '\xB4', GetString(Text::GameNextTitle)));
    // Five lines, because the tallest piece has five rows.
    for (int i = 0; i < 5; ++i) rows.push_back('\xB3' + std::string(static_cast<std::size_t>(inner), ' ') + '\xB3');
    rows.push_back(border('\xC0', '\xD9', ""));
    for (int row = 0; row < static_cast<int>(rows.size()) && row < size.y; ++row) {
        TDrawBuffer line(own.normal);
        line.MoveCStr(0, rows[static_cast<std::size_t>(row)], own);
        WriteLine(row, line);
    }
    if (game.ShowNext()) {
        const FallingBlocks::Piece& next = FallingBlocks::PieceOf(game.NextKind());
        const Attr colour = FallingBlocks::ColourOf(game.NextKind());
        for (int i = 0; i < next.count; ++i) {
            const FallingBlocks::Cell& cell = next.cells[static_cast<std::size_t>(i)];
            const Cell cells[2] = {{kBlock, colour}, {kBlock, colour}};
            // The title line is row 4, so box row 1 falls on row 5, the first blank line, and box
            // row 5 on row 9, the last.
            WriteBuf(2 * cell.column, 4 + cell.row, 2, 1, cells);
        }
    }

    const ColorPair window{owner ? owner->GetColor(6) : own.normal, owner ? owner->GetColor(7) : own.highlighted};
    const HighScore& best = board_->Scores().At(game.Extended(), 0);
    // The line is drawn by MoveCStr, which gives some characters a meaning, so the player's name
    // goes through Literal first.
    const std::string name = best.score == 0 ? GetString(Text::GameNobody) : Literal(best.name);
    std::vector<std::string> lower{border('\xDA', '\xBF', GetString(Text::GameBestTitle)),
                                   '\xB3' + GetString(Text::GameBestName) + ' ' + name,
                                   value(Text::GameBestScore, best.score), border('\xC0', '\xD9', "")};
    for (int row = 0; row < 4 && 11 + row < size.y; ++row) {
        TDrawBuffer line(window.normal);
        std::string text = lower[static_cast<std::size_t>(row)];
        // The line with the name was not built by value, so it is cut or filled to size.x - 1 here
        // and then closed with the frame.
        if (row == 1) {
            while (CStrLen(text) > size.x - 1) text.pop_back();
            while (CStrLen(text) < size.x - 1) text += ' ';
            text += '\xB3';
        }
        line.MoveCStr(0, text, window);
        WriteLine(11 + row, line);
    }
}

TGameWindow::TGameWindow() : TDialog(kWindowBounds, {}, Numbering::Numbered) {
    options.Set(kCentered);
    BuildGameControls();
}

// The controls are built first, because the snapshot is restored into the board they include. The
// reads follow the order and widths of the writes in Store.
TGameWindow::TGameWindow(TStream& stream) : TDialog(stream) {
    BuildGameControls();
    FallingBlocks::Snapshot snapshot;
    stream.Read(std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(&snapshot.well), sizeof snapshot.well));
    snapshot.kind = stream.Read<std::uint8_t>();
    for (auto& cell : snapshot.cells) {
        cell.row = stream.Read<std::uint8_t>();
        cell.column = stream.Read<std::uint8_t>();
    }
    snapshot.nextKind = stream.Read<std::uint8_t>();
    // Signed, since a piece can start with its offset at -2.
    snapshot.row = stream.Read<std::int8_t>();
    snapshot.column = stream.Read<std::int8_t>();
    snapshot.score = stream.Read<std::int32_t>();
    snapshot.lines = stream.Read<std::int32_t>();
    snapshot.level = stream.Read<std::uint8_t>();
    snapshot.startLevel = stream.Read<std::uint8_t>();
    snapshot.showNext = stream.Read<bool>();
    snapshot.extended = stream.Read<bool>();
    // This flag is not stored: a game that comes back waits until the player resumes it.
    snapshot.stopped = true;
    // A stored game that cannot be one is dropped for a new one.
    if (!board_->Game().Restore(snapshot)) board_->Game().stopped = true;
    // Set again because BuildGameControls chose the help by the settings, and the restored game
    // may use the other piece set.
    helpCtx = GameHelp(board_->Game().Extended());
}

void TGameWindow::Store(TStream& stream) const {
    // A dialog without controls is written in place of this one, since the stream constructor
    // builds the controls anew. Only the bounds, number and help context are carried over.
    TDialog bare(GetBounds(), {});
    bare.number = number;
    bare.helpCtx = helpCtx;
    bare.Store(stream);
    const FallingBlocks::Snapshot snapshot = board_->Game().Save();
    stream.Write(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(&snapshot.well), sizeof snapshot.well));
    stream.Write<std::uint8_t>(static_cast<std::uint8_t>(snapshot.kind));
    for (const auto& cell : snapshot.cells) {
        stream.Write<std::uint8_t>(static_cast<std::uint8_t>(cell.row));
        stream.Write<std::uint8_t>(static_cast<std::uint8_t>(cell.column));
    }
    stream.Write<std::uint8_t>(static_cast<std::uint8_t>(snapshot.nextKind));
    stream.Write<std::int8_t>(static_cast<std::int8_t>(snapshot.row));
    stream.Write<std::int8_t>(static_cast<std::int8_t>(snapshot.column));
    stream.Write<std::int32_t>(snapshot.score);
    stream.Write<std::int32_t>(snapshot.lines);
    stream.Write<std::uint8_t>(static_cast<std::uint8_t>(snapshot.level));
    stream.Write<std::uint8_t>(static_cast<std::uint8_t>(snapshot.startLevel));
    stream.Write<bool>(snapshot.showNext);
    stream.Write<bool>(snapshot.extended);
}

// Shared by both constructors. The board comes before the pane, which needs its address, and the
// board is selected last so that the keys reach it and not a button.
void TGameWindow::BuildGameControls() {
    title = GetString(Text::GameTitle);
    board_ = Insert(std::make_unique<TGameBoard>(kBoardBounds));
    auto* pane = Insert(std::make_unique<TGameScorePane>(kPaneBounds, board_));
    board_->SetPane(pane);
    for (const ButtonPlan& button : kButtons) {
        Insert(
            std::make_unique<TButton>(button.bounds, GetString(button.caption), button.command, ButtonFlag::Broadcast));
    }
    helpCtx = GameHelp(board_->Game().Extended());
    board_->Select();
}

// The pane looks up its labels at each Draw, so drawing again is enough for them.
void TGameWindow::ReloadTexts() {
    title = GetString(Text::GameTitle);
    DrawView();
}

void TGameWindow::HandleEvent(TEvent& event) {
    // Space becomes Down before the dialog passes the event on, so the board drops the piece and
    // no control sees a space.
    if (event.what == EventKind::KeyDown && event.CharCode() == ' ') event.keyCode = Key::Down;
    TDialog::HandleEvent(event);
}

// Keys such as the arrows carry no character and are kept from the command line.
bool TGameWindow::LeavesToCommandLine(host::Key key) const { return host::CharOf(key) != '\0'; }

// Keeps to one game: an open window is brought forward, and a new one is made only when none is
// found.
void OpenGame() {
    if (TGameWindow* open = FindGame()) return open->Select();
    Application()->InsertWindow(std::make_unique<TGameWindow>());
}

void RegisterGame() { RegisterType<TGameWindow>(kWindowType); }

}  // namespace desk
