/*
 * Leads DOS paths to places on volumes, and host paths back to DOS paths. Expand works on the text
 * and the current directories alone; Resolve builds on it, looks up the volume and checks each
 * name, and ChangeDirectory and HostPathOf start from its result. In the other direction DosPathOf
 * compares a host path with the root of each volume, and Reach falls back on a drive for the
 * host's root, which it mounts when first needed.
 */
#include "host/files/drives.h"

#include <algorithm>

#include "host/files/native/directory_volume.h"
#include "host/text/names.h"

namespace host {
namespace {

constexpr char kHostRootDrive = '0';
constexpr std::size_t kRootLength = 3;  // "C:\"

constexpr char Upper(char letter) { return letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter; }

std::string RootOf(char letter) { return {Upper(letter), ':', '\\'}; }

constexpr bool IsNetworkPath(std::string_view path) { return path.starts_with("\\\\"); }

constexpr bool IsForbidden(char c) {
    return c == '\0' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|';
}

// Removes the first name from a path, with the separator after it.
std::string_view TakeName(std::string_view& path) {
    const std::string_view name(path.begin(), std::find_if(path.begin(), path.end(), IsSeparator));
    // The last name has no separator after it, so the count is held to the path's length. Two
    // separators in a row give an empty name.
    path.remove_prefix(std::min(name.size() + 1, path.size()));
    return name;
}

// The rest of a host path below a directory, if it lies there.
std::optional<std::string_view> PathBelow(std::string_view directory, std::string_view path) {
    // The root "/" becomes empty here, so that every absolute path lies below it.
    if (directory.ends_with('/')) directory.remove_suffix(1);
    if (!path.starts_with(directory)) return std::nullopt;
    path.remove_prefix(directory.size());
    // Keeps /data from claiming /database, where the rest would begin with "b".
    if (!path.empty() && path.front() != '/') return std::nullopt;
    return path;
}

}  // namespace

void Drives::Mount(char letter, std::shared_ptr<Volume> volume) {
    if (volume) {
        // Mounting a letter again also puts its current directory back to the root.
        drives_[Upper(letter)] = {std::move(volume), RootOf(letter)};
    } else {
        // The current drive may be the one freed. It stays selected, and Resolve answers
        // InvalidDrive until another is chosen or mounted.
        drives_.erase(Upper(letter));
    }
}

const Drives::Drive* Drives::Find(char letter) const {
    const auto found = drives_.find(Upper(letter));
    return found == drives_.end() ? nullptr : &found->second;
}

std::shared_ptr<Volume> Drives::VolumeOf(char letter) const {
    const Drive* drive = Find(letter);
    return drive ? drive->volume : nullptr;
}

Status Drives::SelectDrive(char letter) {
    if (!Find(letter)) return DosError::InvalidDrive;
    current_ = Upper(letter);
    return {};
}

std::string Drives::CurrentDirectory(char letter) const {
    const Drive* drive = Find(letter);
    // A letter without a volume still gets a root, so Expand works for it too.
    return drive ? drive->directory : RootOf(letter);
}

Status Drives::ChangeDirectory(std::string_view path) {
    const auto place = Resolve(path);
    if (!place) return place.Error();
    const auto info = place->volume->Info(place->path, Links::Follow);
    // A missing directory becomes PathNotFound, like a file in its place; other errors pass
    // through.
    if (!info && info.Error() != DosError::FileNotFound) return info.Error();
    if (!info || info->kind != FileKind::Directory) return DosError::PathNotFound;

    if (HasDrive(path)) current_ = Upper(path.front());
    // Resolve has found this drive, so the lookup does not add an entry.
    drives_[current_].directory = RootOf(current_) + place->path;
    return {};
}

std::string Drives::Expand(std::string_view path) const {
    if (IsNetworkPath(path)) return std::string(path);

    const char letter = HasDrive(path) ? path.front() : current_;
    if (HasDrive(path)) path.remove_prefix(2);
    const bool endsInSeparator = !path.empty() && IsSeparator(path.back());

    // Without a leading separator the path continues from that drive's own current directory: with
    // C:\a current there, C:b gives C:\a\b, whichever drive is selected.
    std::string full = !path.empty() && IsSeparator(path.front()) ? RootOf(letter) : CurrentDirectory(letter);
    full.reserve(full.size() + path.size() + 1);
    while (!path.empty()) {
        const std::string_view name = TakeName(path);
        if (name == "..") {
            // C:\a\b is cut at index 4 to C:\a. C:\a would be cut at 2, but the root's length of 3
            // keeps it at C:\, so ".." cannot climb above the root.
            full.resize(std::max(full.rfind('\\'), kRootLength));
        } else if (!name.empty() && name != ".") {
            if (full.size() > kRootLength) full += '\\';
            full += name;
        }
    }
    if (endsInSeparator && full.size() > kRootLength) full += '\\';
    return full;
}

Result<Location> Drives::Resolve(std::string_view path) const {
    // An empty text is a name that somebody failed to find, and must not stand for the current directory.
    if (path.empty() || IsNetworkPath(path)) return DosError::PathNotFound;
    const std::string full = Expand(path);
    const Drive* drive = Find(full.front());
    if (!drive) return DosError::InvalidDrive;

    Location place{drive->volume.get(), {}};
    place.path.reserve(full.size());
    for (std::string_view rest = std::string_view(full).substr(kRootLength); !rest.empty();) {
        std::string_view name = TakeName(rest);
        // For a name of nothing but dots and blanks the search gives npos, and npos + 1 is 0: the
        // name becomes empty and is refused below.
        name = name.substr(0, name.find_last_not_of(". ") + 1);
        if (name.empty() || std::any_of(name.begin(), name.end(), IsForbidden)) return DosError::InvalidName;
        if (!place.path.empty()) place.path += '\\';
        place.path += name;
    }
    // The length in bytes is the quick test. Characters are counted only when it exceeds the
    // limit, since an escape takes several bytes but counts as one.
    if (full.size() > kMaxPathLength && kRootLength + CharCount(place.path) > kMaxPathLength) {
        return DosError::NameTooLong;
    }
    return place;
}

Result<std::string> Drives::HostPathOf(std::string_view path) const {
    const auto place = Resolve(path);
    if (!place) return place.Error();
    if (auto hostPath = place->volume->HostPath(place->path)) return *std::move(hostPath);
    return DosError::InvalidDrive;
}

std::optional<std::string> Drives::DosPathOf(std::string_view hostPath, char preferred) const {
    if (!hostPath.starts_with('/')) return std::nullopt;

    char bestLetter = 0;
    std::string_view bestRest;
    for (const auto& [letter, drive] : drives_) {
        const auto root = drive.volume->HostPath("");
        const auto rest = root ? PathBelow(*root, hostPath) : std::nullopt;
        if (!rest) continue;
        const bool isPreferred = letter == Upper(preferred);
        // Once Reach has mounted this drive it would match every path, so it answers only when
        // asked for by its letter.
        if (letter == kHostRootDrive && !isPreferred) continue;
        // The shortest rest marks the closest root, and the earlier letter wins a tie. With C: on
        // / and D: on /data, /data/x gives C:\data\x when C is preferred, but D:\x when the
        // preferred letter does not hold it.
        if (isPreferred || bestLetter == 0 || rest->size() < bestRest.size()) {
            bestLetter = letter;
            bestRest = *rest;
        }
        if (isPreferred) break;
    }
    if (bestLetter == 0) return std::nullopt;
    // The rest begins with a separator of its own; Expand removes the doubled one.
    return Expand(RootOf(bestLetter) + ToProgramNames(bestRest));
}

std::string Drives::Reach(std::string_view hostPath) {
    if (auto path = DosPathOf(hostPath)) return *std::move(path);
    if (!Find(kHostRootDrive)) Mount(kHostRootDrive, std::make_shared<DirectoryVolume>("/"));
    return Expand(RootOf(kHostRootDrive) + ToProgramNames(hostPath));
}

std::string ShownPath(std::string_view path) {
    if (!path.starts_with(RootOf(kHostRootDrive))) return std::string(path);
    // Keeps the separator after the colon: 0:\etc\x is cut to \etc\x and shown as /etc/x.
    std::string shown(path.substr(kRootLength - 1));
    std::ranges::replace(shown, '\\', '/');
    return shown;
}

Drives& TheDrives() {
    static Drives drives;
    return drives;
}

}  // namespace host
