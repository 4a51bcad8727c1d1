/*
 * Gathers key sets and status ranges while declarations are read, and turns them into one stored
 * view at the end. AddKeys and AddStatus parse their lines at once through ReadItems, but an
 * `include` stays a mere name until Stored expands it, so a set may be declared after the status
 * line that uses it. Stored must therefore run after the last declaration has been added. It puts
 * the ranges in order, then expands, measures and writes the items of each.
 */
#include "tools/resc/menus/status_line.h"

#include <algorithm>
#include <set>

#include "tools/resc/source/caption.h"
#include "tools/resc/stored_view.h"

namespace resc {
namespace {

// The first character of an item's text tells with which modifiers held it is shown.
std::string RowPrefix(const Key& key) {
    // Both modifiers are tested before either alone, or Ctrl+Alt would get the prefix of Alt.
    // Shift has a prefix only by itself; next to the others ItemText spells it out.
    if (key.ctrl && key.alt) return "^";
    if (key.alt) return "-";
    if (key.ctrl) return "+";
    return key.shift ? ":" : "";
}

// For a key named F5 with Alt and Shift and the caption Zoom this gives `-~Shift+F5~ Zoom`, and
// with Shift alone `:~F5~ Zoom`. An `always` item gets no prefix, so its text starts with the mark
// and the full name.
std::string ItemText(const Key& key, const std::string& caption, bool always) {
    if (always) return "~" + key.FullName() + "~ " + caption;
    const bool shiftIsNotImplied = key.shift && (key.ctrl || key.alt);
    return RowPrefix(key) + (shiftIsNotImplied ? "~Shift+" : "~") + key.name + "~ " + caption;
}

}  // namespace

void StatusLine::AddKeys(Statement& declaration) {
    const std::string name = CheckedTypeName(declaration.Where(), declaration.Word("a name"));
    if (!namedSets_.emplace(name, ReadItems(declaration)).second) {
        Fail(declaration.Where(), "there is another set of keys named " + name);
    }
}

void StatusLine::AddStatus(Statement& declaration) {
    const Items items = ReadItems(declaration);
    // Each word on the line is a range of its own with its own copy of the items: `10..20` runs
    // from 10 to 20, `10` from 10 to 10, and `default` from 0 to 65535. The test comes last, so a
    // line that names no context fails.
    do {
        const std::string text = declaration.Word("a help context");
        Range range{declaration.Where(), kWordLimits.min, kWordLimits.max, items};
        if (text != "default") {
            const std::size_t dots = text.find("..");
            range.min = ContextOf(declaration, text.substr(0, dots));
            range.max = dots == std::string::npos ? range.min : ContextOf(declaration, text.substr(dots + 2));
        }
        if (range.min > range.max) Fail(range.where, text + " runs backwards");
        // Only equal ranges clash. Overlapping ones are allowed, because Stored decides between
        // them by their width.
        for (const Range& other : ranges_) {
            if (other.min == range.min && other.max == range.max) {
                Fail(range.where, text + " has a status line at " + other.where.ToString() + " too");
            }
        }
        ranges_.push_back(std::move(range));
    } while (!declaration.AtEnd());
}

int StatusLine::ContextOf(const Statement& declaration, const std::string& text) const {
    // Text that parses as a number is not looked up as a name, so 70000 fails on its range.
    if (ParseNumber(text)) return declaration.ToNumber(text, "a help context", kWordLimits);
    return catalog_.Find(Kind::Help, text, declaration.Where());
}

StatusLine::Items StatusLine::ReadItems(Statement& declaration) const {
    Items items;
    std::set<int> bound;
    for (Statement& line : declaration.Children()) {
        const Item& item = items.emplace_back(ReadItem(line));
        // An include has no key to compare yet; Expanded settles what happens when its keys meet
        // others.
        if (item.include.empty() && !bound.insert(item.key.Identity()).second) {
            Fail(item.where, item.key.FullName() + " is bound twice");
        }
    }
    return items;
}

StatusLine::Item StatusLine::ReadItem(Statement& line) const {
    Item item{line.Where()};
    const std::string first = line.Word("a key or include");
    if (first == "include") {
        item.include = line.Word("the name of a set of keys");
        return item;
    }
    item.key = ParseKey(item.where, first);
    if (const auto caption = line.OptionalString()) {
        // `always` is removed before the command is read, or it would be taken for the command
        // when it stands first. Without a caption the text stays empty and the item takes no room
        // on the line.
        item.text = ItemText(item.key, *caption, line.Flag("always"));
    } else if (item.key.code == Key::kCharacter) {
        Fail(item.where, "a plain character needs a caption; or give the key by its code");
    }
    item.command = catalog_.Find(Kind::Command, line.Word("a command"), item.where);
    return item;
}

// Replaces includes by the items of their sets, in place and recursively. The keys bound directly
// in this list are noted first, so they win over included ones even when the include stands above
// them. Between two includes the earlier one wins, and the later duplicate is dropped silently.
StatusLine::Items StatusLine::Expanded(const Items& items, std::size_t depth) const {
    std::set<int> bound;
    for (const Item& item : items) {
        if (item.include.empty()) bound.insert(item.key.Identity());
    }

    Items all;
    for (const Item& item : items) {
        if (item.include.empty()) {
            all.push_back(item);
            continue;
        }
        const auto set = namedSets_.find(item.include);
        if (set == namedSets_.end()) Fail(item.where, "there is no set of keys named " + Quoted(item.include));
        // A chain without a cycle can't be longer than the number of sets. With a single set that
        // includes itself, depths 0 and 1 pass and depth 2 fails, which ends the recursion.
        if (depth > namedSets_.size()) Fail(item.where, item.include + " includes itself");
        for (const Item& included : Expanded(set->second, depth + 1)) {
            if (bound.insert(included.key.Identity()).second) all.push_back(included);
        }
    }
    return all;
}

// Adds up the widths separately for each prefix, the part before the first `~`. `~F5~ Zoom` takes
// 7 cells and 2 blanks, so it adds 9 to the row with the empty prefix.
void StatusLine::CheckRowsFit(const Location& where, const Items& items) {
    std::map<std::string, int> rowWidths;
    for (const Item& item : items) {
        if (item.text.empty()) continue;
        const std::string prefix = item.text.substr(0, item.text.find('~'));
        int& width = rowWidths[prefix];
        width += CaptionWidth(item.text.substr(prefix.size())) + 2;
        // The blank after the last item may fall off the screen.
        if (width - 1 > kScreenWidth) Fail(where, "the status line has no room for " + Quoted(item.text));
    }
}

Bytes StatusLine::Stored() const {
    // The program takes the first range that fits.
    std::vector<Range> ranges = ranges_;
    // Narrow ranges go first, or `default` could hide the others: 10 to 10 has width 0 and
    // precedes 0 to 65535. Ranges of equal width keep the order of their declarations.
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const Range& a, const Range& b) { return a.max - a.min < b.max - b.min; });

    const ViewFields view{.box = {0, 0, kScreenWidth, 1},
                          .growMode = grow::Top | grow::Right | grow::Bottom,
                          .options = option::PreProcess,
                          .eventMask = events::WithBroadcasts};
    Bytes out = view.Stored();
    out.Word(std::ssize(ranges));
    for (const Range& range : ranges) {
        const Items items = Expanded(range.items);
        CheckRowsFit(range.where, items);
        out.Word(range.min).Word(range.max).Word(std::ssize(items));
        for (const Item& item : items) out.Str(item.where, item.text).Word(item.key.code).Word(item.command);
    }
    return Bytes().Object(type::StatusLine, out);
}

}  // namespace resc
