/*
 * Turns the extensions in a directory into the lines of a filter dialog, and the lines that the
 * user marks into a new filter string. ExtensionItems makes the lines, FilterAnswer turns them
 * into a mask list, and CombineFilter merges that list with the filter already set. Lists are
 * split at semicolons into Parts, each a mask with its sign, so that the merging compares masks
 * rather than text. The functions keep no state between calls.
 */
#include "panels/selection/filter_mask.h"

#include <algorithm>
#include <set>

#include "core/files/paths.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"

namespace panels {
namespace {

using namespace core;

constexpr std::string_view kAll = "*.*";
constexpr std::size_t kFieldExtension = 9;
constexpr std::size_t kExtLength = 3;

struct Part {
    std::string mask;
    bool excludes = false;

    bool IsAll() const { return mask == kAll; }
    std::string Text() const { return excludes ? '-' + mask : mask; }
    // Case does not count, so "-*.bak" opposes "*.BAK"; two parts of the same sign never oppose
    // each other.
    bool Opposes(const Part& other) const { return excludes != other.excludes && EqualsNoCase(mask, other.mask); }
};

std::vector<Part> PartsOf(std::string_view list) {
    std::vector<Part> parts;
    for (std::string_view rest = list; !rest.empty();) {
        // Without a further semicolon find gives npos, which min turns into the rest of the list.
        const std::size_t end = std::min(rest.find(';'), rest.size());
        std::string item = TrimCopy(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
        const bool excludes = item.starts_with('-');
        // The sign may stand apart from its mask: "- *.*" gives the same part as "-*.*".
        if (excludes) item = TrimCopy(std::string_view(item).substr(1));
        if (!item.empty()) parts.push_back({std::move(item), excludes});
    }
    return parts;
}

// With its dot; empty when there is none.
std::string ExtensionOf(const TFileRec& rec, bool longNames) {
    if (longNames || !rec.hasShortName) return SplitPath(rec.longName).ext;
    // The short name is a fixed field with the extension at offset 9, so blanks at its end are
    // trimmed and the dot is put back.
    const std::string ext = TrimRightCopy(std::string_view(rec.shortName.data() + kFieldExtension, kExtLength));
    return ext.empty() ? ext : '.' + ext;
}

bool IsExactly(std::string_view list, bool excludes) {
    const std::vector<Part> parts = PartsOf(list);
    return parts.size() == 1 && parts.front().IsAll() && parts.front().excludes == excludes;
}

}  // namespace

std::vector<FilterItem> ExtensionItems(const TFileRecList& files, bool longNames) {
    std::set<std::string> extensions;
    for (const FileRecPtr& rec : files) {
        if (rec->IsDirectory()) continue;
        const std::string ext = ExtensionOf(*rec, longNames);
        // A file without an extension gives "*.", and upper case before the insertion makes
        // "a.txt" and "B.TXT" share one "*.TXT".
        extensions.insert(UpStrCopy("*" + (ext.empty() ? std::string(".") : ext)));
    }
    std::vector<FilterItem> items;
    if (extensions.empty()) return items;
    items.push_back({std::string(kAll)});
    for (const std::string& ext : extensions) items.push_back({ext});
    return items;
}

std::string FilterAnswer(const std::vector<FilterItem>& items, int focused, bool exclude) {
    std::string answer;
    for (const FilterItem& item : items) {
        if (item.marked) answer += std::string(";") + (exclude ? "-" : "") + item.mask;
    }
    // The focused line counts only when nothing is marked; a negative or too large index leaves
    // the answer empty.
    if (answer.empty() && focused >= 0 && focused < std::ssize(items)) {
        answer = (exclude ? "-" : "") + items[static_cast<std::size_t>(focused)].mask;
    }
    if (answer.starts_with(';')) answer.erase(0, 1);
    if (IsExactly(answer, true)) return std::string(kNoFiles);
    // Exclusions need "*.*" before them: "*.BAK" marked gives "*.*;-*.BAK".
    return exclude ? std::string(kAll) + ';' + answer : answer;
}

std::string CombineFilter(std::string_view current, std::string_view answer) {
    if (IsExactly(answer, false)) return std::string(kAll);
    if (IsExactly(answer, true)) return std::string(kNoFiles);

    // A bare "*.*" is no filter yet, so choosing "*.TXT" gives just that rather than adding it to
    // all files.
    const std::vector<Part> earlier = IsExactly(current, false) ? std::vector<Part>() : PartsOf(current);
    std::vector<Part> chosen = PartsOf(answer);
    const bool filterSet = std::any_of(earlier.begin(), earlier.end(), [](const Part& p) { return !p.excludes; });
    const bool onlyExclusions =
        std::all_of(chosen.begin(), chosen.end(), [](const Part& p) { return p.excludes || p.IsAll(); });
    // With "*.TXT;*.BAK" set, the answer "*.*;-*.BAK" loses its "*.*"; "-*.BAK" then cancels
    // "*.BAK", and "*.TXT" is left.
    if (filterSet && onlyExclusions) std::erase_if(chosen, [](const Part& p) { return p.IsAll() && !p.excludes; });

    std::vector<Part> work;
    for (const Part& part : earlier) {
        const bool takenBack =
            std::any_of(chosen.begin(), chosen.end(), [&](const Part& p) { return p.Opposes(part); });
        if (!takenBack) work.push_back(part);
    }
    work.insert(work.end(), chosen.begin(), chosen.end());

    const auto has = [&](bool excludes) {
        return std::any_of(work.begin(), work.end(),
                           [&](const Part& p) { return p.IsAll() && p.excludes == excludes; });
    };
    const bool all = has(false);
    const bool none = has(true);
    if (all && none) return std::string(answer);

    std::set<std::string> kept;
    for (const Part& part : work) {
        // Without "*.*" first, an exclusion takes nothing away.
        if (part.IsAll() || (all != part.excludes)) continue;
        kept.insert(part.Text());
    }
    std::string filter = all ? std::string(kAll) : none ? std::string(kNoFiles) : std::string();
    for (const std::string& text : kept) filter += (filter.empty() ? "" : ";") + text;
    // Taking the last shown kind of file away leaves none, rather than all.
    if (filter.empty()) return std::string(filterSet && onlyExclusions ? kNoFiles : kAll);
    return filter;
}

}  // namespace panels
