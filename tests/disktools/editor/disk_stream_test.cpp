/*
 * Runs a stream over areas of a diskette image and compares the results with what mkfs.fat and
 * mtools put there. The fixture makes the image; a test then opens the stream through drive A:,
 * picks an area with SetArea and moves within it by Seek, so positions count from the start of the
 * area and not of the disk. Damage is made by patching the FAT in the file or by a volume with a
 * bad sector. A cluster is one sector here, so cluster n lies at sector 31 + n.
 */
#include "disktools/editor/disk_stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/files/image/fat_volume.h"
#include "tests/support/host/faulty_sectors.h"
#include "tests/support/host/outside_program.h"
#include "tests/support/host/temp_drive.h"

namespace disktools {
namespace {

namespace fs = std::filesystem;

constexpr int kDriveA = 1;

std::string Bytes(const std::string& path, std::int64_t offset, std::size_t count) {
    std::ifstream file(path, std::ios::binary);
    file.seekg(offset);
    std::string bytes(count, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(count));
    return bytes;
}

// Opens for reading and writing together: for writing alone, the stream would empty the image
// first.
void Patch(const std::string& path, std::int64_t offset, std::string_view bytes) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(offset);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A 1.44M diskette as A:, with a file of three clusters made by mtools: clusters 2 to 4, the data from sector 33.
class DiskStream : public testing::Test {
protected:
    DiskStream() {
        scratch.Write("three.bin", std::string(512, 'a') + std::string(512, 'b') + std::string(512, 'c'));
        test::RunShell("mkfs.fat -C disk.img 1440 >/dev/null && MTOOLS_SKIP_CHECK=1 mcopy -i disk.img three.bin ::",
                       scratch.HostPath());
    }
    // The table of drives outlives the fixture, so A: is unmapped here, before the member scratch
    // is destroyed.
    ~DiskStream() override { host::TheDrives().Mount('A', nullptr); }

    // Each call mounts a new FatVolume, so a stream opened after Patch starts from the changed
    // image.
    std::unique_ptr<TDiskStream> Open() {
        host::TheDrives().Mount('A', std::make_shared<host::FatVolume>(Image()));
        return TDiskStream::Init(kDriveA);
    }
    std::string Image() const { return scratch.HostPath("disk.img"); }
    // The string shrinks to the count that ReadSome returns, so a read that yields nothing
    // compares equal to "".
    static std::string Read(TDiskStream& stream, std::size_t count) {
        std::string bytes(count, '\0');
        bytes.resize(stream.ReadSome({reinterpret_cast<std::uint8_t*>(bytes.data()), count}));
        return bytes;
    }

    test::TempDrive scratch{'T'};
};

TEST_F(DiskStream, ShowsTheRootDirectoryFirstAndReadsAcrossBlocks) {
    auto stream = Open();
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Kind(), AreaKind::Sectors);
    EXPECT_EQ(stream->Start(), 19u);
    EXPECT_EQ(stream->GetSize(), 14 * 512);

