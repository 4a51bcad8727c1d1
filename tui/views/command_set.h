#pragma once

#include <bitset>
#include <initializer_list>

#include "tui/resources/ids.h"

namespace tui {

// A set of the commands that can be disabled, which are those below 256. It passes over all others.
class TCommandSet {
public:
    static constexpr int kLimit = 256;

    TCommandSet() = default;
    TCommandSet(std::initializer_list<CommandId> commands) {
        for (CommandId command : commands) Add(command);
    }

    static TCommandSet Range(CommandId first, CommandId last) {
        TCommandSet set;
        for (int offset = 0; offset <= last - first; ++offset) set.Add(first + offset);
        return set;
    }

    bool Has(CommandId command) const { return Number(command) < kLimit && bits_[Number(command)]; }
    void Add(CommandId command) {
        if (Number(command) < kLimit) bits_.set(Number(command));
    }
    void Add(const TCommandSet& other) { bits_ |= other.bits_; }
    void Remove(const TCommandSet& other) { bits_ &= ~other.bits_; }

    bool operator==(const TCommandSet&) const = default;

private:
    std::bitset<kLimit> bits_;
};

bool CommandEnabled(CommandId command);
// What menus and buttons ask: `Cmd::Redo` is available even while disabled.
bool CommandAvailable(CommandId command);

void EnableCommands(const TCommandSet& commands, bool enable = true);
void DisableCommands(const TCommandSet& commands);
TCommandSet GetCommands();
void SetCommands(const TCommandSet& commands);
// Everything but the commands that need a window.
TCommandSet InitialCommands();

// True once after the set has changed.
bool TakeCommandSetChanged();

}  // namespace tui
