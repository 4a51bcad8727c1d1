/*
 * Resolves jobs made of typed words and checks the host arguments that come out, or the DOS error
 * that refuses them. The last test goes the other way and sorts host command-line arguments into
 * switches and files with DOS paths.
 */
#include "host/process/job.h"

#include <gtest/gtest.h>

#include "host/process/process.h"
#include "tests/support/host/temp_drive.h"

namespace host {
namespace {

using Texts = std::vector<std::string>;

TEST(Job, GivesEachWordItsHostForm) {
    const test::TempDrive drive;
    const JobStep step{.directory = "C:\\work",
                       .words = {JobWord::Setting("zip  -r \"-x a\""), JobWord::Value("-P a \"b"),
                                 JobWord::Path("C:\\a.zip"), JobWord::Path("-d\\\xEF"), JobWord::Entry("./$(x)\xEF"),
                                 JobWord::List("@", {JobWord::Path("-a\\b"), JobWord::Entry("c\\d")})}};
    const auto job = ResolveJob({.steps = {step}});
    ASSERT_TRUE(job);

    Texts texts;
    for (const auto& argument : job->steps[0].arguments) texts.push_back(argument.text);
    // Setting text is split at blanks and loses its quotes, while a value stays one word. A
    // relative path that starts with a dash gets "./", and its CP866 byte EF becomes я; an entry
    // keeps its bytes.
    EXPECT_EQ(texts, (Texts{"zip", "-r", "-x a", "-P a \"b", drive.HostPath("a.zip"), "./-d/я", "./$(x)\xEF", "@"}));
    EXPECT_EQ(job->steps[0].arguments.back().lines, (Texts{"-a/b", "c\\d"}));
    EXPECT_EQ(job->steps[0].directory, drive.HostPath("work"));
}

TEST(Job, RefusesWhatWouldActOnSomethingElse) {
    const test::TempDrive drive;
    const auto errorOf = [](std::vector<JobWord> words) { return ResolveJob({.steps = {{.words = words}}}).Error(); };
    const JobWord tar = JobWord::Setting("tar");
    EXPECT_EQ(errorOf({tar, JobWord::List("", {JobWord::Entry("a\nb")})}), DosError::InvalidName);
    // The byte FD and two hex digits spell one byte of a host name, so this is a carriage return,
    // refused like the newline above.
    EXPECT_EQ(errorOf({tar, JobWord::List("", {JobWord::Path("a\xFD"
                                                             "0Db")})}),
              DosError::InvalidName);
    EXPECT_EQ(errorOf({tar, JobWord::Entry({"a\0b", 3})}), DosError::InvalidName);
    EXPECT_EQ(errorOf({tar, JobWord::Path("Q:\\a.tar")}), DosError::InvalidDrive);
    // A blank setting yields no word, so the path behind it would otherwise stand first, in the
    // program's place.
    EXPECT_EQ(errorOf({JobWord::Setting(" "), JobWord::Path("C:\\evil")}), DosError::FileNotFound);
}

TEST(Arguments, AnExistingPathIsAFileAndNotASwitch) {
    const test::TempDrive drive;
    drive.Write("a:b");
    const std::string file = drive.HostPath("a:b");
    const std::string newFile = drive.HostPath("new");
    const std::string swap = "/S" + drive.HostPath("swap");
    const char* arguments[] = {file.c_str(), swap.c_str(), "-Pblue.pal", newFile.c_str(), "sub/x y"};

    const Arguments parsed = ParseArguments(arguments);
    EXPECT_EQ(parsed.switches, (Texts{"/SC:\\swap", "-Pblue.pal"}));
    EXPECT_EQ(parsed.files, (Texts{"C:\\a\xFD"
                                   "3Ab",
                                   "C:\\new", "C:\\sub\\x y"}));
}

}  // namespace
}  // namespace host
