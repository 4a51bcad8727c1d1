#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tui/views/view.h"

namespace tui {

// Captioned items that fill columns of the view's height. Its dialog data is `value`.
class TCluster : public TView {
public:
    TCluster(const core::TRect& bounds, std::vector<std::string> captions);
    explicit TCluster(core::TStream& stream);

    void Store(core::TStream& stream) const override;

    int Count() const { return static_cast<int>(strings.size()); }
    // Whether the item is enabled.
    bool ButtonState(int item) const;
    void SetButtonState(int item, bool enable);
    virtual void SetValue(std::uint32_t newValue);

    virtual bool Mark(int) const { return false; }
    virtual int MultiMark(int item) const { return Mark(item) ? 1 : 0; }
    virtual void Press(int) {}
    virtual void MovedTo(int) {}

    int DataSize() const override { return 1; }
    void GetData(DialogData& data) const override;
    void SetData(DialogData& data) override;
    HelpId GetHelpCtx() const override;
    Palette GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void SetState(State bit, bool enable) override;

    std::uint32_t value = 0;
    int sel = 0;  // the item with the cursor
    std::uint32_t enableMask = UINT32_MAX;
    std::vector<std::string> strings;

protected:
    // Draws each item behind the five characters of `icon`, whose middle one is the mark of the item's state.
    void DrawMultiBox(std::string_view icon, std::string_view marks);
    int Row(int item) const { return item % Rows(); }
    int Column(int item) const;
    std::optional<int> FindSel(core::TPoint local) const;

private:
    int Rows() const { return std::max(size.y, 1); }
    ColorPair ItemColors(int item) const;
    int Step(int from, host::Key arrow) const;
    void MoveSel(host::Key arrow);
    void PressSel();
    bool PressHotKey(host::Key key);
    void HandleClick(TEvent& event);
    bool HandleKey(host::Key key);
};

// One choice of several; `value` is its number.
class TRadioButtons : public TCluster {
public:
    using TCluster::TCluster;

    void Draw() override;
    void SetValue(std::uint32_t newValue) override;
    bool Mark(int item) const override { return static_cast<std::uint32_t>(item) == value; }
    void Press(int item) override { value = item; }
    void MovedTo(int item) override { value = item; }
};

// Independent switches, one bit of `value` each.
class TCheckBoxes : public TCluster {
public:
    using TCluster::TCluster;

    void Draw() override;
    bool Mark(int item) const override;
    void Press(int item) override;
};

// Switches of several states, packed into `value`. Pressing one counts its state down.
class TMultiCheckBoxes : public TCluster {
public:
    // There is one mark for each state, and an item takes as many bits as they need.
    TMultiCheckBoxes(const core::TRect& bounds, std::vector<std::string> captions, std::string marks);
    explicit TMultiCheckBoxes(core::TStream& stream);

    void Store(core::TStream& stream) const override;

    void Draw() override;
    int MultiMark(int item) const override;
    void Press(int item) override;

private:
    std::optional<int> ShiftOf(int item) const;

    std::uint8_t selRange_;
    std::uint8_t stateMask_;
    std::uint8_t bitsPerItem_;
    std::string states_;
};

}  // namespace tui
