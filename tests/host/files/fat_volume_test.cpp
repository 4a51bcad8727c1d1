#include "host/files/image/fat_volume.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "host/files/host_settings.h"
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

    // Mounts an image whose directory "a\\b" starts off the disk, below a sound root, and meets that damage.
    void MeetDamageBelowTheRoot();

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

TEST_F(FatImage, FillingTheDiskIsAnErrorThatLeavesItClean) {
    Make("360");
    // A cluster at a time, so that the disk ends up full to the last byte.
    const std::string chunk(1024, 'x');
    auto file = volume->Open("fills the disk.bin", OpenMode::CreateNew);
    ASSERT_TRUE(file);
    Status written;
    std::int64_t at = 0;
    for (; written; at += static_cast<std::int64_t>(chunk.size())) written = (*file)->WriteAt(at, Bytes(chunk));
    EXPECT_EQ(written.Error(), DosError::DiskFull);
    EXPECT_TRUE((*file)->Close());
    EXPECT_EQ(Write("one more", "y").Error(), DosError::DiskFull);
    ASSERT_TRUE(volume->Erase("fills the disk.bin", EraseMode::SpareReadOnly));

    // The root of a 360K diskette has 112 entries, and each of these names takes two. The erased file left three, of
    // which the empty "one more", made before its write failed, took two.
    Status made;
    int count = 0;
    for (; made; ++count) made = Write("root entry " + std::to_string(count), "z");
    EXPECT_EQ(made.Error(), DosError::DiskFull);
    EXPECT_EQ(count - 1, 54);
    ExpectClean();
}

TEST_F(FatImage, ReadsWhatMtoolsWrote) {
    Make("1440");
    Unmount();
    scratch.Write("src/Long name of a file.txt", "first");
    scratch.Write("src/small.c", "second");
    scratch.Write("src/deep/Отчёт.txt", RandomBytes(5000, 2));
    test::RunShell("touch -d '2001-02-03 04:05:06' 'src/small.c' && MTOOLS_SKIP_CHECK=1 mcopy -s -m -i disk.img src ::",
                   scratch.HostPath());
    volume = std::make_unique<FatVolume>(Image());

    EXPECT_EQ(Names("src"), (std::vector<std::string>{"..", "Long name of a file.txt", "deep", "small.c"}));
    EXPECT_EQ(Read("SRC\\LONGNA~1.TXT"), "first");
    EXPECT_EQ(Read("src\\deep\\" + Named("Отчёт.txt")), scratch.Read("src/deep/Отчёт.txt"));
    const auto info = volume->Info("src\\small.c", Links::Keep);
    ASSERT_TRUE(info);
    EXPECT_EQ(test::RunShell("date -d @" + std::to_string(info->modified.seconds) + " '+%F %T'", scratch.HostPath()),
              "2001-02-03 04:05:06\n");
}

