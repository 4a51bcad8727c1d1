#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/time/tick_timer.h"
#include "tui/views/group.h"

namespace tui {

class TButton;

// Tells how long work is going, and lets the user stop it. It leaves the screen when it is destroyed.
//
//     TProgressBox box({0, 0, 40, 9}, GetString(Text::Erasing));
//     box.Open();
//     for (const auto& file : files) {
//         box.SetLine(1, file.name);
//         box.SetBar(2, done++, files.size());
//         if (box.CheckCancel() && Confirm(Text::StopOperation)) break;
//     }
//
// The box centres itself, so only the size of its bounds counts. It shows lines 0 to height - 5, each centred. It
// widens for a long line or title as far as the desktop allows, and then shortens the text.
class TProgressBox : public TGroup {
public:
    static constexpr int kBarWidth = 30;

    explicit TProgressBox(const core::TRect& bounds, std::string_view title = {});
    ~TProgressBox() override;

    // Shows the box on the desktop.
    void Open();
    // Leaves that to `CheckCancel`, once the time has passed: short work then never flashes a box.
    void OpenAfter(std::int64_t ticks);

    void SetTitle(std::string_view title);
    void SetBottomTitle(std::string_view title);
    void SetLine(int index, std::string_view text);
    // A line that is a progress bar.
    void SetBar(int index, std::int64_t done, std::int64_t total, int width = kBarWidth);
    void ClearLines();

    const std::string& BoxTitle() const { return boxTitle_; }
    const TButton* CancelButton() const { return cancelButton_; }

    // The abort test: true once for each Esc, Enter or click on its button. Other events move the box or are dropped,
    // but for those of a help window opened meanwhile, which keeps its keys and its Esc until it closes.
    //
    // It never sleeps, and looks for events once a tick; in between it costs one reading of the clock. It takes none
    // during the box's first two ticks, so that keys typed ahead of a short job are kept for what follows it. Once the
    // user has agreed to end the program (`QuitAgreed`), it is true at every call, and there is nothing left to ask.
    [[nodiscard]] bool CheckCancel();

    void ChangeBounds(const core::TRect& bounds) override;
    core::TRect CalcBounds(core::TPoint delta) override;
    SizeRange SizeLimits() const override;
    Palette GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void SetState(State bit, bool enable) override;
    bool Valid(CommandId command) override;

    // Without this the box swallows `Cmd::Close`. A quit is let through: the work stops at its next poll.
    bool allowClose = false;
    // Bars fill from the right, for work that moves from right to left on the screen.
    bool barsFromRight = false;

private:
    class Face;

    bool IsCancel(const TEvent& event) const;
    bool GiveToHelp(TEvent& event);
    int MaxWidth() const;
    void ShowText(std::string& held, std::string_view text, int row);
    void WidenFor(std::string_view text);
    void PlaceButton();
    bool HandleKey(host::Key key);
    void HandleCommand(TEvent& event);
    void DragBox(TEvent& event);

    std::vector<std::string> lines_;
    std::string boxTitle_;
    std::string bottomTitle_;
    Face* face_ = nullptr;
    TButton* cancelButton_ = nullptr;
    int wantedWidth_;
    bool growLeft_ = false;
    bool opening_ = false;
    core::TTickTimer nextCheck_;
};

}  // namespace tui
