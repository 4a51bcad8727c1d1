/*
 * Tracks where the shell would stand after each character of syntax, so that a value can be quoted
 * for that place. AddSyntax passes each character to Follow, which keeps a stack of nested
 * contexts and a few flags about the last character and the current word. AddValue reads that
 * state and leaves the stack as it was, since each value closes the quotes it opens.
 */
#include "core/commands/shell_text.h"

#include <algorithm>
#include <utility>

#include "core/text/strings.h"

namespace core {
namespace {

constexpr std::string_view kWordEnds = " \t\n;&|<>";

std::string WithBackslashBefore(std::string_view special, std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        if (special.find(c) != special.npos) escaped += '\\';
        escaped += c;
    }
    return escaped;
}

}  // namespace

void TShellText::AddSyntax(std::string_view syntax) {
    for (const char c : syntax) {
        // Follow must run before the append: FollowCommand takes the end of the text for the
        // previous character.
        Follow(c);
        text_ += c;
    }
}

void TShellText::AddValue(std::string_view value) {
    const Context context = contexts_.back();
    if (value.empty() || context == Context::Comment) return;

    // Neither a backslash nor a dollar sign before the value may reach into it, so both are made plain characters.
    std::string piece = escaped_ ? "\\" : "";
    if (afterDollar_) text_.insert(text_.size() - 1, "\\");

    // The value always stands in single quotes. Double ones are left for it and entered again.
    const std::string_view opening = context == Context::SingleQuotes   ? ""
                                     : context == Context::DoubleQuotes ? "\"'"
                                                                        : "'";
    // After the syntax `rm "`, the value `-x` adds `"'./-x'"`, and the user's closing quote then
    // ends an empty pair. Inside the user's single quotes nothing is opened, but a quote in the
    // value is still replaced.
    piece.append(opening).append(wordIsEmpty_ && value.starts_with('-') ? "./" : "");
    piece.append(ReplaceAllCopy(value, "'", R"('\'')")).append(opening.rbegin(), opening.rend());

    // Between back quotes the shell takes off one layer of backslashes before it reads the command.
    for (auto depth = std::ranges::count(contexts_, Context::BackQuotes); depth > 0; --depth) {
        // One pass for each open back quote: `$x` becomes `\$x` at depth one and `\\\$x` at depth
        // two.
        piece = WithBackslashBefore("\\`$", piece);
    }
    text_ += piece;
    escaped_ = afterDollar_ = wordIsEmpty_ = false;
}

void TShellText::Follow(char c) {
    if (std::exchange(escaped_, false)) {
        // A backslash and a newline join two lines, so they add nothing to the word.
        wordIsEmpty_ = wordIsEmpty_ && c == '\n';
        return;
    }
    switch (contexts_.back()) {
        case Context::SingleQuotes:
            if (c == '\'') return contexts_.pop_back();
            wordIsEmpty_ = false;
            return;
        case Context::Comment:
            if (c == '\n') contexts_.pop_back();
            return;
        case Context::DoubleQuotes: FollowDoubleQuotes(c); break;
        default: FollowCommand(c); break;
    }
    escaped_ = c == '\\';
    // The second "$" of "$$" completes an expansion, so a "(" after it begins no substitution in
    // double quotes.
    afterDollar_ = c == '$' && !afterDollar_;
}

void TShellText::FollowCommand(char c) {
    const Context context = contexts_.back();
    const bool beginsWord = text_.empty() || kWordEnds.find(text_.back()) != kWordEnds.npos;
    switch (c) {
        case '\'': return contexts_.push_back(Context::SingleQuotes);
        case '"': return contexts_.push_back(Context::DoubleQuotes);
        case '(': return Enter(Context::Parentheses);
        case '`': return context == Context::BackQuotes ? Leave() : Enter(Context::BackQuotes);
        case '\\': return;
    }
    if (c == ')' && context == Context::Parentheses) return Leave();
    if (c == '#' && beginsWord && wordIsEmpty_) return Enter(Context::Comment);
    // Quotes and backslashes have returned before this, so an opening quote leaves the word empty
    // and a "-" after it is still caught.
    wordIsEmpty_ = kWordEnds.find(c) != kWordEnds.npos;
}

void TShellText::FollowDoubleQuotes(char c) {
    if (c == '"') return contexts_.pop_back();
    if (c == '`') return Enter(Context::BackQuotes);
    if (c == '(' && afterDollar_) return Enter(Context::Parentheses);
    wordIsEmpty_ = false;
}

void TShellText::Enter(Context context) {
    contexts_.push_back(context);
    wordIsEmpty_ = true;
}

// Called only with parentheses or back quotes on top, so the bottom context stays. What was
// substituted counts as part of the word.
void TShellText::Leave() {
    contexts_.pop_back();
    wordIsEmpty_ = false;
}

}  // namespace core
