// The columns of an archive's panel: besides name, size, date and time, each entry's packed size and the share of its
// size that this is.

#include <array>

#include "archives/drive/arc_drive.h"
#include "core/text/country.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "core/time/date_text.h"
#include "resources/archives/archive_drive.h"
#include "resources/panels/drives.h"
#include "tui/resources/strings.h"
#include "tui/text/hot_text.h"

namespace archives {
namespace {

using namespace core;
using namespace panels;
using namespace tui;

constexpr int kPackedLength = 10;
constexpr int kRatioLength = 3;
constexpr int kLineEnd = 255;

using Column = InfoColumn;

// In the order in which they stand.
std::array<Column, 5> Columns() {
    // Widths, rows, separators and heading are all built by walking this list, so a column added
    // or moved here changes in all of them together.
    const auto [size, date, time] = InfoColumns();
    return {{size,
             {DisplayFlag::PackedSize, kPackedLength, Text::PackedHeading},
             {DisplayFlag::Ratio, kRatioLength, Text::RatioHeading},
             date,
             time}};
}

// A directory without a size shows a label in place of its numbers.
std::string SizeText(const TFileRec& rec) {
    // A directory whose contents add up to more than 0 shows that sum like a file.
    if (!rec.IsDirectory() || rec.size > 0) return FormatLongSize(rec.size);
    return GetString(rec.IsParent() ? Text::UpDirSize : Text::SubDirSize);
}

std::string ColumnText(const Column& column, const TFileRec& rec) {
    const bool labelled = rec.IsDirectory() && rec.size == 0;
    switch (column.flag) {
        case DisplayFlag::Size: return SizeText(rec);
        case DisplayFlag::PackedSize: return labelled ? SizeText(rec) : FormatLongSize(rec.altSize);
        case DisplayFlag::Ratio:
            if (labelled) return {};
            // An empty file has no ratio to compute, and this keeps the division below from a zero
            // divisor.
            if (rec.size == 0) return "100";
            // Rounds to the nearest whole: 2 of 3 bytes is 66.7 and shows as 67. Packed data can
            // be larger than the original, and the limit of 999 keeps the text within the column's
            // three characters.
            return std::to_string(std::min<std::int64_t>(
                999, static_cast<std::int64_t>(
                         (static_cast<double>(rec.altSize) * 100.0 / static_cast<double>(rec.size)) + 0.5)));
        default: break;
    }
    return DateOrTimeText(column, rec);
}

}  // namespace

DisplayFlags TArcDrive::GetDefaultFlags() const {
    return {DisplayFlag::Size, DisplayFlag::Date, DisplayFlag::Time, DisplayFlag::PackedSize, DisplayFlag::Ratio};
}

int TArcDrive::GetInfoColumnsWidth() const {
    int width = 0;
    for (const Column& column : Columns()) {
        // One more cell for the separator behind the column, so the ratio takes 3 + 1 = 4.
        if (displayFlags.Has(column.flag)) width += column.length + 1;
    }
    return width;
}

int TArcDrive::GetItemWidth() const { return std::min(NameColumnWidth() + 1 + GetInfoColumnsWidth(), kMaxItemWidth); }

void TArcDrive::FormatItem(TDrawBuffer& line, const TFileRec& rec, ColorPair colors, Cell separator) const {
    const Attr attr = rec.selected ? colors.highlighted : colors.normal;
    // The separators take the row's colour, so the highlight of a selected row has no gaps.
    if (rec.selected) separator.attr = attr;
    int x = 0;
    // The name comes first in a narrow panel and last, behind the columns, in a full-width one.
    if (!IsFullWidth()) {
        x = FormatName(line, 0, rec, colors);
        line[x++] = separator;
    }
    for (const Column& column : Columns()) {
        if (!displayFlags.Has(column.flag)) continue;
        // A column that would not fit whole with its separator ends the row, rather than being
        // cut.
        if (x + column.length + 1 > kLineEnd) return;
        line.MoveStr(x, PadLeft(ColumnText(column, rec), column.length), attr);
        x += column.length;
        line[x++] = separator;
    }
    if (IsFullWidth()) FormatName(line, x, rec, colors);
}

void TArcDrive::DrawSeparators(TDrawBuffer& line, Cell separator) const {
    // Starting at -1 puts the first separator of a full-width panel right behind its column: a
    // length of 10 gives -1 + 11 = 10, after cells 0 to 9. The positions must match those of
    // FormatItem.
    int x = -1;
    if (!IsFullWidth()) line[x = NameColumnWidth()] = separator;
    for (const Column& column : Columns()) {
        if (!displayFlags.Has(column.flag)) continue;
        x += column.length + 1;
        if (x >= kLineEnd) return;
        line[x] = separator;
    }
}

std::string TArcDrive::GetColumnHeader() const { return HeaderOver(Columns()); }

}  // namespace archives
