#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace host {

enum class Quoting : std::uint8_t { Bare, Single, Double };

// Reads a shell command from its start, and knows what the next character would be part of.
class ShellSyntax {
public:
    void Feed(std::string_view text);

    Quoting Context() const;
    // False from the first construct on whose end only a real shell can find: a substitution, a here-document.
    // The context is then a good guess, on which nothing may depend but the number of words.
    bool IsCertain() const { return certain_; }

    bool AtWordStart() const;
    bool AfterBackslash() const { return escaped_; }
    // A letter or a digit would become part of the name of a variable.
    bool InVariableName() const { return inVariable_; }

private:
    enum class Scope : std::uint8_t { Commands, Parentheses, Backquotes, Single, Double, Comment };

    void Take(char c);
    void TakeUnquoted(char c);
    void TakeSubstitution(char c);
    void Enter(Scope scope) { scopes_.push_back(scope); }
    void Leave() { scopes_.pop_back(); }

    std::vector<Scope> scopes_{Scope::Commands};
    char previous_ = ' ';  // 0 when it was escaped.
    bool wordIsEmpty_ = true;
    bool escaped_ = false;
    bool inVariable_ = false;
    bool certain_ = true;
};

}  // namespace host
