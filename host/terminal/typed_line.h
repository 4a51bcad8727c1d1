#pragma once

#include <string>

// A line typed at a plain prompt, after the full screen has been given back.
namespace host {

// Printable characters are kept and echoed, Backspace takes back the last one and Ctrl+U all of them, Enter ends the
// line, and every other key is dropped whole: none of the bytes of its sequence lands in the line or on the screen.
class TypedLine {
public:
    // What the terminal is to show for this byte.
    std::string Feed(char byte);

    bool Done() const { return done_; }
    const std::string& Text() const { return text_; }

private:
    enum class Sequence { None, Escape, Csi, Ss3 };

    std::string TakeBack();

    std::string text_;
    Sequence sequence_ = Sequence::None;
    bool done_ = false;
};

}  // namespace host
