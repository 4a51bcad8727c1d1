#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "core/streams/stream.h"
#include "tui/events/event.h"
#include "tui/views/view.h"

namespace korvalith {

// One row of the dispatcher's table: a command, or a run of them, and what answers it.
struct CommandRow {
    // The action takes nothing, or the event if it needs the information or wants to clear it.
    template <class Action>
    CommandRow(tui::CommandId command, Action action) : CommandRow(command, command, std::move(action)) {}

    template <class Action>
    CommandRow(tui::CommandId from, tui::CommandId to, Action action) : first(from), last(to) {
        if constexpr (std::is_invocable_v<Action, tui::TEvent&>) {
            run = std::move(action);
        } else {
            run = [action](tui::TEvent&) { action(); };
        }
    }

    tui::CommandId first;
    tui::CommandId last;
    std::function<void(tui::TEvent&)> run;
};

// The records of the desktop file that belong to no window, in the order in which they are stored.
enum class StateTag : std::uint16_t {
    ViewerSearch = 2,
    EditorSearch = 3,
    DatabaseSearch = 8,
    SheetSearch = 9,
    SheetReplace = 10,
    ViewerPlace = 5,
    CommandLineHidden = 4,
    TempList = 7,
};

// A record for which `store` writes nothing is left out. `load` is given a stream that ends with the record; that of
// the temporary list, which may outgrow its 16-bit length, must read its whole record even when it has no use for it.
struct StateRecord {
    StateTag tag;
    void (*store)(core::TStream&);
    void (*load)(core::TStream&);
};

// How a tool is joined to the application. Each has a file in tools/ that returns one of these, naming only the fields
// that it needs and in this order, and a line in tools/list.inc.
struct Tool {
    std::vector<CommandRow> commands;
    std::vector<StateRecord> stateRecords;

    // Before the configuration is read and there is any view.
    void (*registerTypes)() = nullptr;
    void (*connect)() = nullptr;  // hands the layers to the left the interfaces that the tool answers
    // After the configuration was read, and whenever it changes.
    void (*applySettings)() = nullptr;

    // Only one tool answers each of these.
    std::unique_ptr<tui::TView> (*newCommandLine)(const core::TRect& bounds) = nullptr;
    void (*runCommandBlock)(int number, tui::TEvent& event) = nullptr;  // the event is empty, and may become a command
    bool (*grabbingScreen)() = nullptr;

    void (*furnish)() = nullptr;  // the application exists, and its desktop is about to be restored
    void (*start)() = nullptr;    // the desktop is there, and the main loop is about to begin
    void (*idle)() = nullptr;
    // The windows are gone, and so is the screen. `app::GetRunState()` tells whether the program will be back.
    void (*shutDown)() = nullptr;
};

// In the order of tools/list.inc.
const std::vector<Tool>& Tools();

// Calls one of the hooks of every tool that has it.
void CallTools(void (*Tool::*hook)());

// The hook of the tool that has it, or null.
template <class Hook>
Hook FindHook(Hook Tool::*hook) {
    for (const Tool& tool : Tools()) {
        if (tool.*hook) return tool.*hook;
    }
    return nullptr;
}

}  // namespace korvalith
