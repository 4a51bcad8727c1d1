#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/terminal/terminal.h"
#include "tests/support/host/scripted_clock.h"

namespace test {

// Stands in for the terminal and the clock while it lives, and plays a patient user: the next step of the script is
// taken each time the program waits.
//
//     ScriptedTerminal terminal;
//     terminal.Press("F7").Type("docs").Then([&] { EXPECT_TRUE(terminal.Shows("Make directory")); }).Press("Enter");
//
// A program that goes on waiting after the script has run out fails the test, with a picture of the screen.
// Texts here are UTF-8, so that frames and national letters can be written as they look.
class ScriptedTerminal final : public host::Terminal {
public:
    explicit ScriptedTerminal(host::ScreenSize size = {80, 25});
    ~ScriptedTerminal() override;
    ScriptedTerminal(const ScriptedTerminal&) = delete;

    // Keys with blanks between them: "Alt+X", "CtrlPgUp Shift+Down Enter", "GrayPlus y", "AltTap".
    ScriptedTerminal& Press(std::string_view names);
    ScriptedTerminal& Type(std::string_view text);
    ScriptedTerminal& Paste(std::string_view text);
    ScriptedTerminal& Send(host::Input input);

    ScriptedTerminal& Click(int x, int y, host::MouseButton button = host::MouseButton::Left);
    ScriptedTerminal& DoubleClick(int x, int y);
    // Clicks where the text stands by then.
    ScriptedTerminal& ClickOn(std::string text);
    // Moves the mouse with these buttons down; the pieces of a drag.
    ScriptedTerminal& Mouse(int x, int y, host::MouseButtons buttons);

    ScriptedTerminal& Resize(host::ScreenSize size);
    ScriptedTerminal& RequestClose();
    // At once, not as a step: for work that polls without ever waiting.
    void RequestCloseNow();
    // Does nothing while that much time passes, or until the text shows.
    ScriptedTerminal& Idle(host::Duration duration);
    ScriptedTerminal& WaitFor(std::string text);
    // Runs when the program has dealt with all earlier steps: the place to look at a modal view.
    ScriptedTerminal& Then(std::function<void()> action);

    // Keys that are there at the very next poll, ahead of the script: for work that never waits.
    ScriptedTerminal& TypeAhead(std::string_view names);

    // Whether every step was taken and all input was polled.
    bool Finished() const { return script_.empty() && arrived_.empty(); }

    struct Place {
        int x = 0;
        int y = 0;
    };
    std::string Row(int y) const;  // Without trailing blanks.
    std::string Text() const;      // All rows, each ended by "\n".
    std::optional<Place> Find(std::string_view text) const;
    bool Shows(std::string_view text) const { return Find(text).has_value(); }
    host::Cell At(int x, int y) const { return video.Row(y)[static_cast<std::size_t>(x)]; }

    ScriptedClock clock;

    // What kind of terminal this is.
    bool reportsReleases = false;
    bool grantsSizes = true;
    std::string lineToRead;

    // What the program did to it.
    bool open = false;
    std::string title;
    std::string printed;
    int bells = 0;

    bool Open() override { return open = true; }
    void Close() override { open = false; }
    host::ScreenSize Size() override { return size_; }
    void RequestSize(host::ScreenSize size) override;
    bool ReportsReleases() const override { return reportsReleases; }
    void CatchCloseRequests(bool on) override { catchesClose_ = on; }
    bool TakeCloseRequest() override;
    void Repaint() override {}
    void SetTitle(std::string_view text) override;
    void Bell() override { ++bells; }
    void Print(std::string_view text) override;
    void PrintRows(int count) override;
    std::string ReadLine() override;

private:
    // Given the time for which the program is willing to wait, a step tells whether it is done.
    using Step = std::function<bool(host::Duration)>;

    void Show() override {}
    std::optional<host::Input> NextInput() override;
    void WaitForInput(host::Duration timeout) override;
    void ExportClipboard(std::string_view) override {}

    ScriptedTerminal& SendStroke(const host::KeyStroke& stroke);
    void WaitInVain(host::Duration timeout, const std::string& complaint);

    host::Terminal* previous_;
    host::ScreenSize size_;
    std::deque<Step> script_;
    std::deque<host::Input> arrived_;
    int vainWaits_ = 0;
    host::Duration vainTime_ = 0;
    bool catchesClose_ = false;
    bool closeRequested_ = false;
};

}  // namespace test
