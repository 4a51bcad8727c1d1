#pragma once

#include <string>
#include <vector>

namespace tui {
class TGroup;
class TInputLine;
class TView;
}  // namespace tui

namespace test {

// The input lines among a group's views, and those of the groups within it, in their order.
std::vector<tui::TInputLine*> InputLinesOf(tui::TGroup& group);

// Focuses the line and types each printable character into it as the user would, with `front` in front: the status
// line first, then `front`. Returns the characters that did not reach the line: those that the status line made
// commands of, or that a view took first. A character that the line's validator refuses when it is typed straight
// into the line does not count.
std::string CharactersNotReaching(tui::TView& front, tui::TInputLine& line);

}  // namespace test
