/*
 * Makes the elements for lists with a scroll bar, sliders, plain views of a given type, and
 * reserved space. The constructors of the controls read the statement and refuse a missing height
 * or type where one is needed; later AddViews adds the views, together with a field of the record
 * if the control holds data. Space is no control: it adds a reserved area and no view.
 */
#include "tools/resc/dialogs/lists.h"

#include <algorithm>

namespace resc {
namespace {

constexpr Widths kOpenWidths{3, 24, true};
constexpr char kVerticalBarChars[] = "\x1E\x1F\xB1\xFE\xB2";
constexpr char kHorizontalBarChars[] = "\x11\x10\xB1\xFE\xB2";

std::vector<std::string> Filled(const Box& box, char ch) { return std::vector(box.height, std::string(box.width, ch)); }

class ListBox : public ScrolledList {
public:
    ListBox(Statement& line, const Catalog& catalog) : ScrolledList(line, catalog) {}

private:
    void AddViews(DialogBuilder& dialog, const Box& box) const override {
        // The list is stored without items: a range of 0, and a null object as its contents.
        AddList(dialog, type::ListBox, "TListBox", box, 0, Bytes().NullObject());
        dialog.Data().AddField("tui::ListData", name_);
    }
};

class Slider : public Control {
public:
    Slider(Statement& line, const Catalog& catalog)
        : Control(line, catalog, ReadName(line)),
          min_(line.Number("the least value", kWordLimits)),
          max_(line.Number("the greatest value", {min_, kWordLimits.max})) {
        ReadCaption(line, LabelSide::Above);
        if (!type_) Fail(where_, "type= is missing");
    }

private:
    Widths ViewWidths() const override { return kOpenWidths; }

    void AddViews(DialogBuilder& dialog, const Box& box) const override {
        constexpr int kPages = 8;
        Subview bar = MainView(*type_, "TScrollBar", box, option::Selectable | option::FirstClick);
        // These are the value, least, greatest, page step and arrow step, so the bar starts at its
        // least value. From 0 to 100 a page is 100 / 8 = 12; from 0 to 5 the division gives 0,
        // which std::max raises to 1.
        bar.head.Long(min_).Long(min_).Long(max_).Long(std::max(1, (max_ - min_) / kPages)).Long(1);
        bar.head.Raw(kHorizontalBarChars);
        bar.sketch = Filled(box, '=');
        dialog.Add(std::move(bar));
        dialog.Data().AddField("std::int32_t", name_);
    }

    // Must stay declared before max_, whose initializer uses it as the lower limit and reads the
    // next number of the statement.
    int min_;
    int max_;
};

class PlainView : public Control {
public:
    PlainView(Statement& line, const Catalog& catalog)
        : Control(line, catalog, ReadName(line)), data_(line.Option("data")) {
        ReadCaption(line, LabelSide::Above);
        if (!type_) Fail(where_, "type= is missing");
        if (data_ && data_ != "text" && data_ != "number") Fail(where_, "data= is text or number");
    }

private:
    Widths ViewWidths() const override { return {1, kOpenWidths.natural, true}; }

    void AddViews(DialogBuilder& dialog, const Box& box) const override {
        // `data=` decides two things that belong together: only with it can the view be selected,
        // and only with it does the record get a field, below.
        Subview view = MainView(*type_, "TView", box, data_ ? option::Selectable | option::FirstClick : 0);
        view.fields.eventMask = events::WithBroadcasts;
        view.sketch = Filled(box, '.');
        dialog.Add(std::move(view));
        if (data_) dialog.Data().AddField(data_ == "text" ? "std::string" : "std::int64_t", name_);
    }

    std::optional<std::string> data_;
};

class Space : public Element {
public:
    explicit Space(Statement& line) : Element(line), name_(ReadName(line)) {}

    Widths GetWidths() const override { return Fitted({1, kOpenWidths.natural, true}); }
    int Height(int, Spacing) const override { return FittedHeight(1); }
    void Place(DialogBuilder& dialog, const Box& box, Spacing) const override { dialog.AddSpace(where_, name_, box); }

private:
    std::string name_;
};

}  // namespace

ScrolledList::ScrolledList(Statement& line, const Catalog& catalog)
    : Control(line, catalog, ReadName(line)), columns_(line.NumberOption("columns", {1, kScreenWidth}).value_or(1)) {
    ReadCaption(line, LabelSide::Above);
    if (!height_) Fail(where_, "height= is missing");
}

Widths ScrolledList::ViewWidths() const { return kOpenWidths; }

void ScrolledList::AddList(DialogBuilder& dialog, int usualType, const std::string& className, const Box& box,
                           int range, const Bytes& contents) const {
    // The bar takes the column just right of the box, for which Trailer asks.
    const Box barBox{box.Right(), box.y, 1, box.height};
    // With 10 rows, one column pages by 9, which keeps an item in view, and steps by 1. Three
    // columns page by 30 and step by 10, a whole column of items.
    const int pageStep = columns_ == 1 ? box.height - 1 : box.height * columns_;
    const int arrowStep = columns_ == 1 ? 1 : box.height;
    // The bar's greatest value is the index of the last item, and std::max keeps it at 0 for an
    // empty list. Its name must be the one that the list gives as its peer below.
    dialog.Add(
        {.where = where_,
         .type = type::ScrollBar,
         .fields = {.box = barBox},
         .name = name_ + "Bar",
         .className = "TScrollBar",
         .head =
             Bytes().Long(0).Long(0).Long(std::max(range - 1, 0)).Long(pageStep).Long(arrowStep).Raw(kVerticalBarChars),
         .sketch = Filled(barBox, '#')});

    constexpr int kNoHorizontalBar = 0, kTopItem = 0, kFocused = 0;
    Subview list = MainView(usualType, className, box, option::Selectable | option::FirstClick);
    list.fields.eventMask = events::WithBroadcasts;
    // The stored order is head, peer, tail, so the empty place of the horizontal bar comes before
    // the index of the vertical one.
    list.head.Long(kNoHorizontalBar);
    list.peer = name_ + "Bar";
    list.tail.Long(columns_).Long(kTopItem).Long(kFocused).Long(range).Raw(contents);
    list.sketch = Filled(box, '.');
    dialog.Add(std::move(list));
}

ElementPtr ReadList(Statement& line, const Catalog& catalog) { return std::make_unique<ListBox>(line, catalog); }

ElementPtr ReadSlider(Statement& line, const Catalog& catalog) { return std::make_unique<Slider>(line, catalog); }

ElementPtr ReadView(Statement& line, const Catalog& catalog) { return std::make_unique<PlainView>(line, catalog); }

ElementPtr ReadSpace(Statement& line, const Catalog&) { return std::make_unique<Space>(line); }

}  // namespace resc
