/*
 * Reads the sections of the definition file that apply to a file name into a highlight record and,
 * if wanted, the editor options. LoadHighlight empties the record and opens the file;
 * DefinitionReader::ReadFor looks for the sections, and ReadSection takes their lines, which Next
 * has cut into a key word and a value. TakeSyntax and TakeEditorOption look up the key in the
 * tables below. DEFAULT sections met before the matching FILES section are read as well, so its
 * values come on top of theirs.
 */
#include "editor/highlight/definitions.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "app/directories.h"
#include "core/files/masks.h"
#include "core/files/text_reader.h"
#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"

using namespace core;

namespace editor {
namespace {

constexpr std::string_view kFileName = "QV.HGL";

// Ties a key to what it sets: a member pointer, or in kLineEndKeys the value itself.
template <class Field>
struct KeyFor {
    std::string_view key;
    Field field;
};

constexpr KeyFor<std::vector<std::string> THighlightRecord::*> kListKeys[] = {
    {"COMMENTSTART", &THighlightRecord::commentStarts},
    {"KEYWORDS1", &THighlightRecord::keywords1},
    {"KEYWORDS2", &THighlightRecord::keywords2},
};

constexpr KeyFor<NumberForms THighlightRecord::*> kNumberFormKeys[] = {
    {"HEXNUMFLAGS", &THighlightRecord::hexNumFlags},   {"DECNUMFLAGS", &THighlightRecord::decNumFlags},
    {"OCTONUMFLAGS", &THighlightRecord::octONumFlags}, {"OCTQNUMFLAGS", &THighlightRecord::octQNumFlags},
    {"BINNUMFLAGS", &THighlightRecord::binNumFlags},
};

constexpr KeyFor<std::optional<bool> HighlightEditorOptions::*> kSwitchKeys[] = {
    {"H_LINE", &HighlightEditorOptions::cursorLineColor},    {"H_ROW", &HighlightEditorOptions::cursorLineColor},
    {"H_COLUMN", &HighlightEditorOptions::cursorColumnMark}, {"WRAPJUSTIFY", &HighlightEditorOptions::autoJustify},
    {"AUTOWRAP", &HighlightEditorOptions::autoWrap},         {"AUTOBRACKETS", &HighlightEditorOptions::autoBrackets},
};

constexpr KeyFor<std::optional<int> HighlightEditorOptions::*> kMarginKeys[] = {
    {"LEFTMARGIN", &HighlightEditorOptions::leftMargin},
    {"RIGHTMARGIN", &HighlightEditorOptions::rightMargin},
    {"PARAGRAPH", &HighlightEditorOptions::paragraphIndent},
};

constexpr KeyFor<app::LineEnd> kLineEndKeys[] = {
    {"FORCECRLF", app::LineEnd::CrLf},
    {"FORCECR", app::LineEnd::Cr},
    {"FORCELF", app::LineEnd::Lf},
    {"FORCELFCR", app::LineEnd::LfCr},
};

// A line that is not a comment. A key counts only with a value behind it.
struct Statement {
    std::string word;  // the first one, in upper case
    std::string value;

    bool Is(std::string_view key) const { return word == key && !value.empty(); }
    bool IsOn() const { return EqualsNoCase(value, "YES") || EqualsNoCase(value, "ON"); }

    template <class Field, std::size_t N>
    const Field* FindIn(const KeyFor<Field> (&keys)[N]) const {
        const auto* found = std::ranges::find_if(keys, [this](const auto& entry) { return Is(entry.key); });
        return found == std::end(keys) ? nullptr : &found->field;
    }

    template <class Number>
    std::optional<Number> AsNumber() const {
        // A number outside 0 to the maximum of the type counts as none: 70000 for 16 flag bits
        // leaves the old flags as they were.
        const auto number = ParseInt(value);
        if (!number || *number < 0 || *number > std::numeric_limits<Number>::max()) return std::nullopt;
        return static_cast<Number>(*number);
    }

    // Replaces the whole set of flags, whereas the lists of a record grow with each line.
    template <class Bit>
    void SetFlags(host::Flags<Bit>& flags) const {
        if (const auto bits = AsNumber<std::uint16_t>()) flags = host::Flags<Bit>::FromBits(*bits);
    }

    // Cuts the value at commas and drops empty items, so "if, else,,do" gives three. Only blanks
    // in front are trimmed: one before a comma stays in the item.
    std::vector<std::string> Items() const {
        std::vector<std::string> items;
        for (std::size_t from = 0; from < value.size();) {
            const std::size_t to = std::min(value.find(',', from), value.size());
            if (std::string item = TrimLeftCopy(value.substr(from, to - from)); !item.empty()) items.push_back(item);
            from = to + 1;
        }
        return items;
    }
};

class DefinitionReader {
public:
    DefinitionReader(TTextReader& reader, THighlightRecord& highlight, const MacroReader& readMacro,
                     HighlightEditorOptions* editorOptions)
        : reader_(reader), highlight_(highlight), readMacro_(readMacro), editorOptions_(editorOptions) {}

