#pragma once

#include <cstdint>
#include <string>

#include "host/flags.h"

namespace app {

enum class FindOption : std::uint16_t {
    AdvancedLimits = 0x01,
    CaseSensitive = 0x02,
    Subdirectories = 0x04,
    WholeWords = 0x08,
    AllCodePages = 0x10,
    InsideArchives = 0x20,
};

enum class FindScope : std::uint16_t { Drive, Directory, AllDrives };

enum class UuEncodeOption : std::uint16_t { FileTime = 0x01, Table = 0x02, Information = 0x04 };

// Each level includes the sums of the levels before it.
enum class UuCheckLevel : std::uint16_t { None, File, Sections, Lines, Crc64 };

enum class UuLineEnd : std::uint16_t { CrLf, Lf };

struct UuEncodeSettings {
    host::Flags<UuEncodeOption> options{UuEncodeOption::FileTime, UuEncodeOption::Information};
    UuCheckLevel checkLevel = UuCheckLevel::Sections;
    std::string linesPerSection = "100";  // as typed, at most 4 characters
    UuLineEnd lineEnd = UuLineEnd::CrLf;

    bool operator==(const UuEncodeSettings&) const = default;
};

enum class UuDecodeOption : std::uint16_t { AskOverwrite = 0x01, ShowErrors = 0x02, KeepDamaged = 0x04 };

enum class FileListOption : std::uint16_t { FullPaths = 0x01, PathsOutsideOnly = 0x02, ShortNames = 0x04 };

// Any value without a name means a file too.
enum class PrinterDevice : std::uint16_t { Lpt1, Lpt2, Lpt3, Lpt4, File, Com1, Com2, Com3, Com4, Nul };

struct PrinterSetupRecord {
    PrinterDevice device = PrinterDevice::Lpt1;
    std::string initString;          // sent before each file
    std::string resetString = "\f";  // and after it
};

// What the file operations remember between their runs.
struct FileOpSettings {
    host::Flags<FindOption> findOptions = FindOption::Subdirectories;
    FindScope findScope = FindScope::Directory;
    UuEncodeSettings uuEncode;
    host::Flags<UuDecodeOption> uuDecode{UuDecodeOption::AskOverwrite, UuDecodeOption::ShowErrors};
    host::Flags<FileListOption> fileList;
    PrinterSetupRecord printer;

    // From QV.INI.
    bool showCopyTime = false;
    std::int32_t copyLimit = 8192;  // kilobytes of copy buffer; 0 or less sets no limit
};

FileOpSettings& GetFileOpSettings();

}  // namespace app
