/*
 * Reads check boxes, radio buttons and multi-state boxes and turns them into views. The Cluster
 * constructor reads the caption, the items and the number of rows; later Control::Place calls
 * AddViews, where a subclass claims the hot keys, takes the view that ClusterView builds and
 * registers its data field. Rows lays the items out in columns and serves both the width and the
 * sketch, so the two agree.
 */
#include "tools/resc/dialogs/clusters.h"

#include <algorithm>
#include <bit>

namespace resc {
namespace {

constexpr std::size_t kValueBits = 16;
constexpr std::size_t kMaxRadioButtons = 32;
constexpr int kMarkColumn = 2;
constexpr char kBoxIcon[] = " [ ] ";

class CheckBoxes : public Cluster {
public:
    CheckBoxes(Statement& line, const Catalog& catalog) : Cluster(line, catalog, kValueBits) {}

private:
    void AddViews(DialogBuilder& dialog, const Box& box) const override {
        // The items' captions are bytes in the view's head, so Add, which claims the hot key of
        // the view's own caption, would miss them.
        ClaimHotKeys(dialog);
        dialog.Add(ClusterView(type::CheckBoxes, "TCheckBoxes", box, kBoxIcon));
        dialog.Data().AddFlags(name_, itemNames_);
    }
};

class RadioButtons : public Cluster {
public:
    RadioButtons(Statement& line, const Catalog& catalog) : Cluster(line, catalog, kMaxRadioButtons) {}

private:
    void AddViews(DialogBuilder& dialog, const Box& box) const override {
        ClaimHotKeys(dialog);
        dialog.Add(ClusterView(type::RadioButtons, "TRadioButtons", box, " ( ) "));
        dialog.Data().AddChoice(name_, itemNames_);
    }
};

class MultiCheckBoxes : public Cluster {
public:
    MultiCheckBoxes(Statement& line, const Catalog& catalog)
        : Cluster(line, catalog, kValueBits), states_(line.RequiredOption("states")) {
        // One state would take 0 bits, and with an empty string the subtraction in BitsPerItem
        // would wrap around.
        if (states_.size() < 2) Fail(where_, "states= needs a character for each state");
        if (itemNames_.size() * BitsPerItem() > kValueBits)
            Fail(where_, "the states of the items take more than 16 bits");
    }

private:
    // Enough bits for the highest state number: 3 states take bit_width(2) = 2, so 8 such items
    // fill the 16 bits.
    std::size_t BitsPerItem() const { return std::bit_width(states_.size() - 1); }

    void AddViews(DialogBuilder& dialog, const Box& box) const override {
        ClaimHotKeys(dialog);
        Subview view = ClusterView(type::MultiCheckBoxes, "TMultiCheckBoxes", box, kBoxIcon);
        const auto bits = static_cast<int>(BitsPerItem());
        view.head.Byte(std::ssize(states_)).Byte((1 << bits) - 1).Byte(bits).Str(where_, states_);
        dialog.Add(std::move(view));
        dialog.Data().AddField("std::uint32_t", name_);
    }

    std::string states_;
};

}  // namespace

Cluster::Cluster(Statement& line, const Catalog& catalog, std::size_t maxItems)
    : Control(line, catalog, ReadName(line)) {
    ReadCaption(line, LabelSide::Above);
    for (Statement& item : line.Children()) {
        if (items_.size() == maxItems) Fail(item.Where(), "there is room for " + std::to_string(maxItems) + " items");
        const std::string name = CheckedTypeName(item.Where(), item.Word("the item's name"));
        if (std::count(itemNames_.begin(), itemNames_.end(), name)) Fail(item.Where(), "another item is named " + name);
        // The size is still this item's index, so it must be used before the push. A disabled
        // third item clears bit 2, and a maxItems of at most 32 keeps the shift inside the mask.
        if (item.Flag("disabled")) enableMask_ &= ~(1U << items_.size());
        itemNames_.push_back(name);
        items_.push_back({item.Where(), item.String("a caption")});
    }
    if (items_.empty()) Fail(where_, "there are no items below this line");

    const auto count = static_cast<int>(items_.size());
    const int columns = line.NumberOption("columns", {1, count}).value_or(1);
    // Rounds up: 5 items in 2 columns take 3 rows. A given height replaces this, and a column then
    // ends after that many rows.
    rows_ = height_.value_or((count + columns - 1) / columns);
}

// Item i goes to row i % rows, so a column fills downwards before the next one starts. The new
// column begins one blank past the longest row so far: rows of 8, 10 and 9 cells put it at 11.
std::vector<std::string> Cluster::Rows(const std::string& icon) const {
    std::vector<std::string> rows(rows_);
    std::size_t columnStart = 0;
    std::size_t columnEnd = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (i % rows.size() == 0) columnStart = columnEnd;
        std::string& row = rows[i % rows.size()];
        // Pads the shorter rows; nothing is cut, since columnStart lies beyond the rows already
        // written.
        row.resize(columnStart, ' ');
        row += icon + WithoutMarks(items_[i].caption);
        columnEnd = std::max(columnEnd, row.size() + 1);
    }
    return rows;
}

Widths Cluster::ViewWidths() const {
    int width = 0;
    // Both icons are 5 cells wide, so this one measures radio buttons too.
    for (const std::string& row : Rows(kBoxIcon)) width = std::max(width, static_cast<int>(row.size()) + 1);
    return {width, width, true};
}

void Cluster::ClaimHotKeys(DialogBuilder& dialog) const {
    for (const Item& item : items_) dialog.ClaimHotKey(item.where, item.caption);
}

Subview Cluster::ClusterView(int usualType, const std::string& className, const Box& box,
                             const std::string& icon) const {
    Subview view = MainView(
        usualType, className, box,
        option::Selectable | option::FirstClick | option::PreProcess | option::PostProcess | option::NewLayout);
    view.fields.state |= state::CursorVisible;
    view.fields.cursorX = kMarkColumn;
    view.sketch = Rows(icon);

    constexpr int kValue = 0, kCursorItem = 0, kDelta = 0;
    Bytes strings;
    strings.Long(std::ssize(items_)).Long(std::ssize(items_)).Long(kDelta);
    for (const Item& item : items_) strings.Str(item.where, item.caption);
    view.head.Long(kValue).Word(kCursorItem).Long(enableMask_).Raw(strings);
    return view;
}

ElementPtr ReadCheck(Statement& line, const Catalog& catalog) { return std::make_unique<CheckBoxes>(line, catalog); }

ElementPtr ReadRadio(Statement& line, const Catalog& catalog) { return std::make_unique<RadioButtons>(line, catalog); }

ElementPtr ReadMulti(Statement& line, const Catalog& catalog) {
    return std::make_unique<MultiCheckBoxes>(line, catalog);
}

}  // namespace resc
