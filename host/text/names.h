#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The reversible mapping between a file's name on the host, which is any bytes, and its name in the program, which is
// cp866 text that DOS would accept.
//
// What cp866 lacks or DOS forbids is written as an escape: the mark and two hexadecimal digits up to U+00FF, two marks
// and four digits above, a surrogate pair beyond U+FFFF, and U+DC00 plus the byte for one that is not valid UTF-8. The
// digits are read in either case.

namespace host {

constexpr char kEscapeMark = '\xFD';  // ¤

// One name, without separators. "." and ".." stay as they are.
std::string ToProgramName(std::string_view hostName);
// No escape yields "/", a zero byte, "." or "..": such text, like a stray mark, stands for itself.
std::string ToHostName(std::string_view name);

// Name by name, exchanging "/" and "\". Drives are not their business: see `Drives::HostPathOf`.
std::string ToProgramNames(std::string_view hostPath);
std::string ToHostNames(std::string_view path);

// The length of the first character of a text that is not empty: that of an escape, else 1.
std::size_t CharLength(std::string_view text);
// The length of a text when each escape counts as one.
std::size_t CharCount(std::string_view text);

}  // namespace host
