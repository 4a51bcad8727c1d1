/*
 * Reads the colours of a palette declaration and gives them out in two forms: C++ arrays of
 * defaults, and stored groups with captions and entry numbers. Read fills both the list of groups
 * and one map of defaults shared by all groups, so it has to come before the other methods. The
 * arrays follow the entry numbers, while the stored groups keep the order of the source.
 */
#include "tools/resc/palette.h"

#include <algorithm>

namespace resc {
namespace {

// ReadItem accepts entries up to 226 only, so the last two of the colour array keep the default
// 0x07.
constexpr int kColorEntries = 228;
constexpr int kColourlessEntries = 226;

// The position of a name is its colour number, so the order must not change: black is 0, red is 4
// and white is 15.
constexpr std::string_view kColours[] = {"black",    "blue",         "green",    "cyan",      "red",        "magenta",
                                         "brown",    "gray",         "darkgray", "lightblue", "lightgreen", "lightcyan",
                                         "lightred", "lightmagenta", "yellow",   "white"};

// A named look for the two screens without colours, as one ready attribute for each. They can
// differ: `inversebold` is 0x7F in one and 0x70 in the other.
struct Style {
    std::string_view name;
    int blackWhite;
    int mono;
};

constexpr Style kStyles[] = {{"plain", 0x07, 0x07},   {"bold", 0x0F, 0x0F},        {"dim", 0x08, 0x07},
                             {"inverse", 0x70, 0x70}, {"inversebold", 0x7F, 0x70}, {"inversedim", 0x78, 0x70}};

int ColourNumber(const Location& where, const std::string& name) {
    const auto found = std::find(std::begin(kColours), std::end(kColours), name);
    if (found == std::end(kColours)) Fail(where, Quoted(name) + " is no colour");
    return static_cast<int>(found - std::begin(kColours));
}

const Style& StyleNamed(const Location& where, const std::string& name) {
    for (const Style& style : kStyles) {
        if (style.name == name) return style;
    }
    Fail(where, Quoted(name) + " is no style");
}

// Source text is in cp866 by now, one byte for each character, so the size of the string is its
// length on the screen.
void CheckFits(const Location& where, const std::string& name, int width) {
    if (std::ssize(name) > width)
        Fail(where, "the colour dialog has room for " + std::to_string(width) + " characters");
}

}  // namespace

void Palette::Read(Statement& declaration) {
    if (!groups_.empty()) Fail(declaration.Where(), "there is another palette");
    for (Statement& line : declaration.Children()) {
        Group group{line.Where(), line.String("the name of a group")};
        for (Statement& item : line.Children()) group.items.push_back(ReadItem(item));
        groups_.push_back(std::move(group));
    }
}

Palette::Item Palette::ReadItem(Statement& line) {
    // The values in braces are evaluated from left to right, which the reading needs, as each call
    // takes the next token of the line.
    const Item item{line.Where(), line.Number("an entry", {1, kColourlessEntries}), line.String("a caption")};
    const int foreground = ColourNumber(item.where, line.Word("a foreground colour"));
    const int background = ColourNumber(item.where, line.Word("a background colour"));
    const Style& style = StyleNamed(item.where, line.Word("a style"));
    // The background goes into the high four bits and the foreground into the low four: yellow on
    // blue is 1 << 4 | 14, or 0x1E. The map spans all groups, so an entry can't be repeated in
    // another group either.
    if (!entries_.emplace(item.entry, Defaults{background << 4 | foreground, style.blackWhite, style.mono}).second) {
        Fail(item.where, "entry " + std::to_string(item.entry) + " is given twice");
    }
    return item;
}

std::string Palette::Definitions() const {
    return Array("kColor", kColorEntries, &Defaults::color) +
           Array("kBlackWhite", kColourlessEntries, &Defaults::blackWhite) +
           Array("kMono", kColourlessEntries, &Defaults::mono);
}

// The member pointer selects which of the three defaults is written. Entries count from 1 and
// array elements from 0, so entry 5 lands at index 4. Entries that no line mentions still get a
// value, 0x07, which keeps the later ones in place.
std::string Palette::Array(const std::string& name, int length, int Defaults::*kind) const {
    std::string code = "inline constexpr std::uint8_t " + name + "[] = {";
    for (int entry = 1; entry <= length; ++entry) {
        const Defaults defaults = entries_.contains(entry) ? entries_.at(entry) : Defaults{};
        code += std::to_string(defaults.*kind) + ",";
    }
    return code + "};\n";
}

Bytes Palette::StoredGroups() const {
    Bytes out;
    out.Word(GroupCount());
    for (const Group& group : groups_) {
        out.Str(group.where, group.name).Word(std::ssize(group.items));
        // An entry fits in a byte, since ReadItem lets none above 226 through.
        for (const Item& item : group.items) out.Str(item.where, item.name).Byte(item.entry);
    }
    return out;
}

void Palette::CheckGroupNamesFit(int width) const {
    for (const Group& group : groups_) CheckFits(group.where, group.name, width);
}

void Palette::CheckItemNamesFit(int width) const {
    for (const Group& group : groups_) {
        for (const Item& item : group.items) CheckFits(item.where, item.name, width);
    }
}

}  // namespace resc
