/*
 * Builds real archives with zip, tar and Python on a temporary drive, then checks the tree that a
 * panel shows of them and the steps that unpack, erase and pack. TArcDrive reads an archive and
 * lists its directories; records picked from such a listing go into the functions that build
 * steps, and the fixture's Run carries those out in a shell. The results are judged by the files
 * on the drive or by tar's own listing. The tests at the end check names, options and archive
 * places without the fixture.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "archives/detection.h"
#include "archives/drive/arc_drive.h"
#include "archives/drive/archive_operations.h"
#include "archives/drive/archive_tools.h"
#include "archives/drive/archiver_jobs.h"
#include "core/files/directories.h"
#include "core/streams/memory_stream.h"
#include "core/text/country.h"
#include "panels/records/file_rec_list.h"
#include "panels/tools/archive_tool.h"
#include "tests/support/host/outside_program.h"
#include "tests/support/host/temp_drive.h"
#include "tests/support/tui/built_resources.h"

// An archive as a panel's drive: the tree that it shows, and the archivers' jobs that take entries out or change it.

namespace archives {
namespace {

using panels::FileRecPtr;
using panels::TFileRecList;

// A shell word in single quotes.
std::string Quoted(std::string_view text) {
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so the word is closed, an escaped quote is
    // added and the word is opened again: it's becomes 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Gives each test a fresh drive C: with the same source tree and the archiver settings. The
// drive's root holds the archives, which the shell commands reach as ../ from src.
class ArchiveDrive : public testing::Test {
protected:
    ArchiveDrive() {
        // A static local is initialised once per process, so the types are registered a single
        // time however many tests use the fixture.
        static const bool registered = (RegisterArchiverTypes(), true);
        static_cast<void>(registered);
        // The archivers of this system, as the supplied settings call them.
        std::ifstream supplied(test::BuiltResourceDirectory() + "/defaults/ARCHIVER.INI");
        drive.Write("ARCHIVER.INI", std::string(std::istreambuf_iterator<char>(supplied), {}));
        // Points the start directory at the temporary drive's root, where ARCHIVER.INI has just
        // been written.
        core::Directories().start = "C:\\";
        drive.Write("src/report-2023.txt", "twenty-three\n");
        drive.Write("src/report-2024.txt", "twenty-four\n");
        drive.Write("src/docs/a.txt", std::string(1000, 'a'));
        drive.Write("src/docs/deep/b.txt", std::string(2000, 'b'));
        drive.MakeDirectory("src/empty");
        // Each file contains its own name, so its size is the length of that name. The names would
        // act as a command substitution, an option and a pattern that matches x1.txt if they were
        // ever passed on unquoted.
        for (const char* name : {"$(touch x)", "-d", "x[1].txt", "x1.txt"})
            drive.Write(std::string("src/") + name, name);
    }

    // The names that a directory of the drive shows, and their sizes, with ".." first.
    static std::vector<std::pair<std::string, std::int64_t>> Shown(TArcDrive& arc, std::string_view mask = "*.*") {
        std::vector<std::pair<std::string, std::int64_t>> shown;
        const panels::DirectoryContents contents = arc.ReadDirectory(panels::SortMode::Name, {}, mask);
        for (const FileRecPtr& rec : contents.files) shown.emplace_back(rec->longName, rec->size);
        return shown;
    }

    // Runs a job's steps as the loader would, with the adapter in place of its name.
    void Run(const host::Job& job) {
        const auto resolved = host::ResolveJob(job);
        // A failed assertion leaves only this method, not the test that called it; the checks
        // after the call still run.
        ASSERT_TRUE(resolved);
        int lists = 0;
        for (const host::messages::Step& step : resolved->steps) {
            std::string command;
            for (const host::messages::Argument& argument : step.arguments) {
                std::string text = argument.text;
                // A list goes into a file with one name per line, and the file's path is appended
                // to the argument's text, so a prefix such as -T stays in the same word. The
                // counter keeps several lists of one job apart, and the stream is closed before
                // the command runs.
                if (argument.isList) {
                    const std::string list = drive.HostPath("list" + std::to_string(++lists));
                    std::ofstream out(list);
                    for (const std::string& line : argument.lines) out << line << '\n';
                    text += list;
                }
                // Only the first word of a step can name the adapter; a later argument "qvarc"
                // stays as it is. All words are quoted, so the shell interprets nothing in them.
                command += (command.empty() && text == "qvarc" ? Quoted(adapter) : Quoted(text)) + " ";
            }
            test::RunShell(command, step.directory);
        }
    }

    // Picks from the directory that the drive is in at the moment. The result follows the order of
    // the listing, not of the names asked for, and a name that is not found is left out silently,
    // which is why several callers check the count.
    TFileRecList Entries(TArcDrive& arc, std::initializer_list<std::string_view> names) {
        TFileRecList chosen;
        for (const FileRecPtr& rec : arc.ReadDirectory(panels::SortMode::Name, {}, "*.*").files) {
            for (std::string_view name : names) {
                if (rec->longName == name) chosen.Append(rec);
            }
        }
        return chosen;
    }

    ~ArchiveDrive() override { core::Directories().start = startBefore; }

    const std::string adapter = test::BuiltResourceDirectory() + "/qvarc";
    // Initialised before the constructor's body changes the start directory, so the destructor can
    // put the old value back for later tests.
    const std::string startBefore = core::Directories().start;
    test::TempDrive drive;
};

TEST_F(ArchiveDrive, ShowsTheTreeWithSummedDirectoriesAndEveryName) {
    test::RunShell("zip -qr ../a.zip .", drive.HostPath("src"));
    const std::unique_ptr<TArcDrive> arc = TArcDrive::Open("C:\\a.zip", {}, 1);
    ASSERT_TRUE(arc);
    using Shown_t = std::vector<std::pair<std::string, std::int64_t>>;
    // The sizes of all files in src, 3051 in all. The directory docs accounts for 3000 of them,
    // 1000 for a.txt and 2000 for the file in deep.
    const std::int64_t total = 13 + 12 + 1000 + 2000 + 10 + 2 + 8 + 6;
    // Names that only an 8.3 form would confuse are both there; an empty directory stays in sight.
    EXPECT_EQ(Shown(*arc), (Shown_t{{"..", total},
                                    {"docs", 3000},
                                    {"empty", 0},
                                    {"$(touch x)", 10},
                                    {"-d", 2},
                                    {"report-2023.txt", 13},
                                    {"report-2024.txt", 12},
                                    {"x1.txt", 6},
                                    {"x[1].txt", 8}}));
    // The mask applies to files only: "..", docs and empty stay, and with the four .txt files that
    // makes 7.
    EXPECT_EQ(Shown(*arc, "*.txt").size(), 7u);

    ASSERT_TRUE(arc->ChangeDir("docs"));
    EXPECT_EQ(arc->PlacePath(), "C:\\a.zip:\\docs");
    EXPECT_EQ(Shown(*arc), (Shown_t{{"..", 3000}, {"deep", 2000}, {"a.txt", 1000}}));
    // Reading the same place again must not leave the directory. InnerDir has no separator at its
    // end and is empty at the root.
    ASSERT_TRUE(arc->ChangeDir(panels::kSamePlace));
    EXPECT_EQ(arc->InnerDir(), "\\docs");
    ASSERT_TRUE(arc->ChangeDir(".."));
    EXPECT_EQ(arc->InnerDir(), "");
    EXPECT_EQ(arc->GetDirText(), "ZIP:a.zip");
}

// The history keeps a place inside an archive with a separator at its end. zip stores a directory as an entry of its
// own, which that place was taken for: the archive was unpacked to look at it, with nothing to unpack.
TEST_F(ArchiveDrive, APlaceInsideAnArchiveEndingInASeparatorOpensThatDirectory) {
    test::RunShell("zip -qr ../a.zip . && tar cf ../a.tar docs", drive.HostPath("src"));
    TArchiveTools tools;
    for (const std::string_view place : {"C:\\a.zip:\\docs\\", "C:\\a.zip:\\docs\\deep\\", "C:\\a.tar:\\docs\\"}) {
        const std::unique_ptr<panels::TDrive> opened = tools.OpenContainer(place, 1);
        ASSERT_TRUE(opened) << place;
        // The path comes back without its last separator, so adding one must give the place that
        // was asked for.
        EXPECT_EQ(tools.ArchivePathOf(*opened) + '\\', place);
    }
}

// tar names what it packs from "." as "./docs/a.txt", and the directory itself as "./".
TEST_F(ArchiveDrive, ATarPackedFromItsDirectoryShowsNoDotAndUnpacksByTheStoredNames) {
    test::RunShell("tar cf ../a.tar . && zip -qr ../a.zip .", drive.HostPath("src"));
    const std::unique_ptr<TArcDrive> tar = TArcDrive::Open("C:\\a.tar", {}, 1);
    const std::unique_ptr<TArcDrive> zip = TArcDrive::Open("C:\\a.zip", {}, 1);
    ASSERT_TRUE(tar && zip);
    // The zip of the same tree serves as the measure, since its names carry no "./" in front.
    EXPECT_EQ(Shown(*tar), Shown(*zip));
    ASSERT_TRUE(tar->ChangeDir("docs"));
    EXPECT_EQ(Shown(*tar),
              (std::vector<std::pair<std::string, std::int64_t>>{{"..", 3000}, {"deep", 2000}, {"a.txt", 1000}}));
    // Back to the root, because Entries looks only in the current directory and both names are
    // there.
    ASSERT_TRUE(tar->ChangeDir(".."));

    const TFileRecList chosen = Entries(*tar, {"docs", "x1.txt"});
    ASSERT_EQ(chosen.Count(), 2);
    drive.MakeDirectory("out");
    host::Job job;
    // Without the direct flag the files go into a directory of their own inside the target.
    // Choosing docs must bring everything below it, although only two records are passed.
    ASSERT_TRUE(AddUnpackSteps(job, {"C:\\a.tar", chosen, panels::UnpackAction::ExtractWithPaths, "C:\\out", {}}));
    Run(job);
    // Nothing reaches the target itself before the program puts it in place.
    const std::vector<std::string> staged = drive.Names("out");
    ASSERT_EQ(staged.size(), 1U);
    EXPECT_TRUE(staged.front().starts_with(".qv-unpack-"));
    EXPECT_EQ(drive.Names("out/" + staged.front()), (std::vector<std::string>{"docs", "x1.txt"}));
    EXPECT_EQ(drive.Read("out/" + staged.front() + "/docs/deep/b.txt"), std::string(2000, 'b'));
}

TEST_F(ArchiveDrive, AFileAppendedOnceMoreShowsAsItsLaterCopy) {
    // The second tar call appends, so the archive holds report-2023.txt twice. The later text has
    // 18 characters and a line break, which gives the 19 expected below.
    test::RunShell(
        "tar cf ../a.tar report-2023.txt report-2024.txt && echo longer than before > report-2023.txt && "
        "tar rf ../a.tar report-2023.txt",
        drive.HostPath("src"));
    const std::unique_ptr<TArcDrive> arc = TArcDrive::Open("C:\\a.tar", {}, 1);
    ASSERT_TRUE(arc);
    auto shown = Shown(*arc);
    // The parent's row is taken off, so that only the two files are compared.
    shown.erase(shown.begin());  // ".."
    EXPECT_EQ(shown,
              (std::vector<std::pair<std::string, std::int64_t>>{{"report-2023.txt", 19}, {"report-2024.txt", 12}}));
}

TEST_F(ArchiveDrive, ComesBackFromItsStoredFormWithItsEntries) {
    test::RunShell("tar cf ../a.tar docs x1.txt", drive.HostPath("src"));
    std::unique_ptr<TArcDrive> arc = TArcDrive::Open("C:\\a.tar", "\\docs\\", 2);
    ASSERT_TRUE(arc);
    // Both fields get values that differ from what a new drive would hold, so that the flag's
    // return and the password's absence mean something.
    arc->pendingRun = true;
    arc->password = "secret";
    core::TMemoryStream stream;
    arc->Store(stream);
    // Writing leaves the position at the end; without going back there would be nothing to read.
    stream.Seek(0);
    TArcDrive loaded(stream);
    ASSERT_TRUE(stream.Ok());
    EXPECT_TRUE(loaded.pendingRun);
    EXPECT_EQ(loaded.password, "");  // never stored
    EXPECT_EQ(loaded.InnerDir(), "\\docs");
    ASSERT_TRUE(loaded.Archiver());
    EXPECT_EQ(loaded.Archiver()->GetSign(), "TAR:");
    EXPECT_EQ(Shown(loaded), Shown(*arc));
}

TEST_F(ArchiveDrive, UnpacksHostileNamesAsTheyStandAndNothingElseHappens) {
    test::RunShell("zip -qr ../a.zip .", drive.HostPath("src"));
    const std::unique_ptr<TArcDrive> arc = TArcDrive::Open("C:\\a.zip", {}, 1);
    ASSERT_TRUE(arc);
    const TFileRecList chosen = Entries(*arc, {"$(touch x)", "-d", "x[1].txt", "docs"});
    ASSERT_EQ(chosen.Count(), 4);
    drive.MakeDirectory("out");
    host::Job job;
    ASSERT_TRUE(AddUnpackSteps(
        job, {"C:\\a.zip", chosen, panels::UnpackAction::ExtractWithPaths, "C:\\out", {}, /*direct=*/true}));
    Run(job);
    EXPECT_EQ(drive.Names("out"), (std::vector<std::string>{"$(touch x)", "-d", "docs", "x[1].txt"}));
    EXPECT_EQ(drive.Read("out/docs/deep/b.txt"), std::string(2000, 'b'));
    // This file would come out if x[1].txt were taken as a pattern. A file named x, in either
    // place below, would mean that the shell had run the name with touch in it.
    EXPECT_FALSE(drive.Exists("out/x1.txt"));
    EXPECT_FALSE(drive.Exists("out/x"));
    EXPECT_FALSE(drive.Exists("src/x"));
}

