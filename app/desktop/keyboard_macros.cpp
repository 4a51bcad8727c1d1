/*
 * Records keys as 16-bit words, one list for each macro, and replays a macro by copying its list
 * into the queue that NextKey empties from the front.
 */
#include "app/desktop/keyboard_macros.h"

namespace app {
namespace {

constexpr int kStoredCount = 10;

}  // namespace

void KeyboardMacros::Record(int macro) {
    if (Recording()) return recording_.reset();
    if (!macros_) macros_ = std::make_unique<core::TObjectCollection>(kStoredCount, kStoredCount);
    // Load accepts a collection of whatever size, so it is brought to ten slots before one is
    // replaced.
    macros_->Items().resize(kStoredCount);
    macros_->AtPut(macro, std::make_unique<tui::TWordList>());
    recording_ = macro;
}

void KeyboardMacros::Play(int macro) {
    if (Recording()) return recording_.reset();
    if (const tui::TWordList* keys = KeysOf(macro)) {
        for (std::uint16_t key : keys->Items()) unplayed_.push_back(host::Key{key});
    }
}

void KeyboardMacros::Note(host::Key key) {
    // A list that refuses the key ends the recording.
    if (Recording() && !KeysOf(*recording_)->Add(static_cast<std::uint16_t>(key))) recording_.reset();
}

host::Key KeyboardMacros::NextKey() {
    // Call this only while Playing() is true, as the queue must not be empty.
    const host::Key key = unplayed_.front();
    unplayed_.pop_front();
    return key;
}

void KeyboardMacros::Store(core::TStream& stream) const { stream.Put(macros_.get()); }

void KeyboardMacros::Load(core::TStream& stream) {
    auto loaded = stream.Get<core::TObjectCollection>();
    // A failed read leaves the present macros and a running recording untouched.
    if (!stream.Ok()) return;
    recording_.reset();
    macros_ = std::move(loaded);
}

tui::TWordList* KeyboardMacros::KeysOf(int macro) const {
    return macros_ ? dynamic_cast<tui::TWordList*>(macros_->At(macro).get()) : nullptr;
}

KeyboardMacros& Macros() {
    static KeyboardMacros macros;
    return macros;
}

}  // namespace app
