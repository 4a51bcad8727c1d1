#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/terminal/video.h"
#include "loader/screen/output_parser.h"
#include "loader/screen/pen.h"

namespace loader {

// Follows what commands print, so as to know what they have left on the terminal. A terminal cannot be asked.
// What full-screen programs draw on the alternate screen goes when they do, and so is not followed.
class ScreenModel final : private OutputParser::Listener {
public:
    explicit ScreenModel(host::ScreenSize size);

    void Feed(std::string_view bytes) { parser_.Feed(bytes, *this); }
    // Lines stay with the bottom of the screen, where the latest output is.
    void Resize(host::ScreenSize size);

    // The screen for the program to show. It is first scrolled, if need be, so that the command line and the status
    // line cover no output.
    host::ScreenImage Snapshot();

    bool OnAlternateScreen() const { return alternate_; }
    // The sequences that set again the input modes (cursor keys, keypad, mouse, focus, paste) that the output has set,
    // for a terminal that has since been reset.
    std::string InputModes() const;
    // A new command starts from the modes that the terminal was lent in.
    void ForgetInputModes() { inputModes_ = 0; }
    bool AtStartOfLine() const { return cursor_.x == 0; }
    std::uint64_t GlyphsPrinted() const { return glyphsPrinted_; }
    // The nearest line at or above the cursor that is not blank, with the rows that it was wrapped onto, in cp866 and
    // without the blanks around it. A line that begins with blanks goes on the one above it, as programs indent the
    // rest of a message that they break: those lines are joined up to the message's first, when all of them were
    // printed after glyph number `since`.
    std::string LastLine(std::uint64_t since) const;

private:
    using Line = std::vector<host::Cell>;

    void OnCharacter(char32_t character) override;
    void OnControl(char control) override;
    void OnEscape(char final) override;
    void OnSequence(const ControlSequence& sequence) override;

    void SetModes(const ControlSequence& sequence);
    void SetScrollRegion(int top, int bottom);
    void MoveTo(int x, int y);
    void Put(char glyph);
    void LineFeed();
    void ReverseLineFeed();
    // These move the lines from `top` to the end of the scroll region.
    void ScrollUp(int top, int count);
    void ScrollDown(int top, int count);
    void EraseInLine(int part);
    void EraseInScreen(int part);
    void EraseCells(int y, int from, int to);
    void InsertCells(int count);
    void DeleteCells(int count);

    Line& LineAt(int y) { return lines_[static_cast<std::size_t>(y)]; }
    int Column() const;

    OutputParser parser_;
    Pen pen_;
    host::ScreenSize size_;
    std::vector<Line> lines_;
    std::vector<bool> wrapped_;           // by row: its line began on the row above and went on here
    std::vector<std::uint64_t> written_;  // by row: the number of the last glyph put there, 0 when not known
    host::Cursor cursor_;                 // One past the last column after a character was put there.
    host::Cursor savedCursor_;
    int regionTop_ = 0;
    int regionBottom_ = 0;
    bool alternate_ = false;
    std::uint32_t inputModes_ = 0;  // One bit for each of the input modes, the keypad's among them.
    std::uint64_t glyphsPrinted_ = 0;
};

}  // namespace loader
