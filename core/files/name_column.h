#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/files/file_info.h"
#include "host/flags.h"

// Fitting a file's name, with or without a directory, into a column.

namespace core {

enum class NameFormat : std::uint16_t {
    ShortenExtFirst = 0x001,
    ExtColumn = 0x002,      // the extension has a column of its own at the right
    NoDotInColumn = 0x004,  // and no dot before it
    CutMarks = 0x008,       // a mark shows where something was cut
    HighlightCuts = 0x010,  // "~" on both sides of each such place
    UpperCase = 0x020,
    LowerCase = 0x040,
    Capitalized = 0x080,
    KeepBlanks = 0x100,    // the result fills the column
    EscapeTildes = 0x200,  // zero bytes on both sides of the name's own "~"
    Checked = 0x400,       // the check mark stands before the extension
};
using NameFormats = host::Flags<NameFormat>;

// What stands between name and extension.
enum class NameSeparator : std::uint8_t { Dot, CheckMark, CutMark, Hidden, System, HiddenAndSystem };
// The one that marks a hidden or system entry; the dot for others.
NameSeparator SeparatorFor(host::FileAttrs attr);
char SeparatorChar(NameSeparator separator);

// The two marks, which are settings.
struct NameMarks {
    char cut = '}';
    char check = '\xFB';
};
NameMarks& TheNameMarks();

// With `outerMark`, the mark of a cut name or extension goes there, for the cell after the column; it is left
// alone when there is no such mark.
std::string FormatPanelName(std::string_view name, int width, int extWidth, NameFormats format,
                            NameSeparator separator = NameSeparator::Dot, char* outerMark = nullptr);

// At most `width` characters, with cut marks.
std::string FormatNameColumn(std::string_view name, int width);
// The same for two-colour text such as a menu item: cut marks are highlighted and tildes escaped.
std::string FormatNameColumnAlt(std::string_view name, int width);

}  // namespace core
