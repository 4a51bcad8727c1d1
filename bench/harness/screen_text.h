#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/terminal/video.h"
#include "loader/screen/output_parser.h"

namespace bench {

// The text that a terminal would show, for the few sequences with which the program paints.
class ScreenText final : private loader::OutputParser::Listener {
public:
    explicit ScreenText(host::ScreenSize size) : size_(size) { Clear(); }

    void Feed(std::string_view bytes) { parser_.Feed(bytes, *this); }
    std::string Text() const;  // UTF-8, each row ended by "\n".

private:
    void OnCharacter(char32_t character) override;
    void OnControl(char control) override;
    void OnEscape(char) override {}
    void OnSequence(const loader::ControlSequence& sequence) override;
    void Clear();

    loader::OutputParser parser_;
    host::ScreenSize size_;
    std::vector<std::u32string> rows_;
    int x_ = 0;
    int y_ = 0;
};

}  // namespace bench
