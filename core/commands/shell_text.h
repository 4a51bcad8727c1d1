#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace core {

// Builds a POSIX shell command from syntax that the user wrote and values that must never become syntax. It follows
// the quotes and command substitutions of the syntax, and escapes each value for the place where it lands. All text
// here is the host's bytes.
class TShellText {
public:
    void AddSyntax(std::string_view syntax);
    // A value that would begin a word with "-" gets "./" before it. One that is empty or lands in a comment is left
    // out.
    void AddValue(std::string_view value);

    const std::string& Text() const { return text_; }

private:
    enum class Context { Command, Parentheses, BackQuotes, SingleQuotes, DoubleQuotes, Comment };

    void Follow(char c);
    void FollowCommand(char c);
    void FollowDoubleQuotes(char c);
    void Enter(Context context);
    void Leave();

    std::string text_;
    std::vector<Context> contexts_{Context::Command};
    bool escaped_ = false;      // the last character is a backslash that acts on the next
    bool afterDollar_ = false;  // the last character is a "$" that begins an expansion
    bool wordIsEmpty_ = true;   // nothing but quotes has been added to the current word
};

}  // namespace core
