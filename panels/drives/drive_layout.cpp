// The view modes of a drive, and the lines that they lay out.

#include <algorithm>
#include <utility>

#include "core/files/name_column.h"
#include "core/files/paths.h"
#include "core/text/country.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "core/time/date_text.h"
#include "panels/drives/drive.h"
#include "resources/panels/drives.h"
#include "tui/resources/strings.h"
#include "tui/text/hot_text.h"

namespace panels {
namespace {

using namespace core;
using namespace tui;
using app::CaseRule;

constexpr int kLineWidth = 255;
// A long-name column this wide counts as filling the line. SetViewMode turns a width of 0 into
// 252, so a mode without a set width is also full width.
constexpr int kFullWidthFrom = 250;
constexpr int kShortNameWidth = 12;
constexpr int kShortExtWidth = 3;
constexpr std::size_t kShortStemLength = 8;
// The date takes characters 0 to 7 of the date and time text, and the time starts at 9, after one
// blank. DateOrTimeText cuts the text by this.
constexpr int kDateLength = 8;

// Set for long and short names alike. The tildes must be escaped because FormatName writes through
// MoveCStr, which takes "~" as a switch between two colours: "PROGRA~1" would change colour
// halfway.
constexpr NameFormats kEveryName{NameFormat::HighlightCuts, NameFormat::KeepBlanks, NameFormat::EscapeTildes};
constexpr NameFormats kExtensionApart{NameFormat::ExtColumn, NameFormat::NoDotInColumn};

// The letter after a 12-hour time takes a cell from the size. These are without their separators.
bool Uses24Hours() { return CountrySettings().timeFormat == TimeFormat::Hours24; }
// Size and time together take 15 cells with either clock, 10 + 5 or 9 + 6, so a change of clock
// moves the separators between them but not the end of the columns.
int SizeLength() { return Uses24Hours() ? 10 : 9; }
int TimeLength() { return Uses24Hours() ? 5 : 6; }

// The result depends on `kind`, so a drive must have its final kind before SetViewMode is called.
// Kinds without a case of their own share the `find` table.
const app::ViewModeTable& ViewModesOf(DriveKind kind) {
    const app::ViewModeSettings& tables = app::GetViewModes();
    switch (kind) {
        case DriveKind::Disk:
        case DriveKind::Link: return tables.drive;
        case DriveKind::Temp: return tables.temp;
        case DriveKind::Archive: return tables.archive;
        case DriveKind::Tape: return tables.tape;
        default: return tables.find;
    }
}

// The extension is counted with its dot, hence the extra 1. "readme.txt" passes with 6 and 4
// characters; "index.html" fails, as ".html" has 5.
bool HasShortShape(std::string_view name) {
    const PathParts parts = SplitPath(name);
    return parts.name.size() <= kShortStemLength && parts.ext.size() <= 1 + kShortExtWidth;
}

NameFormats DefaultCase(const TFileRec& rec) {
    return rec.IsDirectory() ? NameFormat::UpperCase : NameFormat::LowerCase;
}

// An empty result leaves the name as it is stored. With DefaultIfShort the file "README.TXT" is
// shown in lower case, while "Index.html" keeps its letters because it does not have the short
// shape.
NameFormats CaseOf(const TFileRec& rec, CaseRule rule) {
    switch (rule) {
        case CaseRule::Lower: return NameFormat::LowerCase;
        case CaseRule::Capital: return NameFormat::Capitalized;
        case CaseRule::Upper: return NameFormat::UpperCase;
        case CaseRule::DefaultIfShort: return HasShortShape(rec.longName) ? DefaultCase(rec) : NameFormats();
        case CaseRule::DefaultUnlessMixed: return IsMixedCaseName(rec.longName) ? NameFormats() : DefaultCase(rec);
        default: return {};
    }
}

// A file always shows its number. A directory shows one when its size is above 0, or when it is
// exactly 0 and that is known to be a result: it was counted, or the caller says that directory
// sizes count. Otherwise a text stands in for the number.
std::string SizeText(const TFileRec& rec, bool evenOfDirectory) {
    if (!rec.IsDirectory() || rec.size > 0 || ((rec.sizeCounted || evenOfDirectory) && rec.size == 0)) {
        return FormatLongSize(rec.size);
    }
    return GetString(rec.IsParent() ? Text::UpDirSize : Text::SubDirSize);
}

std::string ColumnText(const InfoColumn& column, const TFileRec& rec) {
    if (column.flag == DisplayFlag::Size) return SizeText(rec, false);
    return DateOrTimeText(column, rec);
}

// Headings are written for the 24-hour clock: one that is too wide loses its first blank, and a narrow one gains one.
std::string FittedHeading(const InfoColumn& column) {
    // The column's width includes its separator, and CStrLen leaves out the "~" marks. A size
    // heading of 11 visible cells fits 10 + 1; with the 12-hour clock there is room for 10, so its
    // first character goes. A time heading of 6 cells then has 7 to fill and gains a blank.
    const std::string heading = GetString(column.heading);
    const int missing = column.length + 1 - CStrLen(heading);
    return missing >= 0 ? FillStr(missing, ' ') + heading : heading.substr(1);
}

// A ".." made up for a list, which has no date of its own, shows none.
std::string DateAndTimeText(const TFileRec& rec) {
    // The blanks are as long as the real text, so DateOrTimeText can still cut its columns out of
    // them.
    const std::string text = FormatDateTime(rec.time.Clamped());
    return rec.IsParent() && !rec.time.Known() ? FillStr(static_cast<int>(text.size()), ' ') : text;
}

// The heading is centred over the part of the column that the panel shows, then padded to the
// whole column so that what follows stays aligned. For a column of 252 cells in a panel of 38, it
// is centred in the first 38.
std::string NameHeading(int visibleWidth, int columnWidth) {
    return PadRight(CenterStr(GetString(Text::NameHeading), std::min(visibleWidth, columnWidth)), columnWidth);
}

}  // namespace

// Modes outside the range are clamped, so 0 gives mode 1. The mode before is kept in
// `prevViewMode`, even when it is the same one. Everything that the layout methods read, apart
// from `kind` and `panelWidth`, is replaced here.
void TDrive::SetViewMode(int mode) {
    prevViewMode = std::exchange(viewMode, std::clamp(mode, 1, app::kViewModeCount));
    const app::ViewModeTable& table = ViewModesOf(kind);
    const app::ViewMode& layout = table.modes[static_cast<std::size_t>(viewMode - 1)];
    displayFlags = layout.flags;
    // A width of 0 or less means as wide as possible, not an empty column.
    nameWidth = layout.nameWidth <= 0 ? kMaxNameWidth : std::min(layout.nameWidth, kMaxNameWidth);
    extWidth = std::clamp(layout.extWidth, 0, kMaxNameWidth);
    fileCase = table.fileCase;
    dirCase = table.dirCase;
}

DisplayFlags TDrive::GetDefaultFlags() const { return {DisplayFlag::Size, DisplayFlag::Date, DisplayFlag::Time}; }

bool TDrive::IsFullWidth() const { return displayFlags.Has(DisplayFlag::LongName) && nameWidth >= kFullWidthFrom; }

int TDrive::NameColumnWidth() const { return displayFlags.Has(DisplayFlag::LongName) ? nameWidth : kShortNameWidth; }

// Lists and tapes have their own flag for the extension column, so the same mode can show it for a
// disk and not for them. In short-name mode the column is always there, with 3 cells.
int TDrive::ExtColumnWidth() const {
    if (!displayFlags.Has(DisplayFlag::LongName)) return kShortExtWidth;
    const bool listLike = IsListKind(kind) || kind == DriveKind::Tape;
    return displayFlags.Has(listLike ? DisplayFlag::ListExtension : DisplayFlag::Extension) ? extWidth : 0;
}

int TDrive::GetInfoColumnsWidth() const {
    int width = 0;
    for (const InfoColumn& column : InfoColumns()) {
        if (displayFlags.Has(column.flag)) width += column.length + 1;
    }
    return width;
}

// The 1 is the separator after the name. Short names with all three columns take 12 + 1 + 26 = 39
// cells. A name of 252 cells would make 279, which is cut to 256. A description runs to the end of
// the line, so it takes the maximum at once.
int TDrive::GetItemWidth() const {
    if (displayFlags.Has(DisplayFlag::Description)) return kMaxItemWidth;
    return std::min(NameColumnWidth() + 1 + GetInfoColumnsWidth(), kMaxItemWidth);
}

// The result is the end of the name's column, not of the text, so the cells after a short name
// still belong to the column and the next one starts at a fixed place.
int TDrive::FormatName(TDrawBuffer& line, int x, const TFileRec& rec, ColorPair colors) const {
    // A selected record is shown in one of two ways: with a check mark if the panel settings ask
    // for it, or else in the highlighted colour.
    const bool checked = rec.selected && app::GetPanelSettings().features.Has(app::PanelFeature::SelectionMark);
    NameFormats format = kEveryName;
    format.Set(NameFormat::Checked, checked);

    const NameFormats chosenCase = CaseOf(rec, rec.IsDirectory() ? dirCase : fileCase);
    std::string text;
    if (displayFlags.Has(DisplayFlag::LongName)) {
        // A name without an extension is not split even when the mode has a column for extensions;
        // it is then formatted like a name in a mode without one.
        const bool apart = ExtColumnWidth() > 0 && !SplitPath(rec.longName).ext.empty();
        format.Set(apart ? kExtensionApart : NameFormat::ShortenExtFirst);
        format.Set(chosenCase | NameFormat::CutMarks);
        // Far to the right, in a column that is wider than the panel, an extension would be out of sight.
        const int alignedExtWidth = IsFullWidth() && !apart ? 0 : extWidth;
        text = FormatPanelName(rec.longName, nameWidth, alignedExtWidth, format, SeparatorFor(rec.attr));
    } else {
        // Real 8.3 names ignore case and take the usual one; a host drive's name is its own, cut.
        format.Set(kExtensionApart | (rec.hasShortName ? DefaultCase(rec) : chosenCase));
        format.Set(NameFormat::Capitalized, rec.attr.Has(host::FileAttr::System) && !rec.IsDirectory());
        text = FormatPanelName(rec.ShortName(), kShortNameWidth, kShortExtWidth, format, SeparatorFor(rec.attr));
    }
    // The pair of marks makes MoveCStr write the whole name in the second colour of `colors`. A
    // checked name stays in the normal one.
    line.MoveCStr(x, rec.selected && !checked ? kHighlightMark + text + kHighlightMark : text, colors);
    return x + NameColumnWidth();
}

// The columns must come in the order and widths that DrawSeparators and HeaderOver use, or lines
// and headings no longer meet. `separator` is a copy, so giving it the colour of a selected record
// does not affect the caller.
int TDrive::FormatInfoColumns(TDrawBuffer& line, int x, const TFileRec& rec, ColorPair colors, Cell separator) const {
    const Attr attr = rec.selected ? colors.highlighted : colors.normal;
    if (rec.selected) separator.attr = attr;
    for (const InfoColumn& column : InfoColumns()) {
        if (!displayFlags.Has(column.flag)) continue;
        line.MoveStr(x, PadLeft(ColumnText(column, rec), column.length), attr);
        x += column.length;
        line[x++] = separator;
    }
    return x;
}

void TDrive::FormatItem(TDrawBuffer& line, const TFileRec& rec, ColorPair colors, Cell separator) const {
    if (IsFullWidth()) {
        // The inner call runs first and gives the cell after the last separator, where the name
        // begins: cell 26 when all three columns are shown.
        FormatName(line, FormatInfoColumns(line, 0, rec, colors, separator), rec, colors);
        return;
    }

    const Attr attr = rec.selected ? colors.highlighted : colors.normal;
    int x = FormatName(line, 0, rec, colors);
    line[x++] = {separator.ch, rec.selected ? attr : separator.attr};
    x = FormatInfoColumns(line, x, rec, colors, separator);
    // Other kinds get no description here, although GetItemWidth gives them the full width as soon
    // as the flag is set.
    if (displayFlags.Has(DisplayFlag::Description) && (kind == DriveKind::Disk || kind == DriveKind::Tape)) {
        // Padding carries the record's colour on to cell 254, past the end of the text. From cell
        // 39 that is 216 cells.
        line.MoveStr(x, PadRight(rec.DescriptionText(), kLineWidth - x), attr);
    }
}

void TDrive::DrawSeparators(TDrawBuffer& line, Cell separator) const {
    // Starting at -1 puts the first separator right after the first column when no name precedes
    // it. With the 24-hour clock and all columns, full width gives cells 10, 19 and 25; short
    // names give 12, 23, 32 and 38.
    int x = -1;
    if (!IsFullWidth()) line[x = NameColumnWidth()] = separator;
    for (const InfoColumn& column : InfoColumns()) {
        if (displayFlags.Has(column.flag)) line[x += column.length + 1] = separator;
    }
}

// Built anew on each call, so the widths follow the country settings of the moment.
std::array<InfoColumn, 3> InfoColumns() {
    return {{{DisplayFlag::Size, SizeLength(), Text::SizeHeading},
             {DisplayFlag::Date, kDateLength, Text::DateHeading},
             {DisplayFlag::Time, TimeLength(), Text::TimeHeading}}};
}

// Any column other than the date is taken as the time. The column's length limits the cut, which
// leaves room for the letter of a 12-hour time.
std::string DateOrTimeText(const InfoColumn& column, const TFileRec& rec) {
    const std::string dateAndTime = DateAndTimeText(rec);
    return dateAndTime.substr(column.flag == DisplayFlag::Date ? 0 : kDateLength + 1, column.length);
}

std::string TDrive::GetNameAndInfoHeader() const { return HeaderOver(InfoColumns()); }

// The other headings are joined first because, at full width, the name is centred in what they
// leave of the panel: with 26 cells of headings in a panel of 38, that is 12 cells.
std::string TDrive::HeaderOver(std::span<const InfoColumn> columns) const {
    std::string info;
    for (const InfoColumn& column : columns) {
        if (displayFlags.Has(column.flag)) info += FittedHeading(column);
    }
    if (IsFullWidth()) return info + NameHeading(panelWidth - CStrLen(info), nameWidth);
    if (!displayFlags.Has(DisplayFlag::LongName)) return GetString(Text::ShortNameHeading) + info;
    return NameHeading(panelWidth, nameWidth) + GetString(Text::HeadingSeparator) + info;
}

std::string TDrive::WithLastHeading(std::string header, std::string_view heading) {
    header += heading;
    // The fill is worked out from visible cells. Counting the "~" marks as well would leave the
    // header too short.
    return header + FillStr(kMaxItemWidth - CStrLen(header), ' ');
}

std::string TDrive::GetColumnHeader() const {
    const std::string header = GetNameAndInfoHeader();
    if (IsFullWidth() || !displayFlags.Has(DisplayFlag::Description)) return header;
    return WithLastHeading(header, ' ' + GetString(Text::DescriptionHeading));
}

// This line ignores the view mode: it always has a name of 12 cells, the size, a blank, and the
// date and time, which start at cell 24 with the 24-hour clock. Without an owner, a directory's
// size of 0 is shown only if it was counted.
void TDrive::FormatInfoLine(TDrawBuffer& line, Attr attr, const TFileRec& rec) const {
    const bool sizesKnown = owner && owner->GetPanelOptions().Has(app::PanelOption::DirectorySizes);
    const std::string name = rec.hasShortName ? rec.ShortName() : FormatNameColumn(rec.longName, kShortNameWidth);
    const std::string size = PadLeft(SizeText(rec, sizesKnown), SizeLength() + 1);
    line.MoveStr(0, PadRight(name, kShortNameWidth) + size + ' ' + DateAndTimeText(rec), attr);
}

}  // namespace panels
