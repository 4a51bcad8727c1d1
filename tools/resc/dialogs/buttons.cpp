/*
 * Reads buttons from dialog source and places them singly, in a centred row or in a stack.
 * ReadLongForm and ReadShortForm turn source text into ButtonFace values, which keep caption,
 * command and flags until the layout asks for sizes and then calls Place. All three elements
 * finish in ButtonFace::AddTo, which hands the view to the DialogBuilder and claims the focus and
 * the default there. Buttons does the reading for the row and the stack, which differ in measuring
 * and placing.
 */
#include "tools/resc/dialogs/buttons.h"

#include <algorithm>

#include "tools/resc/dialogs/control.h"

namespace resc {
namespace {

constexpr int kButtonHeight = 2;
constexpr int kLeastButtonWidth = 10;
constexpr int kButtonMargins = 4;
constexpr int kDefaultFlag = 1;
constexpr int kBroadcastFlag = 4;

struct StockButton {
    std::string_view word;
    const char* caption;
    int command;
};

constexpr StockButton kStockButtons[] = {{"ok", "O~K~", 10},   {"cancel", "Cancel", 11}, {"close", "Close", 11},
                                         {"yes", "~Y~es", 12}, {"no", "~N~o", 13},       {"help", "Help", 9}};

struct ButtonFace {
    Location where;
    std::string name;
    std::string caption;
    int command = 0;
    int flags = 0;
    int helpCtx = 0;
    bool focused = false;

    // A caption 2 cells wide gives 10, the minimum; one 12 wide gives 16.
    int Width() const { return std::max(kLeastButtonWidth, CaptionWidth(caption) + kButtonMargins); }

    void AddTo(DialogBuilder& dialog, int x, int y, int width) const {
        // The caption replaces as many blanks as it has cells, so the brackets stay in place. With
        // a width of 10 and a caption 2 wide there are 6 blanks, and the text starts at column 4.
        // The width must cover the caption and its margins.
        std::string sketch = " [" + std::string(width - kButtonMargins, ' ') + "]";
        sketch.replace((width - CaptionWidth(caption)) / 2, CaptionWidth(caption), WithoutMarks(caption));
        const int options = option::Selectable | option::FirstClick | option::PreProcess | option::PostProcess;
        dialog.Add({.where = where,
                    .type = type::Button,
                    .fields = {.box = {x, y, width, kButtonHeight},
                               .helpCtx = helpCtx,
                               .options = options,
                               .eventMask = events::WithBroadcasts},
                    .name = name,
                    .className = "TButton",
                    .caption = caption,
                    .head = Bytes().Str(where, caption).Word(command).Byte(flags).Byte(flags & kDefaultFlag),
                    .sketch = {sketch}});
        if (focused) dialog.Focus(name);
        // A second default button in the same dialog fails here.
        if (flags & kDefaultFlag) dialog.ClaimDefault(where);
    }
};

void ReadButtonOptions(Statement& line, const Catalog& catalog, ButtonFace& button) {
    if (line.Flag("default")) button.flags |= kDefaultFlag;
    if (line.Flag("broadcast")) button.flags |= kBroadcastFlag;
    if (const auto help = line.Option("help")) button.helpCtx = catalog.Find(Kind::Help, *help, line.Where());
    button.focused = line.Flag("focus");
    // DialogBuilder finds the focused view by its name.
    if (button.focused && button.name.empty()) Fail(line.Where(), "a button needs a name to take the focus");
}

ButtonFace ReadLongForm(Statement& line, const Catalog& catalog) {
    // Braces evaluate from left to right, so the optional name is read ahead of the caption.
    ButtonFace button{line.Where(), ReadOptionalName(line), line.String("a caption")};
    button.command = catalog.Find(Kind::Command, line.Word("a command"), line.Where());
    ReadButtonOptions(line, catalog, button);
    return button;
}

ButtonFace ReadShortForm(Statement& line, const Catalog& catalog) {
    const Token token = line.Next("a button");
    // A quoted caption with a command gets no name, so a focus option on such a button fails.
    if (token.quoted && token.value) {
        return {line.Where(), "", token.text, catalog.Find(Kind::Command, *token.value, line.Where())};
    }
    for (const StockButton& stock : kStockButtons) {
        if (!token.quoted && !token.value && stock.word == token.text) {
            // The word ok becomes a button named okButton. Using one word twice in a dialog
            // therefore fails in DialogBuilder::Occupy, which wants unique names.
            return {line.Where(), token.text + "Button", stock.caption, stock.command};
        }
    }
    Fail(line.Where(), Quoted(token.text) + " is neither ok, cancel, close, yes, no, help, nor \"Caption\"=Command");
}

class Button : public Element {
public:
    Button(Statement& line, const Catalog& catalog) : Element(line), face_(ReadLongForm(line, catalog)) {}

