#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/keys.h"

namespace app {

// How the prompt is drawn, which also says how a typed command runs.
enum class PromptStyle : std::uint8_t {
    Plain,
    FullScreenSession,  // these two in a separate session, where the host has such
    WindowedSession,
    Timed,
};

// The command line, as the running of commands sees it. Its view derives from this too.
class CommandPrompt {
public:
    virtual PromptStyle Style() const = 0;
    virtual const std::string& Line() const = 0;
    virtual void Clear() = 0;
    // Enters the line into the history and empties it.
    virtual void RecordLine() = 0;
    // Makes a text the line, and the last command of the history.
    virtual void PutText(std::string_view text, bool redraw) = 0;
    // Backspace or Del emptied the line and is still held, so that its repeats do not act in the panel.
    virtual bool JustEmptied() const = 0;

protected:
    ~CommandPrompt() = default;
};

// Null while there is no command line.
CommandPrompt* ThePrompt();

// A window that leaves the keys it does not use to the command line, as the panels do, derives from this too.
class FeedsCommandLine {
public:
    virtual ~FeedsCommandLine() = default;
    // A window that leaves it only some of the keys it has no use for says which.
    virtual bool LeavesToCommandLine(host::Key /*key*/) const { return true; }
};

}  // namespace app