TEST_F(ArchiveDrive, ErasesEntriesAndAddsFilesInsideADirectoryOfATar) {
    // The double dash ends tar's options, so that -d is packed as a file.
    test::RunShell("tar cf ../a.tar docs x1.txt -- -d", drive.HostPath("src"));
    const std::unique_ptr<TArcDrive> arc = TArcDrive::Open("C:\\a.tar", {}, 1);
    ASSERT_TRUE(arc);
    const auto names = [&] { return test::RunShell("tar tf a.tar", drive.HostPath()); };

    // A directory, which tar takes for everything below it too, and the entries below it.
    ASSERT_TRUE(arc->ChangeDir("docs"));
    TFileRecList chosen = Entries(*arc, {"deep"});
    ASSERT_TRUE(arc->ChangeDir(".."));
    // Adds a record from the root to one taken inside docs, so the selection spans two directories
    // and each name must be worked out from its own place.
    chosen.Append(Entries(*arc, {"-d"}).At(0));
    // Turns the selection into the names that the archive stores, so that deep and the file below
    // it both go. Only docs, a.txt and x1.txt are left in the listing.
    const auto stored = StoredNamesForErasing(*arc, chosen);
    ASSERT_TRUE(stored);
    const std::unique_ptr<TArchiver> archiver = NewArchiverById(static_cast<std::uint8_t>(ArchiverId::Tar));
    ASSERT_TRUE(archiver);
    const auto step = EraseStep(*archiver, "C:\\a.tar", *stored);
    ASSERT_TRUE(step);
    Run({.steps = {*step}});
    EXPECT_EQ(names(), "docs/\ndocs/a.txt\nx1.txt\n");

    // The names are relative to the given directory, so the file is stored without src in front
    // and lands at the end of the archive.
    const PackRequest request{.archive = "C:\\a.tar", .directory = "C:\\src", .names = {"report-2023.txt"}};
    const auto pack = PackStep(*archiver, request);
    ASSERT_TRUE(pack);
    Run({.steps = {*pack}});
    EXPECT_EQ(names(), "docs/\ndocs/a.txt\nx1.txt\nreport-2023.txt\n");
}

