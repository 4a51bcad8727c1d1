/*
 * Turns file records into the text lines of a list, and FidoNet addresses into the names of flow
 * files. A typed field is first parted into patterns; FileListLines then decides for a record
 * whether a path is wanted, has PrepareListTemplate complete the patterns, and hands them to an
 * expander such as the one from ListExpander. Addresses take a separate path, from
 * ParseFidoAddress to FlowFileName. Nothing is kept here between calls.
 */
#include "fileops/lists/file_list.h"

#include <algorithm>
#include <array>

#include "app/run/batch_file.h"
#include "app/usermenu/metachars.h"
#include "core/files/paths.h"
#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"

using namespace core;

namespace fileops {
namespace {

constexpr char kLong = '#';
constexpr char kShort = '!';
// The doubled forms stand for the characters themselves, and take no part in the tests.
constexpr std::array<std::pair<std::string_view, char>, 4> kLiterals{
    {{"##", '\x01'}, {"!!", '\x02'}, {"$$", '\x03'}, {"&&", '\x04'}}};

// A pattern that holds one of these has a path form already, so none is put in front of it.
constexpr std::array<std::string_view, 6> kPathForms{"#\\", "#/", "#:", "!\\", "!/", "!:"};

// Gives exactly `digits` digits, filled from the right; higher bits are dropped. Hex(5020, 4) is
// "139C".
std::string Hex(unsigned value, int digits) {
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int at = digits - 1; at >= 0; --at, value >>= 4)
        text[static_cast<std::size_t>(at)] = "0123456789ABCDEF"[value & 15];
    return text;
}

// Takes the leading digits off the text. More than five are refused before the conversion, so it
// cannot overflow; 65536 to 99999 are refused after it, with the digits already gone, so a caller
// must give up on none.
std::optional<int> TakeNumber(std::string_view& text) {
    std::size_t length = 0;
    while (length < text.size() && text[length] >= '0' && text[length] <= '9') ++length;
    if (length == 0 || length > 5) return std::nullopt;
    const int value = StrToInt(text.substr(0, length));
    text.remove_prefix(length);
    return value <= 0xFFFF ? std::optional(value) : std::nullopt;
}

// Inserts the path before the name form that the pattern begins its name with.
void InsertPath(std::string& pattern, std::string_view prefix) {
    // Steps back from the dot to the "#" or "!" of a form such as "#.#". In "list.#" the name is
    // plain text, and no path goes in.
    auto before = [&](std::size_t at) {
        if (at > 0 && (pattern[at - 1] == kLong || pattern[at - 1] == kShort)) pattern.insert(at - 1, prefix);
    };
    // Long forms are tried before short ones, and a form with a dot before a lone one: "copy #.#
    // a:" becomes "copy #:#\#.# a:".
    if (const std::size_t dot = pattern.find(".#"); dot != std::string::npos) return before(dot);
    if (const std::size_t at = pattern.find(kLong); at != std::string::npos) return (void)pattern.insert(at, prefix);
    if (const std::size_t dot = pattern.find(".!"); dot != std::string::npos) return before(dot);
    if (const std::size_t at = pattern.find(kShort); at != std::string::npos) pattern.insert(at, prefix);
}

app::PanelFilesQuery QueryFor(const panels::TFileRec& rec) {
    app::PanelFile file{.directory = std::string(rec.Directory()),
                        .name = rec.longName,
                        .shortName = rec.hasShortName ? rec.ShortName() : std::string(),
                        .size = rec.size,
                        .packedSize = rec.altSize,
                        .time = rec.time.Clamped(),
                        .attr = rec.attr,
                        .description = std::string(rec.DescriptionText())};
    return {.active = std::move(file)};
}

}  // namespace

std::optional<FidoAddress> ParseFidoAddress(std::string_view text, const FidoAddress& base) {
    text = text.substr(0, text.find('@'));
    if (text.empty()) return std::nullopt;
    FidoAddress address = base;
    // With base 2:5020/100.5 the text "200" gives 2:5020/200, without the point of the base.
    address.point = 0;
    // The separators found decide which numbers must come: "5030/7" has no ":", so its zone is
    // that of the base, but a number is required before the "/".
    const bool hasZone = text.find(':') != std::string_view::npos;
    const bool hasNet = text.find('/') != std::string_view::npos;
    if (hasZone) {
        const auto zone = TakeNumber(text);
        if (!zone || !text.starts_with(':')) return std::nullopt;
        address.zone = *zone;
        text.remove_prefix(1);
    }
    if (hasNet) {
        const auto net = TakeNumber(text);
        if (!net || !text.starts_with('/')) return std::nullopt;
        address.net = *net;
        text.remove_prefix(1);
    }
    // A "." at this place means that the node was left out: ".3" on base 2:5020/100 gives
    // 2:5020/100.3.
    if (!text.starts_with('.')) {
        const auto node = TakeNumber(text);
        if (!node) return std::nullopt;
        address.node = *node;
    }
    if (text.starts_with('.')) {
        text.remove_prefix(1);
        const auto point = TakeNumber(text);
        if (!point) return std::nullopt;
        address.point = *point;
    }
    // Anything left over makes the whole text no address, as in "100.5x".
    return text.empty() ? std::optional(address) : std::nullopt;
}

