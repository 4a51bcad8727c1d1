/*
 * Arranges elements in rows, columns and layers, and gives out the cells between them. Widths are
 * gathered from the children upwards; then a container works out the width of a child, asks for
 * its height at that width, and places it. Height and Place work this out anew instead of storing
 * it, so they must follow the same rules or the controls would not fit the box.
 */
#include "tools/resc/dialogs/layout.h"

#include <algorithm>

namespace resc {
namespace {

using Role = Element::Role;

// The answer is 0 or 1. A gap on either side replaces the usual empty line, a shadow already
// serves as one, and neighbouring fields stand close. Otherwise Airy gives a line, Tight only
// above a row of buttons, and Packed none.
int LinesBetween(const Element* above, const Element& below, Spacing spacing) {
    if (!above || above->EndsInShadow() || above->GetRole() == Role::Gap || below.GetRole() == Role::Gap) return 0;
    if (above->GetRole() == Role::Field && below.GetRole() == Role::Field) return 0;
    return spacing == Spacing::Airy || (spacing == Spacing::Tight && below.GetRole() == Role::ButtonRow);
}

void Widen(Widths& widest, const Widths& other) {
    widest = {std::max(widest.least, other.least), std::max(widest.natural, other.natural),
              widest.stretches || other.stretches};
}

class Gap : public Element {
public:
    // One size serves as width and as height, as a gap does not know whether it lies in a row or a
    // column. A size of 0 is allowed, and takes away the usual space between its neighbours.
    explicit Gap(Statement& line) : Element(line), size_(line.AtEnd() ? 1 : line.Number("a size", {0, kScreenWidth})) {}

    Role GetRole() const override { return Role::Gap; }
    Widths GetWidths() const override { return {size_, size_}; }
    int Height(int, Spacing) const override { return size_; }
    void Place(DialogBuilder&, const Box&, Spacing) const override {}

private:
    int size_;
};

class Row : public Element {
public:
    Row(Statement& line, const Catalog& catalog) : Element(line) {
        for (Statement& child : line.Children()) {
            if (elements_.emplace_back(ReadElement(child, catalog))->At()) Fail(child.Where(), "a row takes no at=");
        }
        // Indent and SetIndent use the first element without a test, so an empty row must not get
        // past here.
        if (elements_.empty()) Fail(where_, "the row is empty");
    }

    // Rows of fields, as in a table, stand as close together as fields do.
    Role GetRole() const override {
        const bool allFields = std::all_of(elements_.begin(), elements_.end(), [](const ElementPtr& element) {
            return element->GetRole() == Role::Field || element->GetRole() == Role::Gap;
        });
        return allFields ? Role::Field : Role::Plain;
    }

    int Indent() const override { return elements_.front()->Indent(); }
    void SetIndent(int indent) override { elements_.front()->SetIndent(indent); }

    Widths GetWidths() const override {
        Widths sum;
        for (std::size_t i = 0; i < elements_.size(); ++i) {
            const Widths widths = elements_[i]->GetWidths();
            sum.least += ColumnsBefore(i) + widths.least;
            sum.natural += ColumnsBefore(i) + widths.natural;
            sum.stretches |= widths.stretches;
        }
        return Fitted(sum);
    }

    int Height(int width, Spacing spacing) const override {
        const std::vector<int> shares = Shares(width);
        int height = 0;
        for (std::size_t i = 0; i < elements_.size(); ++i) {
            // In a row the size of a gap counts columns, so it must not add to the height.
            if (elements_[i]->GetRole() != Role::Gap)
                height = std::max(height, elements_[i]->Height(shares[i], spacing));
        }
        return FittedHeight(height);
    }

    void Place(DialogBuilder& dialog, const Box& box, Spacing spacing) const override {
        const std::vector<int> shares = Shares(box.width);
        int x = box.x;
        for (std::size_t i = 0; i < elements_.size(); ++i) {
            x += ColumnsBefore(i);
            elements_[i]->Place(dialog, {x, box.y, shares[i], elements_[i]->Height(shares[i], spacing)}, spacing);
            x += shares[i];
        }
    }

private:
    int ColumnsBefore(std::size_t i) const {
        return i == 0 || elements_[i - 1]->GetRole() == Role::Gap || elements_[i]->GetRole() == Role::Gap ? 0 : 2;
    }

    // Spare columns are dealt out in turn: first up to the natural widths, then to whatever stretches.
    std::vector<int> Shares(int width) const {
        std::vector<Widths> widths;
        std::vector<int> shares;
        for (std::size_t i = 0; i < elements_.size(); ++i) {
            shares.push_back(widths.emplace_back(elements_[i]->GetWidths()).least);
            // What remains is the spare width. It falls below zero when the row is narrower than
            // the least widths need; then nothing is dealt out and the shares stay at their least.
            width -= ColumnsBefore(i) + shares.back();
        }
        // Take 30 columns, one element of 5 to 10 and one of 5 to 8 that stretches: after the 2
        // between them, 18 are spare. The first pass makes the shares 10 and 8, and the second
        // gives the other 10 to the stretching one: 10 + 2 + 18 = 30.
        for (const bool beyondNatural : {false, true}) {
            // A round that deals out nothing leaves `width` equal to `before` and ends the loop,
            // which would otherwise run forever when no element can take more.
            for (int before = -1; width > 0 && width != before;) {
                before = width;
                for (std::size_t i = 0; i < shares.size() && width > 0; ++i) {
                    if (beyondNatural ? !widths[i].stretches : shares[i] >= widths[i].natural) continue;
                    ++shares[i];
                    --width;
                }
            }
        }
        return shares;
    }

