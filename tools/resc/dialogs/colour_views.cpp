#include "tools/resc/dialogs/colour_views.h"

namespace resc {
namespace {

class ColourMark : public Element {
public:
    explicit ColourMark(Statement& line) : Element(line), entry_(line.Number("a palette entry", {1, 255})) {}

    Role GetRole() const override { return Role::Field; }
    Widths GetWidths() const override { return {1, 1}; }
    int Height(int, Spacing) const override { return 1; }

    void Place(DialogBuilder& dialog, const Box& box, Spacing) const override {
        dialog.Add({.where = where_,
                    .type = type::ColorMark,
                    .fields = {.box = box},
                    .head = Bytes().Byte(entry_),
                    .sketch = {"*"}});
    }

private:
    int entry_;
};

}  // namespace

ElementPtr ReadColourMark(Statement& line, const Catalog&) { return std::make_unique<ColourMark>(line); }

}  // namespace resc
