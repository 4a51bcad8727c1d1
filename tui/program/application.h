#pragma once

#include "tui/program/program.h"

namespace tui {

// Starts the screen, the mouse and the histories, and stops them again after the program has gone.
class ApplicationServices {
protected:
    ApplicationServices();
    ~ApplicationServices();
};

// A program with the services that it needs, and the commands that arrange windows.
class TApplication : private ApplicationServices, public TProgram {
public:
    void HandleEvent(TEvent& event) override;

    virtual core::TRect GetTileRect() const;
    void Tile();
    void Cascade();

protected:
    TApplication() = default;
};

}  // namespace tui
