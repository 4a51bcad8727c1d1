#pragma once

#include <deque>
#include <memory>
#include <optional>

#include "core/objects/string_collections.h"
#include "host/keys.h"
#include "tui/events/word_list.h"

namespace app {

// The nine keyboard macros, and their recorder and player.
class KeyboardMacros {
public:
    static constexpr int kCount = 9;

    // While one is being recorded, either only stops that. Macros are counted from 0.
    void Record(int macro);
    void Play(int macro);

    bool Recording() const { return recording_.has_value(); }
    bool Playing() const { return !unplayed_.empty(); }

    // Adds a key to the macro that is being recorded, if one is.
    void Note(host::Key key);
    // A key that was pressed during playing waits for its turn.
    void Postpone(host::Key key) { unplayed_.push_back(key); }
    host::Key NextKey();

    // One object: a collection of word lists, or null before the first recording.
    void Store(core::TStream& stream) const;
    void Load(core::TStream& stream);

private:
    tui::TWordList* KeysOf(int macro) const;

    std::unique_ptr<core::TObjectCollection> macros_;
    std::optional<int> recording_;
    std::deque<host::Key> unplayed_;
};

KeyboardMacros& Macros();

}  // namespace app
