#pragma once

#include <cstdint>

#include "tui/input/input_line.h"

namespace tui {

// A line laid over another view to edit a text where it stands; run it with `ExecView`. Enter ends it with `Cmd::Ok`
// and Esc with `Cmd::Cancel`. An arrow that leaves the line ends it with the key's code, and `endKey` names that key.
class TInPlaceInputLine : public TInputLine {
public:
    using TInputLine::TInputLine;

    CommandId Execute() override;
    Palette GetPalette() const override;
    void HandleEvent(TEvent& event) override;

    host::Key endKey = host::Key::None;

protected:
    // Whether the key would take the cursor out at either end.
    bool LeavesSideways(host::Key key) const;
};

// An in-place line for a whole number, which is also its dialog data.
class TLongInputLine : public TInPlaceInputLine {
public:
    TLongInputLine(const core::TRect& bounds, std::int64_t lowest, std::int64_t highest);

    // A number outside the limits counts as the lower one, and a text that is no number as the upper one.
    std::int64_t GetValue() const;
    void SetValue(std::int64_t value);

    void GetData(DialogData& data) const override;
    void SetData(DialogData& data) override;
    void HandleEvent(TEvent& event) override;

private:
    std::int64_t Limited(std::int64_t value) const { return value < min_ || value > max_ ? min_ : value; }

    std::int64_t min_;
    std::int64_t max_;
};

class TWordInputLine : public TLongInputLine {
public:
    TWordInputLine(const core::TRect& bounds, std::uint16_t lowest, std::uint16_t highest)
        : TLongInputLine(bounds, lowest, highest) {}
};

// Edits a long name in a panel's column, in the panel's own colours and between its borders.
class TLongNameEditLine : public TInPlaceInputLine {
public:
    using TInPlaceInputLine::TInPlaceInputLine;

    void Draw() override;
    void HandleEvent(TEvent& event) override;

    char leftChar = ' ';
    char rightChar = ' ';
    Attr normalAttr{};
    Attr focusedAttr{};
    Attr selectAttr{};
    Attr rightAttr{};
    Attr leftAttr{};
};

// Edits an 8.3 name whose dot stays in the ninth column: "README  .TXT".
class TShortNameEditLine : public TInPlaceInputLine {
public:
    using TInPlaceInputLine::TInPlaceInputLine;

    void HandleEvent(TEvent& event) override;

private:
    void MakeRoomToType(char c);
    void AlignDot();
};

}  // namespace tui
