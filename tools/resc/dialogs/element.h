#pragma once

#include <memory>
#include <optional>

#include "tools/resc/catalog.h"
#include "tools/resc/dialogs/dialog_builder.h"
#include "tools/resc/source/statement.h"

namespace resc {

// How many empty lines a dialog allows itself: between all controls, only above its buttons, or none.
enum class Spacing { Airy, Tight, Packed };

// The widths that an element can live with.
struct Widths {
    int least = 0;
    int natural = 0;
    bool stretches = false;
};

// A line of a dialog's body: a control with its label and companions, or an arrangement of other elements.
class Element {
public:
    // What its neighbours in a column need to know.
    enum class Role { Plain, Field, ButtonRow, Gap };

    struct Position {
        int x;
        int y;
    };

    explicit Element(Statement& line);
    virtual ~Element() = default;

    virtual Role GetRole() const { return Role::Plain; }

    // True when its last row is only a shadow, which serves as an empty line.
    virtual bool EndsInShadow() const { return false; }

    // The cells before the value of a field, which neighbouring fields make equal.
    virtual int Indent() const { return 0; }
    virtual void SetIndent(int) {}

    virtual Widths GetWidths() const = 0;
    virtual int Height(int width, Spacing spacing) const = 0;
    virtual void Place(DialogBuilder& dialog, const Box& box, Spacing spacing) const = 0;

    // The part of the room that it takes.
    int WidthIn(int room) const;

    // Set when `at=` has taken it out of the flow.
    const std::optional<Position>& At() const { return at_; }
    void PlaceAt(DialogBuilder& dialog, Spacing spacing) const;

protected:
    // These heed `width=` and `height=`.
    Widths Fitted(Widths wanted) const;
    int FittedHeight(int needed) const;

    Location where_;
    std::optional<int> width_;
    std::optional<int> height_;

private:
    std::optional<Position> at_;
};

using ElementPtr = std::unique_ptr<Element>;

ElementPtr ReadElement(Statement& line, const Catalog& catalog);

}  // namespace resc
