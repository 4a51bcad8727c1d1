/*
 * Collects the views of a dialog, checks them as they arrive, and writes them out as stored bytes
 * and as a text sketch. Add and AddSpace pass through Occupy, which keeps the areas taken so far
 * to check names and overlaps. The order of views_ ties the parts together: the record's
 * positions, IndexOf and the sketch rely on it, with the frame at position 0. Stored and Sketch
 * read what has been added so far, so they belong after the last Add.
 */
#include "tools/resc/dialogs/dialog_builder.h"

#include <utility>

namespace resc {
namespace {

constexpr int kMovableAndClosable = 5;
constexpr int kNotWideZoomed = 0x7FFFFFFF;
constexpr int kNoWindowNumber = 0;
constexpr int kGrayDialogPalette = 3;

}  // namespace

DialogBuilder::DialogBuilder(const Location& where, int width, int height)
    : where_(where), extent_{0, 0, width, height} {
    // The frame bypasses Occupy, which would refuse a box that touches the dialog's edge.
    views_.push_back(
        {.type = type::Frame,
         .fields = {.box = extent_, .growMode = grow::Right | grow::Bottom, .eventMask = events::WithBroadcasts}});
}

void DialogBuilder::Add(Subview view) {
    Occupy(view.where, view.name, view.fields.box);
    ClaimHotKey(view.where, view.caption);
    if (!view.className.empty() && !view.name.empty()) {
        // The size before the push is the position that this view gets; the first view after the
        // frame gets 1.
        record_.AddControl(view.className, view.name, static_cast<int>(views_.size()));
    }
    views_.push_back(std::move(view));
}

void DialogBuilder::AddSpace(const Location& where, const std::string& name, const Box& box) {
    // Blocks the cells and the name but adds no view, so IndexOf does not find a space.
    Occupy(where, name, box);
    record_.AddSpace(name, box);
}

void DialogBuilder::ClaimDefault(const Location& where) {
    if (hasDefault_) Fail(where, "the dialog has a default button already; `buttons nodefault` has none");
    hasDefault_ = true;
}

void DialogBuilder::InLayer(const std::function<void()>& add) {
    // The call gets a new layer number, and the outer one returns afterwards, so calls can nest.
    const int outer = std::exchange(layer_, ++layerCount_);
    add();
    layer_ = outer;
}

void DialogBuilder::Occupy(const Location& where, const std::string& name, const Box& box) {
    if (box.x < 1 || box.y < 1 || box.Right() >= extent_.width || box.Bottom() >= extent_.height) {
        Fail(where, "the control does not lie inside its dialog, which is " + std::to_string(extent_.width) + " x " +
                        std::to_string(extent_.height));
    }
    for (const Area& other : areas_) {
        if (!name.empty() && name == other.name) Fail(where, "the dialog has another control named " + name);
        // Layers 1 and 2 may use the same cells, but layer 0 is shown with both. Names must differ
        // even across layers.
        const bool shownTogether = layer_ == other.layer || layer_ == 0 || other.layer == 0;
        if (shownTogether && box.Overlaps(other.box)) {
            Fail(where, "the control overlaps that of line " + std::to_string(other.where.line));
        }
    }
    areas_.push_back({where, name, box, layer_});
}

int DialogBuilder::IndexOf(const Location& where, const std::string& name) const {
    for (std::size_t position = 0; position < views_.size(); ++position) {
        if (views_[position].name == name) return IndexAt(position);
    }
    Fail(where, "the dialog has no control named " + Quoted(name));
}

int DialogBuilder::CurrentIndex() const {
    // A focused name wins over the order of the views; otherwise the first selectable view is
    // current, and 0 is the result if there is none.
    if (!focused_.empty()) return IndexOf(where_, focused_);
    for (std::size_t position = 0; position < views_.size(); ++position) {
        if (views_[position].fields.options & option::Selectable) return IndexAt(position);
    }
    return 0;
}

Bytes DialogBuilder::Stored(const std::string& title, int helpCtx) const {
    const ViewFields fields{
        .box = extent_,
        .helpCtx = helpCtx,
        .state = state::Visible | state::Shadow,
        .options = option::Selectable | option::TopSelect | option::Buffered | option::Centred | option::NewLayout,
        .eventMask = events::All};
    Bytes out = fields.Stored();

    out.Long(std::ssize(views_));
    for (auto view = views_.rbegin(); view != views_.rend(); ++view) {
        Bytes stored = view->fields.Stored().Raw(view->head);
        // Resolved here and not in Add, so a label may link to a view that was added after it.
        if (!view->peer.empty()) stored.Long(IndexOf(view->where, view->peer));
        out.Object(view->type, stored.Raw(view->tail));
    }
    out.Word(CurrentIndex());

    out.Byte(kMovableAndClosable);
    out.Long(0).Long(0).Long(extent_.width).Long(extent_.height);
    out.Long(kNotWideZoomed).Long(0).Long(0).Long(0);
    return out.Word(kNoWindowNumber).Word(kGrayDialogPalette).Word(IndexAt(0)).Str(where_, title);
}

std::string DialogBuilder::Sketch(const std::string& title) const {
    const auto inner = static_cast<std::size_t>(extent_.width - 2);
    std::vector<std::string> rows(extent_.height, "|" + std::string(inner, ' ') + "|");
    rows.front() = rows.back() = "+" + std::string(inner, '-') + "+";
    // Replaces as many cells as it writes, so the row keeps its length: a width of 40 and a title
    // of 10 put the leading blank at column 14. ChooseWidth has left room for the title.
    rows.front().replace((inner - title.size()) / 2, title.size() + 2, " " + title + " ");

    for (const Subview& view : views_) {
        int y = view.fields.box.y;
        // Views added later are drawn over earlier ones, which matters for layers that share
        // cells.
        for (const std::string& row : view.sketch) rows[y++].replace(view.fields.box.x, row.size(), row);
    }
    std::string sketch;
    for (const std::string& row : rows) sketch += row + "\n";
    return sketch;
}

}  // namespace resc
