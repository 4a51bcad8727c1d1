/*
 * Measures how long entering a large archive takes against a command-line tool that lists the same
 * file. MakeZip and MakeTar build the archives in memory from the same entry names. Enter writes
 * one into the sandbox, mounts that as drive C, and runs EnterArchive for the memory and time
 * figures before it times the reference command. UseBuiltTexts has to come before the first
 * EnterArchive, because the drive shows texts while it reads.
 */
#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "archives/drive/arc_drive.h"
#include "bench/harness/case.h"
#include "core/files/directories.h"
#include "host/files/drives.h"
#include "host/files/native/directory_volume.h"
#include "host/process/process.h"
#include "tui/resources/resource_file.h"
#include "tui/resources/strings.h"

namespace bench {
namespace {

// The ZIP end record holds this count in two bytes, so it must stay below 65,535.
constexpr int kEntries = 60'000;

// Spreads the files over 300 directories of 200 each: number 301 becomes dir001/file000301.txt.
// The count of the root in EnterArchive depends on the 300.
std::string EntryName(int number) {
    char name[40];
    std::snprintf(name, sizeof name, "dir%03d/file%06d.txt", number % 300, number);
    return name;
}

// Writes the low byte first: 0x031E in two bytes gives 1E 03.
void Put(std::string& bytes, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
}

// A ZIP of empty files, as zip would write it: local headers, then the central directory and its end record.
std::string MakeZip() {
    std::string bytes;
    std::string central;
    for (int number = 0; number < kEntries; ++number) {
        const std::string name = EntryName(number);
        // Taken before the local header is appended, because the central record must point at that
        // header's first byte.
        const std::uint32_t offset = static_cast<std::uint32_t>(bytes.size());
        bytes += "PK\x03\x04";
        Put(bytes, 10, 2), Put(bytes, 0, 2), Put(bytes, 0, 2), Put(bytes, 0x6000, 2), Put(bytes, 0x5AEF, 2);
        Put(bytes, 0, 4), Put(bytes, 0, 4), Put(bytes, 0, 4), Put(bytes, name.size(), 2), Put(bytes, 0, 2);
        bytes += name;
        central += "PK\x01\x02";
        Put(central, 0x031E, 2), Put(central, 10, 2), Put(central, 0, 2), Put(central, 0, 2), Put(central, 0x6000, 2);
        Put(central, 0x5AEF, 2), Put(central, 0, 4), Put(central, 0, 4), Put(central, 0, 4);
        Put(central, name.size(), 2), Put(central, 0, 2), Put(central, 0, 2), Put(central, 0, 2), Put(central, 0, 2);
        Put(central, 0x81A40000, 4), Put(central, offset, 4);
        central += name;
    }
    // Only local headers have been written so far, so the size is the central directory's offset;
    // after the next line it would be too large.
    const std::size_t centralStart = bytes.size();
    bytes += central;
    bytes += "PK\x05\x06";
    Put(bytes, 0, 2), Put(bytes, 0, 2), Put(bytes, kEntries, 2), Put(bytes, kEntries, 2);
    Put(bytes, central.size(), 4), Put(bytes, centralStart, 4), Put(bytes, 0, 2);
    return bytes;
}

// A ustar archive of empty files.
std::string MakeTar() {
    std::string bytes;
    for (int number = 0; number < kEntries; ++number) {
        std::string header(512, '\0');
        const std::string name = EntryName(number);
        header.replace(0, name.size(), name);
        header.replace(100, 7, "0000644");
        header.replace(108, 7, "0001750");
        header.replace(116, 7, "0001750");
        header.replace(124, 11, "00000000000");
        header.replace(136, 11, "15000000000");
        header[156] = '0';
        // The literal is split so that the NUL and the two zeros are not read as one octal escape,
        // and its length is given because a NUL would end it early.
        header.replace(257, 8,
                       std::string("ustar\0"
                                   "00",
                                   8));
        // The checksum counts its own field as eight spaces, so they must be in place before the
        // sum. Six octal digits and a NUL then replace seven of them.
        header.replace(148, 8, "        ");
        unsigned sum = 0;
        for (const char c : header) sum += static_cast<unsigned char>(c);
        char digits[8];
        std::snprintf(digits, sizeof digits, "%06o", sum);
        header.replace(148, 7, std::string(digits, 6) + '\0');
        bytes += header;
    }
    // Two blocks of zeros end a tar archive.
    bytes += std::string(1024, '\0');
    return bytes;
}

// What entering an archive does before the panel shows it: the whole directory into the listing store, then the
// records of its root.
void EnterArchive(const std::string& dosPath) {
    const std::unique_ptr<archives::TArcDrive> drive = archives::TArcDrive::Open(dosPath, {}, 1);
    // A listing cut short would look fast, so it stops the benchmark instead of giving a figure.
    if (!drive || drive->Listing()->EntryCount() < kEntries) {
        throw std::runtime_error("The archive " + dosPath + " did not list whole");
    }
    const panels::DirectoryContents root = drive->ReadDirectory(panels::SortMode::Name, {}, "*.*");
    // The 300 directories and one entry more.
    if (root.files.Count() != 301) throw std::runtime_error("The root of " + dosPath + " is not what it holds");
}

// The texts that the drive shows while it reads, from the program's own directory in the build.
void UseBuiltTexts() {
    const std::string benchDirectory = host::ExecutableDirectory();
    // Swaps the last part of the path: "/build/bench" gives "/build/lib/korvalith".
    const std::string program = benchDirectory.substr(0, benchDirectory.rfind('/')) + "/lib/korvalith";
    host::TheDrives().Mount('P', std::make_shared<host::DirectoryVolume>(program));
    core::Directories().program = "P:\\";
    tui::GetString({});
    tui::OpenResourceFile();
}

Figures Enter(test::Sandbox& sandbox, const std::string& name, const std::string& bytes, const std::string& reference) {
    // The stream is a temporary, so the file is closed by the end of this statement, before
    // anything reads it.
    std::ofstream(sandbox.Path(name), std::ios::binary) << bytes;
    host::TheDrives().Mount('C', std::make_shared<host::DirectoryVolume>(sandbox.Path()));
    UseBuiltTexts();
    const std::string dosPath = "C:\\" + name;
    Figures figures;
    // Memory is measured in a run of its own, apart from the timed ones.
    figures.peakMemory = PeakMemoryDuring([&] { EnterArchive(dosPath); });
    figures.ours = BestOf(5, [&] { return Seconds([&] { EnterArchive(dosPath); }); });
    figures.reference = BestOf(5, [&] { return ShellSeconds(sandbox, reference + " " + name + " > /dev/null"); });
    return figures;
}

// The archive is built as an argument, before Enter starts, and so stays out of the timings.
Figures EnterLargeZip(test::Sandbox& sandbox) { return Enter(sandbox, "large.zip", MakeZip(), "unzip -l"); }
Figures EnterLargeTar(test::Sandbox& sandbox) { return Enter(sandbox, "large.tar", MakeTar(), "tar tf"); }

const Case kZip{"archives/enter a ZIP of 60,000 entries", "unzip -l", 1.0, EnterLargeZip};
const Case kTar{"archives/enter a tar of 60,000 entries", "tar tf", 1.0, EnterLargeTar};

}  // namespace
}  // namespace bench
