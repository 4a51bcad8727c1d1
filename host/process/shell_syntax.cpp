/*
 * Follows the quoting of a shell command one character at a time. A stack of scopes tells what the
 * next character would land in; its bottom, Commands, is never popped, so the top can be read at
 * any time. Take deals with escapes first, then with quotes and comments that end at one
 * character, and passes on what is left by scope. The previous character is remembered to spot
 * pairs such as "$(".
 */
#include "host/process/shell_syntax.h"

#include <cctype>

namespace host {
namespace {

bool EndsWord(char c) { return std::string_view(" \t\n;&|<>()`").find(c) != std::string_view::npos; }

bool ContinuesName(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

}  // namespace

void ShellSyntax::Feed(std::string_view text) {
    for (char c : text) Take(c);
}

Quoting ShellSyntax::Context() const {
    // Only the innermost scope counts: inside `"$(` the text is bare again, in spite of the outer
    // quote.
    switch (scopes_.back()) {
        case Scope::Single: return Quoting::Single;
        case Scope::Double: return Quoting::Double;
        default: return Quoting::Bare;
    }
}

bool ShellSyntax::AtWordStart() const { return wordIsEmpty_ && !escaped_; }

void ShellSyntax::Take(char c) {
    const Scope scope = scopes_.back();
    if (escaped_) {
        escaped_ = false;
        previous_ = 0;
        // A backslash and a newline vanish together, so they do not begin a word.
        if (c != '\n') wordIsEmpty_ = false;
        return;
    }
    if (scope == Scope::Single || scope == Scope::Comment) {
        const bool ends = c == (scope == Scope::Single ? '\'' : '\n');
        if (ends) Leave();
        if (!ends && scope == Scope::Single) wordIsEmpty_ = false;
        // Zero keeps a "$" inside the quotes from pairing with a character after them.
        previous_ = ends ? c : 0;
        return;
    }

    inVariable_ = c == '$' || (inVariable_ && ContinuesName(c));
    if (c == '\\') {
        escaped_ = true;
    } else if (c == '`' || (previous_ == '$' && (c == '(' || c == '{'))) {
        TakeSubstitution(c);
    } else if (scope != Scope::Double) {
        TakeUnquoted(c);
    } else if (c == '"') {
        Leave();
    } else {
        wordIsEmpty_ = false;
    }
    previous_ = c;
}

void ShellSyntax::TakeSubstitution(char c) {
    certain_ = false;
    // A backquote closes only when its own scope is innermost; otherwise it opens a new one. "${"
    // enters no scope at all and just ends certainty.
    const bool closes = c == '`' && scopes_.back() == Scope::Backquotes;
    if (closes) {
        Leave();
    } else if (c != '{') {
        Enter(c == '`' ? Scope::Backquotes : Scope::Parentheses);
    }
    wordIsEmpty_ = !closes && c != '{';
}

void ShellSyntax::TakeUnquoted(char c) {
    // These are `$'`, `$[`, `<<` and `((`, whose ends are not tracked here.
    if ((previous_ == '$' && (c == '\'' || c == '[')) || (previous_ == c && (c == '<' || c == '('))) certain_ = false;

    // `wordIsEmpty_` stays as it is, so a "-" right after an opening quote still counts as the
    // start of the word.
    if (c == '\'' || c == '"') return Enter(c == '"' ? Scope::Double : Scope::Single);
    if (c == '#' && EndsWord(previous_)) {
        // That ")" may have closed a substitution in the middle of a word.
        if (previous_ == ')') certain_ = false;
        return Enter(Scope::Comment);
    }
    if (c == '(') Enter(Scope::Parentheses);
    // A ")" without an open parenthesis, as after a case pattern, leaves the stack alone.
    if (c == ')' && scopes_.back() == Scope::Parentheses) Leave();
    wordIsEmpty_ = EndsWord(c);
}

}  // namespace host
