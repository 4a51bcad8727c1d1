/*
 * Splits the lines of a description file into a name and a text, and finds the lines that belong
 * to a given file. Read keeps the lines in file order and indexes the entries by upper-cased name.
 * Find looks a name up there, then asks the disk about lines whose spelling differs, for which it
 * needs the directory that Read stored.
 */
#include "panels/descriptions/description_lines.h"

#include <algorithm>

#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/files/text_reader.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"

namespace panels {
namespace {

using namespace core;

constexpr int kNameWidth = 12;

}  // namespace

// Quotes are dropped, and blanks between them stay in the name: "a b.txt" in quotes, two blanks
// and a text give textStart 11. A line that begins with a blank stops the loop at once, so its
// name stays empty and it is no entry.
DescriptionLine::DescriptionLine(std::string line) : whole(std::move(line)) {
    for (bool quoted = false; textStart < whole.size() && (quoted || !IsBlank(whole[textStart])); ++textStart) {
        if (whole[textStart] == '"') {
            quoted = !quoted;
        } else {
            name += whole[textStart];
        }
    }
    while (textStart < whole.size() && IsBlank(whole[textStart])) ++textStart;
}

std::string DescriptionLine::Compose(std::string_view name, std::string_view text) {
    const bool needsQuotes = std::any_of(name.begin(), name.end(), IsBlank);
    // The extra blank parts name and text even when the name fills all 12 columns.
    std::string line = PadRight(needsQuotes ? '"' + std::string(name) + '"' : std::string(name), kNameWidth) + ' ';
    // A line break inside the text would start a new line in the file, so it becomes a blank.
    for (char c : text) line += c == '\r' || c == '\n' || c == '\0' ? ' ' : c;
    return line;
}

bool DescriptionLine::IsContinuation() const { return !whole.empty() && IsBlank(whole.front()); }

host::Result<DescriptionLines> DescriptionLines::Read(std::string_view descFile) {
    DescriptionLines file;
    file.directory_ = SplitPath(descFile).dir;
    const auto info = GetFileInfo(descFile, Links::Keep);
    if (info.Error() == DosError::FileNotFound) return file;
    if (!info) return info.Error();
    if (info->kind != FileKind::Regular) return DosError::AccessDenied;

    auto reader = TTextReader::Open(descFile);
    if (!reader) return reader.Error();
    for (std::string text; reader->ReadLn(text);) {
        const DescriptionLine& line = file.lines_.emplace_back(text);
        if (line.IsEntry()) file.byUpperName_[UpStrCopy(line.name)].push_back(file.lines_.size() - 1);
    }
    // The loop also ends when reading fails, so the error has to be looked at before the lines
    // count as complete.
    if (reader->Error() != DosError::None) return reader->Error();
    return file;
}

// True if the line's own spelling exists on disk as a different file, as README can beside readme
// where case matters.
bool DescriptionLines::NamesAnotherFile(const DescriptionLine& line, std::string_view name) const {
    const std::string path = directory_ + line.name;
    return GetFileInfo(path, Links::Keep) && !IsSameFile(path, directory_ + std::string(name), Links::Keep);
}

std::vector<std::size_t> DescriptionLines::Find(std::string_view name, std::string_view shortName) const {
    std::vector<std::size_t> found;
    const auto collect = [&](std::string_view key) {
        const auto candidates = byUpperName_.find(UpStrCopy(key));
        if (candidates == byUpperName_.end()) return;
        for (std::size_t index : candidates->second) {
            if (lines_[index].name == name || !NamesAnotherFile(lines_[index], name)) found.push_back(index);
        }
    };
    collect(name);
    // A short name that differs only in case has the same key, and would put the same indexes in
    // twice.
    if (!shortName.empty() && !EqualsNoCase(shortName, name)) collect(shortName);
    std::stable_partition(found.begin(), found.end(), [&](std::size_t index) { return lines_[index].name == name; });
    return found;
}

}  // namespace panels