    std::vector<ElementPtr> elements_;
};

// Elements in the same place, of which the code shows one at a time.
class Layers : public Element {
public:
    Layers(Statement& line, const Catalog& catalog) : Element(line) {
        for (Statement& child : line.Children()) layers_.push_back(ReadElement(child, catalog));
    }

    Widths GetWidths() const override {
        Widths widest;
        for (const ElementPtr& layer : layers_) Widen(widest, layer->GetWidths());
        return Fitted(widest);
    }

    int Height(int width, Spacing spacing) const override {
        int height = 0;
        for (const ElementPtr& layer : layers_)
            height = std::max(height, layer->Height(layer->WidthIn(width), spacing));
        return FittedHeight(height);
    }

    void Place(DialogBuilder& dialog, const Box& box, Spacing spacing) const override {
        for (const ElementPtr& layer : layers_) {
            const int width = layer->WidthIn(box.width);
            // The layers share one corner, so without InLayer their views would count as
            // overlapping.
            dialog.InLayer([&] {
                layer->Place(dialog, {box.x, box.y, width, layer->Height(width, spacing)}, spacing);
            });
        }
    }

private:
    std::vector<ElementPtr> layers_;
};

}  // namespace

Column::Column(Statement& line, std::vector<Statement>& body, const Catalog& catalog)
    : Element(line), spacing_(line.Flag("tight") ? Spacing::Tight : Spacing::Airy) {
    if (body.empty()) Fail(where_, "there are no controls below this line");
    for (Statement& child : body) {
        Element& element = *elements_.emplace_back(ReadElement(child, catalog));
        // flow_ points to elements that elements_ owns; they stay put on the heap when that vector
        // grows. One with `at=` is left out, so it has no part in the column's widths, height or
        // indents.
        if (!element.At()) flow_.push_back(&element);
    }
    LineUpFields();
}

void Column::LineUpFields() {
    const auto isField = [](const Element* element) { return element->GetRole() == Role::Field; };
    // A run of fields gets the greatest indent found in it: 5 and 9 both become 9. Anything else,
    // a gap included, ends the run, and a later run has its own indent.
    for (auto first = flow_.begin(); first != flow_.end();) {
        const auto last = std::find_if_not(first, flow_.end(), isField);
        int indent = 0;
        for (auto field = first; field != last; ++field) indent = std::max(indent, (*field)->Indent());
        for (auto field = first; field != last; ++field) (*field)->SetIndent(indent);
        first = std::find_if(last, flow_.end(), isField);
    }
}

bool Column::EndsInShadow() const { return !flow_.empty() && flow_.back()->EndsInShadow(); }

Widths Column::ContentWidths() const {
    Widths widest;
    for (const Element* element : flow_) Widen(widest, element->GetWidths());
    return widest;
}

int Column::ContentHeight(int width, Spacing spacing) const {
    int height = 0;
    const Element* above = nullptr;
    for (const Element* element : flow_) {
        height += LinesBetween(above, *element, Own(spacing)) + element->Height(element->WidthIn(width), Own(spacing));
        above = element;
    }
    return height;
}

void Column::Place(DialogBuilder& dialog, const Box& box, Spacing spacing) const {
    spacing = Own(spacing);
    int y = box.y;
    const Element* above = nullptr;
    // Walks elements_ and not flow_, so that views with `at=` keep their turn in the order of the
    // Tab key. Their position does not depend on this box, and they leave `y` and `above` alone.
    for (const ElementPtr& element : elements_) {
        if (element->At()) {
            element->PlaceAt(dialog, spacing);
            continue;
        }
        const int width = element->WidthIn(box.width);
        const int height = element->Height(width, spacing);
        y += LinesBetween(above, *element, spacing);
        // In a box of 20 rows from row 0, buttons 2 high start at 18. In a box of just the needed
        // height this gives the `y` already reached.
        if (element.get() == flow_.back() && element->GetRole() == Role::ButtonRow) y = box.Bottom() - height;
        element->Place(dialog, {box.x, y, width, height}, spacing);
        y += height;
        above = element.get();
    }
}

ElementPtr ReadRow(Statement& line, const Catalog& catalog) { return std::make_unique<Row>(line, catalog); }

ElementPtr ReadColumn(Statement& line, const Catalog& catalog) {
    return std::make_unique<Column>(line, line.Children(), catalog);
}

ElementPtr ReadLayers(Statement& line, const Catalog& catalog) { return std::make_unique<Layers>(line, catalog); }

ElementPtr ReadGap(Statement& line, const Catalog&) { return std::make_unique<Gap>(line); }

}  // namespace resc
