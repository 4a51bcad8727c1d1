#include "tui/input/line_text.h"

#include <algorithm>

#include "core/text/letter_case.h"
#include "core/text/strings.h"

using namespace core;

namespace tui {
namespace {

enum class Run { Word, Delimiters };

Run RunOf(char c) { return IsWordSeparator(c) ? Run::Delimiters : Run::Word; }

int SkipLeft(std::string_view text, int position, Run run) {
    while (position > 0 && RunOf(text[position - 1]) == run) --position;
    return position;
}

int SkipRight(std::string_view text, int position, Run run) {
    while (position < std::ssize(text) && RunOf(text[position]) == run) ++position;
    return position;
}

}  // namespace

void LineText::Select(int from, int to) {
    selStart = std::min(from, to);
    selEnd = std::max(from, to);
}

void LineText::Clamp() {
    for (int* position : {&curPos, &firstPos, &selStart, &selEnd}) *position = std::clamp(*position, 0, Length());
    selStart = std::min(selStart, selEnd);
}

int LineText::WordLeft() const { return SkipLeft(data, SkipLeft(data, curPos, Run::Delimiters), Run::Word); }

int LineText::WordRight() const { return SkipRight(data, SkipRight(data, curPos, Run::Word), Run::Delimiters); }

void LineText::Erase(int from, int to) {
    data.erase(from, to - from);
    curPos = from;
    firstPos = std::min(firstPos, curPos);
    Deselect();
}

void LineText::DeleteSelect() {
    if (HasSelection()) Erase(selStart, selEnd);
}

void LineText::EraseRunLeft() {
    if (curPos > 0) Erase(SkipLeft(data, curPos, RunOf(data[curPos - 1])), curPos);
}

void LineText::InsertSelected(std::string_view text) {
    DeleteSelect();
    data.insert(curPos, text);
    Select(curPos, curPos + static_cast<int>(text.size()));
}

void LineText::Convert(int from, int to, Conversion conversion) {
    data.replace(from, to - from, conversion(data.substr(from, to - from)));
}

void LineText::ConvertWord(Conversion conversion) {
    Convert(SkipLeft(data, curPos, Run::Word), SkipRight(data, curPos, Run::Word), conversion);
}

void LineText::ToggleCase() {
    if (curPos == Length()) return;
    char& c = data[curPos++];
    c = UpCase(c) != c ? UpCase(c) : LowCase(c);
}

}  // namespace tui