TEST_F(ArchiveDrive, RefusesEntriesThatWouldLeaveTheTarget) {
    // zipfile stores the name as given. Its first ".." cancels sub and the second climbs out of
    // the target.
    test::RunPython(
        "import zipfile\n"
        "with zipfile.ZipFile('evil.zip', 'w') as z:\n"
        "    z.writestr('sub/../../evil', 'out')\n"
        "    z.writestr('fine.txt', 'in')\n",
        drive.HostPath());
    const std::unique_ptr<TArcDrive> arc = TArcDrive::Open("C:\\evil.zip", {}, 1);
    ASSERT_TRUE(arc);
    // The whole list, as a selection of ".." or the directory would give it.
    TFileRecList all;
    for (const FileRecPtr& rec : arc->ReadDirectory(panels::SortMode::Name, {}, "*.*").files) {
        if (!rec->IsParent()) all.Append(rec);
    }
    host::Job job;
    // One such entry refuses the whole selection, fine.txt included, and the job is left without
    // any step.
    EXPECT_FALSE(AddUnpackSteps(job, {"C:\\evil.zip", all, panels::UnpackAction::ExtractWithPaths, "C:\\", {}}));
    EXPECT_TRUE(job.steps.empty());
}

TEST_F(ArchiveDrive, ColumnsShowPackedSizeAndRatioInEitherClock) {
    drive.Write("src/empty.txt");
    test::RunShell("zip -q ../a.zip empty.txt report-2023.txt && zip -qr ../a.zip docs", drive.HostPath("src"));
    const std::unique_ptr<TArcDrive> arc = TArcDrive::Open("C:\\a.zip", {}, 2);
    ASSERT_TRUE(arc);
    const core::TimeFormat before = core::CountrySettings().timeFormat;
    // Draws one entry's row as a panel would and gives back its characters without the colours;
    // the text is empty if the name is not listed.
    const auto lineOf = [&](std::string_view name) {
        for (const FileRecPtr& rec : arc->ReadDirectory(panels::SortMode::Name, {}, "*.*").files) {
            if (rec->longName != name) continue;
            tui::TDrawBuffer line;
            arc->FormatItem(line, *rec, {0x07, 0x70}, {'|', 0x07});
            std::string text;
            for (int x = 0; x < arc->GetItemWidth(); ++x) text += line[x].ch;
            return text;
        }
        return std::string();
    };
    for (const core::TimeFormat clock : {core::TimeFormat::Hours12, core::TimeFormat::Hours24}) {
        core::CountrySettings().timeFormat = clock;
        // Name 18, size 10 or 11, packed 11, ratio 4, date 9, time 7 or 6, each with its separator.
        EXPECT_EQ(arc->GetItemWidth(), 19 + 10 + 11 + 4 + 9 + 7);
        const std::string empty = lineOf("empty.txt");
        // The 24-hour clock takes a column from the time and gives it to the size, so the total
        // stays 60 while the ratio ends at 45 instead of 44. The four characters before that are
        // the ratio and its separator. An empty file shows 100, though its size cannot be divided
        // by.
        const std::size_t ratioEnd = 19 + (clock == core::TimeFormat::Hours24 ? 11 : 10) + 11 + 4;
        EXPECT_EQ(empty.substr(ratioEnd - 4, 4), "100|") << empty;
        const std::string docs = lineOf("docs");
        EXPECT_NE(docs.find("3,000|"), std::string::npos) << docs;  // the sum of what lies below
    }
    // The country settings are shared by the whole process, so the clock must be put back for
    // other tests.
    core::CountrySettings().timeFormat = before;
}

