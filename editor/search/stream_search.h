#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "core/streams/stream.h"
#include "core/text/xlat_table.h"

// Finds a text in a stream of any size, a piece at a time. search_progress.h has the forms that the user can stop.

namespace editor {

struct SearchRequest {
    std::string_view pattern;
    // Forward, the first match that begins here or later is found; backward, the last that ends here or earlier.
    std::int64_t start = 0;
    bool caseSensitive = false;
    bool wholeWords = false;
    bool backward = false;
    bool allCodePages = false;  // the pattern in cp866, Windows-1251 and KOI8-R alike; `table` is then not used
    // The character that each byte of the stream stands for; null when it stands for itself.
    const core::XlatTable* table = nullptr;
};

struct SearchResult {
    std::optional<std::int64_t> position;  // of the match's first byte
    bool cancelled = false;
};

enum class SearchVerdict {
    GoOn,
    Stop,  // as if there were no match
    Cancel,
};

// Asked before each piece, with the position reached.
using SearchWatcher = std::function<SearchVerdict(std::int64_t position)>;

// The stream is left where it was. A read that fails ends the search without a match, and stays in the stream's status.
SearchResult SearchStream(core::TStream& stream, const SearchRequest& request, const SearchWatcher& watcher = {});

}  // namespace editor
