#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/clock.h"
#include "host/terminal/input.h"
#include "host/terminal/video.h"

namespace host {

// The screen, keyboard and mouse. The program writes into `video`; the terminal catches up whenever the program is
// about to wait, and at most once a tick while it only polls. All text is cp866.
class Terminal {
public:
    virtual ~Terminal() = default;

    Video video;

    // Takes the terminal over; false when there is none. Both may be called repeatedly, and a terminal that is not
    // open shows and reads nothing.
    virtual bool Open() = 0;
    // Gives the terminal back as it was found. The end of the process and deadly signals do so too.
    virtual void Close() = 0;

    // The size that `video` should have: the terminal's, within kSmallestScreen and kLargestScreen.
    virtual ScreenSize Size() = 0;
    // Asks for another size. A terminal that agrees reports it later, like any resize.
    virtual void RequestSize(ScreenSize size) = 0;

    // The next key, mouse report or paste, in the order of arrival. Never sleeps, and is cheap enough for inner loops.
    std::optional<Input> Poll();
    // Sleeps until there is input, a resize, a close request or data on a port, or until the time is over.
    void Wait(Duration timeout);
    // Sleeps for that long whatever happens.
    void Pause(Duration duration);
    // Shows `video` now.
    void Refresh();
    // Shows `video` unless that was done within the last tick; for long work that does not poll.
    void RefreshIfDue();
    // Sends every cell at the next refresh, for a picture that something outside the program has spoilt.
    virtual void Repaint() = 0;

    // Those of the input that was polled last. Where releases are not reported they hold only until the next Wait.
    Modifiers HeldModifiers() const { return held_; }
    // Whether releases and lone modifier keys are real. If not, that Ctrl is no longer held says nothing of the user.
    virtual bool ReportsReleases() const = 0;

    // While this is off, as it is at first, SIGTERM ends the process.
    virtual void CatchCloseRequests(bool on) = 0;
    // Whether a close request came since the last call.
    virtual bool TakeCloseRequest() = 0;

    virtual void SetTitle(std::string_view title) = 0;
    virtual void Bell() = 0;

    // The outside clipboard. Terminals do not let it be read, so reading gives the text last written or pasted.
    void SetClipboard(std::string text);
    const std::string& Clipboard() const { return clipboard_; }

    // The standard output and input, for use while the terminal is not open; what is printed before that waits for
    // Close. Lines end in "\n" or "\r\n".
    virtual void Print(std::string_view text) = 0;
    virtual void PrintRows(int count) = 0;  // The first rows of `video`, in their colours.
    virtual std::string ReadLine() = 0;

protected:
    virtual void Show() = 0;
    virtual std::optional<Input> NextInput() = 0;
    virtual void WaitForInput(Duration timeout) = 0;  // Refreshes before it sleeps.
    virtual void ExportClipboard(std::string_view text) = 0;

private:
    Modifiers held_;
    bool dragging_ = false;
    std::string clipboard_;
    Duration lastRefresh_{};
};

// The process's terminal, or the one that stands in for it.
Terminal& TheTerminal();

// Makes another terminal stand in, or none with null. Returns the one that stood in before.
Terminal* SubstituteTerminal(Terminal* terminal);

}  // namespace host
