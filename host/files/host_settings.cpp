/*
 * Finds out at start which host paths the drive letters stand for, mounts them and enters the
 * start directory. StartFileSystem runs the steps in order: LoadHostSettings gets the text from
 * the file or falls back on the default, ParseHostSettings turns it into maps of drives and ports,
 * and MountDrives opens a volume for each letter. The result stays in TheHostSettings.
 */
#include "host/files/host_settings.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>

#include "host/files/image/fat_volume.h"
#include "host/files/native/directory_volume.h"

namespace host {
namespace {

constexpr std::string_view kFileName = "QVHOST.INI";

constexpr std::string_view kDefaultText =
    R"(; Where Korvalith finds its drives and ports. It reads this file when it starts.
; Paths are absolute, and written as the shell would show them, without quotes.

[Drives]
; A letter stands for a directory, or for the image of a FAT12 or FAT16 disk.
; C: is / and H: is your home directory, unless they are set here; "H=" alone removes H:.
;D=/srv/data
;A=/path/disk.img

[Ports]
; COM1 to COM8 are serial lines, /dev/ttyS0 to /dev/ttyS7 unless they are set here.
; What is printed on LPT1 to LPT4 goes to a device or a file.
;COM1=/dev/ttyUSB0
;LPT1=/path/out.prn
)";

bool IsImageName(std::string_view path) {
    // Without a dot rfind gives npos, which min turns into the length, so the extension is empty.
    const std::string_view extension = path.substr(std::min(path.rfind('.'), path.size()));
    // Setting bit 0x20 turns a capital into its small letter, so .IMG and .img both match.
    return extension.size() == 4 && extension[0] == '.' && (extension[1] | 0x20) == 'i' &&
           (extension[2] | 0x20) == 'm' && ((extension[3] | 0x20) == 'g' || (extension[3] | 0x20) == 'a');
}

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r";
    // For blank text npos + 1 is 0, which leaves nothing. The "\r" among the blanks lets files
    // with CRLF line ends work.
    text = text.substr(0, text.find_last_not_of(kBlanks) + 1);
    return text.substr(std::min(text.find_first_not_of(kBlanks), text.size()));
}

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
    return upper;
}

bool IsDriveKey(std::string_view key) {
    // Takes both "D" and "D:". The key must be in capitals already.
    return (key.size() == 1 || (key.size() == 2 && HasDrive(key))) && key.front() >= 'A' && key.front() <= 'Z';
}

std::string HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    const passwd* user = getpwuid(getuid());
    // An empty result leaves H: without a path, and ParseHostSettings then removes it.
    return user ? user->pw_dir : "";
}

// As the shell spells it, through whatever links the user took, when that still holds.
std::string WorkingDirectory() {
    struct stat named, real;
    const char* spelled = std::getenv("PWD");
    // PWD is only text and may be out of date. It counts when it leads to the same device and
    // inode as the real working directory.
    if (spelled && *spelled == '/' && stat(spelled, &named) == 0 && stat(".", &real) == 0 &&
        named.st_dev == real.st_dev && named.st_ino == real.st_ino) {
        return spelled;
    }
    char path[PATH_MAX];
    // DosPathOf refuses the empty text, so the start directory is then chosen by letter.
    return getcwd(path, sizeof path) ? path : "";
}

// A directory that is missing keeps its letter, for its disk may yet be plugged in. Any other file is a disk image,
// and so is a name that ends in ".img" or ".ima" and is not there yet: a diskette still to be formatted.
std::shared_ptr<Volume> OpenVolume(const std::string& hostPath) {
    struct stat status;
    const bool exists = stat(hostPath.c_str(), &status) == 0;
    if (exists ? !S_ISDIR(status.st_mode) : IsImageName(hostPath)) return std::make_shared<FatVolume>(hostPath);
    return std::make_shared<DirectoryVolume>(hostPath);
}