TEST(ArchiverJobs, EntryNamesThatCannotBeHandedOverAreRefused) {
    // A good name loses its leading separator and gets forward slashes. A step upwards, a colon, a
    // line break and the bare root yield nothing; a line break would split one name into two in a
    // list with one name per line. A single leading dot is no step upwards.
    const std::pair<std::string_view, std::optional<std::string>> cases[] = {
        {"\\docs\\read.me", "docs/read.me"}, {"\\.hidden", ".hidden"},
        {"\\a\\..\\..\\etc", std::nullopt},  {"\\c:x", std::nullopt},
        {"\\line\nbreak", std::nullopt},     {"\\", std::nullopt},
    };
    for (const auto& [inner, stored] : cases) EXPECT_EQ(StoredEntryName(inner), stored) << inner;
}

TEST(ArchiverJobs, OptionsJoinOrStandApartAsTheirPlusSignsSay) {
    std::vector<host::JobWord> words{host::JobWord::Setting("arj a")};
    // An empty option adds no word, and "-r" starts one. One plus sign joins the text to the word
    // before, giving "-ry"; with two, a new word begins that keeps the second plus.
    AddOption(words, "");
    AddOption(words, "-r");
    AddOption(words, "+y");
    AddOption(words, "++z");
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[1].text, "-ry");
    EXPECT_EQ(words[2].text, "+z");
}

