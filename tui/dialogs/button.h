#pragma once

#include <cstdint>
#include <string>

#include "tui/dialogs/control.h"
#include "tui/views/view.h"

namespace tui {

enum class ButtonFlag : std::uint8_t {
    Default = 0x01,
    LeftJustify = 0x02,
    Broadcast = 0x04,  // the command goes to the dialog's views at once, as a broadcast
    GrabFocus = 0x08,  // a click selects the button too
};
using ButtonFlags = host::Flags<ButtonFlag>;

// A push button. Its bounds include the shadow: one column on each side and the last row.
class TButton : public TView {
public:
    TButton(const core::TRect& bounds, std::string caption, CommandId pressed, ButtonFlags buttonFlags = {});
    explicit TButton(core::TStream& stream);

    void Store(core::TStream& stream) const override;

    // Sends the command, with the button as its information.
    virtual void Press();
    // Takes the role of the default button over, or hands it back.
    void MakeDefault(bool enable);
    void DrawState(bool down);

    void Draw() override;
    Palette GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void SetState(State bit, bool enable) override;

    std::string title;
    CommandId command = kNoCommand;
    ButtonFlags flags;
    bool amDefault = false;

private:
    struct Face {
        ColorPair colors;
        Markers markers;
    };

    Face CurrentFace() const;
    void DrawTitle(TDrawBuffer& line, const Face& face, bool down) const;
    void HandleClick(TEvent& event);
    void HandleKey(TEvent& event);
    void HandleBroadcast(TEvent& event);
};

}  // namespace tui
