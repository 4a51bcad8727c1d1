/*
 * Turns lines into a tree of statements and lets callers consume them token by token. The
 * constructor splits one line with Scanner, and Adopt nests the lines below by their indentation.
 * Callers then take words, strings, flags and options, and CheckAllRead comes last, once they have
 * taken all they know.
 */
#include "tools/resc/source/statement.h"

#include <algorithm>
#include <charconv>

namespace resc {
namespace {

constexpr char kCentreMark = '\x03';

// Keeps a view into the text of the line, not a copy, so the line must outlive the scanner.
class Scanner {
public:
    explicit Scanner(const Line& line) : where_(line.where), rest_(line.text) {}

    std::vector<Token> Tokens() {
        std::vector<Token> tokens;
        // A `#` starts a comment only where a token could start; in `a#b` it belongs to the word.
        while (!rest_.empty() && rest_.front() != '#') {
            if (!Accept(' ')) tokens.push_back(ReadToken());
        }
        return tokens;
    }

private:
    bool Accept(char ch) {
        if (!rest_.starts_with(ch)) return false;
        rest_.remove_prefix(1);
        return true;
    }

    std::string Take(std::size_t count) {
        // The count may be npos when no delimiter follows; substr then stops at the end, and the
        // prefix removed is what was really taken.
        const std::string taken(rest_.substr(0, count));
        rest_.remove_prefix(taken.size());
        return taken;
    }

    // `width=20` becomes the text `width` with the value `20`. A bare value ends only at a blank,
    // so it may itself contain `=` or a quote.
    Token ReadToken() {
        Token token;
        token.quoted = Accept('"');
        token.text = token.quoted ? ReadString() : Take(rest_.find_first_of(" =\""));
        if (Accept('=')) {
            token.valueQuoted = Accept('"');
            token.value = token.valueQuoted ? ReadString() : Take(rest_.find(' '));
        }
        return token;
    }

    std::string ReadString() {
        std::string text;
        while (!Accept('"')) {
            if (rest_.empty()) Fail(where_, "the string has no closing quote");
            text += Accept('\\') ? ReadEscape() : Take(1).front();
        }
        return text;
    }

    // Expects the backslash to be taken already. `\x41` gives the character with code 65; two
    // digits are needed, and `\n` is stored as a carriage return.
    char ReadEscape() {
        if (Accept('n')) return '\r';
        if (Accept('c')) return kCentreMark;
        if (Accept('"')) return '"';
        if (Accept('\\')) return '\\';
        if (Accept('x')) {
            if (const auto code = ParseNumber("0x" + Take(2))) return static_cast<char>(*code);
        }
        Fail(where_, R"(a backslash starts one of \n \c \" \\ \xHH)");
    }

