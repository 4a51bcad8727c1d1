/*
 * Splits a line into pieces and gives every character the class of its piece. ScanHighlightLine
 * upper-cases the line unless case matters, settles blank lines and first-column comments itself,
 * and then asks LineScanner::NextPiece repeatedly for the piece at the start of the rest.
 * NextPiece weighs the readings as token, comment and string against each other through
 * Piece::Consider. The record must have been through PrepareHighlight, because the keyword search
 * needs sorted lists in the same case as the line.
 */
#include "editor/highlight/line_scanner.h"

#include <algorithm>
#include <string>

#include "core/text/letter_case.h"
#include "core/text/strings.h"
#include "editor/highlight/number_scanner.h"

using namespace core;

namespace editor {
namespace {

struct Piece {
    std::size_t length;
    HighlightClass kind;

    // Of two readings of the same place the longer wins, and of equal ones the later.
    void Consider(std::size_t otherLength, HighlightClass otherKind) {
        if (otherLength >= length) *this = {otherLength, otherKind};
    }
};

// In a sorted list, the words with which a text begins stand before it, the longest last.
std::size_t KeywordLength(std::string_view text, const std::vector<std::string>& keywords) {
    // The bound is the first word greater than the rest of the line. With DO, DOUBLE and DOWN and
    // the text "DOUBLE X" it is DOWN, and one step back finds DOUBLE. The walk ends at another
    // first letter; keywords must not be empty, as front() is read.
    for (auto word = std::upper_bound(keywords.begin(), keywords.end(), text); word != keywords.begin();) {
        --word;
        if (word->front() != text.front()) break;
        if (text.starts_with(*word)) return word->size();
    }
    return 0;
}

// Counts both quotes; without a closing one, the rest of the line belongs to the string. The text
// 'a\'b' has length 6 with escapes and 4 without.
std::size_t QuotedLength(std::string_view text, bool escapes) {
    for (std::size_t at = 1; at < text.size(); ++at) {
        if (text[at] == text.front()) return at + 1;
        if (escapes && text[at] == '\\') ++at;
    }
    return text.size();
}

bool IsLetterOrDigit(char c) { return IsDigit(c) || UpCase(c) != LowCase(c); }

// Each of its questions is about the start of a text that runs to the end of the line.
class LineScanner {
public:
    explicit LineScanner(const THighlightRecord& highlight) : highlight_(highlight) {}

    Piece NextPiece(std::string_view text, bool tokenStart) const {
        // A length of at least 1 keeps the scan moving and makes a reading of length 0 lose in
        // Consider.
        Piece piece{1, IsSeparator(text.front()) ? HighlightClass::Separator : HighlightClass::Plain};
        if (tokenStart) piece = TokenOr(piece, text);
        piece.Consider(CommentLength(text), HighlightClass::Comment);
        if (!Has(GeneralFlag::NoStrings)) piece.Consider(StringLength(text), HighlightClass::String);
        return piece;
    }

private:
    bool Has(GeneralFlag flag) const { return highlight_.generalFlags.Has(flag); }
    bool Has(StringFlag flag) const { return highlight_.stringFlags.Has(flag); }

    bool IsQuote(char c) const {
        if (Has(GeneralFlag::NoStrings)) return false;
        return (c == '\'' && !Has(StringFlag::NoApostrophes)) || (c == '"' && !Has(StringFlag::NoQuotes));
    }

    bool IsSeparator(char c) const { return IsWordSeparator(c) || IsQuote(c); }

    // A number or a keyword counts only when a word ends with it.
    Piece TokenOr(const Piece& single, std::string_view text) const {
        Piece token = single;
        if (!Has(GeneralFlag::NoNumbers)) token.Consider(NumberLength(text, highlight_), HighlightClass::Number);
        token.Consider(KeywordLength(text, highlight_.keywords1), HighlightClass::Keyword1);
        token.Consider(KeywordLength(text, highlight_.keywords2), HighlightClass::Keyword2);
        const std::size_t end = token.length;
        // A token that itself ends in a separator, like H'FF' where apostrophes quote, may be
        // followed by anything.
        return end == text.size() || IsSeparator(text[end]) || IsSeparator(text[end - 1]) ? token : single;
    }

    std::size_t CommentLength(std::string_view text) const {
        // The first marker in list order that fits decides, even if a later one is longer.
        for (const auto& [start, end] : highlight_.comments) {
            if (!text.starts_with(start)) continue;
            const std::size_t close = end.empty() ? text.npos : text.find(end, start.size());
            return close == text.npos ? text.size() : close + end.size();
        }
        return 0;
    }

    // Quoted texts and character codes that follow each other make one string.
    std::size_t StringLength(std::string_view text) const {
        // A doubled quote needs no case of its own: 'it''s' is read as 'it' and 's', 4 and 3
        // characters.
        std::size_t length = 0;
        while (length < text.size()) {
            const std::size_t joined = StringPieceLength(text.substr(length));
            if (joined == 0) break;
            length += joined;
        }
        return length;
    }

    std::size_t StringPieceLength(std::string_view text) const {
        const char first = text.front();
        if (IsQuote(first)) {
            return QuotedLength(text,
                                Has(first == '"' ? StringFlag::EscapesInQuotes : StringFlag::EscapesInApostrophes));
        }
        if (first == '#' && Has(StringFlag::NumberSignCodes)) {
            const std::size_t number = NumberLength(text.substr(1), highlight_);
            return number == 0 ? 0 : number + 1;
        }
        if (first == '^' && Has(StringFlag::CaretCodes)) return IsCaretCode(text) ? 2 : 0;
        return Has(StringFlag::OctalCodes) ? OctalCodeLength(text) : 0;
    }

    bool IsCaretCode(std::string_view text) const {
        if (text.size() < 2 || UpCase(text[1]) < '@' || UpCase(text[1]) > '_') return false;
        return !Has(StringFlag::CaretEndsWord) || text.size() == 2 || !IsLetterOrDigit(text[2]);
    }

    const THighlightRecord& highlight_;
};

}  // namespace

std::vector<HighlightClass> ScanHighlightLine(std::string_view line, const THighlightRecord& highlight) {
    const bool exact = highlight.generalFlags.Has(GeneralFlag::CaseSensitive);
    // rest views this string, so it has to live as long as the scan, and folding must keep the
    // length, since the classes are counted for line.
    const std::string folded = exact ? std::string() : UpStrCopy(line);
    std::string_view rest = exact ? line : folded;

    const auto beginsLine = [rest](const std::string& start) { return rest.starts_with(start); };
    if (std::ranges::all_of(rest, IsBlank)) return std::vector(line.size(), HighlightClass::Separator);
    if (std::ranges::any_of(highlight.commentStarts, beginsLine))
        return std::vector(line.size(), HighlightClass::Comment);

    const LineScanner scanner(highlight);
    std::vector<HighlightClass> classes;
    classes.reserve(line.size());
    for (bool tokenStart = true; !rest.empty();) {
        auto [length, kind] = scanner.NextPiece(rest, tokenStart);
        const bool separator = kind == HighlightClass::Separator;
        // Has to be worked out before the next line turns Separator into Plain, or no token would
        // be found after a separator. In X1, a Plain X makes the 1 no token start, so it isn't
        // read as a number.
        tokenStart = separator || kind == HighlightClass::Comment || kind == HighlightClass::String;
        if (separator && highlight.generalFlags.Has(GeneralFlag::PlainSeparators)) kind = HighlightClass::Plain;
        classes.insert(classes.end(), length, kind);
        rest.remove_prefix(length);
    }
    return classes;
}

}  // namespace editor
