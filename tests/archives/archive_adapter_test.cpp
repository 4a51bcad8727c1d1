/*
 * Runs the adapter program through a shell on a temporary drive and judges it by what is left
 * there: the names in the archives, the files unpacked, and the text it printed. The fixture fills
 * src/ with awkward names, and Run writes the list file and starts the adapter in a directory
 * beside it. Archives lie at the top of the drive, so they are reached as ../a.zip from src/ and
 * from out/ alike. Ordinary tools such as zipinfo, unzip and tar make or check the archives, so a
 * mistake that the adapter makes in both directions still shows.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/host/outside_program.h"
#include "tests/support/host/temp_drive.h"
#include "tests/support/tui/built_resources.h"

// The adapter that ARCHIVER.INI names, run as the loader runs it: the program, its words, and a list file.

namespace archives {
namespace {

class ArchiveAdapter : public testing::Test {
protected:
    ArchiveAdapter() {
        // Each name is a trap for a shell or an archiver: a command substitution, a word that
        // looks like an option, and patterns. As a pattern x[1].txt matches x1.txt, so both exist
        // to tell the two apart. The content of each file is its own name, which is why later
        // tests expect to read "x1.txt" from x1.txt.
        for (const char* name : {"$(touch x)", "-d", "x[1].txt", "x1.txt", "a*b"}) {
            drive.Write(std::string("src/") + name, name);
        }
        drive.Write("src/.git/config", "[core]\n");
    }

    // Runs qvarc in src/ with these words and a list of these names.
    std::string Run(std::string_view words, std::string_view names, std::string_view directory = "src") {
        // The list is written anew for each run and stays on the drive afterwards. It lies at the
        // top, so "@../list" finds it only when the directory is one level deep, as src and out
        // are.
        drive.Write("list", names);
        // The words go into the command line unquoted and the shell splits them at blanks. The
        // names travel in the file and do not meet this shell at all.
        return test::RunShell(adapter + " " + std::string(words) + " @../list", drive.HostPath(directory));
    }

    // The quotes keep a directory with blanks in it together as one word.
    const std::string adapter = "'" + test::BuiltResourceDirectory() + "/qvarc'";
    test::TempDrive drive;
};

// The list leaves out x1.txt, so if x[1].txt were taken as a pattern the archive would show an
// x1.txt that nobody asked for.
constexpr std::string_view kHostileNames = "$(touch x)\n-d\nx[1].txt\na*b\n";

TEST_F(ArchiveAdapter, ZipTakesEveryNameAsItStandsAndKeepsALongPassword) {
    const std::string password(40, 'p');
    Run("zip add -9 --recurse --password=" + password + " ../a.zip", std::string(kHostileNames) + ".git\n");
    test::RunShell("unzip -tq -P " + password + " a.zip", drive.HostPath());
    // The directory .git was listed by its name alone; its config file is there because of
    // --recurse. Sorting makes the result independent of the order in which the entries were
    // packed.
    EXPECT_EQ(test::RunShell("zipinfo -1 a.zip | sort", drive.HostPath()),
              "$(touch x)\n-d\n.git/\n.git/config\na*b\nx[1].txt\n");
    drive.MakeDirectory("out");
    Run("zip extract-paths --password=" + password + " ../a.zip", "x[1].txt\n-d\n$(touch x)\n", "out");
    EXPECT_EQ(drive.Names("out"), (std::vector<std::string>{"$(touch x)", "-d", "x[1].txt"}));
    // Had a shell expanded $(touch x) while packing or unpacking, an empty file x would now lie in
    // the directory where that run took place.
    EXPECT_FALSE(drive.Exists("out/x"));
    EXPECT_FALSE(drive.Exists("src/x"));
}

// unzip would leave the control characters out of the names that it writes.
TEST_F(ArchiveAdapter, ZipUnpacksNamesWithControlCharactersAsTheyStand) {
    const std::vector<std::string> names{"e\x1b[31mred", "tab\there"};
    for (const std::string& name : names) drive.Write("src/d/" + name, name);
    Run("zip add --recurse ../a.zip", "d\n");
    // To unpack, the entries are asked for by their stored names, which carry the d/ that packing
    // the directory gave them.
    const std::string stored = "d/" + names[0] + "\nd/" + names[1] + "\n";
    // With extract-paths the files land in out/d, with extract directly in out. Removing out after
    // each round keeps the files of the first from passing for those of the second.
    for (const std::string_view verb : {"extract-paths", "extract"}) {
        drive.MakeDirectory("out");
        Run("zip " + std::string(verb) + " --force ../a.zip", stored, "out");
        EXPECT_EQ(drive.Names(verb == "extract" ? "out" : "out/d"), names) << verb;
        test::RunShell("rm -rf out", drive.HostPath());
    }
}

// A link is packed as the link it is: nothing that it leads to goes into the archive.
TEST_F(ArchiveAdapter, ZipPacksLinksAsLinksAndNothingThatTheyLeadTo) {
    drive.Write("far/secret", "secret\n");
    // The target is read from where the link lies, so from src/d the two steps up lead to the top
    // of the drive, where far is. The links therefore do lead to something, and following them
    // would add far/secret to the archive.
    drive.MakeLink("src/d/dirlink", "../../far");
    drive.MakeLink("src/d/filelink", "../../far/secret");
    Run("zip add --recurse ../a.zip", "d\n");
    EXPECT_EQ(test::RunShell("zipinfo -1 a.zip | sort", drive.HostPath()), "d/\nd/dirlink\nd/filelink\n");
    // The content stored for a link is the text of its target, not the bytes of the file behind
    // it.
    EXPECT_EQ(test::RunShell("unzip -p a.zip d/filelink", drive.HostPath()), "../../far/secret");
}

TEST_F(ArchiveAdapter, TarAppendsDeletesAndMoves) {
    // The three runs build on one another: add creates the archive, move appends a*b and removes
    // it from the disk, and delete takes -d out of the archive alone. What remains is x1.txt and
    // a*b in the order of packing, with -d still in src.
    Run("tar add ../a.tar", "x1.txt\n-d\n");
    Run("tar move ../a.tar", "a*b\n");
    Run("tar delete ../a.tar", "-d\n");
    EXPECT_EQ(test::RunShell("tar tf a.tar", drive.HostPath()), "x1.txt\na*b\n");
    EXPECT_FALSE(drive.Exists("src/a*b"));
    EXPECT_TRUE(drive.Exists("src/-d"));
}

TEST_F(ArchiveAdapter, EntryThatLeadsOutIsNeverWrittenThere) {
    // The option -P makes tar keep the leading ../ in the stored name, which it would otherwise
    // strip. Unpacked in out/in, such a name would lead to out/src/x1.txt.
    test::RunShell("tar -cPf ../a.tar ../src/x1.txt", drive.HostPath("src"));
    drive.MakeDirectory("out/in");
    // Run is not used here because out/in lies two levels deep, so both the list and the archive
    // need ../../ in front.
    drive.Write("list", "../src/x1.txt\n");
    // The "|| true" gives the command line a zero status even when the adapter refuses the entry.
    test::RunShell(adapter + " tar extract-paths ../../a.tar @../../list || true", drive.HostPath("out/in"));
    EXPECT_TRUE(drive.Names("out/in").empty());
    EXPECT_FALSE(drive.Exists("out/src"));
}

// Viewing an entry unpacks it without its path and opens it where it should then lie.
TEST_F(ArchiveAdapter, ExtractWithoutPathsPutsTheEntryInTheTarget) {
    drive.Write("src/sub/in.txt", "inside\n");
    // The name as the archive's reader gives it: LHA keeps "\" between the parts.
    const struct {
        std::string_view format, pack, name;
    } kFormats[] = {{"zip", "zip -q ../a.zip sub/in.txt", "sub/in.txt"},
                    {"tar", "tar cf ../a.tar sub/in.txt", "sub/in.txt"},
                    {"lha", "lha a ../a.lha sub/in.txt > /dev/null", "sub\\in.txt"}};
    for (const auto& [format, pack, name] : kFormats) {
        SCOPED_TRACE(format);
        // The archiver itself packs the entry, so the stored name is the one that a foreign
        // archive would have.
        test::RunShell(std::string(pack), drive.HostPath("src"));
        drive.MakeDirectory("out");
        Run(std::string(format) + " extract ../a." + std::string(format), std::string(name) + "\n", "out");
        EXPECT_EQ(drive.Names("out"), std::vector<std::string>{"in.txt"});
        test::RunShell("rm -r out", drive.HostPath());
    }
}

TEST_F(ArchiveAdapter, ArcPacksUnpacksAndErasesAndNeverOverwritesUnasked) {
    const std::string password(20, 'p');
    Run("arc add --password=" + password + " ../a.arc", "x1.txt\n-d\n");
    // Deleting needs no password here, although the entries were packed with one.
    Run("arc delete ../a.arc", "-d\n");
    drive.MakeDirectory("out");
    // This file has the name of the entry just deleted. It must still read "mine" at the end,
    // which shows that extracting x1.txt touched nothing else.
    drive.Write("out/-d", "mine");
    Run("arc extract --password=" + password + " ../a.arc", "x1.txt\n", "out");
    EXPECT_EQ(drive.Read("out/x1.txt"), "x1.txt");
    drive.Write("out/x1.txt", "changed");
    // The list still holds x1.txt from the run before. Without --force the adapter must refuse,
    // and 2>&1 brings its message into the text that is searched.
    const std::string said =
        test::RunShell(adapter + " arc extract ../a.arc @../list 2>&1 || true", drive.HostPath("out"));
    EXPECT_NE(said.find("exists already"), std::string::npos) << said;
    EXPECT_EQ(drive.Read("out/x1.txt"), "changed");
    Run("arc extract --force --password=" + password + " ../a.arc", "x1.txt\n", "out");
    EXPECT_EQ(drive.Read("out/x1.txt"), "x1.txt");
    EXPECT_EQ(drive.Read("out/-d"), "mine");
}

TEST_F(ArchiveAdapter, GzipUnpacksBesideAndKeepsItsInput) {
    // With -k gzip leaves x1.txt beside x1.txt.gz. The copy in out is thus the one the adapter
    // made, and the last check shows that unpacking does not consume the .gz as plain gunzip
    // would.
    test::RunShell("gzip -k x1.txt", drive.HostPath("src"));
    drive.MakeDirectory("out");
    Run("gzip extract ../src/x1.txt.gz", "x1.txt\n", "out");
    EXPECT_EQ(drive.Read("out/x1.txt"), "x1.txt");
    EXPECT_TRUE(drive.Exists("src/x1.txt.gz"));
}

// A tar that is stopped while it adds, as when the terminal that runs it goes, leaves the old archive whole, or no new
// one, and nothing beside it.
TEST_F(ArchiveAdapter, ATarStoppedWhileItAddsLeavesTheOldArchiveWholeOrNone) {
    // The file has 4 GiB in length but no data written, so it is quick to make and yet slow enough
    // to pack that the signal arrives while tar is at work.
    test::RunShell("truncate -s 4G big && tar cf ../old.tar x1.txt && cp ../old.tar ../copy.tar",
                   drive.HostPath("src"));
    drive.Write("list", "big\n");
    // The hang-up of a terminal reaches the adapter and the tar that it runs.
    // Once it writes, beside the archive or into it.
    const std::string stop =
        " @../list & pid=$!; until ls ../.qvarc-* >/dev/null 2>&1 || [ $(stat -c %s $a 2>/dev/null || echo 0) "
        "-gt 10240 ]; do sleep 0.01; done; kill -HUP $pid; pkill -HUP -P $pid; wait $pid || true";
    // The loop in the command waits for a .qvarc- file or for an archive above 10240 bytes, the
    // size tar gives to an archive of one small file. For new.tar stat finds nothing at first and
    // the size counts as 0.
    for (const char* archive : {"old.tar", "new.tar"}) {
        SCOPED_TRACE(archive);
        test::RunShell("a=../" + std::string(archive) + "; " + adapter + " tar add $a" + stop, drive.HostPath("src"));
        // The listing names all that may lie at the top, so a left-over .qvarc- file or a
        // half-written new.tar would make it differ.
        EXPECT_EQ(test::RunShell("ls -A", drive.HostPath()), "copy.tar\nlist\nold.tar\nsrc\n");
    }
    EXPECT_EQ(test::RunShell("cmp old.tar copy.tar && echo same", drive.HostPath()), "same\n");
}

TEST_F(ArchiveAdapter, PackingOntoAFullDiskSaysSoAndKeepsTheOldArchive) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root";
    drive.MakeDirectory("full");
    test::RunShell("mount -t tmpfs -o size=64k tmpfs full", drive.HostPath());
    // Random bytes hardly compress, so 200000 of them overflow the 64 KiB disk in a zip as well as
    // in a tar. The copies beside the mount are what the archives are compared with at the end.
    test::RunShell(
        "head -c 200000 /dev/urandom > big && tar cf ../full/old.tar x1.txt && zip -q ../full/old.zip x1.txt && "
        "cp ../full/old.tar ../old.tar && cp ../full/old.zip ../old.zip",
        drive.HostPath("src"));
    drive.Write("list", "big\n");
    for (const char* archive : {"old.tar", "old.zip", "new.tar", "new.zip"}) {
        SCOPED_TRACE(archive);
        const std::string format = std::string_view(archive).ends_with(".zip") ? "zip" : "tar";
        // The exit status is printed as the last line, so output that ends in a line with just 0
        // means the adapter claimed success.
        const std::string said =
            test::RunShell("{ " + adapter + " " + format + " add ../full/" + archive + " @../list 2>&1; echo $?; }",
                           drive.HostPath("src"));
        EXPECT_NE(said.find("is full, so the archive is as it was"), std::string::npos) << said;
        EXPECT_FALSE(said.ends_with("\n0\n")) << "a failure reported as success";
    }
    // Also when not even the copy of the old archive fits.
    test::RunShell("head -c 36000 /dev/urandom > mid && tar cf ../full/mid.tar mid && cp ../full/mid.tar ../mid.tar",
                   drive.HostPath("src"));
    // With 36000 bytes inside, mid.tar takes 40960 bytes, since tar pads to whole records of
    // 10240. Beside it and the two old archives there is no room on 65536 bytes for a second one
    // of that size.
    drive.Write("list", "x1.txt\n");
    const std::string said =
        test::RunShell("{ " + adapter + " tar add ../full/mid.tar @../list 2>&1; echo $?; }", drive.HostPath("src"));
    EXPECT_NE(said.find("is full, so the archive is as it was"), std::string::npos) << said;
    EXPECT_FALSE(said.ends_with("\n0\n")) << "a failure reported as success";
    // The listing proves that no new.tar, new.zip or temporary file stayed behind. The umount
    // follows a semicolon, not &&, so the disk is released even when a comparison fails.
    EXPECT_EQ(test::RunShell("ls -A full && cmp full/old.tar old.tar && cmp full/old.zip old.zip && "
                             "cmp full/mid.tar mid.tar && echo same; umount full",
                             drive.HostPath()),
              "mid.tar\nold.tar\nold.zip\nsame\n");
}

TEST_F(ArchiveAdapter, MissingArchiverIsNamed) {
    drive.Write("list", "x1.txt\n");
    // The empty search path holds for this one command. The shell is therefore named by its full
    // path, and the adapter starts but finds no zip.
    const std::string said = test::RunShell(
        "PATH=/nonexistent /bin/sh " + adapter + " zip add ../a.zip @../list 2>&1 || true", drive.HostPath("src"));
    EXPECT_NE(said.find("zip is not installed"), std::string::npos) << said;
}

}  // namespace
}  // namespace archives