std::string FlowFileName(std::string_view outbound, const FidoAddress& own, const FidoAddress& to, char kind) {
    std::string dir = WithoutSeparator(outbound);
    // Another zone has a directory of its own, with three hex digits: zone 2 seen from zone 1 adds
    // ".002".
    if (to.zone != own.zone) dir += "." + Hex(static_cast<unsigned>(to.zone), 4).substr(1);
    const std::string ext = kind == '+' ? ".clo" : kind == '%' ? ".flo" : ".hlo";
    const std::string node = Hex(static_cast<unsigned>(to.net), 4) + Hex(static_cast<unsigned>(to.node), 4);
    if (to.point == 0) return dir + "\\" + node + ext;
    // The file of a point lies in a directory named after its node: 5020/100.5 with kind "/" gives
    // 139C0064.PNT\00000005.hlo.
    return dir + "\\" + node + ".PNT\\" + Hex(static_cast<unsigned>(to.point), 8) + ext;
}

std::vector<std::string> SplitListTemplates(std::string_view field) {
    std::vector<std::string> templates(1);
    for (std::size_t at = 0; at < field.size(); ++at) {
        if (field[at] != ';') {
            templates.back() += field[at];
        } else if (at + 1 < field.size() && field[at + 1] == ';') {
            // Both semicolons are used up at once, so "a;;;b" gives "a;" and "b".
            templates.back() += ';';
            ++at;
        } else {
            templates.emplace_back();
        }
    }
    // Blank patterns go, so an empty field leaves no pattern at all, which FileListLines takes as
    // the name alone.
    std::erase_if(templates, [](const std::string& t) { return t.find_first_not_of(' ') == std::string::npos; });
    return templates;
}

std::string PrepareListTemplate(std::string_view original, bool withPath, bool shortNames) {
    std::string pattern(original);
    // Each doubled form becomes one control character while the pattern is searched, so that "##:"
    // is not taken for the path form "#:". The last loop puts the doubled forms back for the
    // expander.
    for (const auto& [doubled, mark] : kLiterals) {
        for (std::size_t at = pattern.find(doubled); at != std::string::npos; at = pattern.find(doubled, at + 1))
            pattern.replace(at, 2, 1, mark);
    }
    const char name = shortNames ? kShort : kLong;
    const std::string nameForm{name, '.', name};
    if (pattern.find_first_of("#!") == std::string::npos) {
        // The name follows without a blank when the pattern is empty or ends in one already;
        // "copy" becomes "copy #.#".
        const bool direct =
            pattern.empty() || pattern.ends_with(' ') || pattern.ends_with('\b') || pattern == "^" || pattern == "\x01";
        pattern += (direct ? "" : " ") + nameForm;
    }
    const bool hasPath = std::any_of(kPathForms.begin(), kPathForms.end(),
                                     [&](std::string_view form) { return pattern.find(form) != std::string::npos; });
    if (withPath && !hasPath) InsertPath(pattern, std::string{name, ':', name, '\\'});
    std::string restored;
    for (const char c : pattern) {
        const auto* literal =
            std::find_if(kLiterals.begin(), kLiterals.end(), [c](const auto& l) { return l.second == c; });
        if (literal == kLiterals.end()) {
            restored += c;
        } else {
            restored += literal->first;
        }
    }
    return restored;
}

std::optional<std::vector<std::string>> FileListLines(const FileListPlan& plan, const panels::TFileRec& rec,
                                                      const ListLineExpander& expand) {
    if (rec.longName.find_first_of("\r\n") != std::string::npos) return std::nullopt;
    // Compared without regard to case and with the separator on both sides. If plan.listDir came
    // without one, files beside the list would count as outside too.
    const bool outside = UpStrCopy(WithSeparator(rec.Directory())) != UpStrCopy(plan.listDir);
    const bool withPath = plan.fullPaths || (plan.pathsOutside && outside);
    std::vector<std::string> lines;
    const std::vector<std::string> none{std::string()};
    for (const std::string& pattern : plan.templates.empty() ? none : plan.templates) {
        auto line = expand(PrepareListTemplate(pattern, withPath, plan.shortNames), rec);
        // A break can also come from the pattern, the directory or the description. One bad line
        // drops all lines of the file, so that the list never gets a part of them.
        if (!line || line->find_first_of("\r\n") != std::string::npos) return std::nullopt;
        lines.push_back(std::move(*line));
    }
    return lines;
}

bool ListQuotesNames(std::string_view listPath, std::string_view templates, bool flowFile) {
    return !flowFile && !TrimCopy(templates).empty() &&
           UpStrCopy(SplitPath(listPath).ext) == UpStrCopy(app::BatchExtension());
}

ListLineExpander ListExpander(bool quoted) {
    // The flag is captured by value, so the expander may outlive this call.
    return [quoted](std::string_view pattern, const panels::TFileRec& rec) -> std::optional<std::string> {
        const app::PanelFilesQuery query = QueryFor(rec);
        if (!quoted) return app::ExpandMetachars(pattern, query, app::RawForm::HostBytes);
        host::ShellText command;
        if (!app::ExpandMetachars(command, pattern, query)) return std::nullopt;
        return command.Text();
    };
}

}  // namespace fileops
