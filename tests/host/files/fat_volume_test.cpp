#include "host/files/image/fat_volume.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "host/files/image/fat_layout.h"
#include "host/text/names.h"
#include "tests/support/host/outside_program.h"
#include "tests/support/host/temp_drive.h"

namespace host {
namespace {

namespace fs = std::filesystem;

std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// The program's text of a name that the shell and mtools write in UTF-8.
std::string Named(std::string_view utf8) { return ToProgramName(utf8); }

// A fresh image of mkfs.fat's in a throw-away directory, and the judges' view of it.
class FatImage : public testing::Test {
protected:
    // Makes the image and mounts a volume on it.
    void Make(std::string_view kilobytes, std::string_view options = {}) {
        fs::remove(Image());
        test::RunShell("mkfs.fat -C " + std::string(options) + " disk.img " + std::string(kilobytes) + " >/dev/null",
                       scratch.HostPath());
        volume = std::make_unique<FatVolume>(Image());
        sizeBefore = fs::file_size(Image());
    }

    std::string Image() const { return scratch.HostPath("disk.img"); }

    // Lets the outside programs at the image, which the volume holds locked.
    void Unmount() { volume.reset(); }

    // `fsck.fat -n` finds nothing to mend.
    void ExpectClean() {
        Unmount();
        const std::string report = test::RunShell("fsck.fat -n disk.img 2>&1; echo status=$?", scratch.HostPath());
        EXPECT_NE(report.find("status=0"), std::string::npos) << report;
        EXPECT_EQ(fs::file_size(Image()), sizeBefore) << "the image grew";
    }

    std::string ReadWithMtools(std::string_view path) {
        return test::RunShell("MTOOLS_SKIP_CHECK=1 mcopy -n -i disk.img '::" + std::string(path) + "' -",
                              scratch.HostPath());
    }

    Status Write(std::string_view path, std::string_view contents, OpenMode mode = OpenMode::CreateNew) {
        auto file = volume->Open(path, mode);
        if (!file) return file.Error();
        if (Status written = (*file)->WriteAt(0, Bytes(contents)); !written) return written;
        return (*file)->Close();
    }

    std::string Read(std::string_view path) {
        auto file = volume->Open(path, OpenMode::Read);
        EXPECT_TRUE(file) << path << ": " << static_cast<int>(file.Error());
        if (!file) return {};
        auto contents = ReadAll(**file);
        EXPECT_TRUE(contents);
        return contents ? *contents : std::string();
    }

    std::vector<std::string> Names(std::string_view directory) {
        std::vector<std::string> names;
        const auto listing = volume->List(directory, ListDetail::Full);
        EXPECT_TRUE(listing) << static_cast<int>(listing.Error());
        if (!listing) return names;
        for (const DirEntry entry : *listing) names.emplace_back(entry.name);
        std::ranges::sort(names);
        return names;
    }

    test::TempDrive scratch{'T'};
    std::unique_ptr<FatVolume> volume;
    std::uintmax_t sizeBefore = 0;
};

TEST_F(FatImage, CopiesATreeWithLongNamesThatTheJudgesAccept) {
    for (const auto& [kilobytes, options] : {std::pair{"1440", ""}, std::pair{"16384", "-F 16"}}) {
        SCOPED_TRACE(kilobytes);
        Make(kilobytes, options);
        const std::string big = RandomBytes(150'000, 1);
        const std::string cyrillic = Named("Отчёт за год.txt");
        ASSERT_TRUE(volume->MakeDirectory("Projects"));
        ASSERT_TRUE(volume->MakeDirectory("Projects\\Sub Dir with a long name"));
        ASSERT_TRUE(Write("Projects\\Sub Dir with a long name\\data file.bin", big));
        ASSERT_TRUE(Write("readme.txt", "small letters"));
        ASSERT_TRUE(Write("UPPER.TXT", "capitals"));
        ASSERT_TRUE(Write("A name of more than thirteen characters, in three slots.text", "long"));
        ASSERT_TRUE(Write(cyrillic, "Кириллица"));
        // Enough entries to make a subdirectory grow past its first cluster.
        for (int i = 0; i < 40; ++i) {
            ASSERT_TRUE(Write("Projects\\file number " + std::to_string(i) + ".dat", std::to_string(i)));
        }
        EXPECT_EQ(Write("readme.TXT", "again").Error(), DosError::FileExists);

        ASSERT_TRUE(volume->Rename("readme.txt", *volume, "ReadMe.txt", RenameMode::NeverReplace));
        ASSERT_TRUE(volume->Rename("UPPER.TXT", *volume, "Projects\\moved upper.txt", RenameMode::NeverReplace));
        ASSERT_TRUE(
            volume->Rename("Projects\\Sub Dir with a long name", *volume, "Top level dir", RenameMode::NeverReplace));
        EXPECT_EQ(volume->Rename("Projects", *volume, "Projects\\inside", RenameMode::NeverReplace).Error(),
                  DosError::AccessDenied);
        for (int i = 0; i < 40; i += 3)
            ASSERT_TRUE(volume->Erase("Projects\\file number " + std::to_string(i) + ".dat", EraseMode::SpareReadOnly));
        EXPECT_EQ(Read("top level DIR\\DATA FILE.BIN"), big);
        EXPECT_EQ(volume->Spell("Top level dir\\data file.bin", NameForm::Short), "TOPLEV~1\\DATAFI~1.BIN");

        ExpectClean();
        EXPECT_EQ(ReadWithMtools("Top level dir/data file.bin"), big);
        EXPECT_EQ(ReadWithMtools("ReadMe.txt"), "small letters");
        EXPECT_EQ(ReadWithMtools("Projects/moved upper.txt"), "capitals");
        EXPECT_EQ(ReadWithMtools("Projects/file number 1.dat"), "1");
        EXPECT_EQ(ReadWithMtools("Отчёт за год.txt"), "Кириллица");
        const std::string listing =
            test::RunShell("MTOOLS_SKIP_CHECK=1 mdir -i disk.img ::Projects", scratch.HostPath());
        EXPECT_EQ(listing.find("file number 3.dat"), std::string::npos) << listing;
        EXPECT_NE(listing.find("file number 4.dat"), std::string::npos) << listing;
    }
}

}  // namespace
}  // namespace host
