/*
 * Turns the name an archive stores for an entry into the path that is shown and the key that is
 * matched. MakeEntryPath judges the encoding of the whole name, gathers its parts through
 * ForEachStoredName, resolves ".." among them and joins what is left; the key is then made from
 * the finished path.
 */
#include "archives/entry_names.h"

#include <vector>

#include "core/text/letter_case.h"
#include "host/text/names.h"

namespace archives {
namespace {

// Checks the shape alone: the lead byte gives the length, and each byte after it must be of the
// form 10xxxxxx. An empty name passes.
bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x06 ? 2
                                   : (lead >> 4) == 0x0E ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

EntryPath MakeEntryPath(std::string_view stored, bool isDirectory) {
    const bool utf8 = IsValidUtf8(stored);
    std::vector<std::string> parts;
    EntryPath entry;
    ForEachStoredName(stored, [&](std::string_view part) {
        // "a/../b" becomes "\b". "../a" becomes "\a", with nothing to take away, yet climbs is set
        // in both.
        if (part == "..") {
            entry.climbs = true;
            if (!parts.empty()) parts.pop_back();
            return;
        }
        parts.push_back(utf8 ? host::ToProgramName(part) : std::string(part));
    });
    for (const std::string& part : parts) entry.path += "\\" + part;
    if (entry.path.empty() || isDirectory || stored.ends_with('/') || stored.ends_with('\\')) entry.path += "\\";
    entry.key = entry.path;
    for (std::size_t at = entry.key.find("\\."); at != std::string::npos; at = entry.key.find("\\.", at + 1)) {
        entry.key.erase(at + 1, 1);
    }
    core::UpStr(entry.key);
    return entry;
}

void ForEachStoredName(std::string_view stored, const std::function<void(std::string_view)>& each) {
    std::size_t from = 0;
    // A separator at the very end gives one last empty part, which is dropped: "a//b/" yields "a"
    // and "b".
    while (from <= stored.size()) {
        const std::size_t to = std::min(stored.find_first_of("/\\", from), stored.size());
        const std::string_view part = stored.substr(from, to - from);
        from = to + 1;
        if (!part.empty() && part != ".") each(part);
    }
}

}  // namespace archives
