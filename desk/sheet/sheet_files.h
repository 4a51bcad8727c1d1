#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "desk/sheet/sheet.h"
#include "host/result.h"

// A sheet in files: its own WKZ form, and CSV, DBF and plain text. A write that fails leaves the old file whole.

namespace desk {

// A WKZ file is the 256 column widths and the cell list. Nothing when what was read is no such file.
host::Result<std::optional<Sheet>> ReadSheet(std::string_view path);
// Fails too for a sheet of more cells than the file can count.
[[nodiscard]] bool WriteSheet(const Sheet& sheet, std::string_view path);

// The cells of another program's file, their formulas not yet evaluated.
struct ImportedCells {
    TCellList list;
    std::int64_t leftOut = 0;  // fields beyond the edges of the sheet, or too long for a cell
};

std::optional<ImportedCells> ImportCsv(std::string_view path, char separator);
std::optional<ImportedCells> ImportDbf(std::string_view path);

struct CsvOptions {
    char separator = ';';
    bool formatted = false;  // numbers as they are shown
    bool values = false;     // formulas as their values
};

[[nodiscard]] bool ExportCsv(const Sheet& sheet, std::string_view path, const CsvOptions& options);
[[nodiscard]] bool ExportDbf(const Sheet& sheet, std::string_view path);
// The picture of the grid.
[[nodiscard]] bool ExportText(const Sheet& sheet, std::string_view path);

}  // namespace desk
