/*
 * Reads what controls have in common and places the main view with its label. A subclass passes
 * its name to the constructor and may call ReadCaption; GetWidths and Place then combine its
 * ViewWidths with the label, the indent and the trailer, and AddViews receives the box that is
 * left. MakeLabel and MakeText build plain views that need no Control.
 */
#include "tools/resc/dialogs/control.h"

#include <algorithm>

namespace resc {

Control::Control(Statement& line, const Catalog& catalog, std::string name)
    : Element(line),
      name_(std::move(name)),
      type_(line.NumberOption("type", kWordLimits)),
      focused_(line.Flag("focus")) {
    if (const auto help = line.Option("help")) helpCtx_ = catalog.Find(Kind::Help, *help, where_);
    if (focused_ && name_.empty()) Fail(where_, "a control needs a name to take the focus");
}

void Control::ReadCaption(Statement& line, LabelSide side) {
    label_ = line.OptionalString().value_or("");
    side_ = side;
    // One blank parts label and view: a label 5 wide indents by 6. SetIndent can replace this
    // later.
    if (side == LabelSide::Left && !label_.empty()) indent_ = CaptionWidth(label_) + 1;
}

Widths Control::GetWidths() const {
    const Widths view = Fitted(ViewWidths());
    // LabelRows is 0 or 1, so a label at the left counts for nothing here; its width is in
    // indent_.
    const int labelAbove = LabelRows() * CaptionWidth(label_);
    const int beside = indent_ + Trailer();
    return {std::max(view.least + beside, labelAbove), std::max(view.natural + beside, labelAbove), view.stretches};
}

void Control::Place(DialogBuilder& dialog, const Box& box, Spacing) const {
    const Widths widths = Fitted(ViewWidths());
    const int room = box.width - indent_ - Trailer();
    // In a room of 30, a stretching view takes 30 and one with a natural width of 12 takes 12.
    const int width = widths.stretches ? room : std::min(room, widths.natural);
    AddViews(dialog, {box.x + indent_, box.y + LabelRows(), width, box.height - LabelRows()});
    if (focused_) dialog.Focus(name_);

    if (label_.empty()) return;
    Subview label = MakeLabel(where_, box.x, box.y, CaptionWidth(label_), label_, name_);
    label.name = name_ + "Label";
    dialog.Add(std::move(label));
}

Subview Control::MainView(int usualType, const std::string& className, const Box& box, int options) const {
    return {.where = where_,
            .type = type_.value_or(usualType),
            .fields = {.box = box, .helpCtx = helpCtx_, .options = options},
            .name = name_,
            .className = className};
}

std::string ReadName(Statement& line) { return CheckedFieldName(line.Where(), line.Word("a name")); }

std::string ReadOptionalName(Statement& line) {
    const auto name = line.OptionalWord();
    return name ? CheckedFieldName(line.Where(), *name) : "";
}

Subview MakeLabel(const Location& where, int x, int y, int width, const std::string& caption, const std::string& link) {
    // With x = 5 and a width of 4 the view covers columns 4 to 8; the extra column in front is the
    // blank that starts the sketch.
    Subview label{.where = where,
                  .type = type::Label,
                  .fields = {.box = {x - 1, y, width + 1, 1},
                             .options = option::PreProcess | option::PostProcess,
                             .eventMask = events::WithBroadcasts},
                  .className = "TLabel",
                  .caption = caption,
                  .head = Bytes().Str(where, caption),
                  .peer = link,
                  .sketch = {" " + WithoutMarks(caption)}};
    // DialogBuilder::Stored writes the peer's index after the head if there is a peer. Without
    // one, this 0 fills the same place.
    if (link.empty()) label.tail.Long(0);
    return label;
}

// The text is stored whole; the rows serve the sketch.
Subview MakeText(const Location& where, const Box& box, const std::string& text, std::vector<std::string> rows) {
    return {.where = where,
            .type = type::StaticText,
            .fields = {.box = box},
            .className = "TStaticText",
            .head = Bytes().Str(where, text),
            .sketch = std::move(rows)};
}

}  // namespace resc