// Bytes of the image at an offset, changed behind the volume's back.
void Patch(const std::string& image, std::int64_t offset, std::string_view bytes) {
    std::fstream file(image, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(offset);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string contents(fs::file_size(path), '\0');
    file.read(contents.data(), static_cast<std::streamsize>(contents.size()));
    return contents;
}

TEST_F(FatImage, RefusesDamagedImagesAndWritesNothing) {
    struct Case {
        const char* what;
        const char* kilobytes;
        const char* options;
        std::function<void(const std::string&)> damage;
    };
    const Case cases[] = {
        {"scrambled boot sector", "1440", "", [](const std::string& image) { Patch(image, 11, RandomBytes(40, 3)); }},
        {"sectors of 1024 bytes", "1440", "-S 1024", nullptr},
        {"FAT32", "34000", "-F 32 -s 1", nullptr},
        {"a partition table", "1440", "",
         [](const std::string& image) {
             Patch(image, 0, std::string("\xFA\x33\xC0", 3));
             Patch(image, 446, std::string("\x80\x00\x02\x00\x01\x10\x10\x00\x01\x00\x00\x00\x00\x0B\x00\x00", 16));
         }},
        // DOS and the disk checkers count such a root's sectors apart, and so would place every cluster apart.
        {"a root that ends within a sector", "1440", "-r 200", nullptr},
        {"a layout larger than the image", "1440", "",
         [](const std::string& image) { fs::resize_file(image, 720 * 1024); }},
    };
    for (const Case& damaged : cases) {
        SCOPED_TRACE(damaged.what);
        Make(damaged.kilobytes, damaged.options);
        if (damaged.damage) damaged.damage(Image());
        const std::string before = Contents(Image());
        EXPECT_EQ(volume->List("", ListDetail::Full).Error(), DosError::GeneralFailure);
        EXPECT_EQ(Write("new file", "x").Error(), DosError::GeneralFailure);
        EXPECT_EQ(volume->MakeDirectory("new").Error(), DosError::GeneralFailure);
        EXPECT_EQ(volume->Sectors(), nullptr);
        Unmount();
        EXPECT_TRUE(Contents(Image()) == before);
    }
}

// On a 1.44M diskette of mkfs.fat's the first FAT starts at byte 512, the root at 9728 and cluster 2 at 16896.
constexpr std::int64_t kFatStart = 512;
constexpr std::int64_t kRootStart = 19 * 512;
constexpr std::int64_t kDataStart = 33 * 512;
constexpr std::int64_t kSectorsOfRoot = 14;

// Writes one 12-bit entry of the first FAT, which is the one that is read.
void SetFat12(const std::string& image, std::uint32_t cluster, std::uint32_t value) {
    const std::string contents = Contents(image);
    const std::int64_t at = kFatStart + cluster * 3 / 2;
    auto word = static_cast<std::uint16_t>(static_cast<std::uint8_t>(contents[at]) |
                                           static_cast<std::uint8_t>(contents[at + 1]) << 8);
    word = cluster % 2 ? static_cast<std::uint16_t>((word & 0x000F) | value << 4)
                       : static_cast<std::uint16_t>((word & 0xF000) | (value & 0xFFF));
    Patch(image, at, std::string{static_cast<char>(word & 0xFF), static_cast<char>(word >> 8)});
}

// Points the directory entry of that 8.3 name, within the bytes from `start` on, at another cluster.
void Repoint(const std::string& image, std::int64_t start, std::string_view shortName, std::uint32_t cluster) {
    const std::size_t slot = Contents(image).find(shortName, static_cast<std::size_t>(start));
    ASSERT_NE(slot, std::string::npos) << shortName;
    Patch(image, static_cast<std::int64_t>(slot) + 26,
          std::string{static_cast<char>(cluster & 0xFF), static_cast<char>(cluster >> 8)});
}

// fsck.fat, the judge, finds something to mend.
void ExpectDamaged(const std::string& directory) {
    const std::string report = test::RunShell("fsck.fat -n disk.img 2>&1; echo status=$?", directory);
    EXPECT_EQ(report.find("status=0"), std::string::npos) << report;
}

void FatImage::MeetDamageBelowTheRoot() {
    Make("1440");
    ASSERT_TRUE(volume->MakeDirectory("a"));
    ASSERT_TRUE(volume->MakeDirectory("a\\b"));
    ASSERT_TRUE(Write("a\\b\\inside", "x"));
    ASSERT_TRUE(Write("root.txt", "in the root"));
    Unmount();
    Repoint(Image(), kDataStart, "B      ", 3000);
    volume = std::make_unique<FatVolume>(Image());
    ASSERT_EQ(volume->List("a\\b", ListDetail::Full).Error(), DosError::GeneralFailure);
    ASSERT_TRUE(volume->Damage());
}

TEST_F(FatImage, RefusesAnImageWhoseChainsOrRootAreDamaged) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> damage;
        DiskDamage found;
    };
    // The file has clusters 2 to 4, the directory 5 and the file in it 6.
    const Case cases[] = {
        {"a chain that loops", [](const std::string& image) { SetFat12(image, 4, 2); }, DiskDamage::ChainLoop},
        {"a chain off the disk", [](const std::string& image) { SetFat12(image, 3, 3000); }, DiskDamage::ChainOffDisk},
        {"a chain to a free cluster", [](const std::string& image) { SetFat12(image, 4, 100); },
         DiskDamage::ChainBroken},
        {"two chains that share a cluster", [](const std::string& image) { SetFat12(image, 2, 4); },
         DiskDamage::ChainShared},
        {"a directory on a free cluster", [](const std::string& image) { Repoint(image, kRootStart, "DIR    ", 200); },
         DiskDamage::DirectoryOffDisk},
        {"a file off the disk", [](const std::string& image) { Repoint(image, kRootStart, "THREEC~1", 3000); },
         DiskDamage::FileOffDisk},
        {"a directory on the root's cluster",
         [](const std::string& image) { Repoint(image, kRootStart, "DIR    ", 0); }, DiskDamage::DirectoryLoop},
    };
    for (const Case& damaged : cases) {
        SCOPED_TRACE(damaged.what);
        Make("1440");
        ASSERT_TRUE(Write("three clusters", RandomBytes(1500, 4)));
        ASSERT_TRUE(volume->MakeDirectory("dir"));
        ASSERT_TRUE(Write("dir\\inside", "x"));
        Unmount();
        const std::string sound = Contents(Image());
        damaged.damage(Image());
        ExpectDamaged(scratch.HostPath());
        const std::string before = Contents(Image());
        volume = std::make_unique<FatVolume>(Image());
        EXPECT_EQ(volume->List("", ListDetail::Full).Error(), DosError::GeneralFailure);
        EXPECT_EQ(volume->Open("three clusters", OpenMode::Read).Error(), DosError::GeneralFailure);
        EXPECT_EQ(Write("new file", "x").Error(), DosError::GeneralFailure);
        const std::optional<ImageDamage> damage = volume->Damage();
        ASSERT_TRUE(damage);
        EXPECT_EQ(damage->damage, damaged.found);
        EXPECT_EQ(damage->image, Image());
        Unmount();
        EXPECT_TRUE(Contents(Image()) == before);

        // The disk tools still reach the sectors, and once they have put the table and the root back, it is read.
        volume = std::make_unique<FatVolume>(Image());
        SectorDevice* sectors = volume->Sectors();
        ASSERT_NE(sectors, nullptr);
        const std::string table = sound.substr(kFatStart, kRootStart - kFatStart);
        const std::string root = sound.substr(kRootStart, kSectorsOfRoot * 512);
        ASSERT_TRUE(sectors->Write(kFatStart / 512, Bytes(table)));
        ASSERT_TRUE(sectors->Write(kRootStart / 512, Bytes(root)));
        EXPECT_EQ(Read("dir\\inside"), "x");
        EXPECT_FALSE(volume->Damage());
        Unmount();
    }
}

