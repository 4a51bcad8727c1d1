/*
 * Encodes files, decodes them again along with mails made by hand or by outside tools, and
 * compares the bytes that come back. The fixture gives the decoder an output and a swap directory
 * on a temporary drive, and one scripted user serves both encoder and decoder, answering questions
 * and keeping reports. Python and the shell's own tools judge the format apart from the code under
 * test. Where input is damaged or writing fails, the tests look at the reports and check that the
 * output directory holds neither a partial file nor a changed old one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>

#include "core/files/directories.h"
#include "fileops/uue/uu_code.h"
#include "fileops/uue/uu_decoder.h"
#include "fileops/uue/uu_encoder.h"
#include "host/files/native/unfinished_writes.h"
#include "tests/support/host/faulty_drive.h"
#include "tests/support/host/interrupted_write.h"
#include "tests/support/host/outside_program.h"
#include "tests/support/host/temp_drive.h"

namespace fileops {
namespace {

using Names = std::vector<std::string>;
using Kind = UuReport::Kind;

// It agrees to replace by default; poll runs at each check for cancelling, which lets a test step
// in while the decoder works.
class ScriptedUuUser final : public UuEncodeObserver, public UuDecodeObserver {
public:
    ReplaceAnswer replace = ReplaceAnswer::Yes;
    Names replaceQuestions;
    std::vector<UuFailure> failures;
    std::vector<UuReport> reports;

    std::function<void()> poll;

    bool PollUuCancel() override {
        if (poll) poll();
        return false;
    }
    void ShowUuSection(std::string_view) override {}
    void ShowUuProgress(std::string_view, int, int) override {}
    ReplaceAnswer AskReplace(std::string_view path) override {
        replaceQuestions.emplace_back(path);
        return replace;
    }
    void Report(const UuFailure& failure) override { failures.push_back(failure); }
    void ReportUu(const UuReport& report) override { reports.push_back(report); }

    bool Reported(Kind kind) const {
        return std::any_of(reports.begin(), reports.end(), [&](const UuReport& r) { return r.kind == kind; });
    }
};

class Uue : public testing::Test {
protected:
    Uue() {
        drive.MakeDirectory("swap");
        // Shared by the whole process, so the destructor sets it back for the tests that come
        // later.
        core::Directories().swap = "C:\\swap\\";
        drive.MakeDirectory("out");
    }
    ~Uue() override { core::Directories() = {}; }

    std::string Python(std::string_view script) { return test::RunPython(script, drive.HostPath()); }
    std::string Shell(std::string_view command) { return test::RunShell(command, drive.HostPath()); }

    void MakeData(std::string_view name, int size) {
        // The fixed seed makes the bytes the same in each run, and random bytes reach values that
        // plain text would not.
        Python("import random\nrandom.seed(7)\nopen('" + std::string(name) +
               "','wb').write(bytes(random.randrange(256) "
               "for _ in range(" +
               std::to_string(size) + ")))\n");
    }

    bool Encode(std::string_view output, int lines, app::UuCheckLevel level = app::UuCheckLevel::Crc64,
                app::UuLineEnd lineEnd = app::UuLineEnd::CrLf) {
        UuEncodePlan plan{.source = "C:\\data.bin", .output = std::string(output), .linesPerSection = lines};
        plan.settings.checkLevel = level;
        plan.settings.lineEnd = lineEnd;
        plan.settings.options = {app::UuEncodeOption::FileTime, app::UuEncodeOption::Table,
                                 app::UuEncodeOption::Information};
        return EncodeUuFile(plan, user);
    }

    void Decode(const Names& inputs, UuDecodeOptions options = {}) {
        // One decoder takes the whole list, since the sections of a file may be spread over
        // several inputs; the tests look at the results after Finish.
        TUuDecoder decoder("C:\\out", options, user);
        for (const std::string& input : inputs) decoder.Decode(input);
        decoder.Finish();
    }

    test::TempDrive drive;
    ScriptedUuUser user;
};

TEST(UuSections, TheLastSectionIsNeitherTinyNorLarge) {
    struct Case {
        std::int64_t size;
        int lines, count;
        std::int64_t full, last;
    };
    // A full line holds 45 bytes. Ten lines are 450, so 1000 bytes need three sections; a third,
    // 334, is rounded up to eight whole lines, 360, which leaves 280. Filled to the limit, 4600
    // bytes would go as 4500 and 100; shared out they are 2340 and 2260. At exactly 4500 one
    // section is enough.
    for (const Case& c : {Case{1000, 10, 3, 360, 280}, Case{4600, 100, 2, 2340, 2260}, Case{45, 100, 1, 45, 45},
                          Case{4500, 100, 1, 4500, 4500}}) {
        const UuSections plan = PlanUuSections(c.size, c.lines);
        EXPECT_EQ(plan.count, c.count) << c.size;
        EXPECT_EQ(plan.fullBytes, c.full) << c.size;
        EXPECT_EQ(plan.lastBytes, c.last) << c.size;
    }
    // The number takes the place of as many characters at the end of the extension as it has
    // digits here.
    EXPECT_EQ(UuSectionName("C:\\a\\name.uue", 3, 3), "C:\\a\\name.uu3");
    EXPECT_EQ(UuSectionName("C:\\a\\name.uue", 12, 20), "C:\\a\\name.u12");
    EXPECT_EQ(UuSectionName("C:\\a\\name.uue", 123, 200), "C:\\a\\name.123");
}

TEST(UuLines, ALineDecodesOnlyAsManyGroupsAsItsLengthNeeds) {
    const std::vector<std::uint8_t> bytes{'a', 'b', 'c', 'd'};
    const std::string line = EncodeUuLine(bytes, false);
    // '$' is 32 + 4, the length. The bits of "abc" make 24, 22, 9 and 35, which plus 32 are 8, 6,
    // ) and C; "d" is filled up with zeros, and a zero is written as a backtick.
    EXPECT_EQ(line, "$86)C9```");
    EXPECT_EQ(*DecodeUuLine(line), bytes);
    // Four bytes need two groups of four characters; what follows them on the line is ignored.
    EXPECT_EQ(*DecodeUuLine(line + "X trailing"), bytes);
    EXPECT_FALSE(DecodeUuLine("$86)C"));                     // too short for its length
    EXPECT_FALSE(DecodeUuLine("_" + std::string(60, 'A')));  // 63 bytes need 84 characters
    // The length fits, '#' being 3 bytes in one group, but characters above the backtick are
    // outside the code. The literal is cut in two because the d would otherwise be read as part of
    // the hexadecimal escape.
    EXPECT_FALSE(
        DecodeUuLine("#ab\x7F"
                     "d"));
}

TEST_F(Uue, AnOutsideDecoderRestoresWhatWeEncode) {
    MakeData("data.bin", 3000);
    ASSERT_TRUE(Encode("C:\\data.uue", 1000));
    // 3000 bytes take 67 lines, far below 1000, so there is one section, and it keeps the name
    // data.uue.
    EXPECT_EQ(Python("import uu\nuu.decode('data.uue', 'back.bin')\n"
                     "print(open('back.bin','rb').read() == open('data.bin','rb').read())\n"),
              "True\n");
}

TEST_F(Uue, WeDecodeAnOutsideEncoderInsideMail) {
    MakeData("data.bin", 2000);
    // The two rounds write a zero as a backtick and as a space. The line "M is not data" starts
    // with the length sign of a full line, 77 - 32 = 45, and must still pass for text.
    Python(
        "import uu, io\n"
        "for tick in (True, False):\n"
        "    out = io.BytesIO()\n"
        "    uu.encode(open('data.bin','rb'), out, 'got' + str(tick) + '.bin', backtick=tick)\n"
        "    open('mail' + str(tick) + '.txt','wb').write(b'From: someone\\nHello,\\nM is not data\\n\\n' + "
        "out.getvalue() + b'-- \\nsignature\\n')\n");
    Decode({"C:\\mailTrue.txt", "C:\\mailFalse.txt"});
    EXPECT_TRUE(drive.Read("out/gotTrue.bin") == drive.Read("data.bin"));
    EXPECT_TRUE(drive.Read("out/gotFalse.bin") == drive.Read("data.bin"));
    EXPECT_TRUE(user.reports.empty());
}

// The tools of the shell archive package, a second judge besides Python's.
TEST_F(Uue, TheShellsUudecodeRestoresWhatWeEncodeAndWeDecodeItsUuencode) {
    MakeData("data.bin", 5000);
    for (const auto lineEnd : {app::UuLineEnd::CrLf, app::UuLineEnd::Lf}) {
        ASSERT_TRUE(Encode("C:\\whole.uue", 1000, app::UuCheckLevel::Crc64, lineEnd));
        // uudecode writes to the name in the begin line, data.bin, so the source is put aside
        // first. The decoded copy then serves as data.bin for the rest of the test.
        EXPECT_EQ(
            Shell("rm -f data.bin.orig && mv data.bin data.bin.orig && uudecode whole.uue 2>/dev/null && cmp data.bin "
                  "data.bin.orig && echo same"),
            "same\n");
        Shell("rm -f whole.uue data.bin.orig");
    }
    Shell("uuencode data.bin theirs.bin > theirs.txt");
    Decode({"C:\\theirs.txt"});
    EXPECT_TRUE(drive.Read("out/theirs.bin") == drive.Read("data.bin"));
    // Without a time from the sender, the file is new.
    EXPECT_EQ(Shell("find out/theirs.bin -mmin -5"), "out/theirs.bin\n");
    EXPECT_TRUE(user.failures.empty());
}

TEST_F(Uue, WhatAKilledDecoderLeftGoesAtTheNextStart) {
    host::KeepUnfinishedWritesIn(drive.HostPath(".notes"));
    MakeData("data.bin", 100000);
    Shell("uuencode data.bin data.bin > data.uue");
    // Killed while the decoded file is half written, as a crash would leave it.
    user.poll = [this] {
        // The output directory starts empty, so the first name in it belongs to the file being
        // decoded.
        if (!drive.Names("out").empty()) raise(SIGKILL);
    };
    test::RunAndKill([this] { Decode({"C:\\data.uue"}); }, [] { return false; });
    ASSERT_EQ(drive.Names("out").size(), 1u) << "not caught while decoding";
    (void)host::FinishUnfinishedWrites();
    EXPECT_EQ(drive.Names("out"), Names{});
    host::KeepUnfinishedWritesIn({});
}

TEST_F(Uue, ShuffledSectionsJoinAndTheirSumsAgree) {
    MakeData("data.bin", 10000);
    Shell("touch -d '2031-05-06 07:08:10' data.bin");
    for (const auto lineEnd : {app::UuLineEnd::CrLf, app::UuLineEnd::Lf}) {
        ASSERT_TRUE(Encode("C:\\data.uue", 50, app::UuCheckLevel::Crc64, lineEnd));
        EXPECT_EQ(drive.Names().size(), 8u);  // data.bin, out, swap and five sections
        // Fifty lines are 2250 bytes, which is why 10000 bytes make five sections. In this order
        // some come before those they follow on from, and nothing kept for them may stay in swap.
        Decode({"C:\\data.uu2", "C:\\data.uu5", "C:\\data.uu1", "C:\\data.uu4", "C:\\data.uu3"});
        EXPECT_TRUE(drive.Read("out/data.bin") == drive.Read("data.bin"));
        // reports[0] is evaluated only if the check fails, and then the list is not empty.
        EXPECT_TRUE(user.reports.empty()) << static_cast<int>(user.reports[0].kind);
        EXPECT_TRUE(drive.Names("swap").empty());
        // The sender's time, and the mode of any new file of the user's.
        EXPECT_EQ(Shell("date -r out/data.bin '+%F %T'"), "2031-05-06 07:08:10\n");
        // The shell prints its umask in octal, hence base 8: 0022 turns 0666 into 0644.
        EXPECT_EQ(drive.Mode("out/data.bin"), 0666u & ~static_cast<unsigned>(std::stoul(Shell("umask"), nullptr, 8)));
        // Otherwise the second round would meet an old file, while the mode checked above is that
        // of a new one.
        test::RunShell("rm out/data.bin", drive.HostPath());
    }
}

TEST_F(Uue, AMissingSectionIsReportedAndItsFileErased) {
    MakeData("data.bin", 10000);
    ASSERT_TRUE(Encode("C:\\data.uue", 50));
    Decode({"C:\\data.uu1", "C:\\data.uu3", "C:\\data.uu4", "C:\\data.uu5"});
    ASSERT_TRUE(user.Reported(Kind::SectionsMissing));
    // The assertion before this makes sure that the search finds a report to read from.
    EXPECT_EQ(std::find_if(user.reports.begin(), user.reports.end(),
                           [](const UuReport& r) { return r.kind == Kind::SectionsMissing; })
                  ->detail,
              "2");
    // Two faults of one file: only the first says that the file is doomed.
    EXPECT_GE(user.reports.size(), 2u);
    EXPECT_EQ(std::count_if(user.reports.begin(), user.reports.end(), [](const UuReport& r) { return r.firstOfFile; }),
              1);
    EXPECT_TRUE(drive.Names("out").empty());
    EXPECT_TRUE(drive.Names("swap").empty());

    // The file that the user let it replace was once lost with the damaged one; now it stays.
    drive.Write("out/data.bin", "mine");
    // Clears the reports and questions of the first run and sets the answer back to Yes.
    user = {};
    Decode({"C:\\data.uu1", "C:\\data.uu3", "C:\\data.uu4", "C:\\data.uu5"});
    EXPECT_EQ(user.replaceQuestions.size(), 1u);
    EXPECT_EQ(drive.Read("out/data.bin"), "mine");
    EXPECT_EQ(drive.Names("out"), (Names{"data.bin"}));
}

// The sum of the whole file comes after its last section. It once found the damage after the decoded file had taken
// the old one's place, and then erased both.
TEST_F(Uue, AFileWhoseSumComesOutWrongNeverTakesTheOldOnesPlace) {
    MakeData("data.bin", 10000);
    ASSERT_TRUE(Encode("C:\\data.uue", 50));
    // Only the figure for the entire file becomes 1; its size and the encoded data stay as they
    // were, so the fault shows at the very end. The pattern contains slashes, hence | as the
    // delimiter.
    Shell("sed -i 's|^sum -r/size [0-9]*/10000 entire|sum -r/size 1/10000 entire|' data.uu5");
    drive.Write("out/data.bin", "mine");
    user.replace = ReplaceAnswer::Yes;
    Decode({"C:\\data.uu1", "C:\\data.uu2", "C:\\data.uu3", "C:\\data.uu4", "C:\\data.uu5"});
    EXPECT_TRUE(user.Reported(Kind::SumWrong));
    EXPECT_EQ(drive.Read("out/data.bin"), "mine");
    EXPECT_EQ(drive.Names("out"), (Names{"data.bin"}));
}

