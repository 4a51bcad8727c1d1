#include "editor/edit/editor_indicator.h"

#include <string>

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

// Where the parts stand in the text, counted from its start.
constexpr int kGripCells = 2;
struct Part {
    int first;
    int last;
};
constexpr Part kPlacePart{2, 12};
constexpr Part kLineEndPart{24, 27};
constexpr Part kModePart{20, 22};
constexpr Part kCodePagePart{29, 31};
constexpr Part kBookmarkPart{35, 43};

bool WindowActive(const TView& view) { return view.owner && view.owner->GetState(State::Active); }
bool WindowDragged(const TView& view) { return view.owner && view.owner->GetState(State::Dragging); }

std::string Padded(std::string text, std::size_t width, char filler, bool right) {
    if (text.size() < width) text.insert(right ? 0 : text.size(), width - text.size(), filler);
    return text;
}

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

int FrameColour(const TView& view) {
    if (WindowDragged(view)) return kDraggingColour;
    return WindowActive(view) ? kActiveColour : kPassiveColour;
}

}  // namespace

TEditorIndicator::TEditorIndicator(const TRect& bounds, TEditor* editor) : TView(bounds), editor_(editor) {
    eventMask = EventKind::MouseDown;
    growMode = {Grow::Top, Grow::Right, Grow::Bottom};
}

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

std::string TEditorIndicator::Text(const TEditor& editor, char f) {
    const TEditorText& text = editor.Text();
    const TPoint at = text.Cursor();
    std::string out;
    out += text.Modified() ? std::string{kModifiedMark, f} : std::string(2, f);
    out += Padded(std::to_string(text.FileLineOf(at.y)), 7, f, true) + ":" +
           Padded(std::to_string(at.x + 1), 3, f, false) + f;
    const std::string stored =
        text.ConvertLine(text.GetLine(at.y).substr(0, static_cast<std::size_t>(at.x + 1)), false);
    const int code = at.x < static_cast<int>(stored.size()) ? static_cast<std::uint8_t>(stored[at.x]) : 0;
    out += "[" + Padded(std::to_string(code), 3, '0', true) + "]" + f;
    switch (editor.DrawingMode()) {
        case LineDrawMode::Single: out += "{\xC5}"; break;
        case LineDrawMode::Double: out += "{\xCE}"; break;
        default: out += std::string("(") + (text.columnBlock ? kColumnBlockMark : kStreamBlockMark) + ")";
    }
    const LineEndStyle style =
        text.lineEndStyle == LineEndStyle::Undecided
            ? static_cast<LineEndStyle>(static_cast<int>(app::GetEditorSettings().defaultLineEnd) + 1)
            : text.lineEndStyle;
    out += f + LineEndName(style, f);
    static constexpr const char* kCodePages[] = {"DOS", "WIN", "KOI"};
    out += f;
    out += kCodePages[static_cast<int>(text.codePage) - 1];
    out += f;
    if (app::GetEditorSettings().fastBookmark) {
        out += std::string(2, f) + "<";
        for (int mark = 1; mark < kMarkCount; ++mark) {
            out += text.marks[static_cast<std::size_t>(mark)].y >= 0 ? static_cast<char>('0' + mark) : kUnsetBookmark;
        }
        out += ">";
    }
    return out;
}

void TEditorIndicator::Draw() {
    const bool active = WindowActive(*this) && !WindowDragged(*this);
    const char filler = active ? kActiveFrame : kPassiveFrame;
    const Attr colour = owner ? owner->GetColor(FrameColour(*this)) : 0;
    TDrawBuffer buffer;
    buffer.MoveChar(0, filler, colour, size.x);
    if (WindowActive(*this) && editor_) buffer.MoveStr(0, Text(*editor_, filler), colour);
    WriteLine(0, 0, size.x, 1, buffer);
}

void TEditorIndicator::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what != EventKind::MouseDown || !editor_) return;
    const int x = MakeLocal(event.where).x;
    if (x >= size.x - kGripCells) return;
    const TEditorText& text = editor_->Text();
    CommandId command = kNoCommand;
    if (x >= kPlacePart.first && x <= kPlacePart.last) {
        command = Cmd::GoToLineNumber;
    } else if (x >= kModePart.first && x <= kModePart.last) {
        command = Cmd::EditorToggleBlockKind;
    } else if (x >= kCodePagePart.first && x <= kCodePagePart.last) {
        command = Cmd::EditorNextCodePage;
    } else if (x >= kLineEndPart.first && x <= kLineEndPart.last) {
        switch (text.lineEndStyle) {
            case LineEndStyle::CrLf: command = Cmd::EditorLineEndLf; break;
            case LineEndStyle::Lf: command = Cmd::EditorLineEndCr; break;
            case LineEndStyle::Cr: command = Cmd::EditorLineEndLfCr; break;
            default: command = Cmd::EditorLineEndCrLf;
        }
    } else if (x >= kBookmarkPart.first && x <= kBookmarkPart.last && app::GetEditorSettings().fastBookmark) {
        const int mark = x - kBookmarkPart.first + 1;
        if (event.buttons.Has(host::MouseButton::Right)) {
            command = Cmd::SetBookmark1 + (mark - 1);
        } else if (text.marks[static_cast<std::size_t>(mark)].y >= 0) {
            command = Cmd::GoToBookmark1 + (mark - 1);
        }
    }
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
    const Attr swapped = static_cast<Attr>((colour << 4 | colour >> 4) & 0xFF);
    for (int row = 0; row < size.y; ++row) {
        TDrawBuffer buffer;
        buffer.MoveChar(0, side, colour);
        if (editor_ && app::GetEditorSettings().showBookmarks) {
            const std::int32_t line = editor_->Delta().y + row;
            for (int mark = 1; mark < kMarkCount; ++mark) {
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
