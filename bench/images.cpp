#include <filesystem>
#include <stdexcept>
#include <string>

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
        if (!file || !(*file)->Close()) throw std::runtime_error("Cannot make file " + std::to_string(i));
    }
}

Figures FillAnImageDirectory(test::Sandbox& sandbox) {
    const auto ours = [&] {
        std::filesystem::remove(sandbox.Path("disk.img"));
        ShellSeconds(sandbox, "/usr/sbin/mkfs.fat -F 16 -C disk.img 65536 >/dev/null");
        host::FatVolume image(sandbox.Path("disk.img"));
        return Seconds([&] { MakeFilesIn(image); });
    };
    const auto reference = [&] {
        std::filesystem::remove_all(sandbox.Path("host"));
        std::filesystem::create_directory(sandbox.Path("host"));
        host::DirectoryVolume directory(sandbox.Path("host"));
        return Seconds([&] { MakeFilesIn(directory); });
    };
    return {BestOf(3, ours), BestOf(3, reference)};
}

const Case kFillImage{"host/image: 4,000 files into one directory", "the same in a host directory", 4.0,
                      FillAnImageDirectory};

}  // namespace
}  // namespace bench
