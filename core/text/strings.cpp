/*
 * Trims, pads and edits text, mostly through views that are copied into a string at the end.
 * Trimming rests on two helpers that cut a view down to what stays, and padding and centring on
 * one count of missing characters. Replacing and collapsing build a separate result while they
 * read the old text, and assign it when the reading is over.
 */
#include "core/text/strings.h"

#include <algorithm>

namespace core {
namespace {

constexpr std::string_view kBlanks = " \t";
// The blank after \x1A must stay there: a hex escape takes in whatever hex digits follow it.
constexpr std::string_view kWordSeparators = "\t\n\f\r\x1A !\"#$%&()*+,-./:;<=>?@[\\]^{|}";

std::string_view WithoutTrailingBlanks(std::string_view text) {
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(0, last == text.npos ? 0 : last + 1);
}

std::string_view WithoutLeadingBlanks(std::string_view text) {
    // Text of blanks alone gives npos here, and substr throws on a position past the end, so the
    // position is held to the length.
    return text.substr(std::min(text.find_first_not_of(kBlanks), text.size()));
}

int Shortfall(std::string_view text, int width) { return std::ssize(text) < width ? width - std::ssize(text) : 0; }

}  // namespace

void TrimRight(std::string& text) { text.resize(WithoutTrailingBlanks(text).size()); }

void TrimLeft(std::string& text) { text.erase(0, text.find_first_not_of(kBlanks)); }

void DelSpaces(std::string& text) { std::erase_if(text, IsBlank); }

std::string TrimRightCopy(std::string_view text) { return std::string(WithoutTrailingBlanks(text)); }

std::string TrimLeftCopy(std::string_view text) { return std::string(WithoutLeadingBlanks(text)); }

std::string TrimCopy(std::string_view text) { return TrimLeftCopy(WithoutTrailingBlanks(text)); }

std::string DelSpacesCopy(std::string_view text) {
    std::string copy(text);
    DelSpaces(copy);
    return copy;
}

std::string FillStr(int length, char fill) { return std::string(std::max(length, 0), fill); }

std::string PadRight(std::string_view text, int width, char fill) {
    return std::string(text).append(Shortfall(text, width), fill);
}

std::string PadLeft(std::string_view text, int width, char fill) {
    return FillStr(Shortfall(text, width), fill).append(text);
}

// An odd blank goes to the right: "abc" in width 8 lacks 5, gets 5 / 2 = 2 in front, and the
// resize adds 3 behind.
std::string CenterStr(std::string_view text, int width) {
    std::string field = FillStr(Shortfall(text, width) / 2, ' ').append(text);
    field.resize(std::max(width, 0), ' ');
    return field;
}

bool ReplaceAll(std::string_view find, std::string_view replacement, std::string& text) {
    if (find.empty() || text.find(find) == text.npos) return false;
    text = ReplaceAllCopy(text, find, replacement);
    return true;
}

std::string ReplaceAllCopy(std::string_view text, std::string_view find, std::string_view replacement) {
    std::string result;
    // An empty pattern would match at 0 for ever. The search goes on behind the hit, so replacing
    // "aa" by "a" turns "aaaa" into "aa", not "a".
    for (std::size_t hit; !find.empty() && (hit = text.find(find)) != text.npos;) {
        result.append(text.substr(0, hit)).append(replacement);
        text.remove_prefix(hit + find.size());
    }
    return result.append(text);
}

void CollapseDoubles(std::string_view doubled, std::string& text) {
    if (doubled.empty()) return;
    std::string result;
    bool quoted = false;
    for (std::string_view rest = text; !rest.empty(); rest.remove_prefix(1)) {
        if (rest.front() == '"') quoted = !quoted;
        // With two blanks as the pattern, "a   b" loses its first two blanks and keeps the third,
        // which "b" follows.
        if (quoted || !rest.starts_with(doubled)) result += rest.front();
    }
    text = std::move(result);
}

int CharCountFrom2(char c, std::string_view text) {
    return text.empty() ? 0 : static_cast<int>(std::ranges::count(text.substr(1), c));
}

std::size_t LastDotPos(std::string_view text) { return std::min(text.rfind('.'), text.size()); }

bool IsWordSeparator(char c) { return kWordSeparators.find(c) != kWordSeparators.npos; }

}  // namespace core
