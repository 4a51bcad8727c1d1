/*
 * Draws a one-row view from the state of the TFileViewer it points to and turns mouse clicks on
 * that row into commands for the viewer. Draw builds the row as one string, and HandleEvent finds
 * the clicked field by column number alone, so the two must agree on the width of each field. The
 * view keeps no copy of what it shows: the data is read from the viewer at each drawing. Without a
 * viewer, Draw falls back to the base view and clicks are left alone.
 */
#include "editor/viewer/viewer_indicator.h"

#include "core/files/name_column.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "editor/viewer/file_viewer.h"
#include "resources/editor/common.h"
#include "resources/editor/viewer.h"
#include "resources/tui/commands.h"
#include "tui/views/frame.h"
#include "tui/views/window.h"

using namespace core;
using namespace tui;

namespace editor {
namespace {

constexpr char kDoubleLine = '\xCD';
constexpr char kSingleLine = '\xC4';
constexpr char kUnsetMark = '\xFA';
constexpr int kPassiveFrame = 1;
constexpr int kActiveFrame = 3;
constexpr int kDraggingFrame = 5;

// Indexed by the viewer's wrapMode, so the order must follow that enumeration. Each sign is three
// characters wide, which HandleEvent relies on for columns 1 to 3.
constexpr const char* kWrapSigns[] = {"<=>", ">=<", ">W<"};
// Indexed by charFilter; the common width of eight matches the click ranges in HandleEvent.
constexpr const char* kFilterSigns[] = {"{00-255}", "{32-127}", "{32-255}"};

}  // namespace

TViewerIndicator::TViewerIndicator(const TRect& bounds, TFileViewer* shown) : TView(bounds), viewer(shown) {
    growMode = {Grow::Top, Grow::Right, Grow::Bottom};
    eventMask = kMouseEvents;
}

TViewerIndicator::TViewerIndicator(TStream& stream) : TView(stream) { GetPeerViewPtr(stream, viewer); }

// Writes the base part and then the peer pointer, the same order in which the stream constructor
// reads them.
void TViewerIndicator::Store(TStream& stream) const {
    TView::Store(stream);
    PutPeerViewPtr(stream, viewer);
}

std::string TViewerIndicator::CodePageField() const {
    const Translation& translation = viewer->translation;
    // Padding a short table name to eight characters keeps the filter field behind it in its
    // place.
    if (translation.xltLoaded) return PadRight(FormatNameColumn(translation.xltName, 8), 8);
    return std::string(translation.CodePageName()) + "..   ";
}

std::string TViewerIndicator::FilterField() const { return kFilterSigns[static_cast<std::size_t>(viewer->charFilter)]; }

void TViewerIndicator::Draw() {
    auto* window = dynamic_cast<TWindow*>(owner);
    if (!viewer || !window || !window->frame) return TView::Draw();
    TFrame& frame = *window->frame;
    Attr colour = frame.GetColor(kActiveFrame);
    char line = kDoubleLine;
    // In an inactive window the row is a plain frame line without fields.
    if (!window->GetState(State::Active)) {
        TDrawBuffer passive(frame.GetColor(kPassiveFrame));
        passive.MoveChar(0, kSingleLine, frame.GetColor(kPassiveFrame), size.x);
        return WriteLine(0, passive);
    }
    if (window->GetState(State::Dragging)) {
        colour = frame.GetColor(kDraggingFrame);
        line = kSingleLine;
    }
    TDrawBuffer cells(colour);
    cells.MoveChar(0, line, colour, size.x);
    const TFileViewer& shown = *viewer;
    std::string text;
    const auto lineChars = [line](int count) { return std::string(static_cast<std::size_t>(count), line); };
    if (shown.displayMode == DisplayMode::Hex || shown.displayMode == DisplayMode::Sector) {
        const int perByte = shown.hexDigitsSide ? 2 : 1;
        // With hexDigitsSide set, two cursor columns make one byte. For a shown position of 256,
        // 16 bytes per line, row 2 and column 5 this gives 256 + 32 + 2 = 290, printed as
        // 00000122.
        const std::int64_t cursor =
            shown.ShownPosition() + std::int64_t{shown.cursorRow} * shown.bytesPerLine + shown.cursorCol / perByte;
        text = "[" + HexStr(static_cast<std::uint64_t>(cursor), 8) + ' ';
        // The ruler starts at the remainder of the position: at 261 with 16 bytes per line the
        // headings run from 05 to 14, in hexadecimal.
        const int alignment = static_cast<int>(shown.ShownPosition() % shown.bytesPerLine);
        for (int column = 0; column < shown.bytesPerLine; ++column) {
            text += HexByte(static_cast<std::uint8_t>(column + alignment)) + kSingleLine;
        }
        // The bracket replaces the separator after the last heading, so the ruler takes exactly
        // three characters per byte.
        text.back() = ']';
        text += lineChars(2) + CodePageField() + line + FilterField();
    } else {
        text = line + std::string(kWrapSigns[static_cast<std::size_t>(shown.wrapMode)]) + lineChars(2) + '<';
        for (const app::ViewerBookmark& mark : shown.bookmarks) {
            // The digit comes from the mark's index in the array, so the first one shows as 1; a
            // negative position means the bookmark is not set.
            text += mark.position >= 0 ? static_cast<char>('1' + (&mark - shown.bookmarks.data())) : kUnsetMark;
        }
        text += '>' + lineChars(2) + CodePageField() + line + FilterField() + line;
        const std::size_t rowAfter = static_cast<std::size_t>(std::max(shown.size.y, 0));
        // The end counts as shown when no line starts just below the last visible row and the
        // buffer reaches the end of the file. An empty file counts too and so shows 100 percent.
        const bool endShown =
            shown.fileSize == 0 || ((rowAfter >= shown.lineTable.size() || shown.lineTable[rowAfter].start < 0) &&
                                    shown.bufPos + std::ssize(shown.buffer) >= shown.fileSize);
        const int percent = endShown ? 100 : Percent(shown.fileSize, shown.ShownPosition());
        text += IntToStrWidth(percent, 3) + "% of " + FormatSize(shown.fileSize) + " Bytes" + line;
    }
    cells.MoveStr(0, text, colour);
    WriteLine(0, cells);
}

void TViewerIndicator::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what != EventKind::MouseDown || !viewer) return;
    const int x = MakeLocal(event.where).x;
    const int width = viewer->bytesPerLine * 3;
    if (viewer->displayMode == DisplayMode::Hex || viewer->displayMode == DisplayMode::Sector) {
        // The prefix takes 10 columns, the ruler three per byte and the line characters two, hence
        // 12. With 16 bytes per line the code page answers at columns 60 to 68.
        if (x >= width + 12 && x <= width + 20) SendCommand(viewer, Cmd::NextCodePage);
        if (x >= width + 21 && x <= width + 28) SendCommand(viewer, Cmd::NextCharFilter);
    } else if (x >= 1 && x <= 3) {
        SendCommand(viewer, Cmd::NextWrapMode);
    } else if (x >= 7 && x <= 15) {
        // The bookmarks follow the opening bracket in column 6, so column 7 is number 1.
        const int number = x - 6;
        if (event.buttons.Has(MouseButton::Right)) {
            PutCommand(Cmd::SetBookmark1 + (number - 1));
        } else if (viewer->bookmarks[static_cast<std::size_t>(number) - 1].position >= 0) {
            SendCommand(viewer, Cmd::GoToBookmark1 + (number - 1));
        }
    } else if (x >= 19 && x <= 27) {
        SendCommand(viewer, Cmd::NextCodePage);
    } else if (x >= 28 && x <= 35) {
        SendCommand(viewer, Cmd::NextCharFilter);
    }
    // The click is consumed even when it hit no field.
    ClearEvent(event);
}

}  // namespace editor
