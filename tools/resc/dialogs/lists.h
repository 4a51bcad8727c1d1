#pragma once

#include "tools/resc/dialogs/control.h"

namespace resc {

// A list viewer with a scroll bar at its right.
class ScrolledList : public Control {
protected:
    ScrolledList(Statement& line, const Catalog& catalog);

    Widths ViewWidths() const override;
    int ViewHeight(int) const override { return 2; }
    int Trailer() const override { return 1; }

    // Adds the bar and the viewer, whose stored form ends in `contents`.
    void AddList(DialogBuilder& dialog, int usualType, const std::string& className, const Box& box, int range,
                 const Bytes& contents) const;

private:
    int columns_;
};

ElementPtr ReadList(Statement& line, const Catalog& catalog);
ElementPtr ReadSlider(Statement& line, const Catalog& catalog);
ElementPtr ReadView(Statement& line, const Catalog& catalog);
ElementPtr ReadSpace(Statement& line, const Catalog& catalog);

}  // namespace resc