    Location where_;
    std::string_view rest_;
};

bool IsEmptyOrComment(const Line& line) { return line.text.empty() || line.text.starts_with('#'); }

}  // namespace

// The whole text must be used up: `0x1F` gives 31, but `12a`, an empty text and a value too big
// for 64 bits give nothing. A minus sign is accepted, so callers check the range.
std::optional<std::int64_t> ParseNumber(std::string_view text) {
    const bool hex = text.starts_with("0x");
    if (hex) text.remove_prefix(2);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, hex ? 16 : 10);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

Statement::Statement(const Line& line) : where_(line.where), tokens_(Scanner(line).Tokens()) {}

void Statement::Adopt(std::span<const Line> body) {
    // Blank lines and comments are passed over, so their indentation doesn't set that of the
    // block.
    auto next = std::find_if_not(body.begin(), body.end(), IsEmptyOrComment);
    if (next == body.end()) return;
    const int indent = next->indent;
    while (next != body.end()) {
        const auto line = next;
        if (line->indent != indent) Fail(line->where, "this line is not indented like those above it");
        // The child owns what is indented deeper, up to the next line that isn't. With indents 4,
        // 6, 4 the second line goes to the first child and the third starts a sibling; an indent
        // of 2 after them would fail above.
        next = std::find_if(line + 1, body.end(),
                            [&](const Line& below) { return !IsEmptyOrComment(below) && below.indent <= indent; });
        children_.emplace_back(*line).Adopt({line + 1, next});
    }
}

// Only looks, and takes nothing. A token with a value matches too, unlike in OptionalWord.
bool Statement::NextIs(std::string_view word) const {
    return !AtEnd() && !tokens_.front().quoted && tokens_.front().text == word;
}

Token Statement::Next(const std::string& what) {
    if (AtEnd()) Fail(where_, "expected " + what);
    Token token = std::move(tokens_.front());
    tokens_.erase(tokens_.begin());
    return token;
}

// A token with a value is neither a word nor a string here. An option that stands in front thus
// blocks the reading until Option has removed it.
std::optional<std::string> Statement::TakeFront(bool quoted) {
    if (AtEnd() || tokens_.front().quoted != quoted || tokens_.front().value) return std::nullopt;
    return Next({}).text;
}

std::optional<std::string> Statement::OptionalWord() { return TakeFront(false); }

std::optional<std::string> Statement::OptionalString() { return TakeFront(true); }

std::string Statement::Word(const std::string& what) {
    if (auto word = OptionalWord()) return *word;
    Fail(where_, "expected " + what);
}

std::string Statement::String(const std::string& what) {
    if (auto text = OptionalString()) return *text;
    Fail(where_, "expected " + what + " in quotes");
}

int Statement::Number(const std::string& what, Limits limits) { return ToNumber(Word(what), what, limits); }

std::string Statement::LongString(const std::string& what) {
    std::string text = OptionalString().value_or("");
    while (const auto more = OptionalString()) text += *more;
    // Each line below must begin with a string, whereas the line itself may have none.
    for (Statement& below : Children()) text += below.String(what);
    return text;
}

// Removes all the matching words at once. Call it before reading from the front if the flag may
// stand there, or it is read as an ordinary word.
bool Statement::Flag(std::string_view name) {
    return std::erase_if(tokens_, [&](const Token& t) { return !t.quoted && !t.value && t.text == name; }) > 0;
}

std::optional<Token> Statement::OptionToken(std::string_view name) {
    // Takes the first match only, so a repeated option stays behind for CheckAllRead to report.
    const auto found = std::find_if(tokens_.begin(), tokens_.end(),
                                    [&](const Token& t) { return !t.quoted && t.value && t.text == name; });
    if (found == tokens_.end()) return std::nullopt;
    Token token = std::move(*found);
    tokens_.erase(found);
    return token;
}

std::optional<std::string> Statement::Option(std::string_view name) {
    const auto token = OptionToken(name);
    return token ? token->value : std::nullopt;
}

std::string Statement::RequiredOption(const std::string& name) {
    if (auto value = Option(name)) return *value;
    Fail(where_, name + "= is missing");
}

std::optional<int> Statement::NumberOption(const std::string& name, Limits limits) {
    const auto value = Option(name);
    // Only a missing option gives nothing; one that is present but out of range fails.
    if (!value) return std::nullopt;
    return ToNumber(*value, name + "=", limits);
}

int Statement::RequiredNumberOption(const std::string& name, Limits limits) {
    return ToNumber(RequiredOption(name), name + "=", limits);
}

std::vector<Statement>& Statement::Children() {
    // The mere call counts as reading, so a caller that ignores the result also silences the error
    // about unexpected lines.
    childrenRead_ = true;
    return children_;
}

int Statement::ToNumber(const std::string& text, const std::string& what, Limits limits) const {
    const auto number = ParseNumber(text);
    // The comparison is made in 64 bits before the cast, so 4294967296 is refused and does not
    // wrap to 0.
    if (number && *number >= limits.min && *number <= limits.max) return static_cast<int>(*number);
    Fail(where_, what + " must be from " + std::to_string(limits.min) + " to " + std::to_string(limits.max) + ", not " +
                     Quoted(text));
}

void Statement::CheckAllRead() const {
    if (!AtEnd()) Fail(where_, Quoted(tokens_.front().text) + " means nothing here");
    // Reports the first line below, not this one, when nobody asked for the children. Once they
    // were asked for, each must be used up itself.
    if (!childrenRead_ && !children_.empty()) Fail(children_.front().where_, "the line above takes no lines below it");
    for (const Statement& child : children_) child.CheckAllRead();
}

}  // namespace resc
