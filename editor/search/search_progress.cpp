/*
 * Joins the stream search to the screen: a single search runs under a progress box that its
 * watcher redraws and polls, while a search inside a longer job polls that job's box and turns the
 * user's answer into a verdict.
 */
#include "editor/search/search_progress.h"

#include "core/screen/window.h"
#include "core/text/numbers.h"
#include "resources/editor/common.h"
#include "tui/progress/progress_box.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"
#include "tui/text/format.h"

using namespace core;
using namespace tui;

namespace editor {
namespace {

constexpr TRect kBoxBounds(1, 1, 30, 9);
constexpr int kTicksBeforeBox = 2;
constexpr int kHeadingTextWidth = 40;

}  // namespace

std::string SearchHeading(std::string_view text) {
    return GetString(Text::Searching) + " \"" + FitName(text, kHeadingTextWidth) + '"';
}

SearchResult SearchStreamWithProgress(TStream& stream, const SearchRequest& request) {
    TProgressBox box(kBoxBounds, SearchHeading(request.pattern));
    box.OpenAfter(kTicksBeforeBox);
    // -1 is no percentage, so the first call draws the bar. Later calls draw when the whole
    // percent has changed, but look for a cancel each time.
    int shownPercent = -1;
    return SearchStream(stream, request, [&](std::int64_t position) {
        if (const int percent = Percent(stream.GetSize(), position); percent != shownPercent) {
            shownPercent = percent;
            box.SetBar(1, position, stream.GetSize());
            box.SetLine(2, IntToStr(percent) + '%');
        }
        return box.CheckCancel() ? SearchVerdict::Cancel : SearchVerdict::GoOn;
    });
}

SearchVerdict PollSearchInJob(TProgressBox& cancelBox) {
    if (!cancelBox.CheckCancel()) return SearchVerdict::GoOn;
    const CommandId answer = ExecResource(Dlg::StopSearch);
    SetAppTitle(cancelBox.BoxTitle());
    if (answer == Cmd::Yes) return SearchVerdict::Cancel;
    // An answer other than Yes and No lets the search go on, so leaving the dialog undecided gives
    // nothing up.
    return answer == Cmd::No ? SearchVerdict::Stop : SearchVerdict::GoOn;
}

}  // namespace editor