// A copy of such a directory once nested it 120 times, until the path was too long.
TEST_F(FatImage, StopsAtADirectoryThatLeadsBackUp) {
    Make("1440");
    ASSERT_TRUE(volume->MakeDirectory("a"));
    ASSERT_TRUE(volume->MakeDirectory("a\\b"));
    ASSERT_TRUE(volume->MakeDirectory("a\\b\\c"));
    ASSERT_TRUE(Write("a\\file", "x"));
    Unmount();
    // "a" has cluster 2, "b" 3 and "c" 4; "c" is made to lead to "b" again.
    Repoint(Image(), kDataStart + 512, "C      ", 3);
    ExpectDamaged(scratch.HostPath());
    const std::string before = Contents(Image());
    volume = std::make_unique<FatVolume>(Image());

    EXPECT_EQ(Names("a\\b"), (std::vector<std::string>{"..", "c"}));
    EXPECT_FALSE(volume->Damage());
    EXPECT_EQ(volume->List("a\\b\\c", ListDetail::Full).Error(), DosError::GeneralFailure);
    EXPECT_EQ(volume->Open("a\\b\\c\\c", OpenMode::Read).Error(), DosError::GeneralFailure);
    EXPECT_EQ(volume->RemoveDirectory("a\\b\\c").Error(), DosError::GeneralFailure);
    ASSERT_TRUE(volume->Damage());
    EXPECT_EQ(volume->Damage()->damage, DiskDamage::DirectoryLoop);
    Unmount();
    EXPECT_TRUE(Contents(Image()) == before);
}

