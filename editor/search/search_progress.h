#pragma once

#include <string>
#include <string_view>

#include "editor/search/stream_search.h"

namespace tui {
class TProgressBox;
}

namespace editor {

// With a progress box of its own, which shows only when the search takes a moment. Esc cancels.
SearchResult SearchStreamWithProgress(core::TStream& stream, const SearchRequest& request);

// For a search that is one step of a longer job: Esc or the button of the job's box asks whether to cancel the job,
// to pass over this stream, or to go on.
SearchVerdict PollSearchInJob(tui::TProgressBox& cancelBox);

// The title of a progress box during a search for this text.
std::string SearchHeading(std::string_view text);

}  // namespace editor
