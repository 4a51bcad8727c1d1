// Archives in the panels of the real program, with their archivers run through the loader.

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <string>

#include "tests/support/e2e/tmux_session.h"
#include "tests/support/host/outside_program.h"

namespace test {
namespace {

TEST(Archives, EnteringAZipViewsHostileNamesAndCopiesATreeOutWhole) {
    TmuxSession qv{{100, 30}};
    // Two hundred small files make the copy long enough to be caught half done, which is what the
    // wait for the whole tree further down is for.
    for (int i = 0; i < 200; ++i) qv.sandbox.Write("work/many/f" + std::to_string(i) + ".txt", std::to_string(i));
    // If a shell ever expanded this name, a file x would appear. The name sorts before f0.txt, so
    // one Down from the top row reaches it.
    qv.sandbox.Write("work/many/$(touch x)", "the hostile one\n");
    RunShell("zip -qr a.zip many", qv.sandbox.Path("work"));
    // Panel names fill twelve columns with the extension at the right: "a", seven blanks, ".zip".
    // Directories come before files, so the rows are the parent, many and a.zip, and two Downs
    // reach the archive.
    qv.Start({}, qv.sandbox.Path("work")).WaitFor("a       .zip").Press("Down Down Enter").WaitFor("ZIP:a.zip");
    qv.Press("Down Enter").WaitFor("ZIP:a.zip\\many").Press("Down F3").WaitFor("the hostile one");
    // Looks in the directory that was packed and in the sandbox's root for the file that the
    // expanded name would have made.
    EXPECT_FALSE(qv.sandbox.Exists("work/many/x"));
    EXPECT_FALSE(qv.sandbox.Exists("x"));

    // The directory, from the panel above it, into a directory that is made for it.
    qv.Press("Esc").WaitForGone("the hostile one").Press("Home Enter").WaitFor("many        ");
    // The dialog proposes C:\work, the directory of the other panel. End puts the cursor behind
    // it, so the typed text makes a subdirectory of it.
    qv.Press("Down F5").WaitFor("Extract to").Press("End").Type("\\out").WaitFor("C:\\work\\out");
    qv.Press("Enter");
    // Back from the archiver, the other panel shows the new directory.
    // The directory is made before the archiver runs, so its name alone does not say that the files are out.
    qv.WaitFor("out         ").WaitFor("ZIP:a.zip");
    // The last file is looked for first, which spares a run of diff while it is missing. The diff
    // then has to find both trees equal, the hostile name included, before "same" is printed.
    qv.WaitUntil("the tree out whole", [&] {
        return qv.sandbox.Exists("work/out/many/f199.txt") &&
               RunShell("if diff -r many out/many >/dev/null 2>&1; then echo same; fi", qv.sandbox.Path("work")) ==
                   "same\n";
    });

    // Going up from the root of the archive puts the cursor back on it.
    qv.Press("Home").Press("Enter").WaitForGone("ZIP:a.zip");
}

TEST(Archives, FilesCopiedOntoATarAreAppendedAndErasedEntriesGo) {
    TmuxSession qv{{100, 30}};
    qv.sandbox.Write("work/src/keep.txt", "keep\n");
    qv.sandbox.Write("work/src/gone.txt", "gone\n");
    qv.sandbox.Write("work/new.txt", "new\n");
    // With -C the entries are stored without src/ in front, so they lie in the root of the
    // archive.
    RunShell("tar cf a.tar -C src keep.txt gone.txt", qv.sandbox.Path("work"));
    qv.Start({}, qv.sandbox.Path("work")).WaitFor("a       .tar");
    // The left panel enters the archive; the right one gives it a file.
    qv.Press("Down Down Enter").WaitFor("TAR:a.tar").Press("Tab Home Down Down Down F5").WaitFor("C:\\work\\a.tar:\\");
    qv.Press("Enter").WaitFor("Pack").Press("Enter");
    // tar lists entries in the order in which they are stored, so new.txt at the end shows that it
    // was appended behind the two old ones.
    qv.WaitUntil("the new entry",
                 [&] { return RunShell("tar tf a.tar", qv.sandbox.Path("work")) == "keep.txt\ngone.txt\nnew.txt\n"; });
    // The panel sorts by name, unlike the archive: gone.txt was stored second but is the first row
    // below the parent, where Home Down lands.
    qv.Press("Tab").WaitFor("new     .txt").Press("Home Down F8").WaitFor("Erase the file").Press("Enter");
    qv.WaitUntil("the erased entry",
                 [&] { return RunShell("tar tf a.tar", qv.sandbox.Path("work")) == "keep.txt\nnew.txt\n"; });
}

TEST(Archives, EntriesCopiedFromAZipOnTheRightGoIntoTheTarOnTheLeft) {
    TmuxSession qv{{100, 30}};
    qv.sandbox.Write("work/src/old.txt", "old\n");
    qv.sandbox.Write("work/src/from-zip.txt", "zipped\n");
    // One entry in each archive, under different names, so the listing of b.tar tells which came
    // from where.
    RunShell("tar cf b.tar -C src old.txt && cd src && zip -q ../a.zip from-zip.txt", qv.sandbox.Path("work"));
    // The program starts in the right panel.
    qv.Start({}, qv.sandbox.Path("work")).WaitFor("a       .zip").Press("Down Down Enter").WaitFor("ZIP:a.zip");
    // Rows in this panel are the parent, src, a.zip and b.tar, hence three Downs.
    qv.Press("Tab Home Down Down Down Enter").WaitFor("TAR:b.tar");
    // The proposed target is the archive of the other panel, not this one's directory.
    qv.Press("Tab Home Down F5").WaitFor("C:\\work\\b.tar:\\").Press("Enter").WaitFor("Pack").Press("Enter");
    // The order matters here too: the entry that was in the tar comes first, the one from the zip
    // is added behind it.
    qv.WaitUntil("the entry in the tar",
                 [&] { return RunShell("tar tf b.tar", qv.sandbox.Path("work")) == "old.txt\nfrom-zip.txt\n"; });
}

TEST(Archives, EntriesMovedIntoAnotherArchiveLeaveTheirOwn) {
    TmuxSession qv{{100, 30}};
    qv.sandbox.Write("work/src/moved.txt", "moved\n");
    qv.sandbox.Write("work/src/stays.txt", "stays\n");
    // stays.txt is in both archives from the start. It must remain in both, so a move that took
    // more than the chosen entry would show.
    RunShell("cd src && zip -q ../a.zip moved.txt stays.txt && tar cf ../b.tar stays.txt", qv.sandbox.Path("work"));
    qv.Start({}, qv.sandbox.Path("work")).WaitFor("a       .zip").Press("Down Down Enter").WaitFor("ZIP:a.zip");
    qv.Press("Tab Home Down Down Down Enter").WaitFor("TAR:b.tar");
    qv.Press("Tab Home Down F6").WaitFor("C:\\work\\b.tar:\\").Press("Enter").WaitFor("Pack").Press("Enter");
    // Two archives cannot change in the same instant, so both conditions are polled together. The
    // zip is listed with -Z1, which prints bare names, one to a line.
    qv.WaitUntil("the entry in the tar alone", [&] {
        return RunShell("tar tf b.tar", qv.sandbox.Path("work")) == "stays.txt\nmoved.txt\n" &&
               RunShell("unzip -Z1 a.zip", qv.sandbox.Path("work")) == "stays.txt\n";
    });
}

TEST(Archives, ALongPasswordGivenForAnArchiveUnpacksItsEntries) {
    TmuxSession qv{{100, 30}};
    const std::string password = "Forty characters, with blanks: 123456789";
    // Guards the length that the test is about, should the text be edited. The password must also
    // stay free of apostrophes, since the zip command puts it in single quotes.
    ASSERT_EQ(password.size(), 40U);
    qv.sandbox.Write("work/src/secret.txt", "hidden\n");
    RunShell("cd src && zip -q -P '" + password + "' ../s.zip secret.txt", qv.sandbox.Path("work"));
    qv.Start({}, qv.sandbox.Path("work")).WaitFor("s       .zip").Press("Down Down Enter").WaitFor("ZIP:s.zip");
    qv.Press("F11").WaitFor("Password of the archive").Type(password).Press("Enter").WaitForGone("Password of");
    // The extract dialog shows the password, and hands it back whole.
    qv.Press("Down F5").WaitFor("Extract to").Press("End").Type("\\out").WaitFor("C:\\work\\out").Press("Enter");
    // The entry's text comes out right when the password reaches the archiver uncut and with its
    // blanks, as one argument.
    qv.WaitUntil("the unpacked entry", [&] { return qv.sandbox.Read("work/out/secret.txt") == "hidden\n"; });
}

TEST(Archives, FilesMovedIntoAZipLoseTheirDescriptionsOnlyWhenTheArchiverSucceeds) {
    TmuxSession qv{{100, 30}};
    qv.sandbox.Write("work/a.txt", "a\n");
    qv.sandbox.Write("work/b.txt", "b\n");
    // A line holds a file name, a blank and the description. The second file is there to show that
    // its line survives when the first one's goes.
    const std::string descriptions = "a.txt the first\nb.txt the second\n";
    qv.sandbox.Write("work/descript.ion", descriptions);
    qv.Start({}, qv.sandbox.Path("work")).WaitFor("a       .txt");
    // Into a directory that is not there: the archiver fails, and the file and its line stay.
    qv.Press("Down Shift+F9").WaitFor("Pack").Type("missing\\a.zip").Press("Alt+M Enter");
    qv.WaitFor("failed with code").Press("Enter").WaitForGone("failed with code");
    // Moving deletes the source, so a failed archiver must leave both the file and the whole
    // description file as they were, byte for byte.
    EXPECT_TRUE(qv.sandbox.Exists("work/a.txt"));
    EXPECT_EQ(qv.sandbox.Read("work/descript.ion"), descriptions);

    // The same keys with a target that can be written; Alt+M asks for the files to be moved rather
    // than copied into the archive.
    qv.Press("Shift+F9").WaitFor("Pack").Type("a.zip").Press("Alt+M Enter");
    qv.WaitUntil("the moved file", [&] { return !qv.sandbox.Exists("work/a.txt") && qv.sandbox.Exists("work/a.zip"); });
    // Waited for separately, as the line may still be there for a moment when the file has gone.
    // The other file's line has to be kept.
    qv.WaitUntil("its description gone", [&] {
        const std::string left = qv.sandbox.Read("work/descript.ion");
        return left.find("a.txt") == std::string::npos && left.find("b.txt the second") != std::string::npos;
    });
    EXPECT_EQ(RunShell("unzip -Z1 a.zip", qv.sandbox.Path("work")), "a.txt\n");
}

TEST(Archives, AnEmptyDirectoryAloneIsUnpackedAsItselfAndNotAsEverything) {
    TmuxSession qv{{100, 30}};
    // An empty directory has no files whose names could be given to the archiver, and tar unpacks
    // everything when it is given no names. That is the mix-up this test would catch.
    qv.sandbox.MakeDirectory("work/src/empty");
    qv.sandbox.Write("work/src/full.txt", "full\n");
    RunShell("tar cf a.tar -C src empty full.txt", qv.sandbox.Path("work"));
    qv.Start({}, qv.sandbox.Path("work")).WaitFor("a       .tar").Press("Down Down Enter").WaitFor("TAR:a.tar");
    qv.Press("Down").WaitFor("empty ").Press("F5").WaitFor("Extract to").Press("End").Type("\\out").Press("Enter");
    qv.WaitUntil("the empty directory", [&] { return qv.sandbox.Exists("work/out/empty"); });
    // The panel is back once the unpacking is over. Checking for full.txt earlier could pass
    // merely because it had not been written yet.
    qv.WaitFor("TAR:a.tar");
    EXPECT_FALSE(qv.sandbox.Exists("work/out/full.txt"));
}

// What lies in the directory besides the entries, with the time of each file and directory.
std::string Tree(TmuxSession& qv, std::string_view dir) {
    // Prints path, type letter, modification time and link target of whatever lies below the
    // directory. The directory itself is left out by -mindepth 1, and sorting makes two trees
    // comparable. Contents are not part of it, so tests that care about them read the files as
    // well.
    return RunShell("find . -mindepth 1 -printf '%p %y %T@ %l\\n' | sort", qv.sandbox.Path(dir));
}

TEST(Archives, UnpackingAsksAboutEachExistingFileAndBringsEveryEntryWithItsTime) {
    TmuxSession qv{{100, 30}};
    qv.sandbox.MakeDirectory("work/src/tree/empty");
    qv.sandbox.Write("work/src/tree/sub/new.txt", "new\n");
    qv.sandbox.Write("work/src/tree/sub/same.txt", "archived\n");
    // Times are set before packing, on directories too. The seconds are even because the DOS times
    // in a zip count in steps of two.
    RunShell("find tree -exec touch -d '2001-02-03 04:05:06' {} + && tar cf ../a.tar tree && zip -qr ../a.zip tree",
             qv.sandbox.Path("work/src"));
    // The target already has one of the two files, with other contents, so the first unpack has
    // one question to ask and one file to bring without asking.
    qv.sandbox.Write("work/out/tree/sub/same.txt", "mine\n");
    qv.Start({}, qv.sandbox.Path("work")).WaitFor("a       .tar").Press("Down Down Down Enter").WaitFor("TAR:a.tar");
    qv.Press("Down").WaitFor("tree ").Press("F5").WaitFor("Extract to").Press("End").Type("\\out").Press("Enter");
    // Our own question, and the file stays when it is skipped.
    qv.WaitFor("already exists").Press("Alt+S").WaitForGone("already exists");
    qv.WaitUntil("the tree unpacked", [&] { return qv.sandbox.Exists("work/out/tree/sub/new.txt"); });
    EXPECT_EQ(qv.sandbox.Read("work/out/tree/sub/same.txt"), "mine\n");
    // The skipped file and the directory it lies in get the archive's time by hand. What the
    // comparison then judges is the rest: new.txt, empty and tree itself.
    RunShell("touch -d '2001-02-03 04:05:06' tree/sub/same.txt tree/sub", qv.sandbox.Path("work/out"));
    EXPECT_EQ(Tree(qv, "work/out"), Tree(qv, "work/src"));

    // The zip's archiver never asks by itself; overwriting takes the archived file and its time.
    qv.WaitFor("TAR:a.tar").Press("Home Enter").WaitForGone("TAR:a.tar").Press("Down").WaitFor("a       .zip");
    // Now same.txt and new.txt both exist in the target, so two questions must be answered, and
    // Enter takes the proposed answer, which overwrites.
    qv.Press("Enter").WaitFor("ZIP:a.zip").Press("Down F5").WaitFor("Extract to").Press("End").Type("\\out");
    // Both files of the first unpack are there now.
    qv.Press("Enter").WaitFor("already exists").Press("Enter").WaitFor("already exists").Press("Enter");
    qv.WaitForGone("already exists");
    // Contents are checked here because the listing below compares only paths, types, times and
    // link targets.
    qv.WaitUntil("the file overwritten", [&] { return qv.sandbox.Read("work/out/tree/sub/same.txt") == "archived\n"; });
    qv.WaitFor("ZIP:a.zip");
    EXPECT_EQ(Tree(qv, "work/out"), Tree(qv, "work/src"));
}

// lha keeps no times when it unpacks, and makes no directory that it is not given a file for.
TEST(Archives, AnLhaUnpacksEveryEntryWithTheTimeThatItsArchiveHolds) {
    TmuxSession qv{{100, 30}};
    // A directory without files, for which lha would make nothing by itself; it can appear in the
    // target only if the program makes it.
    qv.sandbox.MakeDirectory("work/src/tree/empty");
    qv.sandbox.Write("work/src/tree/sub/f.txt", "f\n");
    RunShell("find tree -exec touch -d '2001-02-03 04:05:06' {} + && lha aq ../a.lzh tree",
             qv.sandbox.Path("work/src"));
    qv.Start({}, qv.sandbox.Path("work")).WaitFor("a       .lzh").Press("Down Down Down Enter").WaitFor("LHA:a.lzh");
    qv.Press("Down").WaitFor("tree ").Press("F5").WaitFor("Extract to").Press("End").Type("\\out").Press("Enter");
    qv.WaitUntil("the tree unpacked", [&] { return qv.sandbox.Exists("work/out/tree/empty"); });
    // Times are compared after the panel has come back, when the unpacking is over.
    qv.WaitFor("LHA:a.lzh");
    EXPECT_EQ(Tree(qv, "work/out"), Tree(qv, "work/src"));
}

TEST(Archives, AFailedUnpackLeavesTheTargetAsItWas) {
    TmuxSession qv{{100, 30}};
    qv.sandbox.Write("work/src/first.txt", "first\n");
    // A tar header and its padded data put big's contents at byte 1536 (512 + 512 for first.txt,
    // 512 for big's header). Cut at 170000, the tar holds first.txt whole and 168464 of big's
    // 300000 bytes. Random data hardly shrinks, so 100000 bytes of the gzip are about a third of
    // it.
    RunShell(
        "head -c 300000 /dev/urandom > src/big && tar cf whole.tar -C src first.txt big && "
        "head -c 170000 whole.tar > trunc.tar && gzip -c whole.tar | head -c 100000 > trunc.tar.gz",
        qv.sandbox.Path("work"));
    qv.sandbox.Write("work/out/keep.txt", "keep\n");
    // Taken after keep.txt is written, so the later comparisons also notice a changed time on it.
    const std::string before = Tree(qv, "work/out");
    qv.Start({}, qv.sandbox.Path("work"))
        .WaitFor("trunc   .tar")
        .Press("Down Down Down Enter")
        .WaitFor("TAR:trunc.tar");
    // Ins marks an entry and moves down, so both are chosen. first.txt could be unpacked
    // completely, yet it must not stay when big fails.
    qv.Press("Down Ins Ins F5").WaitFor("Extract to").Press("End").Type("\\out").Press("Enter");
    qv.WaitFor("failed with code").Press("Enter").WaitForGone("failed with code").WaitFor("TAR:trunc.tar");
    // The clearing up may end after the message is closed, so the state is polled rather than
    // checked once.
    qv.WaitUntil("the half unpacked tar gone", [&] { return Tree(qv, "work/out") == before; });

    // Leaving the archive puts the cursor back on trunc.tar, and the next row is trunc.tar.gz. The
    // same must hold for a compressed file, whose one member breaks off in the middle.
    qv.Press("Home Enter")
        .WaitForGone("TAR:trunc.tar")
        .Press("Down Enter")
        .WaitFor("TGZ:trunc.tar.gz")
        .Press("Down F5")
        .WaitFor("Extract to")
        .Press("End")
        .Type("\\out")
        .Press("Enter");
    qv.WaitFor("failed with code").Press("Enter").WaitForGone("failed with code").WaitFor("TGZ:trunc.tar.gz");
    qv.WaitUntil("the half unpacked member gone", [&] { return Tree(qv, "work/out") == before; });
}

TEST(Archives, HostileNamesAreUnpackedAsTheyStandAndRunNothing) {
    // The names below would be taken for an option, for commands, for a terminal's colour code, or
    // for broken UTF-8; the last is merely very long.
    TmuxSession qv{{100, 30}};
    // A name with a line break cannot go in a list of names: it is refused with a message.
    const std::string names[] = {"-x",          "$(touch pwned)", "`touch bq`",
                                 "\x1b[31mred", "\xff\xfe.bin",   std::string(200, 'n')};
    // Each file holds its own name, so a file unpacked under another's name would show in the
    // contents.
    for (const std::string& name : names) qv.sandbox.Write("work/src/h/" + name, name);
    RunShell("tar cf ../a.tar h", qv.sandbox.Path("work/src"));
    qv.Start({}, qv.sandbox.Path("work")).WaitFor("a       .tar").Press("Down Down Down Enter").WaitFor("TAR:a.tar");
    qv.Press("Down").WaitFor("h   ").Press("F5").WaitFor("Extract to").Press("End").Type("\\out").Press("Enter");
    qv.WaitUntil("the names unpacked", [&] { return qv.sandbox.Exists("work/out/h/" + std::string(200, 'n')); });
    // Compares the joined contents and the sorted names of both trees; the errors thrown away are
    // cat's complaints about directories. This has to come before src gets the directory long,
    // which is not in the target.
    EXPECT_EQ(RunShell("cd out && find . -exec cat {} + 2>/dev/null; find . | sort", qv.sandbox.Path("work")),
              RunShell("cd src && find . -exec cat {} + 2>/dev/null; find . | sort", qv.sandbox.Path("work")));
    // Searches the whole sandbox, wherever a command might have run. -name matches the full name,
    // so the file called $(touch pwned) does not count as a hit.
    EXPECT_EQ(RunShell("find . -name pwned -o -name bq", qv.sandbox.Path()), "");

    // A name that would not fit below the target is refused before anything is unpacked.
    RunShell("mkdir -p long && touch long/" + std::string(240, 'l') + " && tar cf ../b.tar long",
             qv.sandbox.Path("work/src"));
    qv.WaitFor("TAR:a.tar").Press("Home Enter").WaitForGone("TAR:a.tar").Press("Down").WaitFor("b       .tar");
    qv.Press("Enter").WaitFor("TAR:b.tar").Press("Down F5").WaitFor("Extract to").Press("End").Type("\\out");
    qv.Press("Enter").WaitFor("longer than 255 characters").Press("Enter").WaitForGone("longer than 255");
    EXPECT_FALSE(qv.sandbox.Exists("work/out/long"));
}

TEST(Archives, EntriesMovedOutOfAnArchiveLeaveItOnlyOnceAllHaveArrived) {
    TmuxSession qv{{100, 30}};
    qv.sandbox.Write("work/src/a.txt", "a\n");
    qv.sandbox.Write("work/src/b.txt", "b\n");
    RunShell("zip -q ../a.zip a.txt b.txt", qv.sandbox.Path("work/src"));
    // Stands in the way of one of the two entries, which forces a question in the middle of the
    // move.
    qv.sandbox.Write("work/out/b.txt", "mine\n");
    qv.Start({}, qv.sandbox.Path("work")).WaitFor("a       .zip").Press("Down Down Down Enter").WaitFor("ZIP:a.zip");
    qv.Press("Down Ins Ins F6").WaitFor("Extract to").Press("End").Type("\\out").Press("Enter");
    // One is skipped: the other is there, and both stay in the archive.
    qv.WaitFor("already exists").Press("Alt+S").WaitForGone("already exists");
    qv.WaitUntil("the one that arrived", [&] { return qv.sandbox.Exists("work/out/a.txt"); });
    qv.WaitFor("ZIP:a.zip");
    EXPECT_EQ(qv.sandbox.Read("work/out/b.txt"), "mine\n");
    // a.txt has arrived and is still listed: the archive gives up its entries together or not at
    // all.
    EXPECT_EQ(RunShell("unzip -Z1 a.zip", qv.sandbox.Path("work")), "a.txt\nb.txt\n");

    // Clears the target, so the second attempt meets no file and asks nothing.
    RunShell("rm out/a.txt out/b.txt", qv.sandbox.Path("work"));
    qv.Press("Home Down Ins Ins F6").WaitFor("Extract to").Press("End").Type("\\out").Press("Enter");
    // The archive may be gone or unreadable once its last entry has left, and unzip then fails.
    // Its error is taken as output and its status ignored; what counts is that a.txt is no longer
    // named.
    qv.WaitUntil("both moved", [&] {
        return RunShell("unzip -Z1 a.zip 2>&1 || true", qv.sandbox.Path("work")).find("a.txt") == std::string::npos;
    });
    EXPECT_EQ(qv.sandbox.Read("work/out/b.txt"), "b\n");
}

// Without their directories both would land on one file, and the move would take both out of the archive.
TEST(Archives, EntriesOfOneNameAreMovedOutOnlyWithTheirDirectories) {
    TmuxSession qv{{100, 30}};
    // Both files are called f.txt and differ only in their directories, x and x\y.
    qv.sandbox.Write("work/src/x/f.txt", "first\n");
    qv.sandbox.Write("work/src/x/y/f.txt", "second\n");
    RunShell("zip -qr ../a.zip x", qv.sandbox.Path("work/src"));
    qv.sandbox.MakeDirectory("work/out");
    qv.Start({}, qv.sandbox.Path("work")).WaitFor("a       .zip").Press("Down Down Down Enter").WaitFor("ZIP:a.zip");
    // Alt+R has the entries unpacked without their directories, which is what makes the two names
    // clash.
    qv.Press("Down F6").WaitFor("Extract to").Press("End").Type("\\out").Press("Alt+R Enter");
    qv.WaitFor("Two of the entries are named").WaitFor("f.txt.").Press("Enter").WaitForGone("Two of the entries");
    // The refusal comes before anything is touched: the archive still has its four entries, and
    // the target is empty.
    EXPECT_EQ(RunShell("unzip -Z1 a.zip", qv.sandbox.Path("work")), "x/\nx/f.txt\nx/y/\nx/y/f.txt\n");
    EXPECT_EQ(RunShell("ls -A out", qv.sandbox.Path("work")), "");
}

// The hidden directory goes at the next start also when the program ended while it put the entries in place.
TEST(Archives, AnUnpackEndedAtItsQuestionLeavesNothingHiddenInTheTarget) {
    TmuxSession qv{{100, 30}};
    qv.sandbox.Write("work/src/a.txt", "archived\n");
    RunShell("tar cf a.tar -C src a.txt", qv.sandbox.Path("work"));
    // This file makes the program stop at a question after the archiver has run but before the
    // entry is in place.
    qv.sandbox.Write("work/out/a.txt", "mine\n");
    qv.Start({}, qv.sandbox.Path("work")).WaitFor("a       .tar").Press("Down Down Down Enter").WaitFor("TAR:a.tar");
    qv.Press("Down F5").WaitFor("Extract to").Press("End").Type("\\out").Press("Enter");
    // The signal arrives while the question is open. The exit code is 128 plus the signal's
    // number, 129 for SIGHUP.
    qv.WaitFor("already exists").Signal(SIGHUP);
    EXPECT_EQ(qv.WaitForExit(), 128 + SIGHUP);
    // The start that finds the instance's number free clears what it left. Instance numbers are the machine's, so
    // another program that claimed the number meanwhile makes the clearing wait for a later start.
    const auto cleared = [&] { return RunShell("ls -A out", qv.sandbox.Path("work")) == "a.txt\n"; };
    constexpr int kStarts = 10;
    for (int start = 0; start < kStarts && !cleared(); ++start) {
        // Before the first start of this loop the program has already been ended by the signal.
        // From the second on it is running and must be quit first, in the normal way with code 0.
        if (start > 0) {
            qv.Press("Alt+X").WaitFor("Do you want to quit").Press("Enter");
            EXPECT_EQ(qv.WaitForExit(), 0);
        }
        qv.Start({}, qv.sandbox.Path("work")).WaitFor("a       .tar");
        // Up to twenty looks a tenth of a second apart give each start about two seconds to clear
        // the directory.
        for (int look = 0; look < 20 && !cleared(); ++look) RunShell("sleep 0.1", qv.sandbox.Path("work"));
    }
    EXPECT_TRUE(cleared());
    // The question was left unanswered, so the file it asked about must be untouched.
    EXPECT_EQ(qv.sandbox.Read("work/out/a.txt"), "mine\n");
}

TEST(Archives, ADirectoryMovedOutOfAnArchiveIntoOneThatIsThereLeavesTheArchive) {
    TmuxSession qv{{100, 30}};
    qv.sandbox.Write("work/src/d/a.txt", "a\n");
    RunShell("zip -qr ../a.zip d", qv.sandbox.Path("work/src"));
    // The target has a directory d already, but no file in it that clashes, so the move goes
    // through without a question.
    qv.sandbox.Write("work/out/d/mine.txt", "mine\n");
    qv.Start({}, qv.sandbox.Path("work")).WaitFor("a       .zip").Press("Down Down Down Enter").WaitFor("ZIP:a.zip");
    qv.Press("Down F6").WaitFor("Extract to").Press("End").Type("\\out").Press("Enter");
    // The directory counts as moved although it was not newly made: its entries must leave the
    // archive, and the file that lay in the target's d must still be there beside a.txt.
    qv.WaitUntil("the directory moved", [&] {
        return RunShell("unzip -Z1 a.zip 2>&1 || true", qv.sandbox.Path("work")).find("a.txt") == std::string::npos;
    });
    EXPECT_EQ(RunShell("ls -A out/d", qv.sandbox.Path("work")), "a.txt\nmine.txt\n");
}

TEST(Archives, AWholeArchiveUnpackedFromADiskPanelAsksAboutWhatIsThere) {
    TmuxSession qv{{100, 30}};
    qv.sandbox.Write("work/src/a.txt", "archived\n");
    qv.sandbox.MakeDirectory("work/src/empty");
    // With -r the zip gets an entry for the empty directory too, which the unpacking has to bring
    // along.
    RunShell("zip -qr ../a.zip a.txt empty", qv.sandbox.Path("work/src"));
    qv.sandbox.Write("work/out/a.txt", "mine\n");
    // The archive is not entered: Shift+F7 is pressed with the cursor on it in the disk panel.
    qv.Start({}, qv.sandbox.Path("work"))
        .WaitFor("a       .zip")
        .Press("Down Down Down Shift+F7")
        .WaitFor("Extract to");
    // Both panels show C:\work, which is proposed.
    qv.Press("End").Type("\\out").Press("Enter").WaitFor("already exists").Press("Alt+S");
    qv.WaitForGone("already exists");
    // The hidden directory that the entries were unpacked into goes last, after the entries are in place.
    qv.WaitUntil("the rest unpacked and the hidden directory gone",
                 [&] { return RunShell("ls -A out", qv.sandbox.Path("work")) == "a.txt\nempty\n"; });
    // The skipped file keeps its own text, while the empty directory has come in beside it.
    EXPECT_EQ(qv.sandbox.Read("work/out/a.txt"), "mine\n");
    EXPECT_EQ(RunShell("ls -A out", qv.sandbox.Path("work")), "a.txt\nempty\n");
}

// A file system of 64 KB, for as long as the test runs.
struct SmallDisk {
    // The parameter has been moved from by the time the body runs, so the member is named through
    // this->. The path goes into single quotes and must not contain one.
    explicit SmallDisk(std::string path) : path(std::move(path)) {
        RunShell("mkdir -p '" + this->path + "' && mount -t tmpfs -o size=64k tmpfs '" + this->path + "'", "/");
    }
    // The || true gives the command status 0 even when umount fails.
    ~SmallDisk() { RunShell("umount '" + path + "' || true", "/"); }
    std::string path;
};

TEST(Archives, AnUnpackOntoAFullDiskSaysSoAndLeavesWhatWasThere) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root";
    TmuxSession qv{{100, 30}};
    qv.sandbox.Write("work/src/small", "small\n");
    // big is 200000 bytes against a disk of 65536, while small fits easily. So the disk fills up
    // after one entry could already have been written.
    RunShell("head -c 200000 /dev/urandom > src/big && tar cf a.tar -C src small big", qv.sandbox.Path("work"));
    // Declared after qv and therefore destroyed before it, so the disk is unmounted before the
    // session and its sandbox go.
    const SmallDisk disk(qv.sandbox.Path("work/full"));
    qv.sandbox.Write("work/full/keep.txt", "keep\n");
    // Taken once the disk is mounted and keep.txt is on it, since the mount hides whatever the
    // directory held before.
    const std::string before = Tree(qv, "work/full");
    qv.Start({}, qv.sandbox.Path("work")).WaitFor("a       .tar").Press("Down Down Down Enter").WaitFor("TAR:a.tar");
    qv.Press("Down Ins Ins F5").WaitFor("Extract to").Press("End").Type("\\full").Press("Enter");
    qv.WaitFor("The disk of C:\\work\\full is full, so nothing was unpacked.").Press("Enter");
    // small must be gone as well, and keep.txt must have its old time.
    qv.WaitUntil("the half unpacked tar gone", [&] { return Tree(qv, "work/full") == before; });
}

// The files go only once the archive holds them.
TEST(Archives, FilesMovedIntoATarOnAFullDiskStayWhereTheyWere) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root";
    TmuxSession qv{{100, 30}};
    qv.sandbox.Write("work/src/d/keep", "keep\n");
    RunShell("head -c 200000 /dev/urandom > src/big", qv.sandbox.Path("work"));
    const SmallDisk disk(qv.sandbox.Path("work/full"));
    // tar pads an archive to 10240 bytes, so this one fits on the 64 KB disk, but adding big's
    // 200000 bytes cannot.
    RunShell("tar cf full/a.tar -C src d", qv.sandbox.Path("work"));
    qv.Start({}, qv.sandbox.Path("work")).WaitFor("full").Press("Down Enter").WaitFor("a       .tar");
    // One panel goes into the archive and on into its directory d, which makes that the target of
    // the move.
    qv.Press("Down Enter").WaitFor("TAR:a.tar").Press("Down Enter").WaitFor("TAR:a.tar\\d");
    // The other panel still shows work, where src is the second row below the parent. In src the
    // directory d comes before big, so End reaches the file.
    qv.Press("Tab Down Down Enter").WaitFor("big").Press("End F6").WaitFor("Move").Press("Enter");
    qv.WaitFor("Pack").Press("Enter").WaitFor("is full").Press("Enter").WaitForGone("is full");
    // A move deletes its source, so big must survive the failure, and the listing shows that the
    // archive is still whole.
    EXPECT_TRUE(qv.sandbox.Exists("work/src/big"));
    EXPECT_EQ(RunShell("tar tf a.tar", qv.sandbox.Path("work/full")), "d/\nd/keep\n");
}