// A subdirectory whose entry starts off the disk or on a free cluster gave "cannot be read" without a reason.
TEST_F(FatImage, StopsAtADirectoryThatStartsOffTheDiskOrOnAFreeCluster) {
    struct Case {
        const char* what;
        std::uint32_t cluster;
    };
    constexpr Case cases[] = {{"off the disk", 3000}, {"on a free cluster", 200}};
    for (const Case& damaged : cases) {
        SCOPED_TRACE(damaged.what);
        Make("1440");
        ASSERT_TRUE(volume->MakeDirectory("a"));
        ASSERT_TRUE(volume->MakeDirectory("a\\b"));
        Unmount();
        // "a" has cluster 2, and its entry of "b" is the third slot of that cluster.
        Repoint(Image(), kDataStart, "B      ", damaged.cluster);
        ExpectDamaged(scratch.HostPath());
        const std::string before = Contents(Image());
        volume = std::make_unique<FatVolume>(Image());

        EXPECT_EQ(Names("a"), (std::vector<std::string>{"..", "b"}));
        EXPECT_FALSE(volume->Damage());
        EXPECT_EQ(volume->List("a\\b", ListDetail::Full).Error(), DosError::GeneralFailure);
        ASSERT_TRUE(volume->Damage());
        EXPECT_EQ(volume->Damage()->damage, DiskDamage::DirectoryOffDisk);
        Unmount();
        EXPECT_TRUE(Contents(Image()) == before);
    }
}

// A file below the root whose entry starts off the disk or on a free cluster gave "General failure" with no reason.
TEST_F(FatImage, NamesAFileThatStartsOffTheDiskOrOnAFreeClusterAsDamage) {
    for (const std::uint32_t cluster : {3000U, 200U}) {
        SCOPED_TRACE(cluster);
        Make("1440");
        ASSERT_TRUE(volume->MakeDirectory("a"));
        ASSERT_TRUE(Write("a\\f", "contents"));
        Unmount();
        Repoint(Image(), kDataStart, "F      ", cluster);
        ExpectDamaged(scratch.HostPath());
        const std::string before = Contents(Image());
        volume = std::make_unique<FatVolume>(Image());

        EXPECT_EQ(Names("a"), (std::vector<std::string>{"..", "f"}));
        EXPECT_EQ(volume->Open("a\\f", OpenMode::Read).Error(), DosError::GeneralFailure);
        ASSERT_TRUE(volume->Damage());
        EXPECT_EQ(volume->Damage()->damage, DiskDamage::FileOffDisk);
        EXPECT_EQ(volume->Erase("a\\f", EraseMode::EvenReadOnly).Error(), DosError::GeneralFailure);
        Unmount();
        EXPECT_TRUE(Contents(Image()) == before);
    }
}

