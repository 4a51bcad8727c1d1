/*
 * Tests the file streams on a temporary drive: buffering, error reports, safe replacement, large
 * offsets and temporary files. The buffered stream is held against a memory stream that performs
 * the same random operations. Where saving fails, the old file must still be there after Close,
 * which is the call that reports the failure.
 */
#include "core/streams/file_stream.h"

#include <gtest/gtest.h>

#include <random>

#include "core/files/directories.h"
#include "core/streams/memory_stream.h"
#include "tests/support/host/faulty_drive.h"
#include "tests/support/host/temp_drive.h"

namespace core {
namespace {

using host::DosError;

class FileStream : public testing::Test {
protected:
    test::TempDrive drive;
};

TEST_F(FileStream, AnyMixOfOperationsMatchesAStreamInMemory) {
    std::mt19937 random(1);
    // The 16-byte buffer is smaller than the longest transfer of 23 bytes, so many operations
    // cross its edge.
    TBufStream file("C:\\data", StreamMode::Create, 16);
    TMemoryStream model;
    for (int step = 0; step < 5000; ++step) {
        const std::int64_t count = random() % 24;
        // Positions go up to and including the end, and reads are limited to what remains, so
        // neither stream enters an error state. All numbers are drawn before the operation is
        // chosen, so both streams get the same ones.
        const std::int64_t position = random() % (model.GetSize() + 1);
        const std::int64_t readable = std::min(count, model.Remaining());
        const unsigned operation = random() % 40;
        if (operation < 15) {
            ASSERT_EQ(file.ReadChars(readable), model.ReadChars(readable)) << step;
            continue;
        }
        for (TStream* stream : std::array<TStream*, 2>{&file, &model}) {
            if (operation < 30) {
                stream->WriteChars(std::string(count, static_cast<char>(step)));
            } else if (operation < 39) {
                stream->Seek(position);
            } else {
                stream->Truncate();
            }
        }
    }
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(drive.Read("data"), AsText(model.Bytes()));
}

TEST_F(FileStream, FailedSaveIsReportedAndKeepsTheOldContents) {
    drive.Write("desk", "old");
    for (const test::FileOp failing : {test::FileOp::Write, test::FileOp::Close}) {
        test::FaultyDrive faults;
        faults.FailAll(failing, DosError::DiskFull);
        TBufStream stream("C:\\desk", StreamMode::Replace);
        stream.WriteChars("new");
        // The three bytes are still buffered, so the stream looks sound until Close tries to save
        // them.
        EXPECT_TRUE(stream.Ok());
        EXPECT_FALSE(stream.Close());
        EXPECT_EQ(stream.FileError(), DosError::DiskFull);
        EXPECT_EQ(drive.Read("desk"), "old");
    }

    TBufStream refused("C:\\desk", StreamMode::Replace);
    // WriteStr cannot store 256 characters. After that error, Close must not replace the old file.
    refused.WriteStr(std::string(256, 'x'));
    EXPECT_FALSE(refused.Close());
    EXPECT_EQ(drive.Read("desk"), "old");

    TBufStream sound("C:\\desk", StreamMode::Replace);
    sound.WriteChars("new");
    EXPECT_TRUE(sound.Close());
    EXPECT_EQ(drive.Read("desk"), "new");
    // No working file may remain from the failed attempts.
    EXPECT_EQ(drive.Names(), std::vector<std::string>{"desk"});
}

TEST_F(FileStream, SaysWhyItCannotOpenOrWrite) {
    const TBufStream missing("C:\\none", StreamMode::Read);
    EXPECT_EQ(missing.Status(), StreamStatus::InitError);
    EXPECT_EQ(missing.FileError(), DosError::FileNotFound);

    drive.Write("data", "abc");
    TBufStream stream("C:\\data", StreamMode::Read);
    stream.WriteChars("x");
    EXPECT_EQ(stream.Status(), StreamStatus::WriteError);
    // Reset clears the write error, so the error seen next comes from Truncate.
    stream.Reset();
    stream.Truncate();
    EXPECT_EQ(stream.FileError(), DosError::NotOpen);
    EXPECT_EQ(drive.Read("data"), "abc");
}

TEST_F(FileStream, FileThatShrinksFailsTheReadAndGivesNoStaleBytes) {
    drive.Write("data", "abcd");
    TBufStream stream("C:\\data", StreamMode::Read);
    // The file shrinks from four bytes to one after it was opened. The read must give 0 and not a
    // number built from the one byte left.
    drive.Write("data", "a");
    EXPECT_EQ(stream.Read<std::uint32_t>(), 0U);
    EXPECT_EQ(stream.Status(), StreamStatus::ReadError);
}

TEST_F(FileStream, ReachesBeyondFourGigabytes) {
    // This is more than 32 bits can hold; a cut offset would wrap to 705032704, and the final size
    // would be wrong.
    constexpr std::int64_t kFar = 5'000'000'000;
    TBufStream stream("C:\\big", StreamMode::Create);
    stream.Seek(kFar);
    stream.WriteChars("x");
    EXPECT_TRUE(stream.Close());
    EXPECT_EQ(TDosStream("C:\\big", StreamMode::Read).GetSize(), kFar + 1);
}

TEST_F(FileStream, TemporaryFileIsPrivateAndGoesWithItsStream) {
    // The swap directory is shared by the whole program, so the old value is kept and put back at
    // the end.
    const std::string before = std::exchange(Directories().swap, "C:\\");
    {
        TTempStream stream("tmp");
        stream.WriteStr("kept");
        stream.Seek(0);
        EXPECT_EQ(stream.ReadStr(), "kept");
        // Only the owner may read or write the file. This is checked while the stream lives,
        // because the end of the block removes the file.
        EXPECT_EQ(drive.Mode(drive.Names().at(0)) & 0777, 0600U);
    }
    EXPECT_TRUE(drive.Names().empty());
    Directories().swap = before;
}

}  // namespace
}  // namespace core
