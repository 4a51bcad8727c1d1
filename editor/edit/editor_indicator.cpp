/*
 * Draws two pieces of an editor window's frame, the bottom line and the left column, and turns
 * clicks on the bottom line into editor commands. Layout builds the line's text together with the
 * cell span of each clickable part; Draw paints that text, and HandleEvent looks the clicked
 * column up in the same spans. A click changes no state here but is put to the editor as a
 * command. Both views hold a pointer to the editor, stored in streams as a peer reference, and
 * check it for null before use.
 */
#include "editor/edit/editor_indicator.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "app/settings/editor_settings.h"
#include "core/streams/stream.h"
#include "editor/edit/editor_view.h"
#include "resources/editor/common.h"
#include "resources/editor/editor.h"
#include "tui/views/group.h"

namespace editor {

using namespace core;
using namespace tui;

namespace {

// Each mark is a single byte. Clicks treat a byte offset in the text as a column, so a longer mark
// would shift the parts after it.
constexpr char kModifiedMark = '\x0F';
constexpr char kActiveFrame = '\xCD';
constexpr char kPassiveFrame = '\xC4';
constexpr char kActiveSide = '\xBA';
constexpr char kPassiveSide = '\xB3';
constexpr char kUnsetBookmark = '\xFA';
constexpr char kColumnBlockMark = '\x12';
constexpr char kStreamBlockMark = '\x1D';

// Frame colours of the window: passive, active, dragging.
constexpr int kPassiveColour = 2;
constexpr int kActiveColour = 3;
constexpr int kDraggingColour = 5;

// The last cells of the line belong to the frame, which resizes the window from there.
constexpr int kGripCells = 2;
// The cells of the line number, the column and the character code.
constexpr std::size_t kLineCells = 7;
constexpr std::size_t kColumnCells = 3;
constexpr std::size_t kCodeCells = 3;

bool WindowActive(const TView& view) { return view.owner && view.owner->GetState(State::Active); }
bool WindowDragged(const TView& view) { return view.owner && view.owner->GetState(State::Dragging); }

// Text longer than the width is kept whole, so a column above 999 moves the parts behind it. With
// right set the filler goes in front: "42" in seven cells gets five fillers before it.
std::string Padded(std::string text, std::size_t width, char filler, bool right) {
    if (text.size() < width) text.insert(right ? 0 : text.size(), width - text.size(), filler);
    return text;
}

// Each name fills four cells, so the parts after it stay in place when the style changes.
std::string LineEndName(LineEndStyle style, char filler) {
    const std::string f(1, filler);
    switch (style) {
        case LineEndStyle::CrLf: return "CrLf";
        case LineEndStyle::Cr: return f + "Cr" + f;
        case LineEndStyle::Lf: return f + "Lf" + f;
        case LineEndStyle::LfCr: return "LfCr";
        default: return "::::";
    }
}

// Dragging is tested first, so it wins over the active colour.
int FrameColour(const TView& view) {
    if (WindowDragged(view)) return kDraggingColour;
    return WindowActive(view) ? kActiveColour : kPassiveColour;
}

}  // namespace

TEditorIndicator::TEditorIndicator(const TRect& bounds, TEditor* editor) : TView(bounds), editor_(editor) {
    eventMask = EventKind::MouseDown;
    growMode = {Grow::Top, Grow::Right, Grow::Bottom};
}

// Reads the base part and then the editor, in the order Store writes them; the two must change
// together.
TEditorIndicator::TEditorIndicator(TStream& stream) : TView(stream) { GetPeerViewPtr(stream, editor_); }

void TEditorIndicator::Store(TStream& stream) const {
    TView::Store(stream);
    PutPeerViewPtr(stream, editor_);
}

TBookmarkIndicator::TBookmarkIndicator(TStream& stream) : TView(stream) { GetPeerViewPtr(stream, editor_); }

void TBookmarkIndicator::Store(TStream& stream) const {
    TView::Store(stream);
    PutPeerViewPtr(stream, editor_);
}

TIndicatorLayout TEditorIndicator::Layout(const TEditor& editor, char f) {
    const TEditorText& text = editor.Text();
    const TPoint at = text.Cursor();
    TIndicatorLayout layout;
    // A span runs from the text length before the append to the length after it. The two leading
    // cells are followed by eleven for line, colon and column, so Place is usually [2, 13) and
    // Code, after one filler, [14, 19).
    const auto add = [&layout](IndicatorPart part, std::string_view cells) {
        const int first = static_cast<int>(layout.text.size());
        layout.text += cells;
        if (part != IndicatorPart::None) layout.parts.push_back({part, first, static_cast<int>(layout.text.size())});
    };
    add(IndicatorPart::None, text.Modified() ? std::string{kModifiedMark, f} : std::string(2, f));
    add(IndicatorPart::Place, Padded(std::to_string(text.FileLineOf(at.y)), kLineCells, f, true) + ":" +
                                  Padded(std::to_string(at.x + 1), kColumnCells, f, false));
    add(IndicatorPart::None, std::string(1, f));
    // The code comes from the converted line, cut just after the cursor's character. A cursor past
    // the end gives 0, shown as [000], and the unsigned cast keeps high bytes positive: 0xE0 shows
    // as 224.
    const std::string stored =
        text.ConvertLine(text.GetLine(at.y).substr(0, static_cast<std::size_t>(at.x + 1)), false);
    const int code = at.x < static_cast<int>(stored.size()) ? static_cast<std::uint8_t>(stored[at.x]) : 0;
    add(IndicatorPart::Code, "[" + Padded(std::to_string(code), kCodeCells, '0', true) + "]");
    add(IndicatorPart::None, std::string(1, f));
    switch (editor.DrawingMode()) {
        case LineDrawMode::Single: add(IndicatorPart::Mode, "{\xC5}"); break;
        case LineDrawMode::Double: add(IndicatorPart::Mode, "{\xCE}"); break;
        default:
            add(IndicatorPart::Mode, std::string("(") + (text.columnBlock ? kColumnBlockMark : kStreamBlockMark) + ")");
    }
    // While the text has no decided style, the default from the settings is shown. Its numbers run
    // one below those of LineEndStyle, so both enumerations must keep matching orders.
    const LineEndStyle style =
        text.lineEndStyle == LineEndStyle::Undecided
            ? static_cast<LineEndStyle>(static_cast<int>(app::GetEditorSettings().defaultLineEnd) + 1)
            : text.lineEndStyle;
    add(IndicatorPart::None, std::string(1, f));
    add(IndicatorPart::LineEnd, LineEndName(style, f));
    static constexpr std::array<std::pair<CodePage, std::string_view>, 3> kCodePages{
        {{CodePage::Dos, "DOS"}, {CodePage::Windows, "WIN"}, {CodePage::Koi8, "KOI"}}};
    // A code page outside the table adds neither a name nor fillers, so there is nothing to click
    // and the bookmarks start five cells earlier.
    for (const auto& [page, name] : kCodePages) {
        if (page != text.codePage) continue;
        add(IndicatorPart::None, std::string(1, f));
        add(IndicatorPart::CodePage, name);
        add(IndicatorPart::None, std::string(1, f));
    }
    if (app::GetEditorSettings().fastBookmark) {
        add(IndicatorPart::None, std::string(1, f) + "<");
        std::string digits;
        // Slot 0 is skipped, and a negative y means an unset mark. One cell per mark lets
        // HandleEvent compute the number from the column.
        for (int mark = 1; mark < kMarkCount; ++mark) {
            digits +=
                text.marks[static_cast<std::size_t>(mark)].y >= 0 ? static_cast<char>('0' + mark) : kUnsetBookmark;
        }
        add(IndicatorPart::Bookmarks, digits);
        add(IndicatorPart::None, ">");
    }
    return layout;
}

void TEditorIndicator::Draw() {
    const bool active = WindowActive(*this) && !WindowDragged(*this);
    const char filler = active ? kActiveFrame : kPassiveFrame;
    const Attr colour = owner ? owner->GetColor(FrameColour(*this)) : 0;
    TDrawBuffer buffer;
    buffer.MoveChar(0, filler, colour, size.x);
    // Tests the window's active state alone, so the text stays visible during a drag although the
    // filler is then the passive one.
    if (WindowActive(*this) && editor_) buffer.MoveStr(0, Layout(*editor_, filler).text, colour);
    WriteLine(0, 0, size.x, 1, buffer);
}

void TEditorIndicator::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what != EventKind::MouseDown || !editor_) return;
    const int x = MakeLocal(event.where).x;
    if (x >= size.x - kGripCells) return;
    const TEditorText& text = editor_->Text();
    // The filler passed here need not match the drawn one, since both are one cell wide and give
    // equal spans.
    const TIndicatorLayout layout = Layout(*editor_, kActiveFrame);
    const auto part = std::ranges::find_if(layout.parts, [x](const auto& p) { return x >= p.first && x < p.end; });
    if (part == layout.parts.end()) return;
    CommandId command = kNoCommand;
    switch (part->part) {
        case IndicatorPart::Place: command = Cmd::EditorGoToLine; break;
        case IndicatorPart::Code: command = Cmd::EditorSpecialChar; break;
        case IndicatorPart::Mode: command = Cmd::EditorToggleBlockKind; break;
        case IndicatorPart::CodePage: command = Cmd::EditorNextCodePage; break;
        case IndicatorPart::LineEnd:
            switch (text.lineEndStyle) {
                case LineEndStyle::CrLf: command = Cmd::EditorLineEndLf; break;
                case LineEndStyle::Lf: command = Cmd::EditorLineEndCr; break;
                case LineEndStyle::Cr: command = Cmd::EditorLineEndLfCr; break;
                default: command = Cmd::EditorLineEndCrLf;
            }
            break;
        case IndicatorPart::Bookmarks: {
            // The first cell is mark 1: with the part starting at column 35, a click at 37 gives
            // mark 3 and adds 2 to the first command. The bookmark commands must therefore be
            // numbered consecutively.
            const int mark = x - part->first + 1;
            if (event.buttons.Has(host::MouseButton::Right)) {
                command = Cmd::SetBookmark1 + (mark - 1);
            } else if (text.marks[static_cast<std::size_t>(mark)].y >= 0) {
                command = Cmd::GoToBookmark1 + (mark - 1);
            }
            break;
        }
        case IndicatorPart::None: break;
    }
    // A left click on an unset bookmark ends here, with the event left uncleared.
    if (command == kNoCommand) return;
    editor_->PutCommand(command);
    ClearEvent(event);
}

