#pragma once

#include <array>
#include <string>

#include "tui/dialogs/cluster.h"

// The views that pick and show an attribute. They tell their owner by the broadcasts `Cmd::ForegroundChanged` and
// `Cmd::BackgroundChanged`, and follow its `Cmd::ColorSet`.

namespace tui {

enum class ColorPart : std::uint8_t { Background = 0, Foreground = 1 };

// The 16 colours in four rows.
class TColorSelector : public TView {
public:
    TColorSelector(const core::TRect& bounds, ColorPart part);
    explicit TColorSelector(core::TStream& stream);
    void Store(core::TStream& stream) const override;

    void Draw() override;
    void HandleEvent(TEvent& event) override;

    std::uint8_t selColor = 0;
    ColorPart selType;

private:
    void Choose(int color);
    void Track(TEvent& event);
};

// The four attributes of a monochrome screen.
class TMonoSelector : public TCluster {
public:
    explicit TMonoSelector(core::TStream& stream) : TCluster(stream) {}

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    bool Mark(int item) const override;
    void Press(int item) override;
    void MovedTo(int item) override { Press(item); }

protected:
    using MonoColors = std::array<Attr, 4>;

    virtual MonoColors Choices() const;
    // What this selector chooses of an attribute.
    virtual Attr PartOf(Attr attr) const { return attr; }
    virtual void NewColor();
};

// The four shades of a black-and-white screen, for the foreground or for the background.
class TColorPartSelector : public TMonoSelector {
public:
    explicit TColorPartSelector(core::TStream& stream);
    void Store(core::TStream& stream) const override;

    ColorPart part;

private:
    MonoColors Choices() const override;
    Attr PartOf(Attr attr) const override;
    void NewColor() override;
};

// A sample text in the attribute that is being edited.
class TColorDisplay : public TView {
public:
    explicit TColorDisplay(core::TStream& stream);
    void Store(core::TStream& stream) const override;

    // The attribute stays the caller's, and is changed in place. Null shows nothing.
    void SetColor(Attr* color);

    void Draw() override;
    void HandleEvent(TEvent& event) override;

private:
    Attr* color_ = nullptr;
    std::string sampleText_;
};

}  // namespace tui