    // A DEFAULT section doesn't end the search, but the first FILES line with a matching mask
    // does.
    bool ReadFor(std::string_view fileName) {
        while (const auto line = Next()) {
            const bool matches = line->Is("FILES") && MatchFilterList(fileName, line->value);
            if (matches || line->word.starts_with("DEFAULT")) ReadSection();
            if (matches) break;
        }
        return coloured_;
    }

private:
    std::optional<Statement> Next() {
        for (std::string line; reader_.ReadLn(line);) {
            line = TrimCopy(line);
            if (line.empty() || line.front() == ';') continue;
            // Only a space ends the key word. Without one, blank is the length of the line and the
            // value is empty.
            const std::size_t blank = std::min(line.find(' '), line.size());
            return Statement{UpStrCopy(line.substr(0, blank)), TrimLeftCopy(line.substr(blank))};
        }
        return std::nullopt;
    }

    void ReadSection() {
        // Each section starts as coloured, so HIGHLIGHT OFF in a DEFAULT section doesn't carry
        // over to the matching one.
        coloured_ = true;
        while (const auto line = Next()) {
            if (line->Is("FILES") || line->word.starts_with("END")) break;
            // The macro reader has to take the lines through ENDMACRO, because that word starts
            // with END and would end the section at the test above.
            if (line->Is("MACRO") && readMacro_) readMacro_(UpStrCopy(line->value), reader_);
            if (line->Is("HIGHLIGHT")) coloured_ = line->IsOn();
            TakeSyntax(*line);
            if (editorOptions_) TakeEditorOption(*line, *editorOptions_);
        }
        // Runs after each section, since the keywords it added stand unsorted behind those of an
        // earlier one.
        PrepareHighlight(highlight_);
    }

    void TakeSyntax(const Statement& line) {
        if (line.Is("COMMENT")) {
            for (const std::string& item : line.Items()) AddBlockComment(TrimRightCopy(item));
        } else if (line.Is("COMMENTSTRING")) {
            for (const std::string& item : line.Items()) highlight_.comments.push_back({item, ""});
        } else if (const auto* list = line.FindIn(kListKeys)) {
            // Reads as highlight_.*(*list): list points at the member pointer in the table.
            std::ranges::move(line.Items(), std::back_inserter(highlight_.**list));
        } else if (const auto* forms = line.FindIn(kNumberFormKeys)) {
            line.SetFlags(highlight_.**forms);
        } else if (line.Is("GENERALFLAGS")) {
            line.SetFlags(highlight_.generalFlags);
        } else if (line.Is("STRINGFLAGS")) {
            line.SetFlags(highlight_.stringFlags);
        }
    }

    // The item "(* *)" becomes the start "(*" and the end "*)". An item without a blank has no end
    // marker and is dropped.
    void AddBlockComment(const std::string& item) {
        const std::size_t blank = item.find(' ');
        if (blank != item.npos) highlight_.comments.push_back({item.substr(0, blank), TrimCopy(item.substr(blank))});
    }

    static void TakeEditorOption(const Statement& line, HighlightEditorOptions& options) {
        if (const auto* option = line.FindIn(kSwitchKeys)) {
            options.** option = line.IsOn();
        } else if (const auto* margin = line.FindIn(kMarginKeys)) {
            // A margin that isn't a number from 0 to 32767 leaves the option as it was.
            if (const auto column = line.AsNumber<std::int16_t>()) options.** margin = *column;
        } else if (const auto* lineEnd = line.FindIn(kLineEndKeys)) {
            options.lineEndStyle = *lineEnd;
        }
    }

    TTextReader& reader_;
    THighlightRecord& highlight_;
    const MacroReader& readMacro_;
    HighlightEditorOptions* editorOptions_;
    bool coloured_ = false;
};

}  // namespace

bool LoadHighlight(std::string_view fileName, THighlightRecord& highlight, const MacroReader& readMacro,
                   HighlightEditorOptions* editorOptions) {
    // Comes first, so that a file that can't be opened leaves an empty record with the result
    // false. The editor options aren't cleared and keep what no line sets.
    highlight = {};
    auto reader = TTextReader::Open(MatchCase(app::StartDirectory() + std::string(kFileName)));
    return reader && DefinitionReader(*reader, highlight, readMacro, editorOptions).ReadFor(fileName);
}

}  // namespace editor