    bool EndsInShadow() const override { return true; }
    // The least width ignores the minimum of 10: a caption 2 wide asks for 10 but can shrink to 6.
    Widths GetWidths() const override { return Fitted({CaptionWidth(face_.caption) + kButtonMargins, face_.Width()}); }
    int Height(int, Spacing) const override { return kButtonHeight; }
    void Place(DialogBuilder& dialog, const Box& box, Spacing) const override {
        face_.AddTo(dialog, box.x, box.y, box.width);
    }

private:
    ButtonFace face_;
};

class Buttons : public Element {
public:
    Buttons(Statement& line, const Catalog& catalog) : Element(line) {
        // Taken before the loop, which reads all that is left on the line as buttons.
        const bool wantsDefault = !line.Flag("nodefault");
        while (!line.AtEnd()) faces_.push_back(ReadShortForm(line, catalog));
        for (Statement& child : line.Children()) faces_.push_back(ReadChild(child, catalog));
        if (faces_.empty()) Fail(where_, "there are no buttons");

        const auto isDefault = [](const ButtonFace& face) { return face.flags & kDefaultFlag; };
        // Without nodefault, the first button becomes the default when no child line claims it. A
        // dialog with two such groups needs nodefault on one of them, since ClaimDefault accepts a
        // single default.
        if (wantsDefault && std::none_of(faces_.begin(), faces_.end(), isDefault)) faces_.front().flags |= kDefaultFlag;
    }

    bool EndsInShadow() const override { return true; }

protected:
    int Count() const { return static_cast<int>(faces_.size()); }

    std::vector<ButtonFace> faces_;

private:
    static ButtonFace ReadChild(Statement& line, const Catalog& catalog) {
        if (line.Flag("button")) return ReadLongForm(line, catalog);
        ButtonFace button = ReadShortForm(line, catalog);
        ReadButtonOptions(line, catalog, button);
        return button;
    }
};

class ButtonRow : public Buttons {
public:
    using Buttons::Buttons;

    Role GetRole() const override { return Role::ButtonRow; }
    // Three buttons of 10 need 30 cells, and 32 with a gap between neighbours.
    Widths GetWidths() const override { return Fitted({Packed(), Packed() + Count() - 1, true}); }
    int Height(int, Spacing) const override { return kButtonHeight; }

    void Place(DialogBuilder& dialog, const Box& box, Spacing) const override {
        // The gap is 1 or 0. In a box of 40 the same three leave 40 - 30 - 2 = 8 cells, so the row
        // starts 4 cells in.
        const int gap = box.width >= Packed() + Count() - 1;
        int x = box.x + (box.width - Packed() - gap * (Count() - 1)) / 2;
        for (const ButtonFace& face : faces_) {
            face.AddTo(dialog, x, box.y, face.Width());
            x += face.Width() + gap;
        }
    }

private:
    int Packed() const {
        int sum = 0;
        for (const ButtonFace& face : faces_) sum += face.Width();
        return sum;
    }
};

class ButtonStack : public Buttons {
public:
    using Buttons::Buttons;

    Widths GetWidths() const override {
        int widest = 0;
        for (const ButtonFace& face : faces_) widest = std::max(widest, face.Width());
        return Fitted({widest, widest});
    }

    int Height(int, Spacing) const override { return Count() * kButtonHeight; }

    void Place(DialogBuilder& dialog, const Box& box, Spacing) const override {
        int y = box.y;
        for (const ButtonFace& face : faces_) {
            face.AddTo(dialog, box.x, y, box.width);
            y += kButtonHeight;
        }
    }
};

}  // namespace

ElementPtr ReadButton(Statement& line, const Catalog& catalog) { return std::make_unique<Button>(line, catalog); }

ElementPtr ReadButtons(Statement& line, const Catalog& catalog) {
    // Taken before the constructor runs, which would otherwise read the word as a button.
    if (line.Flag("vertical")) return std::make_unique<ButtonStack>(line, catalog);
    return std::make_unique<ButtonRow>(line, catalog);
}

}  // namespace resc