// The damage box says that fsck.fat can mend the image. What the volume kept from before the mend was taken for the
// truth: the mended directory still failed, and the next write put the old root back over the files fsck.fat had
// recovered there.
TEST_F(FatImage, TakesAnImageThatWasMendedAfterItsDamageWasMet) {
    Make("1440");
    ASSERT_TRUE(volume->MakeDirectory("a"));
    ASSERT_TRUE(volume->MakeDirectory("a\\b"));
    ASSERT_TRUE(Write("a\\b\\inside", "x"));
    Unmount();
    Repoint(Image(), kDataStart, "B      ", 3000);
    volume = std::make_unique<FatVolume>(Image());
    ASSERT_EQ(volume->List("a\\b", ListDetail::Full).Error(), DosError::GeneralFailure);
    ASSERT_TRUE(volume->Damage());

    // The first pass cuts the directory's start, the next remove it with its long name and keep its lost clusters as
    // files.
    test::RunShell("for pass in 1 2 3; do fsck.fat -a disk.img >/dev/null 2>&1; done; true", scratch.HostPath());
    EXPECT_EQ(Names("a"), (std::vector<std::string>{".."}));
    EXPECT_FALSE(volume->Damage());
    const std::vector<std::string> recovered = Names("");
    EXPECT_GT(recovered.size(), 1U);
    ASSERT_TRUE(Write("after", "written after the mend"));
    EXPECT_EQ(Names("").size(), recovered.size() + 1);
    ExpectClean();
}

// fsck.fat mends the image, as the damage box tells the user to: the first pass cuts the directory's start, the next
// remove it with its long name and keep its lost clusters as files.
std::string MendWithFsck(const std::string& directory) {
    return test::RunShell("for pass in 1 2 3; do fsck.fat -a disk.img >/dev/null 2>&1; done; true", directory);
}

// A new file makes its entry only when it closes, so nothing counted it as open, and the program's own writes to the
// image were taken for another program's: a look at the image while the file was being written read the table again
// without the clusters that the file had taken, and gave them to the next file.
TEST_F(FatImage, KeepsTheClustersOfANewFileWhileItIsWritten) {
    ASSERT_NO_FATAL_FAILURE(MeetDamageBelowTheRoot());
    const std::string first = RandomBytes(20'000, 2), second = RandomBytes(20'000, 3);
    // The image is read again as one that another program has changed, with a time that the writes below are sure to
    // change.
    const auto past = fs::last_write_time(Image()) - std::chrono::hours(1);
    fs::last_write_time(Image(), past);
    ASSERT_EQ(volume->List("a\\b", ListDetail::Full).Error(), DosError::GeneralFailure);
    {
        auto file = volume->Open("new.bin", OpenMode::CreateWhole);
        ASSERT_TRUE(file);
        ASSERT_TRUE((*file)->WriteAt(0, Bytes(first)));
        EXPECT_FALSE(Names("").empty());
        ASSERT_TRUE(Write("other.bin", second));
        ASSERT_TRUE((*file)->WriteAt(static_cast<std::int64_t>(first.size()), Bytes(second)));
        EXPECT_FALSE(Names("").empty());
        ASSERT_TRUE((*file)->WriteAt(static_cast<std::int64_t>(first.size() + second.size()), Bytes(first)));
        ASSERT_TRUE((*file)->Close());
    }
    EXPECT_FALSE(Names("").empty());
    Unmount();
    volume = std::make_unique<FatVolume>(Image());
    EXPECT_TRUE(Read("new.bin") == first + second + first);
    EXPECT_TRUE(Read("other.bin") == second);
    EXPECT_FALSE(volume->Damage());
}

// The disk editor's reads wrote nothing, yet noted the image as this program had left it, so a mend made before them
// was never taken.
TEST_F(FatImage, TakesAMendThatTheDiskEditorHasReadSince) {
    ASSERT_NO_FATAL_FAILURE(MeetDamageBelowTheRoot());
    MendWithFsck(scratch.HostPath());
    SectorDevice* sectors = volume->Sectors();
    ASSERT_NE(sectors, nullptr);
    std::vector<std::uint8_t> boot(sectors->SectorSize());
    ASSERT_TRUE(sectors->Read(0, boot));
    EXPECT_EQ(Names("a"), (std::vector<std::string>{".."}));
    EXPECT_FALSE(volume->Damage());
}

