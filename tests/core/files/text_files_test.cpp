/*
 * Runs the text reader, the text writer and the INI file against real files on a temporary drive,
 * with injected faults where a failure must be noticed. LinesOf serves the line-end tests: it
 * writes the contents, reads them back line by line and checks that nothing was lost. The writer
 * and INI edit tests close first and then compare the file, because the result of saving is
 * reported at the close.
 */
#include <gtest/gtest.h>

#include "core/files/ini_file.h"
#include "core/files/text_reader.h"
#include "core/files/text_writer.h"
#include "tests/support/host/faulty_drive.h"
#include "tests/support/host/temp_drive.h"

namespace core {
namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

class TextFiles : public testing::Test {
protected:
    Lines LinesOf(std::string_view contents) {
        drive.Write("f", contents);
        auto reader = TTextReader::Open("f");
        Lines lines;
        std::string rejoined;
        // LineEnd belongs to the line just read, so it is taken before the next ReadLn. Lines and
        // ends joined together must give back the contents byte for byte.
        for (std::string line; reader->ReadLn(line); rejoined += line + reader->LineEnd()) lines.push_back(line);
        EXPECT_EQ(rejoined, contents);
        return lines;
    }

    test::TempDrive drive;
};

TEST_F(TextFiles, TwoDifferentLineEndsAreOneAndTwoEqualOnesTwo) {
    // "\n\r" after d is one end, while "\r\r" after f is two and leaves an empty line between
    // them. A zero byte also ends a line, which is why the literal needs its s suffix.
    EXPECT_EQ(LinesOf("a\r\nb\nc\rd\n\re\0f\r\rg\r\n\r\nh"s), (Lines{"a", "b", "c", "d", "e", "f", "", "g", "", "h"}));
    EXPECT_EQ(LinesOf(""), Lines{});
    // After 16383 letters the first end byte closes a 16384-byte block and the second opens the
    // next. A pair split like that must still count as one end, and two equal bytes as two.
    for (std::size_t length : {4095, 16383, 16384, 65535}) {
        const std::string line(length, 'x');
        EXPECT_EQ(LinesOf(line + "\r\nz\n"), (Lines{line, "z"}));
        EXPECT_EQ(LinesOf(line + "\n\nz\n"), (Lines{line, "", "z"}));
    }
}

TEST_F(TextFiles, LineEndsOfEveryKindAreFoundAcrossManyBuffers) {
    const std::array<std::string, 6> ends{"\r", "\n", "\0"s, "\r\n", "\n\r", "\r\0"s};
    std::string contents;
    Lines expected;
    for (int i = 0; i < 20'000; ++i) {
        expected.push_back(std::string(i % 37, 'x') + std::to_string(i));
        contents += expected.back() + ends[i / 500 % ends.size()];
    }
    EXPECT_EQ(LinesOf(contents), expected);
}

TEST_F(TextFiles, AFailedReadDoesNotPassForTheEnd) {
    drive.Write("f", std::string(100'000, '\n'));
    test::FaultyDrive faults;
    // The file is long enough to need a further read after the one numbered 0, so the failure
    // comes after some lines were delivered.
    faults.FailNth(test::FileOp::Read, 1, DosError::ReadFault);
    auto reader = TTextReader::Open("f");
    for (std::string line; reader->ReadLn(line);) continue;
    // ReadLn returns false both at the end and after a failure; only Error tells them apart.
    EXPECT_EQ(reader->Error(), DosError::ReadFault);
}

TEST_F(TextFiles, AppendingContinuesAtAFinalCtrlZ) {
    // This Ctrl-Z is 129 bytes from the end and is kept as data. The one in "one\x1Ajunk after it"
    // is near the end, so it and everything behind it are dropped before the new line is written.
    const std::string early = '\x1A' + std::string(128, 'x');
    for (const auto& [before, kept] : {std::pair{"one\x1Ajunk after it"s, "one"s}, {early, early}, {"", ""}}) {
        drive.Write("f", before);
        auto writer = TTextWriter::Append("f");
        writer->WriteLn("two");
        ASSERT_TRUE(writer->Close());
        EXPECT_EQ(drive.Read("f"), kept + "two\r\n");
    }
}

TEST_F(TextFiles, AWriteThatFailedEarlierIsReportedAtTheClose) {
    drive.Write("f", "old");
    test::FaultyDrive faults;
    // The writer accepts more text after the failed write and hands over the error at Close. The
    // old contents must survive, so the target cannot be overwritten in place.
    faults.FailNth(test::FileOp::Write, 0, DosError::DiskFull);
    auto writer = TTextWriter::Rewrite("f");
    writer->Write(std::string(100'000, 'x'));
    writer->WriteLn("end");
    EXPECT_EQ(writer->Close().Error(), DosError::DiskFull);
    EXPECT_EQ(drive.Read("f"), "old");
}

TEST_F(TextFiles, AnIniFileGivesTheFirstValueWithoutItsQuotes) {
    // Names ignore case and the first match wins, for keys and for sections alike, so Late in the
    // second [one] is not found. Only a matching pair of quotes is removed, and a line starting
    // with a semicolon is no key.
    drive.Write("f", "[One]\n;Off=1\nKey \t='a=b'\n\rkey=2\rOdd=\"x'\n[one]\nLate=3");
    const TIniFile ini("f");
    EXPECT_EQ(ini.GetProfileString("ONE", "KEY"), "a=b");
    EXPECT_EQ(ini.GetProfileString("One", "Odd"), "\"x'");
    EXPECT_EQ(ini.GetProfileString("One", "Late", "default"), "default");
    EXPECT_EQ(ini.GetProfileKeys("One"), (Lines{"Key", "key", "Odd"}));
}

TEST_F(TextFiles, IniEditsLeaveTheOtherBytesAlone) {
    drive.Write("f", "[A]\nx=1\ny=2\nz=3\n[B]\n;note\nk=v\n\n[C]");
    TIniFile ini("f");
    const std::string longest(TIniFile::kMaxValueLength, 'v');
    // A new key goes directly below its section header, and a replaced line takes the new spelling
    // of its key. Written lines end in "\r\n", while untouched ones keep their "\n".
    EXPECT_TRUE(ini.WriteProfileString("a", "Y", "new") && ini.WriteProfileString("A", "w", "0"));
    EXPECT_TRUE(ini.WriteProfileString("C", "c", longest) && ini.WriteProfileString("D", "d", ""));
    // One value is a character too long; the other holds a line break and would start a new
    // section. Both are refused, and x stays 1.
    EXPECT_FALSE(ini.WriteProfileString("A", "x", longest + 'v') || ini.WriteProfileString("A", "x", "1\n[B]"));
    ini.DeleteProfileKey("A", "z");
    ini.ClearProfileSection("B");
    ASSERT_TRUE(ini.CloseProfile());

    EXPECT_EQ(drive.Read("f"), "[A]\nw=0\r\nx=1\nY=new\r\n[B]\n;note\n[C]\r\nc=" + longest + "\r\n\r\n[D]\r\nd=\r\n");
    EXPECT_EQ(TIniFile("f").GetProfileString("C", "c"), longest);
}

TEST_F(TextFiles, AnIniValueComesBackAsItWasWrittenWhateverItsQuotes) {
    // With its own two quotes this value is exactly as long as allowed. Reading strips a matching
    // pair, so the writer has to protect quotes that belong to the value without refusing it for
    // length.
    const std::string longest(TIniFile::kMaxValueLength - 2, 'v');
    const Lines values{"'abc'", "\"abc\"", "\"\"", "''", "\"x'", "\"", "'" + longest + "'", " a ", ""};
    TIniFile ini("f");
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_TRUE(ini.WriteProfileString("S", std::to_string(i), values[i]));
    ASSERT_TRUE(ini.CloseProfile());
    // A second object has to load the file from the drive, so the values cannot come from the
    // first one's memory.
    const TIniFile again("f");
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(again.GetProfileString("S", std::to_string(i)), values[i]);
}

TEST_F(TextFiles, AnIniFileThatCouldNotBeReadIsNotWrittenOver) {
    drive.Write("f", "[A]\nx=1\n");
    test::FaultyDrive faults;
    faults.FailNth(test::FileOp::Read, 0);
    TIniFile ini("f");
    ini.WriteProfileString("B", "y", "2");
    // Saving after the failed read would leave only section B and lose A.
    EXPECT_FALSE(ini.CloseProfile());
    EXPECT_EQ(drive.Read("f"), "[A]\nx=1\n");
}

}  // namespace
}  // namespace core
