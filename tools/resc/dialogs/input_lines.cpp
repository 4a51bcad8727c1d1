/*
 * Makes the elements for typed input: lines of text, lines for a number, and a hex view tied to
 * another control. The shared base of the lines reads their options and adds the line with its
 * history and unit, while the subclasses set the length, validator and field type in their
 * constructors. Those members must be final before sizes are asked for or views are added, since
 * that code reads them.
 */
#include "tools/resc/dialogs/input_lines.h"

#include <algorithm>
#include <limits>

#include "tools/resc/dialogs/control.h"

namespace resc {
namespace {

constexpr int kMargins = 2;
constexpr int kLeastWidth = 12;
constexpr int kNaturalWidth = 46;
constexpr int kHistoryWidth = 3;
constexpr int kTransfersNumber = 4;
constexpr Limits kLengths{1, 255};
constexpr Limits kLongs{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};

// One bit for each of the 256 characters.
std::string CharacterSet(std::string_view characters, bool inverted) {
    // Bit ch % 8 of byte ch / 8 stands for a character: '0' is 48, so it is bit 0 of byte 6. An
    // inverted set starts full and has the given characters cleared. The loop variable must be
    // unsigned, or characters above 127 could give a negative index.
    std::string set(32, inverted ? '\xFF' : '\0');
    for (const unsigned char ch : characters) {
        const int bit = 1 << ch % 8;
        set[ch / 8] = static_cast<char>(inverted ? set[ch / 8] & ~bit : set[ch / 8] | bit);
    }
    return set;
}

class InputLine : public Control {
protected:
    InputLine(Statement& line, const Catalog& catalog)
        : Control(line, catalog, ReadName(line)),
          stretches_(line.Flag("stretch")),
          history_(line.NumberOption("history", kWordLimits)),
          hidden_(line.Flag("hidden")),
          unit_(line.Option("unit").value_or("")) {
        if (hidden_ && history_) Fail(where_, "a password must not go into a history");
    }

    Widths ViewWidths() const override {
        // A length of 8 makes 10 cells, which is both least and natural, and the line stretches
        // only if flagged. A length of 80 makes 82, cut to 12 and 46, and the line stretches. A
        // given `width=` lowers the least to 3, so that it may go below 12.
        const int whole = maxLen_ + kMargins;
        return {std::min(whole, width_ ? kMargins + 1 : kLeastWidth), std::min(whole, kNaturalWidth),
                stretches_ || whole > kNaturalWidth};
    }

    // Must match what AddViews puts to the right of the box: with a history and the unit "ms" that
    // is 3 + 1 + 2 = 6 cells, one of them the blank before the unit.
    int Trailer() const override { return HistoryWidth() + (unit_.empty() ? 0 : static_cast<int>(unit_.size()) + 1); }

    void AddViews(DialogBuilder& dialog, const Box& box) const override {
        const int options = option::Selectable | option::FirstClick | option::NewLayout;
        Subview line = MainView(type::InputLine, "TInputLine", box, options | (hidden_ ? option::HiddenText : 0));
        line.fields.state |= state::CursorVisible;
        // The validator comes last and is never left out: without a filter it is the null object
        // that validator_ starts with.
        line.head.Word(maxLen_).Word(0).Word(0).Word(0).Word(0).Str(where_, "").Raw(validator_);
        line.sketch = {std::string(box.width, '_')};
        dialog.Add(std::move(line));
        dialog.Data().AddField(fieldType_, name_);

        if (history_) AddHistory(dialog, {box.Right(), box.y, kHistoryWidth, 1});
        if (unit_.empty()) return;
        const Box unitBox{box.Right() + HistoryWidth() + 1, box.y, static_cast<int>(unit_.size()), 1};
        dialog.Add(MakeText(where_, unitBox, unit_, {unit_}));
    }

    bool stretches_;
    int maxLen_ = 0;
    Bytes validator_ = Bytes().NullObject();
    std::string fieldType_ = "std::string";

private:
    int HistoryWidth() const { return history_ ? kHistoryWidth : 0; }

