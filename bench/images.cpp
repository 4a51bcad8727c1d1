/*
 * Runs the same work through the Volume interface on a FAT image and on a host directory, and
 * compares the times. For each run a lambda removes what the last one left, makes a new image or
 * directory, opens the volume, and times nothing but the work on it. The last case differs: it
 * makes one full image and times the mount itself against fsck.fat. The images come from mkfs.fat,
 * and mtools fills the full one, so both must be installed.
 */
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/harness/case.h"
#include "host/files/image/fat_volume.h"
#include "host/files/native/directory_volume.h"

namespace bench {
namespace {

constexpr int kFiles = 4'000;

// Makes the files, with long names that share their start, in one directory of a volume.
void MakeFilesIn(host::Volume& volume) {
    if (!volume.MakeDirectory("many")) throw std::runtime_error("Cannot make the directory");
    for (int i = 0; i < kFiles; ++i) {
        auto file = volume.Open("many\\a file with a long name " + std::to_string(i), host::OpenMode::CreateNew);
        // Closing belongs to the timed work, and a failure there ends the case like a failed open.
        if (!file || !(*file)->Close()) throw std::runtime_error("Cannot make file " + std::to_string(i));
    }
}

Figures FillAnImageDirectory(test::Sandbox& sandbox) {
    const auto ours = [&] {
        // mkfs.fat -C refuses a file that exists, so the image of the previous run has to go
        // first.
        std::filesystem::remove(sandbox.Path("disk.img"));
        // The size is in blocks of 1,024 bytes, so 65536 makes an image of 64 MB.
        ShellSeconds(sandbox, "/usr/sbin/mkfs.fat -F 16 -C disk.img 65536 >/dev/null");
        host::FatVolume image(sandbox.Path("disk.img"));
        // The volume is opened before the clock starts and closed after it stops, so neither is in
        // the figure.
        return Seconds([&] { MakeFilesIn(image); });
    };
    const auto reference = [&] {
        // Does nothing on the first run, when there is no such directory yet.
        std::filesystem::remove_all(sandbox.Path("host"));
        std::filesystem::create_directory(sandbox.Path("host"));
        host::DirectoryVolume directory(sandbox.Path("host"));
        return Seconds([&] { MakeFilesIn(directory); });
    };
    return {BestOf(3, ours), BestOf(3, reference)};
}

const Case kFillImage{"host/image: 4,000 files into one directory", "the same in a host directory", 4.0,
                      FillAnImageDirectory};

constexpr int kSmallFiles = 2'000;
constexpr std::size_t kSmallFileBytes = 3000;

// Writes small files, each in one write, as a copy of many files does: every write to an image looks whether another
// program has changed it.
void WriteSmallFilesIn(host::Volume& volume) {
    // One buffer serves all files. Together they hold 6,000,000 bytes, well within the 64 MB of
    // the image.
    const std::vector<std::uint8_t> contents(kSmallFileBytes, 0x5A);
    if (!volume.MakeDirectory("small")) throw std::runtime_error("Cannot make the directory");
    for (int i = 0; i < kSmallFiles; ++i) {
        auto file = volume.Open("small\\file " + std::to_string(i) + ".txt", host::OpenMode::CreateWhole);
        if (!file || !(*file)->WriteAt(0, contents) || !(*file)->Close())
            throw std::runtime_error("Cannot write file " + std::to_string(i));
    }
}

Figures WriteSmallFiles(test::Sandbox& sandbox) {
    const auto ours = [&] {
        std::filesystem::remove(sandbox.Path("small.img"));
        ShellSeconds(sandbox, "/usr/sbin/mkfs.fat -F 16 -C small.img 65536 >/dev/null");
        host::FatVolume image(sandbox.Path("small.img"));
        return Seconds([&] { WriteSmallFilesIn(image); });
    };
    const auto reference = [&] {
        std::filesystem::remove_all(sandbox.Path("small"));
        std::filesystem::create_directory(sandbox.Path("small"));
        host::DirectoryVolume directory(sandbox.Path("small"));
        return Seconds([&] { WriteSmallFilesIn(directory); });
    };
    return {BestOf(3, ours), BestOf(3, reference)};
}

const Case kSmallFilesImage{"host/image: 2,000 files of 3,000 bytes written whole", "the same in a host directory", 2.0,
                            WriteSmallFiles};

// 25,165,824 bytes are 49,152 clusters of 512 bytes, or exactly 6,144 blocks of 4,096. A size that
// is no multiple of the block would make the last read come back short and fail the case.
constexpr std::int64_t kLongFileBytes = 24 << 20;
constexpr std::size_t kReadBlock = 4096;

// Writes a file of one-sector clusters, a chain of some 49,000 links, and reads it back in blocks.
void WriteAndReadLongFile(host::Volume& volume) {
    // The same buffer is written over and over, then read into.
    std::vector<std::uint8_t> block(kReadBlock, 0x5A);
    auto written = volume.Open("long file", host::OpenMode::CreateNew);
    if (!written) throw std::runtime_error("Cannot make the long file");
    // Each block spans eight clusters, and every call gives its offset. Finding each offset by
    // following the chain from its first cluster would make the time grow with the square of the
    // length.
    for (std::int64_t at = 0; at < kLongFileBytes; at += kReadBlock) {
        if (!(*written)->WriteAt(at, block)) throw std::runtime_error("Cannot write the long file");
    }
    if (!(*written)->Close()) throw std::runtime_error("Cannot close the long file");
    auto read = volume.Open("long file", host::OpenMode::Read);
    if (!read) throw std::runtime_error("Cannot open the long file");
    for (std::int64_t at = 0; at < kLongFileBytes; at += kReadBlock) {
        const auto got = (*read)->ReadAt(at, block);
        if (!got || *got != kReadBlock) throw std::runtime_error("Cannot read the long file");
    }
}

Figures ReadALongChain(test::Sandbox& sandbox) {
    const auto ours = [&] {
        std::filesystem::remove(sandbox.Path("long.img"));
        // With -s 1 a cluster is one sector. 30000 blocks are 60,000 sectors, which leaves room
        // for the file's 49,152 clusters and stays below the FAT16 limit of 65,524.
        ShellSeconds(sandbox, "/usr/sbin/mkfs.fat -F 16 -s 1 -C long.img 30000 >/dev/null");
        host::FatVolume image(sandbox.Path("long.img"));
        return Seconds([&] { WriteAndReadLongFile(image); });
    };
    const auto reference = [&] {
        std::filesystem::remove_all(sandbox.Path("long"));
        std::filesystem::create_directory(sandbox.Path("long"));
        host::DirectoryVolume directory(sandbox.Path("long"));
        return Seconds([&] { WriteAndReadLongFile(directory); });
    };
    return {BestOf(3, ours), BestOf(3, reference)};
}

const Case kLongChain{"host/image: write and read 24 MB of 512-byte clusters in 4K blocks",
                      "the same in a host directory", 8.0, ReadALongChain};

// A FAT16 of 64,990 one-sector clusters, nearly all of them in one chain, is checked whole at each mount.
Figures MountAFullFat16(test::Sandbox& sandbox) {
    // The image is made once and shared by all runs, as listing it and fsck.fat -n are not meant
    // to change it.
    std::filesystem::remove(sandbox.Path("full.img"));
    // 32768 blocks are 65,536 sectors, some of which go to the FATs and the root directory. The
    // 31,000,000 bytes of BIG take 60,547 of the clusters that remain.
    ShellSeconds(sandbox,
                 "/usr/sbin/mkfs.fat -F 16 -s 1 -C full.img 32768 >/dev/null && head -c 31000000 /dev/zero >big && "
                 "MTOOLS_SKIP_CHECK=1 mcopy -i full.img big ::BIG && rm big");
    const auto ours = [&] {
        // Here the volume is opened inside the timed part, because the mount is what is measured.
        return Seconds([&] {
            host::FatVolume image(sandbox.Path("full.img"));
            if (!image.List("", host::ListDetail::Full)) throw std::runtime_error("The image was refused");
        });
    };
    return {BestOf(5, ours),
            BestOf(5, [&] { return ShellSeconds(sandbox, "/usr/sbin/fsck.fat -n full.img >/dev/null"); })};
}

// A target of 1.0 lets the mount and listing take as long as fsck.fat, but no longer.
const Case kMountFull{"host/image: mount and list a FAT16 of 65,000 clusters in one chain", "fsck.fat -n", 1.0,
                      MountAFullFat16};

}  // namespace
}  // namespace bench
