#include "archives/tape/tape_jobs.h"

#include <algorithm>

#include "core/files/paths.h"
#include "core/files/text_writer.h"

using namespace core;

namespace archives {
namespace {

constexpr std::string_view kIdent = "IDENT";
constexpr std::string_view kTape = "TP:";
constexpr std::string_view kFileSwitches = " /O/R/C/H";
constexpr std::string_view kDirSwitches = " /I/O/R/C/H";

std::string_view Verb(bool isDirectory) { return isDirectory ? "COPYDIR " : "COPY "; }
std::string_view Switches(bool isDirectory) { return isDirectory ? kDirSwitches : kFileSwitches; }

}  // namespace

std::string TapeJobFileName(std::string_view catalogName, TapeJob job) {
    const PathParts parts = SplitPath(catalogName);
    return MakePath(parts.dir, parts.name + (job == TapeJob::Restore ? ".RD" : ".WR"));
}

bool IsSafeTapeJobName(std::string_view name) {
    if (name.empty() || IsDotName(name)) return false;
    return std::ranges::none_of(
        name, [](char c) { return c == '"' || c == '\\' || c == '/' || static_cast<unsigned char>(c) < 0x20; });
}

std::string RestoreJobLine(std::string_view tapePath, std::string_view diskPath, bool isDirectory) {
    return std::string(Verb(isDirectory)) + std::string(kTape) + QuoteName(tapePath) + ' ' + QuoteName(diskPath) +
           std::string(Switches(isDirectory));
}

std::string BackupJobLine(std::string_view diskPath, std::string_view tapePath, bool isDirectory) {
    return std::string(Verb(isDirectory)) + QuoteName(diskPath) + ' ' + std::string(kTape) + QuoteName(tapePath) +
           std::string(Switches(isDirectory));
}

TapeJobWritten WriteTapeJob(std::string_view path, const std::vector<std::string>& lines) {
    TapeJobWritten written;
    host::Result<TTextWriter> writer = TTextWriter::Append(path);
    if (!writer && writer.Error() == host::DosError::FileNotFound) {
        writer = TTextWriter::Rewrite(path, OpenMode::CreateNew);
        written.created = true;
    }
    if (!writer) {
        written.status = writer.Error();
        return written;
    }
    if (written.created) writer->WriteLn(kIdent);
    writer->WriteLn();
    for (const std::string& line : lines) writer->WriteLn(line);
    written.status = writer->Close();
    return written;
}

}  // namespace archives
