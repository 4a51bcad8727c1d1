#pragma once

#include <memory>
#include <string>

#include "app/history/history_entry.h"
#include "editor/highlight/highlight.h"
#include "editor/text/box_lines.h"
#include "editor/text/editor_text.h"
#include "editor/text/macros.h"
#include "editor/text/text_search.h"
#include "host/files/file.h"
#include "tui/views/view.h"

namespace tui {
class TScrollBar;
}

namespace editor {

class TEditorIndicator;
class TBookmarkIndicator;

// Whose text an editor holds: a file, the notes pad or the program's clipboard.
enum class EditorRole : std::uint8_t { File, Jotterix, Clipboard };

// The view of one text: it draws the text, its block and cursor, and turns keys, clicks and commands into the steps
// of its `TEditorText`. Its window owns the scroll bars and the indicators.
class TEditor : public tui::TView {
public:
    TEditor(const core::TRect& bounds, tui::TScrollBar* hScrollBar, tui::TScrollBar* vScrollBar, EditorRole role);
    // The stored form keeps where the text was and how it was edited, not the text: that is read from its file again.
    explicit TEditor(core::TStream& stream);
    void Store(core::TStream& stream) const override;
    void Awaken() override;

    void Draw() override;
    tui::Palette GetPalette() const override;
    void HandleEvent(tui::TEvent& event) override;
    void SetState(tui::State bit, bool enable) override;
    void ChangeBounds(const core::TRect& bounds) override;
    bool Valid(tui::CommandId command) override;

    // What the edit history keeps of the editor, and takes up again.
    app::EditorState EditState() const;
    void TakeEditState(const app::EditorState& state);

    // Files. A load that fails keeps the text that was there, and says why.
    bool LoadFile(const std::string& path);
    bool SaveFile();
    bool SaveFileAs();
    void AskLoadFile();
    void ReadBlockFile();
    const std::vector<TEditorMacro>& Macros() const { return macros_; }
    // Opens the file whose name stands at the cursor, found directly or through QV.SPF.
    void OpenNameUnderCursor();
    void WriteBlockFile();

    // Searching, with the settings that all editors share. True when the text was found.
    void FindReplaceDialog(bool replace);
    bool SearchAndReplace(core::TPoint from);

    TEditorText& Text() { return text_; }
    const TEditorText& Text() const { return text_; }
    const std::string& FileName() const { return fileName_; }
    void ForgetFileName();
    EditorRole Role() const { return role_; }
    bool LoadOk() const { return loadOk_; }
    core::TPoint Delta() const { return delta_; }
    void SetDelta(core::TPoint delta) { delta_ = delta; }
    std::string WindowTitle() const;
    LineDrawMode DrawingMode() const { return drawing_.mode; }

    // The scroll bars follow the cursor, and the menu and the status line the state of the text.
    void UpdateScrollBars();
    void UpdateCommands();

    TEditorIndicator* indicator = nullptr;
    TBookmarkIndicator* bookmarkBar = nullptr;
    // The items of the options menu whose texts tell on or off.
    std::function<void()> optionsChanged;

private:
    bool AskToClose();
    bool HandleKey(tui::TEvent& event);
    bool NextKeyOfSequence(tui::TEvent& next);
    bool DrawLineKey(host::Key key);
    bool ScrollKey(host::Key key);
    bool HandleCommand(tui::CommandId command, const tui::EventInfo& info);
    bool MoveCursor(host::Key key);
    void FollowSelection(core::TPoint before, bool mark = false);
    bool WordKey(host::Key key);
    void TrackMouse(tui::TEvent& event);
    void Refuse(EditRefusal refusal);
    // The program's clipboard, with its stored lines and the outside one when that is wanted, or with the outside one
    // alone. False when the block does not fit into memory.
    enum class ClipboardCopy { Both, Outside };
    bool CopyToClipboard(ClipboardCopy copy);
    void Paste(const std::vector<std::string>& lines);
    void CopyBlockToCursor(bool move);
    bool WriteContents(const std::string& path, bool append);
    static bool WriteTo(const TEditorText& text, const std::string& path, bool append);
    static bool WriteLines(const TEditorText& text, const std::string& path, bool append);
    void AfterLoad(const std::string& path);
    void LockFile();
    void UnlockFile() { lock_.reset(); }
    void ScrollToCursor();
    void ToggleOption(app::EditorOption option);
    void DrawLine(int row, std::int32_t line, bool showBlock);
    std::string WordAtCursor() const;
    void ShowHit(const SearchHit& hit, bool forward);
    core::TRect QuestionBounds() const;
    void GoToLine(std::int64_t number);
    void CalculateBlock();
    void PrintText(bool blockOnly);
    void SwitchToViewer();
    void AskMargins();
    void PlayMacro(char name);
    void PlayKeys(std::string_view keys);
    void MatchPair();
    void MatchKeywordPair();
    void InsertSpecialChar();
    static std::optional<std::int64_t> ParseLineNumber(std::string_view text);

    TEditorText text_;
    EditorRole role_;
    tui::TScrollBar* hScrollBar_;
    tui::TScrollBar* vScrollBar_;
    std::string fileName_;
    core::TPoint delta_;
    core::TPoint anchor_;  // the fixed end of a block marked with Shift or the mouse
    bool selecting_ = false;
    bool loadOk_ = true;
    bool savedOk_ = false;
    bool highlighting_ = false;
    bool replaceAll_ = false;
    bool rulerShown_ = false;  // while the right button is held
    std::string goToLineText_;
    BoxDrawing drawing_;
    std::vector<TEditorMacro> macros_;
    host::FilePtr lock_;
    app::EditorState storedState_;    // read from a stream, for `Awaken`
    std::uint8_t storedLineEnd_ = 0;  // an advisory lock on the file while it is edited, where the setup asks for one
                                      // // those that QV.HGL gives the file's kind
    std::optional<SearchHit> found_;  // shown in the block's colour until the next key
    THighlightRecord highlight_;
};

}  // namespace editor
