/*
 * Reads the text elements of a dialog and turns them into stored views. A static text is wrapped
 * twice by the same function, once to tell its height for a width and once to draw its rows in the
 * final box, so both agree when the widths do. A parameter text reuses that view under another
 * type and adds a data field, while a label takes a single row and may link to a control.
 */
#include "tools/resc/dialogs/texts.h"

#include <algorithm>

#include "tools/resc/dialogs/control.h"

namespace resc {
namespace {

constexpr char kCentreMark = '\x03';
constexpr int kLeastTextWidth = 16;
constexpr int kNaturalTextWidth = 54;

// The mark holds for one line only, so "a\rb" needs it before the a and again before the b.
std::string CentreEveryLine(const std::string& text) {
    std::string centred(1, kCentreMark);
    for (const char ch : text) {
        centred += ch;
        if (ch == '\r') centred += kCentreMark;
    }
    return centred;
}

// Splits one paragraph into rows of at most width characters. The width must be above 0, or a word
// would never get shorter.
void WrapParagraph(std::string_view rest, std::size_t width, std::vector<std::string>& rows) {
    const bool centred = rest.starts_with(kCentreMark);
    if (centred) rest.remove_prefix(1);
    do {
        // The search may hit the blank just behind a full row: "one two three" at width 7 breaks
        // at index 7 and gives "one two" and "three".
        std::size_t length = rest.size() <= width ? rest.size() : rest.rfind(' ', width);
        // A word longer than the row, or a blank found only at the very start, leaves no useful
        // break, so the row is cut at the full width.
        if (length == rest.npos || (length == 0 && !rest.empty())) length = width;
        // A centred row of 3 characters in a width of 10 gets (10 - 3) / 2 = 3 blanks in front.
        rows.push_back(std::string(centred ? (width - length) / 2 : 0, ' ').append(rest.substr(0, length)));
        // Blanks at the break are dropped. For an empty paragraph the search finds nothing and the
        // loop ends after one empty row, which keeps blank lines visible.
        rest.remove_prefix(std::min(rest.find_first_not_of(' ', length), rest.size()));
    } while (!rest.empty());
}

// The rows that a static text makes of it.
std::vector<std::string> Wrap(std::string_view text, int width) {
    std::vector<std::string> rows;
    // The comparison includes the end of the text, so an empty text still makes one row, and a
    // final line break makes one more.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\r', start), text.size());
        WrapParagraph(text.substr(start, end - start), static_cast<std::size_t>(width), rows);
        start = end + 1;
    }
    return rows;
}

class StaticText : public Element {
public:
    explicit StaticText(Statement& line) : Element(line), name_(ReadOptionalName(line)) {
        const bool centred = line.Flag("centre");
        text_ = line.LongString("a text");
        if (centred) text_ = CentreEveryLine(text_);
    }

    Widths GetWidths() const override {
        // Starting at 1 keeps an empty text from asking for no width at all.
        int longest = 1;
        int length = 0;
        for (const char ch : text_) {
            // The centring mark takes no column, so it is not counted.
            length = ch == '\r' ? 0 : length + (ch != kCentreMark);
            longest = std::max(longest, length);
        }
        // A longest line of 80 gives 16 and 54, one of 30 gives 16 and 30, and one of 5 gives 5
        // and 5. A width set in the source lowers the first number to 1.
        return Fitted({width_ ? 1 : std::min(longest, kLeastTextWidth), std::min(longest, kNaturalTextWidth), true});
    }

    int Height(int width, Spacing) const override { return FittedHeight(static_cast<int>(Wrap(text_, width).size())); }
    void Place(DialogBuilder& dialog, const Box& box, Spacing) const override { dialog.Add(View(box)); }

protected:
    Subview View(const Box& box) const {
        Subview view = MakeText(where_, box, text_, Wrap(text_, box.width));
        view.name = name_;
        return view;
    }

    std::string name_;

private:
    std::string text_;
};

class ParamText : public StaticText {
public:
    explicit ParamText(Statement& line) : StaticText(line) {
        // The name is optional for a plain text, but here it becomes the name of the data field.
        if (name_.empty()) Fail(where_, "expected a name");
    }

    void Place(DialogBuilder& dialog, const Box& box, Spacing) const override {
        constexpr int kParamCount = 1;
        Subview view = View(box);
        view.type = type::ParamText;
        // The count of one matches the single string field that is added below.
        view.head.Word(kParamCount);
        dialog.Add(std::move(view));
        dialog.Data().AddField("std::string", name_);
    }
};

class Label : public Element {
public:
    // Members are initialised in the order of their declaration, so moving name_ or caption_ would
    // change the order in which the statement is read.
    explicit Label(Statement& line)
        : Element(line),
          name_(ReadOptionalName(line)),
          caption_(line.String("a caption")),
          link_(line.Option("for").value_or("")) {}

    Widths GetWidths() const override { return Fitted({CaptionWidth(caption_), CaptionWidth(caption_), true}); }
    int Height(int, Spacing) const override { return 1; }

    void Place(DialogBuilder& dialog, const Box& box, Spacing) const override {
        Subview label = MakeLabel(where_, box.x, box.y, box.width, caption_, link_);
        label.name = name_;
        dialog.Add(std::move(label));
    }

private:
    std::string name_;
    std::string caption_;
    std::string link_;
};

}  // namespace

ElementPtr ReadText(Statement& line, const Catalog&) { return std::make_unique<StaticText>(line); }

ElementPtr ReadParam(Statement& line, const Catalog&) { return std::make_unique<ParamText>(line); }

ElementPtr ReadLabel(Statement& line, const Catalog&) { return std::make_unique<Label>(line); }

}  // namespace resc
