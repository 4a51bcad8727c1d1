#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tui/views/view.h"

namespace tui {

// A key and its command. The text may be empty; one that begins with "^" (Ctrl and Alt), "-" (Alt), "+" (Ctrl) or ":"
// (Shift) shows only while those keys are held. One without a command only tells of a key that the view handles itself.
struct TStatusItem {
    // Stands for the hot key of the text.
    static constexpr host::Key kHotKey{0xFFFF};

    std::string text;
    host::Key keyCode{};
    CommandId command = kNoCommand;
};

// The keys in force for a range of help contexts.
struct TStatusDef {
    HelpId min;
    HelpId max;
    std::vector<TStatusItem> items;
};

// The bottom line, which shows the keys of the focused view and turns them into commands.
class TStatusLine : public TView {
public:
    TStatusLine(const core::TRect& bounds, std::vector<TStatusDef> definitions);
    explicit TStatusLine(core::TStream& stream);
    void Store(core::TStream& stream) const override;

    // Follows the top view's help context and the shift keys.
    void Update();
    // The items of the first definition that covers `helpCtx`.
    std::span<const TStatusItem> Items() const;
    // The command that the key gives in a help context: none where the key is free, `kNoCommand` where the view
    // answers it itself.
    std::optional<CommandId> CommandOf(host::Key key, HelpId context) const;
    virtual std::string Hint(HelpId context) const;

    void Draw() override { DrawSelect(nullptr); }
    Palette GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void PeriodicUpdate() override { Update(); }

    std::vector<TStatusDef> defs;

private:
    struct Slot;

    std::vector<Slot> Layout() const;
    void DrawSelect(const TStatusItem* selected);
    const TStatusItem* ItemAt(core::TPoint where) const;
    void TrackMouse(TEvent& event);
    void TranslateKey(TEvent& event);

    char prefix_ = 0;
};

}  // namespace tui
