/*
 * Fits a path into a fixed number of text cells, cutting the directory, name and extension as
 * needed and marking where something was lost. `FormatPanelName` turns away a column that is too
 * narrow, has the path split and its case set, then leaves the layout to one `NameCells` object.
 * That object first settles how much of each piece is shown, then writes text, separator and marks
 * into the same cells in that order, and adds tildes last. The marks come from one shared,
 * changeable `NameMarks` object.
 */
#include "core/files/name_column.h"

#include <algorithm>
#include <array>

#include "core/files/paths.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"

namespace core {
namespace {

constexpr int kLeastDirLength = 3;
constexpr int kLeastRoom = 5;  // for a drive, a letter of the name and the separator
constexpr NameFormats kPlainColumn{NameFormat::ShortenExtFirst, NameFormat::CutMarks};

// The directory, the name or the extension, and how much of it there is room for.
struct Piece {
    explicit Piece(std::string whole) : text(std::move(whole)), shown(static_cast<int>(text.size())) {}

    // `shown` can only fall, whatever room is offered, and `least` wins over a smaller or negative
    // room. With 2 shown, room -4 and least 3, it stays at 2.
    void Shorten(int room, int least) { shown = std::min(std::max(room, least), shown); }
    bool IsCut() const { return shown < static_cast<int>(text.size()); }

    std::string text;
    int shown;
};

PathParts SplitAndSetCase(std::string_view path, NameFormats format) {
    PathParts parts = SplitPath(path);
    // `SplitPath` leaves the dot on the extension, but here the separator has a cell of its own.
    // On an empty extension this erases nothing.
    parts.ext.erase(0, 1);
    for (std::string* part : {&parts.dir, &parts.name, &parts.ext}) {
        if (format.Has(NameFormat::UpperCase)) UpStr(*part);
        if (format.HasAny({NameFormat::LowerCase, NameFormat::Capitalized})) LowStr(*part);
    }
    if (format.Has(NameFormat::Capitalized) && !parts.name.empty()) parts.name.front() = UpCase(parts.name.front());
    return parts;
}

// The cells of one name. Columns count from 1, and column `width + 1` is the outer mark's.
class NameCells {
public:
    NameCells(PathParts parts, int width, int extWidth, NameFormats format, char* outerMark)
        : dir_(std::move(parts.dir)),
          name_(std::move(parts.name)),
          ext_(std::move(parts.ext)),
          width_(width),
          extWidth_(extWidth),
          format_(format),
          outerMark_(outerMark),
          cells_(width, ' ') {}

    std::string Format(NameSeparator separator) {
        if (format_.Has(NameFormat::ExtColumn)) {
            ShortenBesideExtColumn();
        } else {
            ShortenTogether();
        }
        PlacePieces();
        PlaceSeparator(separator);
        MarkCuts();
        // Comes after `MarkCuts`, so the check mark covers a cut mark in the same cell.
        if (format_.Has(NameFormat::Checked)) Put(std::min(extPos_, width_), TheNameMarks().check);
        if (!format_.Has(NameFormat::KeepBlanks)) TrimRight(cells_);
        return WithHighlights();
    }

private:
    void ShortenBesideExtColumn() {
        const int room = width_ - extWidth_ - 1;
        ext_.Shorten(extWidth_, 0);
        dir_.Shorten(room - name_.shown, kLeastDirLength);
        name_.Shorten(room - dir_.shown, 1);
    }

    void ShortenTogether() {
        const int room = ext_.text.empty() ? width_ : width_ - 1;
        dir_.Shorten(room - name_.shown - ext_.shown, kLeastDirLength);
        // For "document.text" in 12 cells, room is 11. With this flag the extension falls to 3 and
        // the marked result is "document.te}"; without it the name falls to 7, for "documen}text".
        if (format_.Has(NameFormat::ShortenExtFirst)) ext_.Shorten(room - dir_.shown - name_.shown, 0);
        name_.Shorten(room - dir_.shown - ext_.shown, 1);
        // The name stops at one letter, so the extension gives up whatever is still too much.
        ext_.Shorten(room - dir_.shown - name_.shown, 0);
    }

    void PlacePieces() {
        if (format_.Has(NameFormat::ExtColumn)) {
            extPos_ = width_ - extWidth_;
        } else {
            extPos_ = extWidth_ > 0 ? width_ - ext_.shown : dir_.shown + name_.shown + 1;
        }
        // A name without an extension may fill every cell, which puts this at `width_ + 1`. That
        // column exists only when there is an outer mark.
        extPos_ = std::min(extPos_, outerMark_ ? width_ + 1 : width_);

        dir_.text.copy(cells_.data(), dir_.shown);
        name_.text.copy(cells_.data() + dir_.shown, name_.shown);
        if (ext_.shown > 0) ext_.text.copy(cells_.data() + extPos_, ext_.shown);
    }