    // Clusters are numbered from 2: a range asked for at 0 starts at 2 and still keeps its 3
    // clusters.
    stream->SetArea(AreaKind::ClusterRange, 0, 3);
    EXPECT_EQ(stream->Start(), 2u);
    // Two bytes of the first cluster are left at 510, so the four must come from two blocks.
    stream->Seek(510);
    EXPECT_EQ(Read(*stream, 4), "aabb");
    stream->Seek(stream->GetSize());
    EXPECT_EQ(Read(*stream, 4), "");
    EXPECT_EQ(stream->GetPos(), 3 * 512);
}

TEST_F(DiskStream, KeepsEveryAreaOnTheDisk) {
    auto stream = Open();
    ASSERT_TRUE(stream);
    stream->SetArea(AreaKind::ClusterRange, 2840, 100);
    EXPECT_EQ(stream->Count(), 9u);  // 2840 to 2848, the last cluster
    stream->SetArea(AreaKind::Sectors, 2870, 100);
    EXPECT_EQ(stream->Count(), 10u);
    stream->Seek(stream->GetSize() - 1);
    // The first byte still fits and the second would lie past the area. The stream must fail, and
    // the image must not grow.
    stream->Write(std::vector<std::uint8_t>{1, 2});
    EXPECT_FALSE(stream->Ok());
    EXPECT_EQ(fs::file_size(Image()), 1440u * 1024);
}

TEST_F(DiskStream, EndsAChainAtALinkThatLeadsNowhere) {
    auto stream = Open();
    ASSERT_TRUE(stream);
    // The count of 1 has no effect on a chain, whose length comes from its links.
    stream->SetArea(AreaKind::ClusterChain, 2, 1);
    EXPECT_EQ(stream->Count(), 3u);
    stream.reset();
    // Cluster 3 now links to the free cluster 0, which once read as cluster 2.
    Patch(Image(), 512 + 4, std::string("\x00\x00", 2));
    stream = Open();
    stream->SetArea(AreaKind::ClusterChain, 2, 0);
    EXPECT_EQ(stream->Count(), 2u);
    // And now back to cluster 2.
    stream.reset();
    // FAT12 packs entries 2 and 3 into bytes 3 to 5: 03 20 00 keeps 2 linked to 3 and links 3 to
    // 2. The chain must end after two clusters instead of going round.
    Patch(Image(), 512 + 3, std::string("\x03\x20\x00", 3));
    stream = Open();
    stream->SetArea(AreaKind::ClusterChain, 2, 0);
    EXPECT_EQ(stream->Count(), 2u);
}

TEST_F(DiskStream, WritesOnlyTheBytesItIsGiven) {
    auto stream = Open();
    ASSERT_TRUE(stream);
    stream->SetArea(AreaKind::ClusterChain, 2, 0);
    // Position 612 is byte 100 of the second cluster, number 3, which is the sector 34 read back
    // below.
    stream->Seek(512 + 100);
    stream->Write(std::vector<std::uint8_t>{'X', 'Y', 'Z'});
    ASSERT_TRUE(stream->Ok());
    stream.reset();
    host::TheDrives().Mount('A', nullptr);
    EXPECT_EQ(Bytes(Image(), 34 * 512, 512), std::string(100, 'b') + "XYZ" + std::string(409, 'b'));
}

TEST_F(DiskStream, ReportsAWriteThatTheDiskRefuses) {
    fs::permissions(Image(), fs::perms::owner_read);
    auto stream = Open();
    ASSERT_TRUE(stream);
    stream->Write(std::vector<std::uint8_t>{'X'});
    EXPECT_EQ(stream->Status(), core::StreamStatus::WriteError);
    EXPECT_EQ(stream->ErrorInfo(), static_cast<int>(host::DosError::WriteProtected));
}

TEST_F(DiskStream, StopsAtABlockThatCannotBeReadAndNeverWritesIt) {
    // Cluster 3 of the file is sector 34.
    auto volume = std::make_shared<test::FaultySectorsVolume>(Image());
    volume->sectors.badSector = 34;
    host::TheDrives().Mount('A', volume);
    auto stream = TDiskStream::Init(kDriveA);
    ASSERT_TRUE(stream);
    stream->SetArea(AreaKind::ClusterChain, 2, 0);
    // The first cluster is readable, yet a read that fails in the second returns none of it.
    EXPECT_EQ(Read(*stream, 3 * 512), "");
    EXPECT_EQ(stream->Status(), core::StreamStatus::ReadError);

    stream->SetArea(AreaKind::ClusterChain, 2, 0);
    stream->Seek(500);
    // Bytes 500 to 599 put 12 in cluster 2 and 88 in cluster 3.
    stream->Write(std::vector<std::uint8_t>(100, 'w'));
    EXPECT_FALSE(stream->Ok());
    // The first cluster was written, the unreadable one was not, and the third was never reached.
    EXPECT_EQ(volume->sectors.writes, 1);
}

}  // namespace
}  // namespace disktools
