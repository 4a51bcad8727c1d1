/*
 * Carries out file operations by resolving a DOS path to a volume and a path within it, then
 * calling that volume's method. At does this once, InsistAt puts device failures to the user
 * through Retrying, and AtNearest climbs to a parent that exists. Operations that make a name send
 * it through NewName first, which holds them to 8.3 names where long ones are switched off.
 * Failures come back as a Result or Status or, from some functions with plain values, as false or
 * the unchanged path.
 */
#include "core/files/files.h"

#include <algorithm>
#include <array>
#include <type_traits>

#include "core/files/device_errors.h"
#include "core/files/file_utils.h"
#include "core/files/paths.h"
#include "core/text/letter_case.h"
#include "host/files/drives.h"
#include "host/files/image/fat_names.h"

namespace core {
namespace {

using host::Result;
using host::Status;
using host::TheDrives;
using host::Volume;

// Applies a volume's operation where a path leads.
template <class Operation, class... Arguments>
auto At(std::string_view path, Operation operation, const Arguments&... arguments)
    -> std::invoke_result_t<Operation, Volume&, std::string_view, Arguments...> {
    const auto place = TheDrives().Resolve(path);
    if (!place) return place.Error();
    return (place->volume->*operation)(place->path, arguments...);
}

char DriveOf(std::string_view path) { return host::HasDrive(path) ? UpCase(path.front()) : TheDrives().CurrentDrive(); }

// The same, but a failure of the device is put to the user.
template <class Operation, class... Arguments>
auto InsistAt(std::string_view path, Operation operation, const Arguments&... arguments) {
    // At runs inside the repeated call, so a retry also resolves the path again.
    return Retrying(DriveOf(path), [&] { return At(path, operation, arguments...); });
}

// Applies it where the path leads or, until that exists, at its nearest parent.
template <class Operation>
auto AtNearest(std::string_view path, Operation operation) {
    // For C:\A\B\C with only C:\A there, it asks at C:\A\B\C, C:\A\B and C:\A. Only a missing file
    // or path sends it upward; another error is returned at once. At the root it stops with
    // whatever came back, or the loop would never end.
    for (std::string full = WithoutSeparator(FExpandEx(path));; full = WithoutSeparator(GetDirPart(full))) {
        auto result = At(full, operation);
        const bool isMissing = result.Error() == DosError::FileNotFound || result.Error() == DosError::PathNotFound;
        if (!isMissing || full.size() <= GetRootPath(full).size()) return result;
    }
}

// The longest full path that DOS reaches with 8.3 names.
constexpr std::size_t kMaxShortPathLength = 79;

// Where long names are switched off, a new name is made as DOS makes it: in capitals, and refused unless it is an 8.3
// name, for a long one would still be written, and a cut one would be another name. Nor is anything made where DOS
// could not reach it.
Result<std::string> NewName(std::string_view path) {
    const PathParts parts = SplitPath(path);
    if (parts.name.empty() || !ShortNamesOnly(path)) return std::string(path);
    const std::string name = UpStrCopy(parts.name + parts.ext);
    if (!host::fat::ExactShortName(name)) return DosError::InvalidName;
    std::string shortPath = parts.dir + name;
    if (FExpandEx(shortPath).size() > kMaxShortPathLength) return DosError::NameTooLong;
    return shortPath;
}

// Modes other than these two count as creating, so a mode added to OpenMode gets its name checked
// by default.
bool CreatesFile(OpenMode mode) { return mode != OpenMode::Read && mode != OpenMode::ReadWrite; }

// There the listing gives the 8.3 names, which are all that DOS would show.
host::Listing WithShortNames(const host::Listing& listing) {
    host::Listing shown;
    for (const DirEntry entry : listing) {
        DirEntry plain = entry;
        if (!entry.shortName.empty()) plain.name = entry.shortName;
        shown.Add(plain);
    }
    return shown;
}

// Both ends are resolved and the new name checked before anything is tried, so only the renaming
// itself is repeated. The source's volume does the work and is handed the target's volume, which
// may be another.
Status Rename(std::string_view path, std::string_view newName, host::RenameMode mode) {
    const auto from = TheDrives().Resolve(path);
    if (!from) return from.Error();
    const Result<std::string> newPath = NewName(newName);
    if (!newPath) return newPath.Error();
    const auto to = TheDrives().Resolve(*newPath);
    if (!to) return to.Error();
    return Retrying(DriveOf(path), [&] { return from->volume->Rename(from->path, *to->volume, to->path, mode); });
}

std::string Spell(std::string_view path, host::NameForm form) {
    const auto place = TheDrives().Resolve(path);
    const auto spelled = place ? place->volume->Spell(place->path, form) : std::nullopt;
    if (!spelled) return std::string(path);
    const std::string full = GetRootPath(FExpandEx(path)) + *spelled;
    return IsSeparator(path.back()) ? WithSeparator(full) : full;
}

std::string MatchNameCase(const std::string& dir, const std::string& name) {
    if (GetFileInfo(dir + name, Links::Keep)) return name;
    const auto listing = ListDirectory(dir, host::ListDetail::Names);
    if (!listing) return name;

    std::string_view match;
    for (const DirEntry entry : *listing) {
        if (!EqualsNoCase(entry.name, name)) continue;
        // Two names that differ only in case leave no way to choose: with Readme and README there,
        // readme stays as given.
        if (!match.empty()) return name;
        match = entry.name;
    }
    return match.empty() ? name : std::string(match);
}

}  // namespace

Result<FilePtr> OpenFile(std::string_view path, OpenMode mode) {
    // Only a name that may be about to be made is checked; the other modes open the file under the
    // name given.
    const Result<std::string> name = CreatesFile(mode) ? NewName(path) : std::string(path);
    if (!name) return name.Error();
    Result<FilePtr> file = InsistAt(*name, &Volume::Open, mode);
    if (!file) return file.Error();
    return WithRetries(*std::move(file), DriveOf(path));
}

// Asks without InsistAt, so a drive that is not ready is an error for the caller and no question
// to the user.
Result<FileInfo> GetFileInfo(std::string_view path, Links links) { return At(path, &Volume::Info, links); }

Result<host::Listing> ListDirectory(std::string_view directory, host::ListDetail detail) {
    Result<host::Listing> listing = InsistAt(directory, &Volume::List, detail);
    if (listing && ShortNamesOnly(directory)) return WithShortNames(*listing);
    return listing;
}

Result<std::string> LoadFile(std::string_view path) {
    const auto file = OpenFile(path, OpenMode::Read);
    if (!file) return file.Error();
    return host::ReadAll(**file);
}

Status SaveFile(std::string_view path, std::string_view contents) {
    const auto file = OpenFile(path, OpenMode::Replace);
    if (!file) return file.Error();
    return host::WriteAllAndClose(**file, contents);
}

Status EraseEx(std::string_view path, host::EraseMode mode) { return InsistAt(path, &Volume::Erase, mode); }

Status RenameEx(std::string_view path, std::string_view newPath) {
    return Rename(path, newPath, host::RenameMode::NeverReplace);
}

Status RenameOver(std::string_view path, std::string_view newPath) {
    return Rename(path, newPath, host::RenameMode::Replace);
}

Result<FileAttrs> GetFileAttr(std::string_view path) {
    auto info = GetFileInfo(path);
    // A link that leads nowhere fails when followed; its own attributes are the next best answer.
    if (!info) info = GetFileInfo(path, Links::Keep);
    if (!info) return info.Error();
    return info->attr;
}

Status SetFileAttr(std::string_view path, FileAttrs attr) { return At(path, &Volume::SetAttributes, attr); }

Result<std::uint32_t> GetFileTime(std::string_view path) {
    const auto info = GetFileInfo(path);
    if (!info) return info.Error();
    // The packed form counts seconds in twos, so an odd second cannot come back through
    // SetFileTime.
    return host::ToDosTime(info->modified);
}

Status SetFileTime(std::string_view path, std::uint32_t packed) {
    return At(path, &Volume::SetModified, host::FromDosTime(packed));
}

Status SetMetadata(std::string_view path, const FileInfo& original) { return At(path, &Volume::SetMetadata, original); }

Result<std::string> ReadLinkEx(std::string_view link) { return At(link, &Volume::ReadLink); }

// Reads the link's details and contents before making anything. The metadata goes on last because
// it needs the new link to exist; if that step fails, its error is returned and the link stays.
Status CopyLink(std::string_view link, std::string_view newPath) {
    const auto info = GetFileInfo(link, Links::Keep);
    if (!info) return info.Error();
    const auto contents = At(link, &Volume::ReadLink);
    if (!contents) return contents.Error();
    const Result<std::string> name = NewName(newPath);
    if (!name) return name.Error();
    if (Status made = At(*name, &Volume::MakeLink, *contents); !made) return made;
    return SetMetadata(*name, *info);
}

Status MkDirEx(std::string_view path) {
    const Result<std::string> name = NewName(path);
    if (!name) return name.Error();
    return InsistAt(*name, &Volume::MakeDirectory);
}

Status RmDirEx(std::string_view path) { return InsistAt(path, &Volume::RemoveDirectory); }

Status ChDirEx(std::string_view path) { return TheDrives().ChangeDirectory(path); }

std::string GetDirEx(int drive) {
    return TheDrives().CurrentDirectory(drive == 0 ? TheDrives().CurrentDrive() : static_cast<char>('A' + drive - 1));
}

std::string FExpandEx(std::string_view path) { return TheDrives().Expand(path); }

std::string GetShortName(std::string_view path) { return Spell(path, host::NameForm::Short); }

// Where long names are switched off, the names that DOS shows are the only ones.
std::string GetLongName(std::string_view path) {
    return Spell(path, ShortNamesOnly(path) ? host::NameForm::Short : host::NameForm::Long);
}

// A path that does not exist yet is answered by the volume of its nearest parent, which
// ShortNamesOnly and so NewName rely on for names still to be made.
Result<host::VolumeInfo> GetVolumeInfo(std::string_view path) { return AtNearest(path, &Volume::Describe); }

bool IsSameFile(std::string_view first, std::string_view second, Links links) {
    const auto one = GetFileInfo(first, links);
    if (!one) return false;
    const auto other = GetFileInfo(second, links);
    // Identity goes by the id and not by the text, so two spellings of one file match. A file that
    // cannot be looked up matches nothing, not even itself.
    return other && one->id == other->id;
}

bool IsInside(std::string_view path, std::string_view directory) {
    const auto outer = GetFileInfo(directory);
    if (!outer) return false;
    // The path may not exist yet, so the list starts from its nearest existing parent. The outer
    // directory must exist, for its id is what is looked for there.
    const auto ancestry = AtNearest(path, &Volume::Ancestry);
    return ancestry && std::find(ancestry->begin(), ancestry->end(), outer->id) != ancestry->end();
}

bool IsRunnable(std::string_view path) {
    const auto file = OpenFile(path, OpenMode::Read);
    if (!file) return false;
    const auto info = (*file)->Info();
    std::array<std::uint8_t, 4> head{};
    if (!info || !info->executable || !(*file)->ReadAt(0, head)) return false;
    // An ELF signature or a script's #! line. The execute permission was required above, so a text
    // that merely begins with #! does not pass.
    return head == std::array<std::uint8_t, 4>{0x7F, 'E', 'L', 'F'} || (head[0] == '#' && head[1] == '!');
}

std::string MatchCase(std::string_view path) {
    const std::string full = FExpandEx(path);
    if (GetFileInfo(full, Links::Keep)) return full;

    std::string matched = GetRootPath(full);
    // With Docs and ReadMe.txt on the disk, C:\docs\readme.txt becomes C:\Docs\ReadMe.txt part by
    // part, each looked up in the directory already matched. A part with no match stays as given,
    // and the parts after it are still joined on.
    for (std::size_t begin = matched.size(); begin < full.size();) {
        const std::size_t end = std::min(full.find('\\', begin), full.size());
        matched += MatchNameCase(matched, full.substr(begin, end - begin));
        if (end < full.size()) matched += '\\';
        begin = end + 1;
    }
    return matched;
}

Result<std::string> HostPathOf(std::string_view path) { return TheDrives().HostPathOf(path); }

}  // namespace core