    void PlaceSeparator(NameSeparator separator) {
        if (extPos_ > width_ || cells_[extPos_ - 1] != ' ') return;
        if (separator != NameSeparator::Dot) {
            Put(extPos_, SeparatorChar(separator));
            return;
        }
        const bool inOwnColumn = extWidth_ > 0 && extPos_ == width_ - extWidth_;
        if (!ext_.text.empty() && !(inOwnColumn && format_.Has(NameFormat::NoDotInColumn))) Put(extPos_, '.');
    }

    void MarkCuts() {
        if (dir_.IsCut()) cuts_[0] = dir_.shown;
        if (name_.IsCut()) cuts_[1] = outerMark_ ? width_ + 1 : extPos_;
        if (ext_.IsCut()) cuts_[2] = outerMark_ ? width_ + 1 : std::min(extPos_ + ext_.shown, width_);
        // The columns are recorded even when no marks are drawn, since `WithHighlights` needs
        // them.
        if (!format_.Has(NameFormat::CutMarks)) return;

        // With the mark outside, the separator's cell is free for one more letter:
        // "longfilename.txt" in 12 cells, 3 of them the extension's column, becomes
        // "longfilentxt".
        if (name_.IsCut() && outerMark_ && extPos_ <= width_) Put(extPos_, name_.text[name_.shown]);
        for (int column : cuts_) {
            if (column > 0) Put(column, TheNameMarks().cut);
        }
    }

    // A column past the width is written through `outerMark_`, so callers may pass one only when
    // that pointer is set.
    void Put(int column, char c) { (column > width_ ? *outerMark_ : cells_[column - 1]) = c; }

    std::string WithHighlights() const {
        const bool highlights = format_.Has(NameFormat::HighlightCuts);
        const bool escapes = format_.Has(NameFormat::EscapeTildes);
        if (!highlights && !escapes) return cells_;

        std::string text;
        int column = 0;
        for (char c : cells_) {
            // Unused entries of `cuts_` are 0 and the count starts at 1, so they never match; nor
            // does the outer mark's column.
            const bool isLit = highlights && std::find(cuts_.begin(), cuts_.end(), ++column) != cuts_.end();
            if (isLit) text += '~';
            // The length is given because the leading zero byte would otherwise end the text at
            // once.
            text += escapes && c == '~' ? std::string_view("\0~\0", 3) : std::string_view(&c, 1);
            if (isLit) text += '~';
        }
        return highlights && format_.Has(NameFormat::Checked) ? '~' + text + '~' : text;
    }

    Piece dir_;
    Piece name_;
    Piece ext_;
    int width_;
    int extWidth_;
    NameFormats format_;
    char* outerMark_;
    std::string cells_;
    int extPos_ = 0;  // the separator's column
    std::array<int, 3> cuts_{};
};

}  // namespace

NameMarks& TheNameMarks() {
    static NameMarks marks;
    return marks;
}

NameSeparator SeparatorFor(host::FileAttrs attr) {
    const bool hidden = attr.Has(host::FileAttr::Hidden);
    if (attr.Has(host::FileAttr::System)) return hidden ? NameSeparator::HiddenAndSystem : NameSeparator::System;
    return hidden ? NameSeparator::Hidden : NameSeparator::Dot;
}

char SeparatorChar(NameSeparator separator) {
    // In the order of `NameSeparator`, whose value is the index. Built on each call, since the two
    // marks can change.
    const std::array marks{'.', TheNameMarks().check, TheNameMarks().cut, '\xB0', '\xB1', '\xB2'};
    return marks[static_cast<std::size_t>(separator)];
}

std::string FormatPanelName(std::string_view name, int width, int extWidth, NameFormats format, NameSeparator separator,
                            char* outerMark) {
    extWidth = std::max(extWidth, 0);
    // The layout relies on this check: with 5 cells besides the extension's, the least directory,
    // one letter and the separator fit.
    if (width < extWidth + kLeastRoom) {
        if (outerMark) *outerMark = TheNameMarks().cut;
        return FillStr(width, TheNameMarks().cut);
    }
    return NameCells(SplitAndSetCase(name, format), width, extWidth, format, outerMark).Format(separator);
}

std::string FormatNameColumn(std::string_view name, int width) { return FormatPanelName(name, width, 0, kPlainColumn); }

std::string FormatNameColumnAlt(std::string_view name, int width) {
    return FormatPanelName(name, width, 0, kPlainColumn | NameFormat::HighlightCuts | NameFormat::EscapeTildes);
}

}  // namespace core