TBookmarkIndicator::TBookmarkIndicator(const TRect& bounds, TEditor* editor) : TView(bounds), editor_(editor) {
    growMode = Grow::Bottom;
    eventMask = {};
}

void TBookmarkIndicator::Draw() {
    const bool active = WindowActive(*this) && !WindowDragged(*this);
    const char side = active ? kActiveSide : kPassiveSide;
    const Attr colour = owner ? owner->GetColor(FrameColour(*this)) : 0;
    // Swaps the two halves of the colour byte, so 0x1F becomes 0xF1; the mask drops the bits
    // shifted above it.
    const Attr swapped = static_cast<Attr>((colour << 4 | colour >> 4) & 0xFF);
    for (int row = 0; row < size.y; ++row) {
        TDrawBuffer buffer;
        buffer.MoveChar(0, side, colour);
        if (editor_ && app::GetEditorSettings().showBookmarks) {
            const std::int32_t line = editor_->Delta().y + row;
            for (int mark = 1; mark < kMarkCount; ++mark) {
                // When several bookmarks share a line, the lowest number is drawn.
                if (editor_->Text().marks[static_cast<std::size_t>(mark)].y == line) {
                    buffer.MoveChar(0, static_cast<char>('0' + mark), swapped);
                    break;
                }
            }
        }
        WriteLine(0, row, 1, 1, buffer);
    }
}

}  // namespace editor