// With a file of the image open, what is kept of it cannot be read again; a write then put the directories and table
// from before the mend back over it. Nothing is written until the file is closed, and then the image is read again.
TEST_F(FatImage, WritesNothingOverAMendWhileOneOfItsFilesIsOpen) {
    ASSERT_NO_FATAL_FAILURE(MeetDamageBelowTheRoot());
    auto viewed = volume->Open("root.txt", OpenMode::Read);
    ASSERT_TRUE(viewed);
    MendWithFsck(scratch.HostPath());
    const std::string mended = Contents(Image());
    EXPECT_EQ(Write("during", "written while the file was open").Error(), DosError::SharingViolation);
    EXPECT_EQ(volume->MakeDirectory("during").Error(), DosError::SharingViolation);
    EXPECT_TRUE(Contents(Image()) == mended);
    viewed->reset();
    EXPECT_EQ(Names("a"), (std::vector<std::string>{".."}));
    ASSERT_TRUE(Write("after", "written after the mend"));
    ExpectClean();
}

// A file that was being written when the image was mended still wrote its clusters and the table from before the
// mend over it, giving back to nobody what fsck.fat had recovered. Its writes and its close are refused, and the mended
// image is taken once it is closed.
TEST_F(FatImage, WritesNothingOverAMendMadeWhileAFileIsBeingWritten) {
    ASSERT_NO_FATAL_FAILURE(MeetDamageBelowTheRoot());
    auto file = volume->Open("new.bin", OpenMode::CreateWhole);
    ASSERT_TRUE(file);
    const std::string contents = RandomBytes(20'000, 4);
    ASSERT_TRUE((*file)->WriteAt(0, Bytes(contents)));
    MendWithFsck(scratch.HostPath());
    const std::string mended = Contents(Image());
    EXPECT_EQ(volume->List("", ListDetail::Full).Error(), DosError::SharingViolation);
    EXPECT_EQ((*file)->WriteAt(static_cast<std::int64_t>(contents.size()), Bytes(contents)).Error(),
              DosError::SharingViolation);
    EXPECT_EQ((*file)->Close().Error(), DosError::SharingViolation);
    file->reset();
    EXPECT_TRUE(Contents(Image()) == mended);
    EXPECT_EQ(Names("a"), (std::vector<std::string>{".."}));
    ASSERT_TRUE(Write("after", "written after the mend"));
    ExpectClean();
}

// An image whose damage this run has not met looks sound, so a mend made while one of its files was being written was
// written over: the new file's entry took the slot of a file that fsck.fat had recovered, and its clusters were lost.
// Any other program's change is kept while a file is open, and the image is read again once it is closed.
TEST_F(FatImage, WritesNothingOverAnotherProgramsChangeWhileAFileIsBeingWritten) {
    ASSERT_NO_FATAL_FAILURE(MeetDamageBelowTheRoot());
    Unmount();
    volume = std::make_unique<FatVolume>(Image());
    ASSERT_FALSE(Names("").empty());
    ASSERT_FALSE(volume->Damage());
    auto file = volume->Open("new.bin", OpenMode::CreateWhole);
    ASSERT_TRUE(file);
    const std::string contents = RandomBytes(20'000, 5);
    ASSERT_TRUE((*file)->WriteAt(0, Bytes(contents)));
    MendWithFsck(scratch.HostPath());
    const std::string mended = Contents(Image());
    EXPECT_EQ((*file)->WriteAt(static_cast<std::int64_t>(contents.size()), Bytes(contents)).Error(),
              DosError::SharingViolation);
    EXPECT_EQ((*file)->Close().Error(), DosError::SharingViolation);
    file->reset();
    EXPECT_TRUE(Contents(Image()) == mended);
    const std::size_t recovered = Names("").size();
    ASSERT_TRUE(Write("after", "written after the mend"));
    EXPECT_EQ(Names("").size(), recovered + 1);
    ExpectClean();
}

TEST_F(FatImage, KeepsOldContentsUntilAReplacementCloses) {
    Make("1440");
    ASSERT_TRUE(Write("kept.txt", "old contents"));
    {
        auto abandoned = volume->Open("kept.txt", OpenMode::Replace);
        ASSERT_TRUE(abandoned);
        ASSERT_TRUE((*abandoned)->WriteAt(0, Bytes(RandomBytes(3000, 5))));
        EXPECT_EQ(Write("kept.txt", "meanwhile", OpenMode::ReadWrite).Error(), DosError::SharingViolation);
    }
    EXPECT_EQ(Read("kept.txt"), "old contents");
    ASSERT_TRUE(Write("kept.txt", "new contents", OpenMode::Replace));
    ASSERT_TRUE(Write("made by replacing.txt", "fresh", OpenMode::Replace));
    EXPECT_EQ(Read("kept.txt"), "new contents");
    ASSERT_TRUE(Write("emptied.txt", RandomBytes(5000, 6)));
    ASSERT_TRUE(Write("emptied.txt", "short again", OpenMode::Create));
    ExpectClean();
    EXPECT_EQ(ReadWithMtools("made by replacing.txt"), "fresh");
    EXPECT_EQ(ReadWithMtools("emptied.txt"), "short again");
}

TEST_F(FatImage, AReadOnlyImageIsWriteProtected) {
    Make("1440");
    ASSERT_TRUE(Write("there.txt", "x"));
    Unmount();
    fs::permissions(Image(), fs::perms::owner_read);
    volume = std::make_unique<FatVolume>(Image());
    EXPECT_EQ(Read("there.txt"), "x");
    EXPECT_EQ(Write("new.txt", "y").Error(), DosError::WriteProtected);
    EXPECT_EQ(volume->Erase("there.txt", EraseMode::EvenReadOnly).Error(), DosError::WriteProtected);
}

TEST_F(FatImage, DropsWhatItKnowsAfterASectorWrite) {
    Make("1440");
    ASSERT_TRUE(Write("BEFORE.TXT", "x"));
    SectorDevice* sectors = volume->Sectors();
    ASSERT_NE(sectors, nullptr);
    EXPECT_EQ(sectors->SectorCount(), 2880);
    // The root directory of a 1.44M diskette starts at sector 19.
    std::vector<std::uint8_t> root(512);
    ASSERT_TRUE(sectors->Read(19, root));
    std::ranges::copy(std::string_view("AFTER   TXT"), root.begin());
    ASSERT_TRUE(sectors->Write(19, root));
    EXPECT_EQ(Names(""), (std::vector<std::string>{"AFTER.TXT"}));
    EXPECT_EQ(sectors->Write(2880, root).Error(), DosError::SeekFault);
    EXPECT_EQ(sectors->Read(0, std::span(root).first(100)).Error(), DosError::SeekFault);
    ExpectClean();
}

TEST_F(FatImage, AMissingImageIsADriveThatIsNotReady) {
    volume = std::make_unique<FatVolume>(scratch.HostPath("later.img"));
    EXPECT_EQ(volume->List("", ListDetail::Full).Error(), DosError::NotReady);
    EXPECT_EQ(volume->Describe("")->kind, VolumeKind::DisketteImage);
    test::RunShell("mkfs.fat -C later.img 720 >/dev/null", scratch.HostPath());
    EXPECT_EQ(Names(""), std::vector<std::string>{});
    EXPECT_EQ(volume->Describe("")->fileSystem, "FAT12");
}

TEST_F(FatImage, GivesManyNamesThatShareTheirStartUniqueShortNames) {
    Make("32768", "-F 16");
    ASSERT_TRUE(volume->MakeDirectory("many"));
    constexpr int kCount = 3000;
    for (int i = 0; i < kCount; ++i) ASSERT_TRUE(Write("many\\a shared start " + std::to_string(i), "")) << i;
    for (int i = 0; i < kCount; i += 2) {
        ASSERT_TRUE(volume->Erase("many\\a shared start " + std::to_string(i), EraseMode::SpareReadOnly));
    }
    for (int i = 1; i < 100; i += 2) {
        ASSERT_TRUE(volume->Rename("many\\a shared start " + std::to_string(i), *volume,
                                   "many\\renamed " + std::to_string(i), RenameMode::NeverReplace));
    }
    EXPECT_EQ(Names("many").size(), kCount / 2 + 1);
    ExpectClean();
    const std::string listing =
        test::RunShell("MTOOLS_SKIP_CHECK=1 mdir -b -i disk.img ::many | wc -l", scratch.HostPath());
    EXPECT_EQ(listing, std::to_string(kCount / 2) + "\n");
}

TEST_F(FatImage, AWholeFileGetsItsEntryOnlyWhenClosed) {
    Make("1440");
    auto file = volume->Open("NEW.TXT", OpenMode::CreateWhole);
    ASSERT_TRUE(file);
    ASSERT_TRUE((*file)->WriteAt(0, Bytes(RandomBytes(20000, 1))));
    EXPECT_TRUE(Names("").empty());
    EXPECT_TRUE((*file)->Close());
    EXPECT_EQ(Names(""), std::vector<std::string>{"NEW.TXT"});
    EXPECT_EQ(volume->Open("NEW.TXT", OpenMode::CreateWhole).Error(), DosError::FileExists);

    auto raced = volume->Open("RACED.TXT", OpenMode::CreateWhole);
    ASSERT_TRUE(raced);
    ASSERT_TRUE((*raced)->WriteAt(0, Bytes("mine")));
    ASSERT_TRUE(Write("RACED.TXT", "theirs"));
    EXPECT_EQ((*raced)->Close().Error(), DosError::FileExists);
    EXPECT_EQ(Read("RACED.TXT"), "theirs");

    auto dropped = volume->Open("DROPPED.TXT", OpenMode::CreateWhole);
    ASSERT_TRUE(dropped);
    ASSERT_TRUE((*dropped)->WriteAt(0, Bytes(RandomBytes(30000, 2))));
    dropped->reset();
    EXPECT_EQ(Names(""), (std::vector<std::string>{"NEW.TXT", "RACED.TXT"}));

    // A successor takes the place of the old file, read-only too, only in its close.
    ASSERT_TRUE(volume->SetAttributes("RACED.TXT", FileAttr::ReadOnly));
    auto successor = volume->Open("RACED.TXT", OpenMode::ReplaceWhole);
    ASSERT_TRUE(successor);
    ASSERT_TRUE((*successor)->WriteAt(0, Bytes(RandomBytes(30000, 3))));
    EXPECT_EQ(ReadWithMtools("RACED.TXT"), "theirs");
    EXPECT_TRUE((*successor)->Close());
    ExpectClean();
    EXPECT_EQ(ReadWithMtools("NEW.TXT"), RandomBytes(20000, 1));
    EXPECT_EQ(ReadWithMtools("RACED.TXT"), RandomBytes(30000, 3));
}

TEST_F(FatImage, IsMappedToADriveLetterInTheSettings) {
    Make("1440");
    ASSERT_TRUE(Write("MAPPED.TXT", "through the letter"));
    Unmount();
    const HostSettings settings = ParseHostSettings(
        "[Drives]\nA=" + Image() + "\nB=" + scratch.HostPath("unformatted.ima") + "\nD=" + scratch.HostPath(), "/");
    Drives drives;
    MountDrives(settings, drives);
    const auto place = drives.Resolve("a:\\mapped.txt");
    ASSERT_TRUE(place);
    auto file = place->volume->Open(place->path, OpenMode::Read);
    ASSERT_TRUE(file);
    EXPECT_EQ(*ReadAll(**file), "through the letter");
    EXPECT_EQ(drives.HostPathOf("A:\\MAPPED.TXT").Error(), DosError::InvalidDrive);
    EXPECT_EQ(drives.VolumeOf('B')->List("", ListDetail::Full).Error(), DosError::NotReady);
    EXPECT_EQ(drives.VolumeOf('D')->Describe("")->kind, VolumeKind::Directory);
    EXPECT_NE(drives.VolumeOf('A')->Sectors(), nullptr);
    EXPECT_EQ(drives.VolumeOf('D')->Sectors(), nullptr);
}

}  // namespace
}  // namespace host
