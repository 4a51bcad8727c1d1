#pragma once

#include <array>
#include <memory>
#include <string>

#include "desk/cdplayer/cd_player.h"
#include "tui/dialogs/dialog.h"

// The window of the audio CD player: the track and time in big digits, the playing track's title, the option and mode
// letters, and the buttons. Playing goes on in the drive; the window polls it once a second.

namespace tui {
class TStaticText;
class TButton;
}  // namespace tui

namespace desk {

class TCdTimeDisplay : public tui::TView {
public:
    static constexpr int kWidth = 27;

    explicit TCdTimeDisplay(core::TPoint origin);
    void Draw() override;

    std::array<std::string, 3> lines;
};

class TCdPlayerWindow : public tui::TDialog {
public:
    static constexpr std::uint16_t kObjType = 15547;

    TCdPlayerWindow(const core::TRect& bounds, int drive);
    ~TCdPlayerWindow() override;
    // The window comes back with its place, its drive, the current track and the program; it reads the disc again.
    static std::unique_ptr<TCdPlayerWindow> Load(core::TStream& stream);
    void Store(core::TStream& stream) const override;

    void HandleEvent(tui::TEvent& event) override;
    void PeriodicUpdate() override;
    bool Valid(tui::CommandId command) override;
    tui::SizeRange SizeLimits() const override { return {{kWidth, 7}, {kWidth, kExpandedHeight}}; }
    void Zoom() override;

    TCdPlayer& Player() { return player_; }
    void UpdateDisplay();

private:
    bool Expanded() const { return size.y > kCompactHeight; }
    void Run(tui::CommandId command);
    bool HandleKey(tui::TEvent& event);
    // The digits open the keypad, the title row the track list, the letters the options, the time label its mode.
    bool HandleClick(const tui::TEvent& event);
    void LoadTitles();
    void EditTitleFile();
    void EditOptions();
    void RunCommand();

    static constexpr int kWidth = 36;
    static constexpr int kCompactHeight = 9;
    static constexpr int kExpandedHeight = 15;

    int drive_;
    TCdPlayer player_;
    TCdTimeDisplay* digits_ = nullptr;
    tui::TStaticText* indicator_ = nullptr;
    tui::TStaticText* timeModeLabel_ = nullptr;
    tui::TStaticText* titleLabel_ = nullptr;
    std::array<tui::TButton*, 3> rowEight_{};
};

void RegisterCdPlayer();

// Brings the player to the front, or opens it on the first mapped CD-ROM drive.
void OpenCdPlayer();

}  // namespace desk