void EnterStartDirectory(Drives& drives) {
    // Falls back on C:, then on the first letter that is mounted. With no drive at all the
    // selection stays as it was.
    if (const auto path = drives.DosPathOf(WorkingDirectory()); path && drives.ChangeDirectory(*path)) return;
    if (drives.SelectDrive('C')) return;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (drives.SelectDrive(letter)) return;
    }
}

// The defaults hold just as well where the file cannot be written.
void WriteDefaultFile(Volume& directory) {
    // CreateNew cannot overwrite a file that has appeared in the meantime.
    auto file = directory.Open(kFileName, OpenMode::CreateNew);
    // A file written only in part is removed, or the next start would read it as the user's
    // settings.
    if (file && !WriteAllAndClose(**file, kDefaultText)) (void)directory.Erase(kFileName, EraseMode::EvenReadOnly);
}

}  // namespace

HostSettings ParseHostSettings(std::string_view text, std::string_view homeDirectory) {
    HostSettings settings{.drives = {{'C', "/"}, {'H', std::string(homeDirectory)}}};
    if (constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF"; text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }

    std::string section;
    while (!text.empty()) {
        // The last line may lack its line feed; it then runs to the end of the text.
        const std::size_t length = std::min(text.find('\n'), text.size());
        const std::string_view line = Trimmed(text.substr(0, length));
        text.remove_prefix(std::min(length + 1, text.size()));

        // The name is kept with its brackets and in capitals, so [drives] works as well.
        if (line.starts_with('[')) section = Upper(line);
        const std::size_t equals = line.find('=');
        // A semicolon makes a comment only at the start of a line; after a value it is part of
        // that value.
        if (line.starts_with(';') || equals == line.npos) continue;

        const std::string key = Upper(Trimmed(line.substr(0, equals)));
        const std::string_view value = Trimmed(line.substr(equals + 1));
        // An empty value is stored too. "H=" thus replaces the default for H:, and the sweep after
        // the loop removes the letter. A later line for the same letter wins.
        if (section == "[DRIVES]" && IsDriveKey(key)) settings.drives[key.front()] = value;
        // An empty value is passed over here, so it does not undo an earlier line for the port.
        if (section == "[PORTS]" && !value.empty()) settings.ports[key] = value;
    }
    // Relative paths go as well: "C=dir" leaves no C: rather than bringing back its default.
    std::erase_if(settings.drives, [](const auto& drive) { return !drive.second.starts_with('/'); });
    return settings;
}

Result<HostSettings> LoadHostSettings(std::string_view startDirectory) {
    DirectoryVolume directory(startDirectory);
    const auto file = directory.Open(kFileName, OpenMode::Read);
    // Only a missing file brings in the defaults. Any other failure goes to the caller, so that
    // settings which exist but cannot be read are not silently ignored.
    if (file.Error() == DosError::FileNotFound || file.Error() == DosError::PathNotFound) {
        WriteDefaultFile(directory);
        return ParseHostSettings(kDefaultText, HomeDirectory());
    }
    if (!file) return file.Error();
    const auto text = ReadAll(**file);
    if (!text) return text.Error();
    return ParseHostSettings(*text, HomeDirectory());
}

void MountDrives(const HostSettings& settings, Drives& drives) {
    // Drops all earlier mounts and selects C again before the new volumes are opened.
    drives = {};
    for (const auto& [letter, hostPath] : settings.drives) drives.Mount(letter, OpenVolume(hostPath));
    EnterStartDirectory(drives);
}

HostSettings& TheHostSettings() {
    static HostSettings settings;
    return settings;
}

Status StartFileSystem(std::string_view startDirectory) {
    auto settings = LoadHostSettings(startDirectory);
    // On failure the settings and drives in use stay as they were.
    if (!settings) return settings.Error();
    TheHostSettings() = *std::move(settings);
    MountDrives(TheHostSettings());
    // A write past the user's file size limit is to fail like any other. Commands would inherit `SIG_IGN`.
    std::signal(SIGXFSZ, [](int) {});
    return {};
}

}  // namespace host