    void AddHistory(DialogBuilder& dialog, const Box& box) const {
        dialog.Add({.where = where_,
                    .type = type::History,
                    .fields = {.box = box, .options = option::PostProcess, .eventMask = events::WithBroadcasts},
                    .peer = name_,
                    .tail = Bytes().Word(*history_),
                    .sketch = {"[v]"}});
        dialog.Data().AddHistory(name_, *history_);
    }

    std::optional<int> history_;
    bool hidden_;
    std::string unit_;
};

class TextLine : public InputLine {
public:
    TextLine(Statement& line, const Catalog& catalog, LabelSide side) : InputLine(line, catalog) {
        maxLen_ = line.Number("the greatest length", kLengths);
        ReadCaption(line, side);
        if (side == LabelSide::Above) stretches_ = true;

        if (const auto allowed = line.Option("allow")) {
            Filter(CharacterSet(*allowed, false));
        } else if (const auto refused = line.Option("refuse")) {
            Filter(CharacterSet(*refused, true));
        }
    }

private:
    void Filter(const std::string& set) {
        validator_ = Bytes().Object(type::FilterValidator, Bytes().Word(0).Raw(set));
    }
};

class NumberLine : public InputLine {
public:
    NumberLine(Statement& line, const Catalog& catalog) : InputLine(line, catalog) {
        const int min = line.Number("the least value", kLongs);
        // The least value is the lower limit here, so a reversed range is refused.
        const int max = line.Number("the greatest value", {min, kLongs.max});
        ReadCaption(line, LabelSide::Left);

        // The longer of the two texts counts, sign included: from -1000 to 10 takes 5 characters.
        maxLen_ = static_cast<int>(std::max(std::to_string(min).size(), std::to_string(max).size()));
        // The minus sign is in the set only when the range goes below zero.
        const std::string digits = CharacterSet(min < 0 ? "+-0123456789" : "+0123456789", false);
        validator_ =
            Bytes().Object(type::RangeValidator, Bytes().Word(kTransfersNumber).Raw(digits).Long(min).Long(max));
        fieldType_ = "std::int32_t";
    }
};

class HexEditor : public Control {
public:
    HexEditor(Statement& line, const Catalog& catalog) : Control(line, catalog, ""), link_(line.RequiredOption("for")) {
        // The statement gives no name of its own: `for=key` makes it keyHex.
        name_ = link_ + "Hex";
        ReadCaption(line, LabelSide::Above);
    }

private:
    // Three cells for a byte, and the margins: 3 * 16 + 2 = 50.
    static constexpr int kSixteenBytes = 3 * 16 + kMargins;

    Widths ViewWidths() const override { return {kLeastWidth, kSixteenBytes, true}; }

    void AddViews(DialogBuilder& dialog, const Box& box) const override {
        Subview editor = MainView(type::HexLineEditor, "TView", box, option::Selectable | option::FirstClick);
        editor.fields.state |= state::CursorVisible;
        editor.fields.eventMask = events::WithBroadcasts;
        // The view works with the control named in `for=`, and unlike an input line it adds no
        // field to the record here.
        editor.peer = link_;
        editor.sketch = {std::string(box.width, '_')};
        dialog.Add(std::move(editor));
    }

    std::string link_;
};

}  // namespace

ElementPtr ReadInput(Statement& line, const Catalog& catalog) {
    return std::make_unique<TextLine>(line, catalog, Control::LabelSide::Above);
}

ElementPtr ReadField(Statement& line, const Catalog& catalog) {
    return std::make_unique<TextLine>(line, catalog, Control::LabelSide::Left);
}

ElementPtr ReadNumber(Statement& line, const Catalog& catalog) { return std::make_unique<NumberLine>(line, catalog); }

ElementPtr ReadHexEditor(Statement& line, const Catalog& catalog) { return std::make_unique<HexEditor>(line, catalog); }

}  // namespace resc