TEST_F(Uue, AFileTheUserKeepsIsNeverTouched) {
    MakeData("data.bin", 10000);
    ASSERT_TRUE(Encode("C:\\data.uue", 50));
    drive.Write("out/data.bin", "mine");
    user.replace = ReplaceAnswer::Skip;
    Decode({"C:\\data.uu1", "C:\\data.uu2", "C:\\data.uu3", "C:\\data.uu4", "C:\\data.uu5"});
    EXPECT_EQ(drive.Read("out/data.bin"), "mine");
    // Five sections, but one question: the answer holds for the whole file.
    EXPECT_EQ(user.replaceQuestions.size(), 1u);
    EXPECT_TRUE(drive.Names("swap").empty());
}

TEST_F(Uue, NamesThatLeaveTheDirectoryOrAreDevicesOrLinksAreRefused) {
    drive.Write("precious", "keep");
    // With Yes as the answer, writing through the link would overwrite precious, outside the
    // output directory.
    drive.MakeLink("out/link", "../precious");
    const std::string data = EncodeUuLine(std::vector<std::uint8_t>{'x', 'y', 'z'}, false);
    drive.Write("mail.txt", "begin 644 ../escape\n" + data + "\n`\nend\n" + "begin 644 COM1\n" + data + "\n`\nend\n" +
                                "begin 644 ..\n" + data + "\n`\nend\n" + "begin 644 link\n" + data + "\n`\nend\n");
    user.replace = ReplaceAnswer::Yes;
    Decode({"C:\\mail.txt"});
    EXPECT_EQ(drive.Read("precious"), "keep");
    EXPECT_EQ(drive.Read("out/escape"), "xyz");  // without its directory
    EXPECT_TRUE(drive.IsLink("out/link"));
    EXPECT_TRUE(user.Reported(Kind::CannotCreate));
    // COM1, .. and link are refused with a report each; ../escape is written under its last part
    // and gives none.
    EXPECT_EQ(user.reports.size(), 3u);
    EXPECT_EQ(drive.Names("out"), (Names{"escape", "link"}));
}

