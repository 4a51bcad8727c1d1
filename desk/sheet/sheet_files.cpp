/*
 * Reads and writes sheets as files and turns single cells into fields and back. Imports split a
 * file into texts, make a cell of each and hand it to Place, which stores it or counts it as left
 * out; their formulas come back without values, so the caller has to recalculate. The text and CSV
 * exports share WriteRows and differ only in how they build a line. The DBF export first derives
 * the fields from all cells and then writes one record for each row. Failures are returned, never
 * shown to the user.
 */
#include "desk/sheet/sheet_files.h"

#include <algorithm>
#include <numeric>

#include "core/files/files.h"
#include "core/files/text_reader.h"
#include "core/files/text_writer.h"
#include "core/streams/file_stream.h"
#include "core/streams/memory_stream.h"
#include "core/text/strings.h"
#include "desk/calculator/real_text.h"
#include "desk/dbf/dbf_stream.h"
#include "desk/dbf/dbf_table.h"

namespace desk {
namespace {

// Unformatted numbers get at least this many decimals before their trailing zeros are dropped, so
// 1.5 shown with two decimals becomes 1.50000 and then 1.5, and digits hidden by the cell's style
// are not lost at once.
constexpr int kLeastCsvDecimals = 5;
constexpr int kEmptyDbfColumnWidth = 5;

TSheetCell NumberCell(std::string text, long double value, std::size_t decimals) {
    const CellStyle style{.format = CellFormat::Fixed, .decimals = static_cast<std::uint8_t>(decimals)};
    return {std::move(text), CellKind::Number, style, Real6(value)};
}

TSheetCell FormulaOrTextCell(std::string text) {
    // A formula needs at least two characters after the equals sign: "=A1" is one, while a lone
    // "=" stays text.
    if (text.size() > 2 && text.starts_with('=')) return {std::move(text), CellKind::Formula, {CellFormat::Fixed}};
    return {std::move(text)};
}

// The number of decimals comes from how the field was written, so the cell looks as it did in the
// file: "12.50" has its point at 2 and a size of 5, which gives 5 - 2 - 1 = 2. It has to be worked
// out before the text is moved away.
TSheetCell CellOfCsvField(std::string text) {
    const auto number = ParseReal(text);
    if (!number) return FormulaOrTextCell(std::move(text));
    const std::size_t point = text.find('.');
    const std::size_t decimals = point == text.npos ? 0 : text.size() - point - 1;
    return NumberCell(std::move(text), *number, decimals);
}

TSheetCell CellOfDbfField(const TDbfFieldItem& field, std::string text) {
    if (field.type == DbfType::Numeric) {
        core::TrimLeft(text);
        // A numeric field that does not parse gets the value 0 but keeps its text. Its decimals
        // come from the field's definition, not from the text.
        const long double value = ParseReal(text).value_or(0);
        return NumberCell(std::move(text), value, field.decimals);
    }
    if (field.type == DbfType::Logical) {
        const bool isTrue = text.starts_with('T') || text.starts_with('t');
        return {.text = isTrue ? "1" : "0", .value = Real6(isTrue)};
    }
    return FormulaOrTextCell(std::move(text));
}

// Column and row arrive as 64-bit numbers and are compared before they are narrowed, so a very
// long file is counted in leftOut and cannot wrap round to a wrong cell.
void Place(ImportedCells& imported, std::int64_t col, std::int64_t row, TSheetCell cell) {
    if (col < kSheetColumns && row < kSheetRows && cell.text.size() <= TSheetCell::kMaxText) {
        imported.list.cells.emplace(CellAddress{static_cast<int>(col), static_cast<int>(row)}, std::move(cell));
    } else {
        ++imported.leftOut;
    }
}

// Writes a line for every row up to the last one in use.
bool WriteRows(const Sheet& sheet, std::string_view path, auto lineOf) {
    auto writer = core::TTextWriter::Rewrite(path);
    if (!writer) return false;
    const CellAddress extent = sheet.list.Extent();
    for (int row = 0; row <= extent.row; ++row) writer->WriteLn(lineOf(CellRange{{0, row}, {extent.col, row}}));
    // Closing decides the result, so an error that appears only when the last data is written
    // still counts as a failure.
    return static_cast<bool>(writer->Close());
}

std::string CsvField(const TSheetCell& cell, const CsvOptions& options) {
    // Without the values option a formula is written as its source. A formula that has no value is
    // written that way in either case.
    const bool asNumber = cell.kind == CellKind::Number || (cell.kind == CellKind::Formula && options.values);
    if (!asNumber) return cell.text;
    if (options.formatted) return FormatCellText(cell);
    return WithoutTrailingZeros(FixedStr(cell.value, std::max<int>(cell.style.decimals, kLeastCsvDecimals)));
}

// A column is numeric or logical, by its first cell, unless it holds any text.
std::vector<TDbfFieldItem> DbfColumnTypes(const TCellList& list) {
    std::vector<TDbfFieldItem> fields(list.Extent().col + 1);
    for (const auto& [address, cell] : list.cells) {
        TDbfFieldItem& field = fields[address.col];
        const bool logical = cell.style.format == CellFormat::Logical && !cell.style.exportAsNumber;
        // One cell without a value makes the whole column Character, wherever it stands: a later
        // number finds the type already set and leaves it.
        if (!cell.HasValue()) {
            field.type = DbfType::Character;
        } else if (field.type == DbfType::None) {
            field.type = logical ? DbfType::Logical : DbfType::Numeric;
        }
        field.decimals = std::max<int>(field.decimals, cell.style.decimals);
    }
    return fields;
}

// Used both to measure the fields and to fill the records, so each text fits the length chosen for
// its column.
std::string DbfFieldText(const TDbfFieldItem& field, const TSheetCell& cell) {
    if (field.type == DbfType::Logical) return cell.value.Value() != 0 ? "T" : "F";
    return field.type == DbfType::Numeric ? FixedStr(cell.value, field.decimals) : cell.text;
}

std::vector<TDbfFieldItem> DbfFields(const TCellList& list) {
    std::vector<TDbfFieldItem> fields = DbfColumnTypes(list);
    for (int col = 0; TDbfFieldItem & field : fields) {
        field.name = ColumnName(col++);
        if (field.type != DbfType::Numeric) field.decimals = 0;
        // The type None still marks a column without cells here, so the length must be chosen
        // before the next line turns it into Numeric.
        field.length = field.type == DbfType::None ? kEmptyDbfColumnWidth : 1;
        if (field.type == DbfType::None) field.type = DbfType::Numeric;
    }
    // Needs the final types and decimals, because they decide how long a text becomes. With 3.5
    // and 12.25 in a column of two decimals, the texts are 3.50 and 12.25 and the length is 5.
    for (const auto& [address, cell] : list.cells) {
        TDbfFieldItem& field = fields[address.col];
        field.length = std::max<int>(field.length, DbfFieldText(field, cell).size());
    }
    return fields;
}

}  // namespace

host::Result<std::optional<Sheet>> ReadSheet(std::string_view path) {
    core::TBufStream stream(path, core::StreamMode::Read);
    if (!stream.Ok()) return stream.FileError();

    Sheet sheet;
    stream.Read(sheet.widths);
    // A column of width zero could be neither seen nor clicked.
    std::ranges::replace(sheet.widths, 0, 1);
    sheet.list = TCellList::ReadFileForm(stream);
    // One check at the end covers both reads, so a file that breaks off in the widths or in the
    // list gives nothing.
    return stream.Ok() ? std::optional(std::move(sheet)) : std::nullopt;
}

bool WriteSheet(const Sheet& sheet, std::string_view path) {
    // The file form is completed in memory first, so the file is not touched when the list cannot
    // be written.
    core::TMemoryStream stream;
    stream.Write(sheet.widths);
    sheet.list.WriteFileForm(stream);
    return stream.Ok() && core::SaveFile(path, core::AsText(stream.Bytes()));
}

std::optional<ImportedCells> ImportCsv(std::string_view path, char separator) {
    auto reader = core::TTextReader::Open(path);
    if (!reader) return std::nullopt;

    ImportedCells imported;
    std::string line;
    for (std::int64_t row = 0; reader->ReadLn(line); ++row) {
        for (std::size_t begin = 0, col = 0; begin < line.size(); ++col) {
            // An empty field makes no cell but still counts as a column. In "a;;b" with a
            // semicolon, a goes to column 0 and b to column 2. Past the last field, begin lies
            // beyond the line and ends the loop.
            const std::size_t end = std::min(line.find(separator, begin), line.size());
            if (end > begin) Place(imported, col, row, CellOfCsvField(line.substr(begin, end - begin)));
            begin = end + 1;
        }
    }
    // ReadLn stops the loop at the end of the file and on an error alike; only this check tells
    // them apart.
    if (reader->Error() != host::DosError::None) return std::nullopt;
    return imported;
}

std::optional<ImportedCells> ImportDbf(std::string_view path) {
    const auto table = TDbfTable::Open(path);
    if (!table || table->recordCount > table->RecordsInFile()) return std::nullopt;

    ImportedCells imported;
    for (std::int64_t row = 0; row < table->recordCount; ++row) {
        // A record that cannot be fetched rejects the whole import, not just its row.
        if (table->GetRecord(row).empty()) return std::nullopt;
        for (int col = 0; const TDbfFieldItem& field : table->Fields()) {
            std::string text = core::TrimRightCopy(table->FieldText(row, field));
            if (!text.empty()) Place(imported, col, row, CellOfDbfField(field, std::move(text)));
            ++col;
        }
    }
    return imported;
}

bool ExportCsv(const Sheet& sheet, std::string_view path, const CsvOptions& options) {
    return WriteRows(sheet, path, [&](CellRange row) {
        std::string line;
        int col = 0;
        sheet.list.ForEachIn(row, [&](CellAddress address, const TSheetCell& cell) {
            // Writes one separator for each column step since the last cell, which relies on cells
            // arriving from left to right. With cells b and d in columns 1 and 3 and the last
            // column 4, the line is ";b;;d;", four separators for five fields.
            line += core::FillStr(address.col - col, options.separator) + CsvField(cell, options);
            col = address.col;
        });
        return line + core::FillStr(row.last.col - col, options.separator);
    });
}

bool ExportText(const Sheet& sheet, std::string_view path) {
    std::array<int, kSheetColumns + 1> edges{};
    // Running sums in int give the left edge of each column, with the total at the end: widths 10,
    // 8 and 12 become 0, 10, 18 and 30.
    std::inclusive_scan(sheet.widths.begin(), sheet.widths.end(), edges.begin() + 1, std::plus<int>(), 0);
    return WriteRows(sheet, path, [&](CellRange row) {
        std::string line;
        sheet.list.ForEachIn(row, [&](CellAddress address, const TSheetCell& cell) {
            // Pads with blanks up to the column's edge, and cuts off anything an earlier cell
            // wrote beyond it.
            line.resize(edges[address.col], ' ');
            line += AlignedCellText(cell, sheet.widths[address.col]);
        });
        line.resize(edges[row.last.col + 1], ' ');
        return line;
    });
}

bool ExportDbf(const Sheet& sheet, std::string_view path) {
    const std::vector<TDbfFieldItem> fields = DbfFields(sheet.list);
    const CellAddress extent = sheet.list.Extent();

    // The record count is given before any record, so the loop must append exactly one for each
    // row, empty rows included.
    TDbfStream stream(path, fields, extent.row + 1);
    for (int row = 0; row <= extent.row; ++row) {
        std::vector<std::string> texts(fields.size());
        sheet.list.ForEachIn({{0, row}, {extent.col, row}}, [&](CellAddress address, const TSheetCell& cell) {
            texts[address.col] = DbfFieldText(fields[address.col], cell);
        });
        stream.AppendRecord(texts);
    }
    stream.WriteEof();
    return stream.Close();
}

}  // namespace desk
