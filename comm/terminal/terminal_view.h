#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "comm/port/comm_timers.h"
#include "comm/terminal/emulation.h"
#include "core/streams/file_stream.h"
#include "tui/lists/scroller.h"
#include "tui/views/window.h"

namespace comm {

// The screen of the serial terminal: it shows what the emulation makes of the port's bytes and sends what is typed.
class TTerminalView : public tui::TScroller, public EmulationSink {
public:
    TTerminalView(const core::TRect& bounds, tui::TScrollBar* hScrollBar, tui::TScrollBar* vScrollBar);
    explicit TTerminalView(core::TStream& stream);
    ~TTerminalView() override;
    void Store(core::TStream& stream) const override;

    void ChangeBounds(const core::TRect& bounds) override;
    void Draw() override;
    void HandleEvent(tui::TEvent& event) override;
    bool Valid(tui::CommandId command) override;
    void PeriodicUpdate() override;

    TTerminalScreen& Screen() { return *screen_; }
    bool Usable() const { return usable_; }
    // Takes the terminal settings into the view's own copy.
    void TakeSettings();

    void SendChar(std::uint8_t ch);
    void SendString(std::string_view text);
    // Reads what waits on the port into the screen, for at most about a tick; true when anything came.
    bool ReadPort();

private:
    void Start();
    void Feed(std::uint8_t ch) { screen_->EmulateChar(ch); }
    void KeepCursorInView();
    void ShowCursorAt();
    void HandleKey(tui::TEvent& event);
    std::string CursorKeySequence(host::Key key) const;
    bool HandleCommand(tui::TEvent& event);
    void HandleMouse(tui::TEvent& event);
    void WatchModemLines();
    void BringMarkIntoView(core::TRect& mark);

    void MarkBlock();
    void SentLinesDialog();
    void Paste();
    void Capture();
    void ShowFile();
    void HangUp();
    void Settings();

    void SendAnswer(std::string_view answer) override;
    void Bell() override;
    void AddScrollbackLine(std::span<const TermCell> row) override;
    void CaptureByte(std::uint8_t byte) override;

    std::unique_ptr<TTerminalScreen> screen_;
    std::unique_ptr<core::TBufStream> capture_;
    bool usable_ = true;
    core::TRect mark_;
    core::TRect firstMark_{10, 5, 15, 6};
    TCommTimer lineTimer_;
    std::string zmodemWatch_;
};

// The line under the terminal with the line format and the modem's signals.
class TTerminalStatusLine : public tui::TView {
public:
    explicit TTerminalStatusLine(const core::TRect& bounds);
    explicit TTerminalStatusLine(core::TStream& stream);
    void Store(core::TStream& stream) const override;
    void Draw() override;
    // The signals of the mask changed.
    void LinesChanged(std::uint8_t mask);

private:
    std::uint8_t lineState_ = 0;
};

class TTerminalWindow : public tui::TWindow {
public:
    // Null when the port cannot be opened.
    static std::unique_ptr<TTerminalWindow> Create();
    explicit TTerminalWindow(core::TStream& stream);
    bool HidesCommandLine() const override { return true; }
    void HandleEvent(tui::TEvent& event) override;

private:
    TTerminalWindow();
};

// The terminal view, or null.
TTerminalView* CurrentTerminal();
// The lines sent from the terminal, offered again by its sent-lines dialog.
std::vector<std::string>& TypedLines();
// What was typed since the last Enter.
std::string& TypedLine();

// Brings the terminal to the front, or opens it.
void OpenTerminal();
void RegisterTerminal();

}  // namespace comm
