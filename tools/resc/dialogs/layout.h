#pragma once

#include <vector>

#include "tools/resc/dialogs/element.h"

namespace resc {

// Elements on top of each other. A dialog's body is one.
class Column : public Element {
public:
    // `line` gives the options, and `body` the elements.
    Column(Statement& line, std::vector<Statement>& body, const Catalog& catalog);

    bool EndsInShadow() const override;
    Widths GetWidths() const override { return Fitted(ContentWidths()); }
    int Height(int width, Spacing spacing) const override { return FittedHeight(ContentHeight(width, spacing)); }
    // A last row of buttons sinks to the bottom of a box that is higher than needed.
    void Place(DialogBuilder& dialog, const Box& box, Spacing spacing) const override;

    // What the elements ask for, whatever `width=` and `height=` say.
    Widths ContentWidths() const;
    int ContentHeight(int width, Spacing spacing) const;
    const std::optional<int>& GivenWidth() const { return width_; }
    const std::optional<int>& GivenHeight() const { return height_; }

private:
    void LineUpFields();
    Spacing Own(Spacing spacing) const { return std::max(spacing, spacing_); }

    Spacing spacing_;
    std::vector<ElementPtr> elements_;
    std::vector<Element*> flow_;
};

ElementPtr ReadRow(Statement& line, const Catalog& catalog);
ElementPtr ReadColumn(Statement& line, const Catalog& catalog);
ElementPtr ReadLayers(Statement& line, const Catalog& catalog);
ElementPtr ReadGap(Statement& line, const Catalog& catalog);

}  // namespace resc
