#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "tui/input/line_text.h"
#include "tui/input/validators.h"
#include "tui/views/view.h"

namespace tui {

// An editor of one line. It broadcasts `Cmd::InputLineChanged` to its owner after each edit. With `Option::HiddenText`
// it takes a password, which neither shows nor leaves the line by any key.
//
// Its dialog data is the text, or a number if its validator says so.
class TInputLine : public TView {
public:
    TInputLine(const core::TRect& bounds, int maxLength);
    explicit TInputLine(core::TStream& stream);

    void Store(core::TStream& stream) const override;

    const std::string& GetText() const { return line.data; }
    // Shows a text, cut to `maxLen`, all selected.
    void SetText(std::string_view text);
    // Puts the cursor at the start, and selects all or nothing.
    void SelectAll(bool enable);
    // Moves the cursor, drops the selection and scrolls the cursor into sight.
    void SetCurPos(int position);
    // Replaces the selection, as pasting does. What the validator refuses changes nothing.
    void InsertText(std::string_view text);
    // As typing does.
    void InsertChar(char c);
    // Takes a text that was edited elsewhere, such as in a hexadecimal editor, if the validator accepts it as typed.
    bool TypeText(std::string text);
    void DeleteSelect();
    void SetValidator(std::unique_ptr<TValidator> newValidator) { validator = std::move(newValidator); }

    int DataSize() const override { return 1; }
    void GetData(DialogData& data) const override;
    void SetData(DialogData& data) override;
    void Draw() override;
    Palette GetPalette() const override;
    PasteMode GetPasteMode() const override { return PasteMode::Line; }
    void HandleEvent(TEvent& event) override;
    void SetState(State bit, bool enable) override;
    bool Valid(CommandId command) override;

    LineText line;
    int maxLen = 0;
    int margin = 1;  // the cells at each end that hold the scroll arrows
    std::unique_ptr<TValidator> validator;

protected:
    // How a line is drawn.
    struct Look {
        Attr text;
        Attr selection;
        Attr left;
        Attr right;
        char leftChar = ' ';
        char rightChar = ' ';
    };

    bool Overwriting() const;
    void DrawWith(const Look& look);
    // Scrolls the cursor into sight, tells the owner and redraws.
    void Changed();

private:
    // The first key of a pair.
    enum class Prefix { None, Block, Quick };
    // What a key does to the selection.
    enum class Outcome { NotHandled, Deselect, KeepSelection };

    bool Hidden() const { return options.Has(Option::HiddenText); }
    bool CanScroll(int delta) const;
    int MouseDelta(core::TPoint where) const;
    int MousePos(core::TPoint where) const;
    void HandleMouse(TEvent& event);
    void DragSelection(TEvent& event);
    void HandleCommand(TEvent& event);
    void HandleKey(TEvent& event);
    Outcome RunKey(host::Key key);
    Outcome BlockKey(host::Key key);
    Outcome QuickKey(host::Key key);
    Outcome MoveKey(host::Key key);
    Outcome CaseKey(host::Key key);
    Outcome EditKey(host::Key key);
    Outcome ToolKey(host::Key key);
    Outcome ClipboardKey(host::Key key);
    void CopySelection() const;
    void Calculate();
    void PickCharacter();
    bool CheckValid(const LineText& saved, bool suppressFill);

    Prefix prefix_ = Prefix::None;
};

}  // namespace tui
