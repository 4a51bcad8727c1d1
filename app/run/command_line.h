#pragma once

#include <algorithm>

#include <string>
#include <string_view>

#include "app/run/command_prompt.h"
#include "tui/views/view.h"

namespace app {

// The one-line prompt below the desktop: the current directory, and a command of up to 255 characters that Enter runs.
// Keys reach it when the selected window leaves them, and only from windows that feed it (panels, the user screen).
class TCommandLine final : public tui::TView, public CommandPrompt {
public:
    static constexpr std::size_t kMaxLine = 255;
    static constexpr int kMaxPromptWidth = 50;

    explicit TCommandLine(const core::TRect& bounds);

    void Draw() override;
    void HandleEvent(tui::TEvent& event) override;
    void SetState(tui::State bit, bool enable) override;
    int DataSize() const override { return 1; }
    void GetData(tui::DialogData& data) const override;
    void SetData(tui::DialogData& data) override;
    tui::PasteMode GetPasteMode() const override { return tui::PasteMode::Line; }

    PromptStyle Style() const override { return style_; }
    const std::string& Line() const override { return line_; }
    bool JustEmptied() const override;
    void Clear() override;
    void RecordLine() override;
    void PutText(std::string_view text, bool redraw) override;

    // The length of the line without the names that were put in, which the limit of a typed command leaves out. A
    // name that is edited away again is still left out.
    std::size_t TypedLength() const { return line_.size() - std::min(inserted_, line_.size()); }

    const std::string& Prompt() const { return prompt_; }
    int CursorPos() const { return curPos_; }
    bool Overwrite() const { return overwrite_; }

    // Puts the terminal's cursor on the line while the focused window shows none, as a prompt has.
    void KeepCursor();
    // Reads the current directory again.
    void ReadPrompt();
    void SetStyle(PromptStyle style);
    enum class DriveOnly { Toggle, Shorten, Restore };
    void TogglePromptDrive(DriveOnly mode);

private:
    bool TakesKey(host::Key key) const;
    bool HandleKey(tui::TEvent& event);
    void HandleCommand(tui::TEvent& event);
    void HandleMouse(tui::TEvent& event);
    void Insert(std::string_view text);
    void InsertName(std::string_view text);
    void Browse(bool up);
    void Decorate();
    int PromptWidth() const;
    void SetLine(std::string text);

    std::string line_;
    std::string directory_;  // the prompt without its decoration
    std::string prompt_;
    std::string savedPrompt_;
    int firstPos_ = 0;
    int curPos_ = 0;
    std::size_t inserted_ = 0;  // the characters of names put in since the line was last new
    bool overwrite_ = false;
    PromptStyle style_ = PromptStyle::Plain;
    bool lineChanged_ = false;
    bool lineEmptied_ = false;
};

// The one on the screen; null while there is none.
TCommandLine* TheCommandLine();

}  // namespace app
