#pragma once

#include <map>
#include <string>
#include <string_view>

#include "tools/resc/source/error.h"

namespace resc {

// The screen that every dialog, menu and status line must fit.
inline constexpr int kScreenWidth = 80;

std::string WithoutMarks(std::string_view caption);

// The cells that a caption takes, its `~` marks aside.
int CaptionWidth(std::string_view caption);

// The hot keys of one dialog or menu, of which no two may be equal.
class HotKeys {
public:
    void Claim(const Location& where, const std::string& caption);

private:
    std::map<char, std::string> captions_;
};

}  // namespace resc
