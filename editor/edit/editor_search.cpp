// Finding and replacing in an editor view.

#include <algorithm>

#include "core/text/numbers.h"
#include "editor/edit/editor_view.h"
#include "editor/search/search_progress.h"
#include "editor/text/text_search.h"
#include "resources/editor/common.h"
#include "resources/editor/editor.h"
#include "resources/tui/commands.h"
#include "tui/program/desktop.h"
#include "tui/program/message_box.h"
#include "tui/progress/progress_box.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"

namespace editor {

using namespace core;
using namespace tui;

namespace {

constexpr TRect kProgressBounds(1, 1, 30, 9);
constexpr int kTicksBeforeBox = 2;
constexpr TPoint kQuestionSize{50, 8};
constexpr int kScrollContext = 5;
constexpr int kRightRoom = 10;

// Works for both dialogs because their data types use the same member names. Options that just one
// dialog has are copied by the caller.
template <class Data>
void TakeCommon(const Data& data, EditorSearch& search) {
    search.text = data.text;
    search.caseSensitive = data.options.Has(Data::Options::CaseSensitive);
    search.wholeWords = data.options.Has(Data::Options::WholeWords);
    search.backward = data.direction == Data::Direction::Backward;
    search.inBlock = data.scope == Data::Scope::Block;
    search.fromCursor = data.origin == Data::Origin::Cursor;
}

template <class Data>
void GiveCommon(const EditorSearch& search, Data& data) {
    data.options.Set(Data::Options::CaseSensitive, search.caseSensitive);
    data.options.Set(Data::Options::WholeWords, search.wholeWords);
    data.direction = search.backward ? Data::Direction::Backward : Data::Direction::Forward;
    data.scope = search.inBlock ? Data::Scope::Block : Data::Scope::Whole;
    data.origin = search.fromCursor ? Data::Origin::Cursor : Data::Origin::Everywhere;
}

}  // namespace

// Returns an empty string when the cursor is past the line's end or not on a word character.
// Otherwise it widens both ways from the cursor: in "foo bar" with the cursor at 5, start becomes
// 4 and end 7, giving "bar".
std::string TEditor::WordAtCursor() const {
    const std::string line = text_.GetLine(text_.Cursor().y);
    std::int32_t start = text_.Cursor().x;
    if (start >= static_cast<std::int32_t>(line.size()) ||
        !TEditorText::IsWordChar(line[static_cast<std::size_t>(start)])) {
        return {};
    }
    while (start > 0 && TEditorText::IsWordChar(line[static_cast<std::size_t>(start - 1)])) --start;
    std::int32_t end = text_.Cursor().x;
    while (end < static_cast<std::int32_t>(line.size()) &&
           TEditorText::IsWordChar(line[static_cast<std::size_t>(end)])) {
        ++end;
    }
    return line.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

void TEditor::FindReplaceDialog(bool replace) {
    EditorSearch& search = TheEditorSearch();
    const std::string word = WordAtCursor();
    // The word and the detected scope go into the search settings before the dialog opens, so they
    // remain there even after a cancel.
    if (!word.empty()) search.text = word;
    if (app::GetEditorSettings().autoScopeDetect) search.inBlock = selecting_ && text_.BlockShown();
    replaceAll_ = false;
    if (replace) {
        Dlg::EditorReplaceData data{.text = search.text, .replacement = search.replacement.value_or("")};
        GiveCommon(search, data);
        data.options.Set(Dlg::EditorReplaceData::Options::Ask, search.ask);
        const CommandId answer = LoadedDialog(Dlg::EditorReplace).Exec(data);
        if (answer == Cmd::Cancel) return;
        TakeCommon(data, search);
        search.replacement = data.replacement;
        search.ask = data.options.Has(Dlg::EditorReplaceData::Options::Ask);
        replaceAll_ = answer == Cmd::Yes;
    } else {
        Dlg::EditorFindData data{.text = search.text};
        GiveCommon(search, data);
        data.options.Set(Dlg::EditorFindData::Options::AllCodePages, search.allCodePages);
        if (LoadedDialog(Dlg::EditorFind).Exec(data) == Cmd::Cancel) return;
        TakeCommon(data, search);
        // Having no replacement is what makes SearchAndReplace stop at the first hit. An empty
        // replacement is different: it replaces the hit with nothing.
        search.replacement.reset();
        search.allCodePages = data.options.Has(Dlg::EditorFindData::Options::AllCodePages);
    }
    const TPoint start = search.fromCursor ? text_.Cursor()
                         : search.backward ? TPoint{kMaxLineLength, text_.LineCount() - 1}
                                           : TPoint{0, 0};
    SearchAndReplace(start);
}

void TEditor::ShowHit(const SearchHit& hit, bool forward) {
    const TPoint at = hit.at;
    // The cursor lands on the far side of the hit in the search direction, so a search continued
    // from it doesn't meet the same hit.
    text_.SetCursor(forward ? text_.Advance(at, static_cast<std::int32_t>(hit.length)) : at);
    if (at.y >= delta_.y + size.y) delta_.y = at.y - size.y / 2;
    if (at.y < delta_.y) delta_.y = std::max(0, at.y - kScrollContext);
    // Scrolls sideways before the hit reaches the edge: with 80 columns and no scroll, a hit at 75
    // exceeds 70 and delta_.x becomes 35.
    if (at.x - delta_.x > size.x - kRightRoom) delta_.x = at.x - size.x / 2;
    if (at.x < delta_.x) delta_.x = std::max(0, at.x - kScrollContext);
    found_ = hit;
    UpdateScrollBars();
    DrawView();
}

// The question about a hit stands in the half of the desktop that the hit leaves free.
TRect TEditor::QuestionBounds() const {
    const TDesktop* desktop = Desktop();
    if (!desktop) return {};
    const int height = desktop->size.y;
    const int cursorRow = desktop->MakeLocal(MakeGlobal(text_.Cursor() - delta_)).y;
    // On a desktop 24 rows high, a cursor in row 12 or above puts the box at row 14, and a lower
    // one puts it at row 3. The lower limit of 0 matters for small desktops, where the subtraction
    // goes negative.
    const int top = std::max(0, cursorRow <= height / 2 ? (height + 4) / 2 : (height - 18) / 2);
    const int left = std::max(0, (desktop->size.x - kQuestionSize.x) / 2);
    return {left, top, left + kQuestionSize.x, top + kQuestionSize.y};
}

// Returns whether there was a hit, even if the user then declined to replace it or the text
// refused the change.
bool TEditor::SearchAndReplace(TPoint from) {
    const EditorSearch& search = TheEditorSearch();
    if (search.text.empty()) return false;
    if (search.inBlock && !text_.BlockShown()) {
        DrawView();
        return false;
    }
    selecting_ = false;
    // A local copy, so choosing all in the question holds for this run and leaves replaceAll_
    // alone.
    bool all = replaceAll_;
    bool found = false;
    bool cancelled = false;
    int count = 0;
    TProgressBox box(kProgressBounds, SearchHeading(search.text));
    box.OpenAfter(kTicksBeforeBox);
    int shownPercent = -1;
    // The box is updated just when the percentage changes; starting from -1 makes the first call
    // draw even 0. A cancel is remembered, and the false result tells the search to stop.
    const SearchProgress progress = [&](std::int32_t line) {
        const std::int32_t lines = text_.LineCount();
        if (const int percent = Percent(lines, line); percent != shownPercent) {
            shownPercent = percent;
            box.SetBar(1, line, lines);
            box.SetLine(2, IntToStr(percent) + '%');
        }
        cancelled = cancelled || box.CheckCancel();
        return !cancelled;
    };
    for (;;) {
        const std::optional<SearchHit> hit = FindText(text_, search, from, progress);
        if (!hit) break;
        found = true;
        if (!all || !search.replacement) ShowHit(*hit, !search.backward);
        if (!search.replacement) break;
        if (!all && search.ask) {
            // The progress box may not have opened yet, so it is shown again after the question
            // only if it was visible before.
            const bool boxShown = box.GetState(State::Visible) && box.owner;
            if (boxShown) box.Hide();
            const CommandId answer = MessageBoxRect(QuestionBounds(), GetString(Text::AskReplaceHit), {},
                                                    {BoxKind::Confirmation, kYesNoAllCancel});
            if (boxShown) box.Show();
            if (answer == Cmd::Cancel) break;
            if (answer == Cmd::No) {
                // The question comes again for the next hit, after this one or before it.
                found_.reset();
                // Continues beyond the declined hit: going forward, a hit at column 10 of length 3
                // resumes at 13.
                from = search.backward ? hit->at : hit->at + TPoint{static_cast<int>(hit->length), 0};
                continue;
            }
            if (answer == Cmd::Ok) all = true;  // all the others too
        }
        const TRect keptBlock = text_.block;
        TPoint after;
        const EditRefusal refusal = text_.ReplaceText(hit->at, hit->length, *search.replacement, all, &after);
        // Restores the block before the refusal is checked, so the selection is the same whether
        // or not the replacement succeeded.
        text_.block = keptBlock;
        if (refusal != EditRefusal::None) {
            Refuse(refusal);
            break;
        }
        ++count;
        text_.SetCursor(search.backward ? hit->at : after);
        // Going forward, the search resumes behind the inserted text, not the old hit. Otherwise
        // replacing "a" with "aa" would keep finding its own result.
        from = search.backward ? hit->at : after;
        found_.reset();
        // A question for each hit goes on to the next one; without it, one hit is replaced.
        if (!all && !search.ask) break;
    }
    box.Hide();
    found_.reset();
    // A cancelled search gives no such message, since the rest of the text was not looked at.
    if (!found && !cancelled) MessageBoxId(Text::SearchTextNotFound, {}, kInformationBox);
    if (all && count > 0) MessageBoxId(Text::ReplacedCount, {count}, kInformationBox);
    UpdateScrollBars();
    DrawView();
    return found;
}

}  // namespace editor
