#pragma once

#include <string>
#include <vector>

#include "tui/views/view.h"

namespace editor {

class TEditor;

// The parts of the indicator that a click acts on.
enum class IndicatorPart { None, Place, Code, Mode, LineEnd, CodePage, Bookmarks };

// The indicator's text and where each of its parts stands in it, [first, end). The drawing and the clicks both use it,
// so that a click acts on the part drawn under the mouse.
struct TIndicatorLayout {
    struct Span {
        IndicatorPart part;
        int first;
        int end;
    };
    std::string text;
    std::vector<Span> parts;
};

// The bottom frame line of an editor window: the modified mark, the line and column, the code of the character under
// the cursor, the kind of block, the line ends, the code page and the bookmarks. A click on a part changes it.
class TEditorIndicator : public tui::TView {
public:
    TEditorIndicator(const core::TRect& bounds, TEditor* editor);
    explicit TEditorIndicator(core::TStream& stream);
    void Store(core::TStream& stream) const override;

    void Draw() override;
    void HandleEvent(tui::TEvent& event) override;

    // The text with the frame's filler, for a window of this state, and the parts that a click acts on.
    static TIndicatorLayout Layout(const TEditor& editor, char filler);

private:
    TEditor* editor_;
};

// The left frame column of an editor window, with the digit of each bookmark on its line.
class TBookmarkIndicator : public tui::TView {
public:
    TBookmarkIndicator(const core::TRect& bounds, TEditor* editor);
    explicit TBookmarkIndicator(core::TStream& stream);
    void Store(core::TStream& stream) const override;

    void Draw() override;

private:
    TEditor* editor_;
};

}  // namespace editor
