#include "core/files/masks.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/files/paths.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"
#include "host/text/names.h"

namespace core {
namespace {

constexpr std::size_t kNpos = std::string_view::npos;

constexpr bool MatchesEverything(std::string_view mask) { return mask == "*.*" || mask == "*"; }

constexpr bool IsWildcard(char c) { return c == '*' || c == '?'; }

// Takes the rest of a set from the mask, and tells whether it accepts the character. An open set accepts nothing.
bool TakeSet(std::string_view& mask, std::string_view character) {
    const bool negated = mask.starts_with('^');
    if (negated) mask.remove_prefix(1);

    const auto take = [&mask] {
        const std::string_view member = mask.substr(0, host::CharLength(mask));
        mask.remove_prefix(member.size());
        return member;
    };
    bool isMember = false;
    while (!mask.empty() && mask.front() != ']') {
        const std::string_view low = take();
        std::string_view high = low;
        if (mask.size() >= 2 && mask[0] == '-' && mask[1] != ']') {
            mask.remove_prefix(1);
            high = take();
        }
        isMember |= low <= character && character <= high;
    }
    if (mask.empty()) return false;
    mask.remove_prefix(1);
    return isMember != negated;
}

// What remains of a mask and a name.
struct Attempt {
    std::string_view mask;
    std::string_view name;
    bool quoted;

