/*
 * Measures captions without their `~` marks and keeps hot keys apart within one HotKeys object.
 */
#include "tools/resc/source/caption.h"

#include <algorithm>
#include <cctype>

namespace resc {

std::string WithoutMarks(std::string_view caption) {
    std::string plain(caption);
    std::erase(plain, '~');
    return plain;
}

int CaptionWidth(std::string_view caption) { return static_cast<int>(WithoutMarks(caption).size()); }

void HotKeys::Claim(const Location& where, const std::string& caption) {
    const auto marks = std::count(caption.begin(), caption.end(), '~');
    if (marks == 0) return;
    if (marks % 2 != 0) Fail(where, "the ~ marks of " + Quoted(caption) + " do not pair");

    // The marks are known to pair here, so a character does follow the first one. `~F~ile` and
    // `~f~ind` both claim F, and the second fails.
    const auto key = static_cast<char>(std::toupper(static_cast<unsigned char>(caption[caption.find('~') + 1])));
    const auto [holder, isNew] = captions_.emplace(key, caption);
    if (!isNew) Fail(where, Quoted(caption) + " has the same hot key as " + Quoted(holder->second));
}

}  // namespace resc
