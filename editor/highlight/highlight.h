#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/flags.h"

namespace editor {

enum class GeneralFlag : std::uint16_t {
    CaseSensitive = 0x001,
    NoNumbers = 0x002,
    PlainSeparators = 0x004,
    NoStrings = 0x008,
    HexWith0x = 0x010,
    HexWithDollar = 0x020,
    Reals = 0x040,
    RealsFromPoint = 0x080,   // .5
    IntegerSuffixes = 0x100,  // 5UL
};

enum class StringFlag : std::uint16_t {
    EscapesInQuotes = 0x01,
    EscapesInApostrophes = 0x02,
    NumberSignCodes = 0x04,  // #13
    CaretCodes = 0x08,       // ^M
    OctalCodes = 0x10,       // 15C
    NoApostrophes = 0x20,
    NoQuotes = 0x40,
    CaretEndsWord = 0x80,  // ^M, but not ^Max
};

// The ways of writing a number with the letter of its base.
enum class NumberForm : std::uint16_t {
    Suffix = 0x01,           // 0FFH
    Ampersand = 0x08,        // &HFF
    AmpersandQuoted = 0x10,  // &H'FF'
    Apostrophe = 0x20,       // H'FF
    Quoted = 0x40,           // H'FF'
};
using NumberForms = host::Flags<NumberForm>;

struct CommentMarkers {
    std::string start;
    std::string end;  // empty for a comment that runs to the end of the line
};

// How the lines of one kind of file are coloured. definitions.h fills it, and line_scanner.h applies it.
struct THighlightRecord {
    host::Flags<GeneralFlag> generalFlags;
    NumberForms hexNumFlags;
    NumberForms decNumFlags;
    NumberForms octQNumFlags;
    NumberForms octONumFlags;
    NumberForms binNumFlags;
    host::Flags<StringFlag> stringFlags;

    std::vector<std::string> commentStarts;  // these count only in the first column
    std::vector<CommentMarkers> comments;
    std::vector<std::string> keywords1;
    std::vector<std::string> keywords2;
};

// Makes a filled record fit for scanning: sorts the keywords, and upper-cases all items unless case matters.
void PrepareHighlight(THighlightRecord& highlight);

}  // namespace editor
