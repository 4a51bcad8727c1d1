/*
 * Builds the views of the colour dialog: marks, lists of groups and items, swatches, shades and a
 * sample text. The reading functions create elements that check their options at once and add
 * their views when the layout places them. Both lists check the palette's names against the width,
 * which is known at that point. After placing, FinishColourDialog looks views up by fixed names
 * and appends their indexes to the stored dialog.
 */
#include "tools/resc/dialogs/colour_views.h"

#include "tools/resc/dialogs/clusters.h"
#include "tools/resc/dialogs/lists.h"

namespace resc {
namespace {

// Builds on Element rather than Control, so it takes no name, label or focus.
class ColourMark : public Element {
public:
    // The limits keep the entry within the single byte that Place writes.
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

// 1 for the foreground and 0 for the background.
std::optional<int> ReadPart(Statement& line) {
    // A missing part is passed on as nullopt, since Swatches rejects it but Shades accepts it.
    const auto part = line.Option("part");
    if (!part) return std::nullopt;
    if (part != "foreground" && part != "background") Fail(line.Where(), "part= is foreground or background");
    return part == "foreground";
}

class GroupList : public ScrolledList {
public:
    GroupList(Statement& line, const Catalog& catalog) : ScrolledList(line, catalog), palette_(catalog.palette) {}

private:
    void AddViews(DialogBuilder& dialog, const Box& box) const override {
        palette_.CheckGroupNamesFit(box.width - 1);
        // Passes the group count and the stored groups on, whereas ItemList passes 0 and no bytes.
        AddList(dialog, type::ColorGroupList, "TView", box, palette_.GroupCount(), palette_.StoredGroups());
    }

    // A reference, so the catalog's palette must live until the element is placed.
    const Palette& palette_;
};

class ItemList : public ScrolledList {
public:
    ItemList(Statement& line, const Catalog& catalog) : ScrolledList(line, catalog), palette_(catalog.palette) {}

private:
    void AddViews(DialogBuilder& dialog, const Box& box) const override {
        palette_.CheckItemNamesFit(box.width - 1);
        AddList(dialog, type::ColorItemList, "TView", box, 0, {});
    }

    const Palette& palette_;
};

class Swatches : public Control {
public:
    Swatches(Statement& line, const Catalog& catalog) : Control(line, catalog, ReadName(line)), part_(ReadPart(line)) {
        // AddViews dereferences part_ without a test and relies on this.
        if (!part_) Fail(where_, "part= is missing");
    }

private:
    Widths ViewWidths() const override { return {12, 12}; }
    int ViewHeight(int) const override { return 4; }

    void AddViews(DialogBuilder& dialog, const Box& box) const override {
        constexpr int kBlack = 0;
        Subview view = MainView(type::ColorSelector, "TView", box, option::Selectable | option::FirstClick);
        view.fields.eventMask = events::WithBroadcasts;
        view.head.Byte(kBlack).Byte(*part_);
        dialog.Add(std::move(view));
    }

    std::optional<int> part_;
};

// Without a part it chooses whole attributes.
class Shades : public Cluster {
public:
    Shades(Statement& line, const Catalog& catalog) : Cluster(line, catalog, 4), part_(ReadPart(line)) {}

private:
    void AddViews(DialogBuilder& dialog, const Box& box) const override {
        ClaimHotKeys(dialog);
        Subview view = ClusterView(part_ ? type::ColorPartSelector : type::MonoSelector, "TView", box, " ( ) ");
        view.fields.eventMask = events::WithBroadcasts;
        // Follows the bytes that ClusterView wrote. The type tells whether it is there:
        // ColorPartSelector has it, MonoSelector does not.
        if (part_) view.head.Byte(*part_);
        dialog.Add(std::move(view));
    }

    std::optional<int> part_;
};

class Sample : public Control {
public:
    Sample(Statement& line, const Catalog& catalog)
        : Control(line, catalog, ReadName(line)), text_(line.String("a text")) {}

private:
    // Asks for 1 cell but stretches, so Control::Place gives it all the room in its box.
    Widths ViewWidths() const override { return {1, 1, true}; }

    void AddViews(DialogBuilder& dialog, const Box& box) const override {
        Subview view = MainView(type::ColorDisplay, "TView", box, 0);
        view.fields.eventMask = events::WithBroadcasts;
        view.head.Str(where_, text_);
        dialog.Add(std::move(view));
    }

    std::string text_;
};

}  // namespace

ElementPtr ReadColourMark(Statement& line, const Catalog&) { return std::make_unique<ColourMark>(line); }

ElementPtr ReadColourGroups(Statement& line, const Catalog& catalog) {
    return std::make_unique<GroupList>(line, catalog);
}

ElementPtr ReadColourItems(Statement& line, const Catalog& catalog) {
    return std::make_unique<ItemList>(line, catalog);
}

ElementPtr ReadSwatches(Statement& line, const Catalog& catalog) { return std::make_unique<Swatches>(line, catalog); }

ElementPtr ReadShades(Statement& line, const Catalog& catalog) { return std::make_unique<Shades>(line, catalog); }

ElementPtr ReadSample(Statement& line, const Catalog& catalog) { return std::make_unique<Sample>(line, catalog); }

void FinishColourDialog(const Location& where, DialogBuilder& dialog, Bytes& stored) {
    // The order of the names is the order of the stored indexes, and a missing one fails in
    // IndexOf. Control::Place names a label after its control, so a caption on foreground yields
    // foregroundLabel.
    for (const char* name : {"display", "groups", "foregroundLabel", "foreground", "backgroundLabel", "background",
                             "backgroundShade", "monoLabel", "foregroundShade", "mono", "options"}) {
        stored.Word(dialog.IndexOf(where, name));
    }
    stored.Str(where, "");
    // Drops the fields recorded while placing, so this has to follow Column::Place and come before
    // CompileDialog takes the data.
    dialog.Data() = {};
    dialog.Data().AddField("std::string", "palette");
}

}  // namespace resc