TEST(Archives, LinksThatLeadOutsideTheTargetAreNotUnpacked) {
    TmuxSession qv{{100, 30}};
    qv.sandbox.Write("work/src/d/sub/x", "x\n");
    // link is absolute, and rellink climbs from out\d past out, so both leave the target. fine and
    // sub/up stay inside d. The y in zip's options stores links as links instead of the files they
    // lead to.
    RunShell(
        "cd src/d && ln -s /elsewhere link && ln -s ../../../outside rellink && ln -s sub/x fine && "
        "ln -s ../x sub/up && cd .. && zip -qry ../a.zip d",
        qv.sandbox.Path("work"));
    qv.Start({}, qv.sandbox.Path("work")).WaitFor("a       .zip").Press("Down Down Down Enter").WaitFor("ZIP:a.zip");
    qv.Press("Down F5").WaitFor("Extract to").Press("End").Type("\\out").Press("Enter");
    // The count of two covers link and rellink.
    qv.WaitFor("lead outside the target").WaitFor("(2 in all)").Press("Enter").WaitForGone("lead outside");
    // Reading fine follows it to sub/x, so this waits for the link and for the file behind it.
    qv.WaitUntil("the rest unpacked", [&] { return qv.sandbox.Read("work/out/d/fine") == "x\n"; });
    // Nothing called x lies in d, so this link leads nowhere, but it leads nowhere inside the
    // target and is unpacked as it stands.
    EXPECT_EQ(RunShell("readlink sub/up", qv.sandbox.Path("work/out/d")), "../x\n");
    EXPECT_EQ(RunShell("ls -A", qv.sandbox.Path("work/out/d")), "fine\nsub\n");
}

TEST(Archives, TheTarInsideATarGzOpensAndGoesWhenItIsLeft) {
    TmuxSession qv{{100, 30}};
    qv.sandbox.Write("work/src/inner.txt", "inside\n");
    RunShell("tar czf c.tar.gz -C src inner.txt", qv.sandbox.Path("work"));
    qv.Start({}, qv.sandbox.Path("work")).WaitFor("c.tar    .gz").Press("Down Down Enter").WaitFor("TGZ:c.tar.gz");
    // The tgz shows the tar as its one member. Ctrl+PgDn opens that as an archive of its own,
    // whose entries can be viewed like others.
    qv.Press("Down Ctrl+PgDn").WaitFor("TAR:c.tar").WaitFor("inner   .txt");
    qv.Press("Down F3").WaitFor("inside").Press("Esc").WaitForGone("inside");
    // Leaving the inner tar leads back to the archive it came from, not to the disk directory.
    qv.Press("Ctrl+PgUp").WaitFor("TGZ:c.tar.gz");
}

}  // namespace
}  // namespace test