// A full disk was reported as "cannot write" alone, without its reason.
TEST_F(Uue, AFullDiskSaysSoAndLeavesTheOldFileAndNoPartOfTheNew) {
    drive.Write("out/data.bin", "mine");
    const std::string line = EncodeUuLine(std::vector<std::uint8_t>(45, 'q'), false);
    drive.Write("mail.txt", "begin 644 data.bin\n" + line + "\n" + line + "\n`\nend\n");
    test::FaultyDrive faults;
    faults.FailAll(test::FileOp::Write, host::DosError::DiskFull);
    Decode({"C:\\mail.txt"});
    ASSERT_TRUE(user.Reported(Kind::CannotWrite));
    const auto full = std::find_if(user.reports.begin(), user.reports.end(),
                                   [](const UuReport& r) { return r.kind == Kind::CannotWrite; });
    EXPECT_EQ(full->error, host::DosError::DiskFull);
    EXPECT_EQ(drive.Read("out/data.bin"), "mine");
    EXPECT_EQ(drive.Names("out"), (Names{"data.bin"}));
}

TEST_F(Uue, FullLinesWithoutABeginLineGoToUnknown) {
    drive.Write("out/Unknown.004");
    const std::string line = EncodeUuLine(std::vector<std::uint8_t>(45, 'q'), false);
    drive.Write("mail.txt", "text\n" + line + "\n" + line + "\n");
    Decode({"C:\\mail.txt"});
    // Two lines of 45 bytes each. The number follows on from the 004 that is there, even though
    // lower ones are free.
    EXPECT_EQ(drive.Read("out/Unknown.005"), std::string(90, 'q'));
}

}  // namespace
}  // namespace fileops
