#pragma once

#include <optional>
#include <string>

#include "tui/views/command_set.h"
#include "tui/views/group.h"

namespace tui {

class TFrame;
class TScrollBar;

enum class WindowFlag : std::uint8_t { Move = 0x01, Grow = 0x02, Close = 0x04, Zoom = 0x08, FullWidth = 0x10 };
using WindowFlags = host::Flags<WindowFlag>;

// A dialog reads the same numbers as its own three palettes, of which `Dialog` is the usual one.
enum class WindowPalette : std::uint16_t { Blue = 0, Cyan = 1, Gray = 2, Dialog = 3 };

// A numbered window takes the lowest free number from 1 to 9, if there is one.
enum class Numbering { Numbered, None };

enum class BarOption : std::uint8_t { Horizontal = 0, Vertical = 0x01, HandleKeyboard = 0x02 };

inline constexpr core::TPoint kMinWindowSize{16, 6};

// A framed group that the user can move, resize, zoom and close.
class TWindow : public TGroup {
public:
    TWindow(const core::TRect& bounds, std::string windowTitle, Numbering numbering = Numbering::Numbered);
    explicit TWindow(core::TStream& stream);
    ~TWindow() override;
    void Store(core::TStream& stream) const override;

    // Destroys the window if it agrees.
    virtual void Close();
    virtual std::string GetTitle(int maxSize) const;
    virtual void Zoom();
    virtual void ZoomFullWidth();
    virtual bool HidesCommandLine() const { return false; }

    // Inserts a scroll bar on the right or the bottom edge.
    TScrollBar* StandardScrollBar(host::Flags<BarOption> barOptions);

    core::TRect CalcBounds(core::TPoint delta) override;
    void Draw() override;
    Palette GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void SetState(State bit, bool enable) override;
    SizeRange SizeLimits() const override;

    WindowFlags flags{WindowFlag::Move, WindowFlag::Grow, WindowFlag::Close, WindowFlag::Zoom};
    core::TRect zoomRect;
    std::optional<core::TRect> wideRect;  // the bounds from before the full-width zoom that is in force
    int number = 0;
    WindowPalette palette = WindowPalette::Blue;
    TFrame* frame = nullptr;
    std::string title;

protected:
    // Replaces the standard frame by another, or by none.
    void InitFrame(std::unique_ptr<TFrame> newFrame);
    void Retire() override;

private:
    bool HandleCommand(TEvent& event);
    TCommandSet WindowCommands() const;
    void ShowTitleOutside() const;
    core::TRect FullWidthBounds() const;
    void HoldNumber();
    void Leave();

    int heldNumber_ = 0;
};

}  // namespace tui
