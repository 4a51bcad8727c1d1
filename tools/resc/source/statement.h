#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/resc/source/lines.h"

namespace resc {

// A word or a string, perhaps with `=value` after it.
struct Token {
    std::string text;
    bool quoted = false;
    std::optional<std::string> value;
    bool valueQuoted = false;
};

struct Limits {
    std::int64_t min = 0;
    std::int64_t max = 0;
};

inline constexpr Limits kWordLimits{0, 0xFFFF};

// Empty when the text is no decimal or hexadecimal number.
std::optional<std::int64_t> ParseNumber(std::string_view text);

// The tokens of one line, and the statements indented below it. Reading a token takes it away, so whatever is left in
// the end is a mistake. `what` says in an error message what was expected.
class Statement {
public:
    explicit Statement(const Line& line);

    // Makes statements of the lines, nested by their indentation.
    void Adopt(std::span<const Line> body);

    const Location& Where() const { return where_; }
    bool AtEnd() const { return tokens_.empty(); }
    bool NextIs(std::string_view word) const;

    // These read from the front.
    Token Next(const std::string& what);
    std::string Word(const std::string& what);
    std::optional<std::string> OptionalWord();
    std::string String(const std::string& what);
    std::optional<std::string> OptionalString();
    int Number(const std::string& what, Limits limits);
    // A string, and those that follow it on this line and on the lines below.
    std::string LongString(const std::string& what);

    // These find their word anywhere.
    bool Flag(std::string_view name);
    std::optional<Token> OptionToken(std::string_view name);
    std::optional<std::string> Option(std::string_view name);
    std::string RequiredOption(const std::string& name);
    std::optional<int> NumberOption(const std::string& name, Limits limits);
    int RequiredNumberOption(const std::string& name, Limits limits);

    std::vector<Statement>& Children();

    int ToNumber(const std::string& text, const std::string& what, Limits limits) const;

    // Fails if anything here or below has not been read.
    void CheckAllRead() const;

private:
    std::optional<std::string> TakeFront(bool quoted);

    Location where_;
    std::vector<Token> tokens_;
    std::vector<Statement> children_;
    bool childrenRead_ = false;
};

}  // namespace resc
