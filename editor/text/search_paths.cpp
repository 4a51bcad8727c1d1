/*
 * Finds a file by name through directories that a text file lists under masks, and picks possible
 * names out of a line of text. FindInSearchPaths reads the list line by line: a bracketed line
 * switches the entries after it on or off, and each active entry is tried in turn, with
 * SearchDirTree walking below a directory where the mark asks for it. The first hit ends the
 * search, so the order of sections and entries is their priority. An empty result stands alike for
 * no hit and for a stopped search. NameCandidates works on its own and touches no file.
 */
#include "editor/text/search_paths.h"

#include <algorithm>
#include <array>
#include <set>

#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/masks.h"
#include "core/files/paths.h"
#include "core/files/text_reader.h"
#include "core/files/text_writer.h"

namespace editor {

namespace {

constexpr char kWholeTree = '*';
constexpr char kOneLevel = '+';
constexpr char kComment = ';';
constexpr std::string_view kHeader = "; Korvalith Search Paths file";

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "," and ";" part the entries, except between double quotes.
std::vector<std::string> Entries(std::string_view line) {
    std::vector<std::string> entries(1);
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') quoted = !quoted;
        if (!quoted && (c == ',' || c == ';')) {
            entries.emplace_back();
        } else {
            entries.back() += c;
        }
    }
    return entries;
}

// An empty callback counts as a yes; calling an empty std::function would throw.
bool GoesOn(const SearchGoesOn& goOn) { return !goOn || goOn(); }

void WriteDefaultFile(std::string_view pathsFile, const std::vector<std::string>& defaultText) {
    auto writer = core::TTextWriter::Rewrite(pathsFile, core::OpenMode::CreateNew);
    if (!writer) return;
    writer->WriteLn(kHeader);
    writer->WriteLn();
    for (const std::string& line : defaultText) writer->WriteLn(line);
    (void)writer->Close();
}

}  // namespace

std::string SearchDirTree(const std::string& directory, std::string_view name, bool subtree, const SearchGoesOn& goOn) {
    std::set<std::string> pending{core::WithSeparator(directory)};
    while (!pending.empty() && GoesOn(goOn)) {
        const std::string next = *pending.begin();
        pending.erase(pending.begin());
        const std::string here = core::MakePath(next, name);
        if (core::FileExists(here)) return here;
        const auto listing = core::ListDirectory(next);
        // A directory that cannot be listed is passed over, and the rest of the tree is still
        // searched.
        if (!listing) continue;
        for (const host::DirEntry entry : *listing) {
            if (!entry.IsSubdirectory()) continue;
            const std::string below = core::WithSeparator(core::MakePath(next, entry.name));
            // Without `subtree` nothing joins the set, so the outer loop runs once and the level
            // below is probed right here, in the order of the listing.
            if (subtree) {
                pending.insert(below);
            } else if (const std::string found = core::MakePath(below, name); core::FileExists(found)) {
                return found;
            }
        }
    }
    return {};
}

std::string FindInSearchPaths(std::string_view name, std::string_view pathsFile,
                              const std::vector<std::string>& defaultText, const SearchGoesOn& goOn) {
    if (name.empty()) return {};
    if (core::FileExists(name)) return core::FExpandEx(name);
    std::string masked(name);
    // A bare dot is added for the masks where no dot follows the first character: MAKEFILE is
    // matched as "MAKEFILE.". The file itself is still looked for under the name as given.
    if (masked.find('.', 1) == std::string::npos) masked += '.';
    auto reader = core::TTextReader::Open(pathsFile);
    if (!reader) {
        if (reader.Error() == host::DosError::FileNotFound) WriteDefaultFile(pathsFile, defaultText);
        return {};
    }
    bool active = false;
    for (std::string raw; reader->ReadLn(raw);) {
        const std::string_view line = Trimmed(raw);
        if (line.empty() || line.front() == kComment) continue;
        if (line.front() == '[') {
            // For "[*.h]" the closing bracket is at 4, which leaves the 3 characters "*.h".
            // Without a closing bracket the rest of the line is taken.
            const std::string_view masks =
                line.substr(1, line.find(']') == std::string_view::npos ? std::string_view::npos : line.find(']') - 1);
            // Set anew by each section, so entries above the first one are skipped, and several
            // matching sections are searched one after the other.
            active = core::MatchFilterList(core::GetFileName(masked), masks);
            continue;
        }
        if (!active) continue;
        for (const std::string& entry : Entries(line)) {
            if (entry.size() < 2) continue;
            // SearchDirTree reports a stop like a miss, so the search ends here when the callback
            // is asked again; it has to keep answering false.
            if (!GoesOn(goOn)) return {};
            const std::string directory = entry.substr(1);
            std::string found;
            if (entry[0] == kWholeTree || entry[0] == kOneLevel) {
                found = SearchDirTree(directory, name, entry[0] == kWholeTree, goOn);
            } else if (const std::string path = core::MakePath(core::WithSeparator(directory), name);
                       core::FileExists(path)) {
                found = path;
            }
            if (!found.empty()) return found;
        }
    }
    return {};
}

std::vector<std::string> NameCandidates(std::string_view line, int column) {
    constexpr std::string_view kBase = "\"+,;<=>[]|";
    // Sets 0 and 2 also stop at separators and give one part of a path, 1 and 3 give the whole
    // path; 2 and 3 stop at blanks too. In "see src/a.h now" with the column on the "a", they give
    // "a.h now", the whole line, "a.h" and "src/a.h".
    const std::array<std::string, 4> sets{std::string(kBase) + "*/?\\", std::string(kBase) + "*?",
                                          std::string(kBase) + " */?\\", std::string(kBase) + " *?"};
    const int length = static_cast<int>(line.size());
    const int position = std::min(column, length);  // past the end, the name before it
    std::array<int, 4> starts{};
    std::array<int, 4> ends{};
    for (std::size_t k = 0; k < sets.size(); ++k) {
        int start = position;
        while (start > 0 && sets[k].find(line[static_cast<std::size_t>(start - 1)]) == std::string::npos) --start;
        // On a stop character the name starts behind it, while the end stays at it, so the same
        // set gives an empty name. Mixed pairs still work: on the slash of "src/a.h", {0, 1} gives
        // "a.h" and {1, 0} gives "src".
        if (position < length && sets[k].find(line[static_cast<std::size_t>(position)]) != std::string::npos) {
            start = position + 1;
        }
        int end = position;
        while (end < length && sets[k].find(line[static_cast<std::size_t>(end)]) == std::string::npos) ++end;
        starts[k] = start;
        ends[k] = end;
    }
    // Pairs of the set for the start and the set for the end. The result has eight entries
    // whatever the line holds, and some may be empty or equal.
    constexpr std::array<std::pair<int, int>, 8> kOrder{
        {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 2}, {2, 3}, {3, 2}, {3, 3}}};
    std::vector<std::string> candidates;
    for (const auto& [from, to] : kOrder) {
        const int start = starts[static_cast<std::size_t>(from)];
        const int end = ends[static_cast<std::size_t>(to)];
        candidates.emplace_back(end > start ? std::string(Trimmed(line.substr(static_cast<std::size_t>(start),
                                                                              static_cast<std::size_t>(end - start))))
                                            : std::string());
    }
    return candidates;
}

}  // namespace editor