TEST(ArchiverJobs, AnEmptyListOfNamesIsNeverRun) {
    const std::unique_ptr<TArchiver> zip = NewArchiverById(static_cast<std::uint8_t>(ArchiverId::Zip));
    ASSERT_TRUE(zip);
    // Without names an archiver may take the whole archive, as unzip does, so no step is built at
    // all for an empty list.
    EXPECT_FALSE(UnpackStep(*zip, "C:\\a.zip", {}, UnpackVerb::Extract, "C:\\", {}));
    EXPECT_FALSE(EraseStep(*zip, "C:\\a.zip", {}));
    EXPECT_FALSE(PackStep(*zip, {.archive = "C:\\a.zip", .directory = "C:\\"}));
}

TEST(ArchivePlaces, TargetsNameAnArchiveBySignOrByItsInnerPath) {
    test::TempDrive drive;
    drive.Write("src/docs/a.txt", "a");
    drive.Write("ARVID/TAPE7.AVT", "not an archive");
    test::RunShell("tar cf ../a.tar docs", drive.HostPath("src"));
    // With a sign in front the archive need not exist: nothing creates this one. The sign comes
    // back in capitals.
    const auto bySign = ParseArchivePlace("zip:C:\\x\\a.zip");
    ASSERT_TRUE(bySign);
    EXPECT_EQ(bySign->archive, "C:\\x\\a.zip");
    EXPECT_EQ(bySign->sign, "ZIP:");
    const auto byPath = ParseArchivePlace("C:\\a.tar:\\docs\\");
    ASSERT_TRUE(byPath);
    EXPECT_EQ(byPath->archive, "C:\\a.tar");
    // The inner path loses its last separator, in the same form that InnerDir gives.
    EXPECT_EQ(byPath->inner, "\\docs");
    EXPECT_FALSE(ParseArchivePlace("C:\\plain\\dir"));
    EXPECT_FALSE(ParseArchivePlace("TEMP:"));
    // Before a colon only an archive that is there names a place: a tape catalogue's places are not for archivers.
    EXPECT_FALSE(ParseArchivePlace("C:\\ARVID\\AVT:TAPE7\\"));
    // This file does exist, so being there is not enough: it must also be recognised as an
    // archive.
    EXPECT_FALSE(ParseArchivePlace("C:\\ARVID\\TAPE7.AVT:\\"));
    EXPECT_FALSE(ParseArchivePlace("C:\\missing.zip:\\docs"));
}

}  // namespace
}  // namespace archives
