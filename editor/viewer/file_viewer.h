#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/history/history_entry.h"
#include "core/streams/stream.h"
#include "core/text/numbers.h"
#include "editor/highlight/highlight.h"
#include "editor/viewer/screen_lines.h"
#include "editor/xlt/translation.h"
#include "panels/window/collapsible_view.h"

namespace tui {
class TLongScrollBar;
}

namespace editor {

class TViewerIndicator;

enum class DisplayMode : std::int16_t {
    Text = 0,
    Hex = 1,
    Dump = 2,
    Sector = 3,  // the disk editor's, which the viewer's own code treats as Hex
};

// A line of the screen, as an offset into the window of the file that is held.
struct ViewerLine {
    int start = -1;  // -1: no line
    int length = 0;
};

// What the viewer is given to show. A stream of its own comes with a name of a single blank.
struct ViewerSource {
    std::string fileName;
    std::string title;      // the name shown; empty for the file name
    bool tempCopy = false;  // the file is a temporary copy of something else, which the viewer erases when it closes
};

// Shows a file, or any stream, of any size without loading it: only a window of at most 32 KiB of it is held, with the
// starts of the screen's lines in it. Text, wrapped text, a hexadecimal dump that can be edited, and a plain dump, all
// through a translation table. The quick view of a panel and the views of other tools are this view too.
class TFileViewer : public panels::TCollapsibleView {
public:
    static constexpr int kWindowSize = 32768;
    static constexpr int kBookmarkCount = app::kBookmarkCount;

    // Without a stream, opens `source` (when it names anything); with one, shows it.
    TFileViewer(const core::TRect& bounds, std::unique_ptr<core::TStream> stream, const ViewerSource& source,
                tui::TLongScrollBar* scrollBar, bool embedded, DisplayMode mode);
    explicit TFileViewer(core::TStream& stream);
    ~TFileViewer() override;
    void Store(core::TStream& stream) const override;

    // False, with nothing shown, when the file cannot be opened.
    bool OpenFile(const ViewerSource& source, bool reopen = true);
    // Makes the byte at `position` the top of the screen.
    virtual void SetPosition(std::int64_t position);
    virtual void LinesForward(int count);
    virtual void LinesBack(int count);
    virtual void BuildLineTable();

    void ChangeBounds(const core::TRect& bounds) override;
    void Draw() override;
    tui::Palette GetPalette() const override;
    void HandleEvent(tui::TEvent& event) override;
    void SetState(tui::State bit, bool enable) override;
    bool Valid(tui::CommandId command) override;
    void Collapse() override;
    void Expand() override;

    // Offers edited bytes to be written back; true when the user cancels, so that the caller stops.
    bool SaveChanges();
    // Writes the whole stream into a file; false when that did not happen.
    bool CopyToFile(const std::string& name);
    // What the view history keeps of the viewer, and how it takes that up again.
    app::FileViewerState SavedState() const;
    void TakeState(const app::FileViewerState& state);
    // Loads a table of XLT\ by name; an empty name gives the table of the code page.
    void LoadXltTable(std::string_view name, bool redraw);

    std::int64_t ShownPosition() const { return bufPos + top; }
    bool IsOpen() const { return !buffer.empty() || (stream_ && fileSize == 0); }
    const std::string& FileName() const { return fileName; }
    const std::string& Title() const { return title; }
    core::TStream* Stream() const { return stream_.get(); }

    // The stream form and the view history keep these.
    bool titleNamesOther = false;
    bool readOnly = false;
    std::string fileName;
    std::string title;
    int leftColumn = 0;
    DisplayMode displayMode = DisplayMode::Text;
    int bytesPerLine = 16;
    bool showFound = false;
    std::int64_t foundPos = 0;
    tui::TLongScrollBar* scrollBar = nullptr;
    WrapMode wrapMode = WrapMode::None;
    std::vector<ViewerLine> lineTable;  // a line more than the view has rows
    std::vector<std::uint8_t> buffer;   // the window of the file, from `bufPos` on
    std::int64_t bufPos = 0;
    std::int64_t fileSize = 0;
    int cursorCol = 0;  // of the hexadecimal cursor, in nibbles on the digits side
    int cursorRow = 0;
    TViewerIndicator* indicator = nullptr;
    int top = 0;  // offset in `buffer` of the first byte shown
    int lastLine = 0;
    bool deleteOnClose = false;
    bool openOk = true;
    bool embedded = false;
    bool scrollBarPending = false;
    bool hexDigitsSide = false;
    bool modified = false;
    core::DumpFilter charFilter = core::DumpFilter::None;
    Translation translation;
    bool codePageDecided = false;
    std::array<app::ViewerBookmark, kBookmarkCount> bookmarks;
    bool ctrlKPending = false;
    bool ctrlQPending = false;
    bool highlighting = false;
    THighlightRecord highlight;

protected:
    // Where the hexadecimal digits begin, after the address.
    int HexColumn() const { return addressWidth_ + 2; }
    int LastHexColumn() const { return (hexDigitsSide ? 2 : 1) * bytesPerLine - 1; }
    void UpdateBytesPerLine();
    void SendScrollValue();
    LineRules Rules() const;

private:
    int BufSize() const { return static_cast<int>(buffer.size()); }
    bool ReadWindow();
    void MeasureStream();
    void SetBufferSize();
    int ScreenLineAbove(int offset) const;
    void ResetStaleTop();
    void MeasureLines(int from);
    bool GuessCodePage();
    void DecideCodePage();

    using ViewerColours = std::array<tui::Attr, 9>;
    void DrawText(const ViewerColours& colours);
    void DrawHex(const ViewerColours& colours);
    void DrawDump(const ViewerColours& colours);
    int FoundRow() const;
    std::string HexRow(std::int64_t address, std::span<const std::uint8_t> bytes) const;
    bool KeepHexCursorInView();

    // The commands of viewer_commands.cpp.
    bool HandleCommand(tui::TEvent& event);
    bool HandleKey(tui::TEvent& event);
    void HandleBroadcast(tui::TEvent& event);
    void TrackMouse(tui::TEvent& event);
    void GoToPlace();
    void OpenInEditor();
    void ToggleBookmark(int number);
    void GoToBookmark(int number);
    void TypeHex(char character);
    void SearchDialog();
    void SearchAgain(bool reverse);
    void GoToEnd();
    void NextDisplayMode();
    void SaveCopy();
    bool WriteBack();
    bool ConfirmEditingCopy();
    std::string NamePartOfTitle() const;

    std::unique_ptr<core::TStream> stream_;
    int addressWidth_ = 8;
};

// Every panel that shows the directory reads it again.
void TellPanelsOfChange(std::string_view directory);

// The dialog data of the search, which all viewers share.
struct ViewerSearchState {
    std::string text;
    bool caseSensitive = false;
    bool wholeWords = false;
    bool allCodePages = false;
    bool backward = false;
    bool lastBackward = false;  // how `foundPos` was left by the last search
};
ViewerSearchState& ViewerSearch();
// Its stored form, of 255 bytes.
void StoreViewerSearch(core::TStream& stream);
void LoadViewerSearch(core::TStream& stream);

// The quick view in a half of the two-panel window.
class TQuickViewer : public TFileViewer {
public:
    using TFileViewer::TFileViewer;

    void ChangeBounds(const core::TRect& bounds) override;
    tui::Palette GetPalette() const override;
};

// A viewer in a dialog of another tool, over a stream that the tool gives it.
class TDialogViewer : public TFileViewer {
public:
    using TFileViewer::TFileViewer;

    tui::Palette GetPalette() const override;
};

}  // namespace editor