    void SkipCharacter() { name.remove_prefix(host::CharLength(name)); }
};

enum class Outcome { Matched, Failed, AtStar };

// Matches up to the next star, or to the end.
Outcome MatchRun(Attempt& at) {
    while (!at.mask.empty()) {
        const char symbol = at.mask.front();
        if (symbol == '*') return Outcome::AtStar;
        at.mask.remove_prefix(1);
        if (symbol == '"') {
            at.quoted = !at.quoted;
            continue;
        }

        if (at.name.empty()) return Outcome::Failed;
        if (symbol == '?') {
            at.SkipCharacter();
        } else if (symbol == '[' && !at.quoted) {
            if (!TakeSet(at.mask, at.name.substr(0, host::CharLength(at.name)))) return Outcome::Failed;
            at.SkipCharacter();
        } else {
            if (symbol != at.name.front()) return Outcome::Failed;
            if (at.mask == "*.*") return Outcome::Matched;
            at.name.remove_prefix(1);
        }
        if (at.name.empty() && at.mask == ".*") return Outcome::Matched;
    }
    return at.name.empty() ? Outcome::Matched : Outcome::Failed;
}

// Passes a run of wildcards; false when the name is too short for its question marks.
bool PassWildcards(Attempt& at) {
    for (; !at.mask.empty() && IsWildcard(at.mask.front()); at.mask.remove_prefix(1)) {
        if (at.mask.front() == '*') continue;
        if (at.name.empty()) return false;
        at.SkipCharacter();
    }
    return true;
}

// The dot before the extension, if there is one.
std::size_t ExtensionDot(std::string_view text) {
    const std::size_t last = text.find_last_of(".\\/");
    return last != kNpos && text[last] == '.' ? last : kNpos;
}

bool MatchUpperMask(std::string_view name, std::string_view mask) {
    if (MatchesEverything(mask)) return true;
    const std::size_t maskDot = ExtensionDot(mask);
    if (maskDot == kNpos) return MatchNormalizedMask(mask, name);

    const std::size_t nameDot = ExtensionDot(name);
    const std::string_view stem = mask.substr(0, maskDot);
    if (nameDot == kNpos || nameDot + 1 == name.size()) {
        return MatchNormalizedMask(mask.ends_with('.') ? stem : mask, name.substr(0, nameDot));
    }

    // Quotes around the whole mask reach across the dot.
    const bool extQuoted = std::count(stem.begin(), stem.end(), '"') % 2 != 0;
    return MatchWildcardPattern(mask.substr(maskDot + 1), name.substr(nameDot + 1), extQuoted) &&
           MatchNormalizedMask(stem, name.substr(0, nameDot));
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

struct ListItem {
    std::string_view mask;
    bool excludes;
};

// Removes the last item from a list.
ListItem TakeLastItem(std::string_view& list, std::string_view separators) {
    std::size_t start = list.size();
    for (bool quoted = false; start > 0 && (quoted || separators.find(list[start - 1]) == kNpos); --start) {
        if (list[start - 1] == '"') quoted = !quoted;
    }
    const std::string_view item = Trimmed(list.substr(start));
    list = list.substr(0, start > 0 ? start - 1 : 0);
    const bool excludes = item.starts_with('-');
    return {excludes ? Trimmed(item.substr(1)) : item, excludes};
}

template <class Matches>
bool LastMatchDecides(std::string_view list, std::string_view separators, Matches matches) {
    while (!list.empty()) {
        const ListItem item = TakeLastItem(list, separators);
        if (!item.mask.empty() && matches(item.mask)) return !item.excludes;
    }
    return false;
}

bool FieldMatches(std::string_view mask, std::string_view name) {
    constexpr std::size_t kDotPlace = 8;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (i != kDotPlace && mask[i] != '?' && mask[i] != ' ' && mask[i] != name[i]) return false;
    }
    return true;
}

// Whether DOS, which knows a star only at the end of the name and of the extension, reads the mask as we do.
bool IsDosMask(std::string_view mask) {
    const auto count = [mask](char c) { return std::count(mask.begin(), mask.end(), c); };
    if (count('.') > 1 || count('*') > 2) return false;
    const std::size_t first = mask.find('*');
    if (first == kNpos || first + 1 == mask.size()) return true;
    const std::size_t second = mask.find('*', first + 1);
    return mask[first + 1] == '.' && (second == kNpos || second + 1 == mask.size());
}

}  // namespace

// What lies between two stars has a fixed length, so its first fit is as good as any, and only the latest star is ever
// tried again.
bool MatchWildcardPattern(std::string_view mask, std::string_view name, bool quoted) {
    Attempt at{mask, name, quoted};
    std::optional<Attempt> afterStar;
    for (;;) {
        switch (MatchRun(at)) {
            case Outcome::Matched: return true;
            case Outcome::AtStar:
                if (!PassWildcards(at)) return false;
                if (at.mask.empty()) return true;
                afterStar = at;
                break;
            case Outcome::Failed:
                if (!afterStar || afterStar->name.empty()) return false;
                afterStar->SkipCharacter();
                at = *afterStar;
        }
    }
}

// The matcher already takes a run of wildcards as its question marks and one star.
bool MatchNormalizedMask(std::string_view mask, std::string_view name) { return MatchWildcardPattern(mask, name); }

bool MatchSingleMask(std::string_view name, std::string_view mask) {
    return MatchesEverything(mask) || MatchUpperMask(UpStrCopy(name), UpStrCopy(mask));
}

bool MatchFilterList(std::string_view name, std::string_view list) {
    if (MatchesEverything(list)) return true;
    const std::string upper = UpStrCopy(name);
    return LastMatchDecides(UpStrCopy(list), ",;", [&](std::string_view mask) { return MatchUpperMask(upper, mask); });
}

bool MatchDirFilterList(std::string_view name, std::string_view list) {
    const std::string upper = UpStrCopy(name);
    return LastMatchDecides(UpStrCopy(list), ",;", [&](std::string_view mask) {
        return IsSeparator(mask.back()) && MatchUpperMask(upper, mask.substr(0, mask.size() - 1));
    });
}

bool MatchShortFilterList(std::string_view name, std::string_view list) {
    const std::string field = FormatName12(UpStrCopy(name));
    return LastMatchDecides(UpStrCopy(DelSpacesCopy(list)), ";",
                            [&](std::string_view mask) { return FieldMatches(FormatName12(mask), field); });
}

PreparedMaskList PrepareMaskList(std::string_view text) {
    PreparedMaskList list{.text = std::string(text)};
    const std::string upper = UpStrCopy(text);
    for (std::string_view rest = upper; !rest.empty();) {
        const auto [mask, excludes] = TakeLastItem(rest, ",;");
        if (mask.find('*') != kNpos) {
            list.starred.push_back({"*." + std::string(mask), excludes});
        } else if (!mask.empty()) {
            list.exact.push_back({std::string(mask), excludes});
        }
    }
    return list;
}

bool MatchPreparedMaskList(std::string_view name, const PreparedMaskList& list) {
    if (name.empty() || static_cast<std::uint8_t>(name.back()) < ' ') return false;
    const std::string upper = UpStrCopy(name);

    // A mask may span dots ("tar.gz"), so it is tried behind each of them.
    const auto isExtension = [&upper](std::string_view mask) {
        if (mask == ".") return upper.find('.') == kNpos;
        for (std::size_t dot = upper.find('.'); dot != kNpos; dot = upper.find('.', dot + 1)) {
            if (MatchWildcardPattern(mask, std::string_view(upper).substr(dot + 1))) return true;
        }
        return false;
    };
    for (const auto& item : list.exact) {
        if (isExtension(item.mask)) return !item.excludes;
    }
    for (const auto& item : list.starred) {
        if (MatchUpperMask(upper, item.mask)) return !item.excludes;
    }
    return false;
}

SearchMask GetSearchMask(std::string_view mask, bool allowDosMask) {
    if (MatchesEverything(mask)) return {"*.*", false};
    // A search ignores case only in a mask with wildcards, and knows nothing of lists, sets and quotes.
    const bool isPlain = HasWildcards(mask) && mask.find_first_of(";,[\"") == kNpos && !mask.starts_with('-');
    if (isPlain && (!allowDosMask || IsDosMask(mask))) return {std::string(mask), false};
    return {"*.*", true};
}

}  // namespace core
