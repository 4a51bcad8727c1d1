#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/objects/geometry.h"
#include "core/streams/stream.h"
#include "editor/text/editor_text.h"

namespace editor {

// What the editors look for, shared by all of them.
struct EditorSearch {
    std::string text;
    std::optional<std::string> replacement;  // none for a plain search
    bool caseSensitive = false;
    bool wholeWords = false;
    bool ask = true;            // before each replacement
    bool allCodePages = false;  // also the text's Windows-1251 and KOI8-R forms, when nothing is replaced
    bool backward = false;
    bool inBlock = false;
    bool fromCursor = true;  // else from the start of the text or block, or from its end when searching backward
};

EditorSearch& TheEditorSearch();

struct SearchHit {
    core::TPoint at;  // the first character
    std::size_t length = 0;
};

// Told each line before it is searched; false stops the search.
using SearchProgress = std::function<bool(std::int32_t line)>;

// The first hit from `from` on (forward: at or after it; backward: starting before it), within the block when the
// search says so.
std::optional<SearchHit> FindText(const TEditorText& text, const EditorSearch& search, core::TPoint from,
                                  const SearchProgress& progress = {});

// The record of the desktop file that keeps the editors' search between runs.
void StoreEditorSearch(core::TStream& stream);
void LoadEditorSearch(core::TStream& stream);

}  // namespace editor
