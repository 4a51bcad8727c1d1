#pragma once

#include <sys/ioctl.h>
#include <termios.h>

#include <optional>
#include <string>
#include <string_view>

#include "host/terminal/video.h"

namespace loader {

// The user's terminal. Its input stays raw for as long as this object lives, so that a key typed between a command
// and the program is neither echoed nor translated.
class Console {
public:
    static bool Exists();

    Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;
    ~Console();

    // While a command runs, its own terminal does the output processing.
    void PassOutputThrough(bool on);
    // Puts back the modes that the terminal had at the start, until PassOutputThrough takes it again.
    void GiveBack();
    const termios& OriginalModes() const { return original_; }

    winsize Window() const;
    // The size that the program's screen has in that window.
    host::ScreenSize Size() const;

    // What has been typed; nothing once the terminal is gone.
    std::optional<std::string> Read();
    void Write(std::string_view bytes);

    // Undoes whatever a full-screen program that was killed may have left switched on.
    void Reset();

private:
    termios original_{};
};

}  // namespace loader
