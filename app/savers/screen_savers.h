#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "tui/views/group.h"

namespace app {

enum class SaverKind { StarField, Flashlight, Clock, Blank };

// The savers themselves, which are desk tools.
class SaverSource {
public:
    // A view to run modally. It ends with `Cmd::Cancel` when it has run for an hour, and otherwise with another
    // command.
    virtual std::unique_ptr<tui::TView> NewSaver(SaverKind kind, const core::TRect& screen) = 0;
    virtual void RunExternalSaver(std::string_view name) = 0;

protected:
    ~SaverSource() = default;
};

// Without a source no saver starts.
void SetSaverSource(SaverSource* source);

// None of these starts a saver while one runs, during long work, or with the mouse resting in the bottom right corner.
void StartRandomScreenSaver();
void RunScreenSaver(int index);
void PreviewScreenSaver(std::span<const std::string> list, int index);

}  // namespace app
