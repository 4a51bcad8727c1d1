/*
 * Wraps a text to the width of its view and draws it, with a variant whose text comes from a
 * format. `WrapText` cuts the lines one at a time, and `Draw` takes its text from the virtual
 * `GetText`, so the variant shows its filled-in string by the same path. The lines are views into
 * the text given, which has to outlive them.
 */
#include "tui/dialogs/static_text.h"

#include <algorithm>

#include "core/streams/stream.h"
#include "tui/views/dialog_data.h"

using namespace core;

namespace tui {
namespace {

constexpr std::uint8_t kPalette[] = {6};
constexpr char kCentreMark = '\x03';

bool SkipChar(std::string_view& text, char c) {
    if (!text.starts_with(c)) return false;
    text.remove_prefix(1);
    return true;
}

// As many whole words as fit, or else as much of the first one.
std::size_t FirstLineLength(std::string_view text, std::size_t width) {
    // One character more than fits shows whether a word ends right at the edge: for "one two" in
    // width 3 the fourth is the blank, and the whole of "one" is kept.
    const std::string_view candidate = text.substr(0, width + 1);
    const std::string_view paragraph = candidate.substr(0, candidate.find('\r'));
    if (paragraph.size() <= width) return paragraph.size();
    const std::size_t lastBlank = paragraph.rfind(' ');
    const std::size_t wordEnd = lastBlank == text.npos ? text.npos : paragraph.find_last_not_of(' ', lastBlank);
    return wordEnd == text.npos ? width : wordEnd + 1;
}

}  // namespace

std::vector<WrappedLine> WrapText(std::string_view text, int width) {
    std::vector<WrappedLine> lines;
    bool centred = false;
    while (!text.empty() && width > 0) {
        // The mark holds for the further lines of its paragraph too, until a CR resets it.
        centred |= SkipChar(text, kCentreMark);
        const std::size_t length = FirstLineLength(text, width);
        lines.push_back({text.substr(0, length), centred});
        // Blanks at the break are dropped; if nothing else is left, the minimum turns `npos` into
        // the length of the text.
        text.remove_prefix(std::min(text.find_first_not_of(' ', length), text.size()));
        if (SkipChar(text, '\r')) {
            SkipChar(text, '\n');
            centred = false;
        }
    }
    return lines;
}

TStaticText::TStaticText(const TRect& bounds, std::string shownText) : TView(bounds), text(std::move(shownText)) {}

TStaticText::TStaticText(TStream& stream) : TView(stream), text(stream.ReadStr()) {}

void TStaticText::Store(TStream& stream) const {
    TView::Store(stream);
    stream.WriteStr(text);
}

void TStaticText::SetText(std::string shownText) {
    text = std::move(shownText);
    DrawView();
}

void TStaticText::Draw() {
    const Attr color = GetColor(1);
    const std::string shown = GetText();
    const std::vector<WrappedLine> lines = WrapText(shown, size.x);
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer row(color);
        if (y < std::ssize(lines)) {
            const auto [words, centred] = lines[y];
            row.MoveStr(centred ? (size.x - static_cast<int>(words.size())) / 2 : 0, words, color);
        }
        WriteLine(y, row);
    }
}

Palette TStaticText::GetPalette() const { return kPalette; }

TParamText::TParamText(const TRect& bounds, std::string format)
    : TStaticText(bounds, std::move(format)), formatted_(FormatStr(text, {})) {}

TParamText::TParamText(TStream& stream)
    : TStaticText(stream), paramCount_(stream.Read<std::uint16_t>()), formatted_(FormatStr(text, {})) {
    // `param_` holds a single text, so a larger count is refused.
    if (paramCount_ > 1) stream.Reject();
}

void TParamText::Store(TStream& stream) const {
    TStaticText::Store(stream);
    stream.Write<std::uint16_t>(paramCount_);
}

void TParamText::SetParams(FormatArgs params) {
    formatted_ = FormatStr(text, params);
    DrawView();
}

void TParamText::GetData(DialogData& data) const {
    // Without a parameter nothing is added, in step with `DataSize`, which is then 0.
    if (paramCount_ > 0) data.AddText(param_);
}

void TParamText::SetData(DialogData& data) {
    if (paramCount_ == 0) return;
    param_ = data.TakeText();
    SetParams({param_});
}

}  // namespace tui
