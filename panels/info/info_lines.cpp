/*
 * Gathers the texts of an info panel in a TInfoLines: memory, disk space, volume label and serial
 * number, the contents of a directory, and either a text file found there or the description of
 * one file. FillInfoLines first clears the whole structure, so what FillMemoryLines adds has to
 * come after it. ReadInfoDescription replaces only the text lines and their kind. A figure that
 * cannot be had leaves its line empty. Tildes in the texts mark off the parts that stand out.
 */
#include "panels/info/info_lines.h"

#include <array>

#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/files/text_reader.h"
#include "core/system/extended_memory.h"
#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "host/memory_status.h"
#include "panels/descriptions/descriptions.h"
#include "panels/drives/volume_label.h"
#include "panels/info/disk_space.h"
#include "resources/panels/drives.h"
#include "resources/panels/info_panel.h"
#include "tui/resources/strings.h"
#include "tui/text/hot_text.h"

namespace panels {

using namespace core;
using tui::GetString;

namespace {

constexpr int kMaxTextLines = 100;
constexpr std::int64_t kKilobyte = 1024;
constexpr std::int64_t kEmsPageBytes = 16 * kKilobyte;

struct InfoFile {
    InfoTextKind kind;
    std::string_view name;
};

// The order is the order of preference: FillInfoLines takes the first of these that is a plain
// file.
constexpr std::array kInfoFiles{
    InfoFile{InfoTextKind::DirInfo, "DirInfo"},      InfoFile{InfoTextKind::FileIdDiz, "File_ID.DIZ"},
    InfoFile{InfoTextKind::ReadMe, "Read.Me"},       InfoFile{InfoTextKind::ReadTxt, "Read.Txt"},
    InfoFile{InfoTextKind::ReadMeTxt, "ReadMe.Txt"},
};

// Info and description files are read only when they are plain files: a FIFO would block.
bool IsPlainFile(std::string_view path) {
    const host::Result<host::FileInfo> info = GetFileInfo(path);
    return info && info->kind == host::FileKind::Regular;
}

void ReadLines(std::string_view path, std::vector<std::string>& lines) {
    host::Result<TTextReader> reader = TTextReader::Open(path);
    if (!reader) return;
    // The limit counts the lines already in the vector too, and is tested first, so no line is
    // read only to be thrown away.
    std::string line;
    while (static_cast<int>(lines.size()) < kMaxTextLines && reader->ReadLn(line)) lines.push_back(line);
}

std::string DriveOf(std::string_view dir) { return std::string(dir.substr(0, std::min<std::size_t>(2, dir.size()))); }

}  // namespace

// A count of 1 and 500 bytes give the singular for the file and the plural for the bytes; each
// number stands between its own pair of tildes.
std::string FormatContentsLine(std::int64_t count, std::int64_t bytes) {
    if (count == 0) return GetString(Text::NoFiles);
    return '~' + FormatSize(count) + "~ " + GetString(count == 1 ? Text::File : Text::Files) + GetString(Text::With) +
           '~' + FormatSize(bytes) + "~ " + GetString(bytes == 1 ? Text::Byte : Text::Bytes);
}

std::string_view InfoFileName(InfoTextKind kind) {
    for (const InfoFile& file : kInfoFiles) {
        if (file.kind == kind) return file.name;
    }
    // Reached for a kind without a fixed file name, such as Description.
    return {};
}

void FillMemoryLines(TInfoLines& lines) {
    const auto figure = [](std::int64_t bytes, tui::TextId caption) {
        // Only the opening tilde is written here, so the closing one has to come from the caption.
        return '~' + FormatSize(bytes) + GetString(caption);
    };
    if (const std::optional<host::MemoryStatus> memory = host::QueryMemoryStatus()) {
        lines.totalMemory = figure(memory->totalBytes, Text::BytesOfMemory);
        lines.programMemory = figure(memory->availableBytes, Text::BytesForPrograms);
        lines.unusedMemory = figure(memory->freeBytes, Text::BytesUnused);
    }
    if (const std::optional<EmsStatus> ems = EmsDetect()) {
        // Widened before the multiplication, since 4,194,304 KB already make 2^32 bytes. Free
        // memory is told in pages: 10 of them give 10 * 16 * 1024 = 163,840 bytes.
        lines.ems = figure(std::int64_t{ems->totalKb} * kKilobyte, Text::BytesOfEms) +
                    FormatSize(std::int64_t{ems->freePages} * kEmsPageBytes) + GetString(Text::BytesFree);
    }
    if (const std::optional<TXmsDriver> xms = XmsDetect()) {
        lines.xms = figure(std::int64_t{xms->QueryFree()} * kKilobyte, Text::BytesOfXmsFree);
    }
}

void FillInfoLines(std::string_view directory, TInfoLines& lines, host::Flags<app::DisplayFlag> flags) {
    const std::string dir = directory.empty() ? GetDirEx() : std::string(directory);
    lines = {};
    lines.title = GetString(Text::InfoTitle) + ':';
    lines.path = dir;
    const host::Result<host::VolumeInfo> volume = GetVolumeInfo(dir);
    // Without a volume only the title and the path are filled in; the search for a text file is
    // skipped too.
    if (!volume) return;

    const std::string drive = DriveOf(dir);
    lines.totalSpace = '~' + FormatSize(volume->totalBytes) + GetString(Text::BytesTotalOn) + drive + '~';
    lines.freeSpace = '~' + FormatSize(volume->freeBytes) + GetString(Text::BytesFreeOnDrive) + drive + '~';
    // A path that starts with two backslashes names a network share and has no drive letter, so
    // the lines on label, serial number and file system are left out.
    if (dir.size() > 1 && dir[1] != '\\') {
        // The label is text from the disk, so it goes through Literal before it joins a line in
        // which tildes have a meaning.
        lines.volumeLabel = GetString(Text::VolumeLabelOf) + drive + ' ' + tui::Literal(GetVolumeLabel(dir)) + '~';
        if (const std::optional<VolumeSerial> serial = GetVolumeSerial(dir)) {
            lines.serialNumber = GetString(Text::SerialNumberOf) + drive + ' ' + serial->serial + '~';
            lines.fileSystem = GetString(Text::FileSystemOf) + drive + ' ' + serial->fileSystem + '~';
        }
    }
    // Counts this directory alone, without those below. The size shown is the allocated one, in
    // whole clusters. When the count fails or is stopped with Esc, the line stays empty.
    if (const std::optional<DirectorySize> size = CountDirectorySize(dir, false)) {
        lines.contents = FormatContentsLine(size->count, size->allocated);
    }

    // Stays the kind when no file is found, with no text lines.
    lines.textKind = InfoTextKind::DirInfo;
    if (flags.Has(app::DisplayFlag::ListExtension)) return;
    for (const InfoFile& file : kInfoFiles) {
        const std::string path = MatchCase(MakePath(dir, file.name));
        if (!IsPlainFile(path)) continue;
        lines.textKind = file.kind;
        ReadLines(path, lines.textLines);
        // The first plain file settles it, even when it is empty or cannot be opened.
        break;
    }
}

void ReadInfoDescription(std::string_view path, TInfoLines& lines) {
    lines.textLines.clear();
    lines.textKind = InfoTextKind::Description;
    const std::string dir = GetDirPart(path);
    const std::string name = GetFileName(path);
    for (const std::string& fileName : DescriptionFileNames()) {
        const std::string descFile = MatchCase(MakePath(dir, fileName));
        if (!IsPlainFile(descFile)) continue;
        if (const std::optional<TDescriptionRef> found = ReadDescription(descFile, name)) {
            std::size_t from = 0;
            const std::string& text = found->text;
            // The text "a\nb" gives "a" and "b". Since from may equal the size, a text that ends
            // in a line break gives an empty last line, and an empty text gives one empty line.
            while (from <= text.size() && static_cast<int>(lines.textLines.size()) < kMaxTextLines) {
                const std::size_t end = text.find('\n', from);
                lines.textLines.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
                if (end == std::string::npos) break;
                from = end + 1;
            }
        }
        // The first description file that exists is the only one asked: when it has nothing on
        // this name, the text lines stay empty.
        return;
    }
}

}  // namespace panels
