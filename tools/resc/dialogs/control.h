#pragma once

#include "tools/resc/dialogs/element.h"

namespace resc {

// An element that is one main view, perhaps with a label above it or at its left. `width=` and `height=` are the
// view's.
class Control : public Element {
public:
    enum class LabelSide { Above, Left };

    Role GetRole() const override { return side_ == LabelSide::Left ? Role::Field : Role::Plain; }
    int Indent() const override { return indent_; }
    void SetIndent(int indent) override { indent_ = indent; }

    Widths GetWidths() const final;
    int Height(int width, Spacing) const final { return LabelRows() + FittedHeight(ViewHeight(width)); }
    void Place(DialogBuilder& dialog, const Box& box, Spacing) const final;

protected:
    Control(Statement& line, const Catalog& catalog, std::string name);

    void ReadCaption(Statement& line, LabelSide side);

    virtual Widths ViewWidths() const = 0;
    virtual int ViewHeight(int /*width*/) const { return 1; }
    // The cells at the right of the view that its companions take.
    virtual int Trailer() const { return 0; }
    virtual void AddViews(DialogBuilder& dialog, const Box& box) const = 0;

    // The main view, with the name and the options of the line.
    Subview MainView(int usualType, const std::string& className, const Box& box, int options) const;

    std::string name_;
    std::optional<int> type_;

private:
    int LabelRows() const { return side_ == LabelSide::Above && !label_.empty(); }

    int helpCtx_ = 0;
    bool focused_;
    std::string label_;
    LabelSide side_ = LabelSide::Above;
    int indent_ = 0;
};

std::string ReadName(Statement& line);
std::string ReadOptionalName(Statement& line);

// A label whose text starts at the cell; its view begins one column earlier.
Subview MakeLabel(const Location& where, int x, int y, int width, const std::string& caption, const std::string& link);

// Static text, already broken into the rows that it will take.
Subview MakeText(const Location& where, const Box& box, const std::string& text, std::vector<std::string> rows);

}  // namespace resc
