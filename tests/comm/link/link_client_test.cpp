/*
 * Runs file copies, listings and removals over a simulated cable between two ends of the link, all
 * in one process. LinkClient at end a asks, and end b is either a real serving session or a peer
 * that sends made-up answers. With the serving session both ends see the same temporary drive C,
 * so source and target can be compared side by side. The client waits through the fixture, whose
 * Idle gives each end a turn and moves the test clock, and this is how the serving end gets its
 * time during a client call. The fixture also gathers peer errors and names passed over.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "comm/link/link_client.h"
#include "comm/port/comm_timers.h"
#include "core/text/numbers.h"
#include "host/files/native/unfinished_writes.h"
#include "tests/support/comm/wire_line.h"
#include "tests/support/host/faulty_drive.h"
#include "tests/support/host/interrupted_write.h"
#include "tests/support/host/temp_drive.h"

using namespace comm;

namespace {

// The asking side's clock, which moves a tick with each pass, and its time-out after 2000 passes without progress.
struct Ticking : LinkWaiter {
    test::TempDrive drive{'C'};
    test::Wire ab, ba;
    // The two wires are crossed, so what one line sends the other receives. The order of these
    // members matters: the lines are built from the wires and the session from its line, and they
    // are destroyed in reverse.
    test::WireLine lineA{ba, ab}, lineB{ab, ba};
    std::unique_ptr<LinkSession> a = LinkSession::Start(lineA, true);
    std::int64_t ticks = 100;
    int passes = 0;

    Ticking() { SetBiosTicksForTest(ticks); }
    // The test clock is set through a free function and would outlive the fixture if it were not
    // withdrawn here.
    ~Ticking() override { SetBiosTicksForTest(-1); }
    void Tick() {
        SetBiosTicksForTest(++ticks);
        ++passes;
    }
    // Progress starts the count again, so a long copy does not time out as long as data keeps
    // moving.
    void Active() override { passes = 0; }
    // Giving up after a fixed number of passes turns a stuck link into a failed call instead of a
    // test that never ends. The restart drops what was under way, so that the next call can begin
    // afresh.
    bool TimedOutOrAborted() override {
        if (passes < 2000) return false;
        a->Restart();
        return true;
    }
};

// Two copies of the program on one machine, joined by a cable; this side asks, the other serves.
struct Linked : Ticking {
    std::unique_ptr<LinkSession> b = LinkSession::Start(lineB, true);
    LinkClient client{*a, *this};
    std::vector<std::uint16_t> peerErrors;
    std::vector<std::pair<LinkSkip, std::string>> skipped;

    // Both ends need several turns to find each other. The bound of 1000 passes lets a failed
    // connection end the loop, so a test may still have to check that the link is up.
    Linked() {
        while (!(a->Idle() && b->Idle()) && passes < 1000) Idle();
    }

    // One turn for each end, then a tick. The result speaks for the asking end alone, because that
    // is the link the client waits on.
    bool Idle() override {
        const bool up = a->Idle();
        b->Idle();
        Tick();
        return up;
    }
    void PeerError(std::uint16_t status) override { peerErrors.push_back(status); }
    void Skipped(LinkSkip why, std::string_view name) override { skipped.emplace_back(why, std::string(name)); }
};

// The factor 13 is odd, so each run of 256 bytes holds every value once, and i / 256 shifts each
// run by one more. Byte 0 is 0 and byte 256 is 1, so a lost, repeated or swapped block changes the
// result. The pattern repeats after 65536 bytes.
std::string AllBytes(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 13 + i / 256);
    return s;
}

TEST(LinkClient, TreesWithDotFilesCopyBothWays) {
    Linked l;
    ASSERT_TRUE(l.a->Idle());
    l.drive.Write("src/.hidden", "dot");
    l.drive.Write("src/plain.txt", AllBytes(20000));
    l.drive.Write("src/empty", "");
    l.drive.Write("src/sub/.dir/deep.bin", AllBytes(8192));
    l.drive.MakeDirectory("src/void");

    // The download reads what the upload made, so an error in either direction shows in the
    // comparison of down with src.
    ASSERT_TRUE(l.client.UploadTree("C:\\src", "C:\\up"));
    ASSERT_TRUE(l.client.DownloadTree("C:\\up", "C:\\down"));
    for (std::string root : {"up", "down"}) {
        EXPECT_EQ(l.drive.Names(root), (std::vector<std::string>{".hidden", "empty", "plain.txt", "sub", "void"}));
        EXPECT_EQ(l.drive.Read(root + "/.hidden"), "dot");
        EXPECT_EQ(l.drive.Read(root + "/plain.txt"), AllBytes(20000));
        EXPECT_EQ(l.drive.Read(root + "/empty"), "");
        EXPECT_EQ(l.drive.Read(root + "/sub/.dir/deep.bin"), AllBytes(8192));
    }
    // nothing is left aside
    EXPECT_EQ(l.drive.Names("down/sub/.dir"), (std::vector<std::string>{"deep.bin"}));
}

TEST(LinkClient, HostileNamesCrossATreeCopyBothWaysExactly) {
    Linked l;
    const std::vector<std::string> names{"$(touch x)",  "-rf",      "`id`",       "a:b.txt",
                                         "bad\xff\xfe", "nl\nname", "trailing. ", "\x1b[2J\x1b]0;t\x07"};
    // Each file holds its own name, so two files exchanged on the way would be noticed.
    for (const std::string& name : names) l.drive.Write("src/" + name, name);
    const LinkCopyResult up = l.client.UploadTree("C:\\src", "C:\\up");
    ASSERT_TRUE(up) << up.name << " " << up.status;
    const LinkCopyResult down = l.client.DownloadTree("C:\\up", "C:\\down");
    ASSERT_TRUE(down) << down.name << " " << down.status;
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    for (std::string root : {"up", "down"}) {
        EXPECT_EQ(l.drive.Names(root), sorted);
        for (const std::string& name : names) EXPECT_EQ(l.drive.Read(root + "/" + name), name);
    }
    // A name that no path of the program can hold below a directory is refused by name, and nothing is sent.
    const std::string longName(255, 'n');
    l.drive.Write("long/" + longName, "x");
    const LinkCopyResult refused = l.client.UploadTree("C:\\long", "C:\\far");
    EXPECT_EQ(refused.status, static_cast<std::uint16_t>(host::DosError::NameTooLong));
    // The result carries the name that stopped the copy, which is the only way the caller learns
    // which file of the tree it was.
    EXPECT_NE(refused.name.find(longName), std::string::npos);
    EXPECT_FALSE(l.drive.Exists("far/" + longName));
}

TEST(LinkClient, ACopyOntoItselfKeepsTheFile) {
    Linked l;
    l.drive.Write("same.txt", AllBytes(30000));
    // Source and target are one file here, as both ends share the drive. Emptying the target on
    // opening it would destroy the source before it was read.
    ASSERT_TRUE(l.client.Download("C:\\same.txt", "C:\\same.txt"));
    EXPECT_EQ(l.drive.Read("same.txt"), AllBytes(30000));
    ASSERT_TRUE(l.client.Upload("C:\\same.txt", "C:\\same.txt"));
    EXPECT_EQ(l.drive.Read("same.txt"), AllBytes(30000));
    // A single name shows that no part written aside is left over.
    EXPECT_EQ(l.drive.Names(), (std::vector<std::string>{"same.txt"}));
}

TEST(LinkClient, FailuresAreReportedAndLeaveNothingBehind) {
    Linked l;
    l.drive.Write("file.txt", "x");
    // A missing source, a target below a file, a drive that is not served.
    EXPECT_FALSE(l.client.Download("C:\\missing", "C:\\got"));
    EXPECT_FALSE(l.client.Upload("C:\\file.txt", "C:\\file.txt\\below"));
    EXPECT_FALSE(l.client.Upload("C:\\file.txt", "Q:\\file.txt"));
    EXPECT_FALSE(l.client.DownloadTree("C:\\nowhere", "C:\\local"));
    // Four calls fail with three peer errors, so one of them fails without any. A listing of a
    // missing directory is still answered, merely marked incomplete, as the listings test further
    // down shows.
    EXPECT_EQ(l.peerErrors.size(), 3u);
    EXPECT_EQ(l.drive.Names(), (std::vector<std::string>{"file.txt"}));
}

TEST(LinkClient, AFullDiskAtEitherEndFailsTheCopyAndKeepsTheOldFile) {
    for (bool upload : {true, false}) {
        SCOPED_TRACE(upload);
        Linked l;
        l.drive.Write("source", AllBytes(20000));
        l.drive.Write("target", "old");
        test::FaultyDrive faults;
        // The first write fails. In an upload that write is made by the serving end and in a
        // download by the asking end, and the fault reaches either because both run in this
        // process.
        faults.FailNth(test::FileOp::Write, 1, host::DosError::DiskFull);
        const LinkCopyResult r =
            upload ? l.client.Upload("C:\\source", "C:\\target") : l.client.Download("C:\\source", "C:\\target");
        EXPECT_FALSE(r);
        // For the upload the error code has crossed the link, and the caller sees the same value
        // as for a local failure.
        EXPECT_EQ(r.status, static_cast<std::uint16_t>(host::DosError::DiskFull));
        EXPECT_EQ(l.drive.Read("target"), "old");
        EXPECT_EQ(l.drive.Names(), (std::vector<std::string>{"source", "target"}));
    }
}

// The asking side dies in the middle of a copy: the serving side, left alone, ends the transfer after a minute of
// silence, keeps nothing of the file it was given, and names the file.
TEST(LinkClient, AServingSideWhosePeerFallsSilentEndsTheTransferAndKeepsNoPart) {
    for (bool peerWrites : {true, false}) {
        SCOPED_TRACE(peerWrites);
        Linked l;
        // The file is large enough that the few passes made below cannot finish reading it.
        l.drive.Write("big", AllBytes(2000000));
        if (peerWrites) {
            // The block announces 200000 bytes and the path follows it directly. Just one data
            // block is sent after it, so the file stays unfinished.
            std::vector<std::uint8_t> open = LinkFileBlock{200000, 0, 0}.Bytes();
            const std::string path = "C:\\copy";
            open.insert(open.end(), path.begin(), path.end());
            l.a->Send(LinkMsg::OpenWriteRequest, open);
            l.a->Send(LinkMsg::WriteData, std::vector<std::uint8_t>(kLinkDataBlock, 'x'));
        } else {
            const std::string path = "C:\\big";
            l.a->Send(LinkMsg::OpenReadRequest, std::vector<std::uint8_t>(path.begin(), path.end()));
        }
        while (!l.b->Busy() && l.passes < 1000) l.Idle();
        ASSERT_TRUE(l.b->Busy());
        // A few more turns let the data already sent arrive and be written, without completing the
        // transfer.
        for (int i = 0; i < 3; ++i) l.Idle();
        ASSERT_TRUE(l.b->Busy());
        EXPECT_EQ(l.drive.Names().size(), peerWrites ? 2u : 1u);  // the part written aside
        // From here on only the serving side runs.
        const std::uint32_t minute = CommSecsToTicks(60);
        // The asking end gets no more turns, so nothing new reaches b while its clock runs. The
        // loop allows the whole minute and one tick more, then stops even if the transfer is still
        // open.
        for (std::uint32_t t = 0; t <= minute && l.b->Busy(); ++t) {
            l.b->Idle();
            l.Tick();
        }
        EXPECT_FALSE(l.b->Busy());
        EXPECT_EQ(l.b->TakeNotCopied(), std::vector<std::string>{peerWrites ? "C:\\copy" : "C:\\big"});
        // Taking the list also empties it, so a file is reported once.
        EXPECT_TRUE(l.b->TakeNotCopied().empty());
        EXPECT_EQ(l.drive.Names(), std::vector<std::string>{"big"});
    }
}

// Killed as soon as part of a file has crossed, as a crash of either copy of the program would leave it.
struct KilledMidway : Linked {
    void Progress(std::uint64_t done, std::uint64_t) override {
        // SIGKILL cannot be caught, so no destructor or handler gets to tidy up. Waiting for done
        // > 0 makes sure that part of the file has already crossed.
        if (done > 0) raise(SIGKILL);
    }
};

TEST(LinkClient, WhatAKilledCopyWroteAsideGoesAtTheNextStartAndAWholeOneIsOrdinary) {
    KilledMidway l;
    l.drive.MakeDirectory(".notes");
    // The notes directory is made before the names are recorded, so it belongs to the expected
    // state in both rounds.
    host::KeepUnfinishedWritesIn(l.drive.HostPath(".notes"));
    l.drive.Write("src.bin", AllBytes(200000));
    const std::vector<std::string> before = l.drive.Names();
    for (const bool download : {true, false}) {
        // The copy runs in a process of its own, as the kill would otherwise end the test. The
        // link in this process is untouched by it, and the second round starts from the same
        // connected state.
        test::RunAndKill(
            [&l, download] {
                (void)(download ? l.client.Download("C:\\src.bin", "C:\\got.bin")
                                : l.client.Upload("C:\\src.bin", "C:\\sent.bin"));
            },
            [] { return false; });
        // Something must be left over at this point, or the check after the clean-up would prove
        // nothing.
        EXPECT_NE(l.drive.Names(), before) << (download ? "download" : "upload") << " not caught midway";
        (void)host::FinishUnfinishedWrites();
        EXPECT_EQ(l.drive.Names(), before) << (download ? "download" : "upload");
    }
    // The setting is global and is cleared before the ordinary copies that follow.
    host::KeepUnfinishedWritesIn({});

    Linked whole;
    whole.drive.Write("src.bin", "data");
    ASSERT_TRUE(whole.client.Download("C:\\src.bin", "C:\\got.bin"));
    ASSERT_TRUE(whole.client.Upload("C:\\src.bin", "C:\\sent.bin"));
    // The mask can be read only by setting it, so it is set to 0 and put back at once.
    const mode_t mask = umask(0);
    umask(mask);
    // A finished file has the permissions of any newly made one: with a mask of 022 that is 0644.
    EXPECT_EQ(whole.drive.Mode("got.bin"), DEFFILEMODE & ~mask);
    EXPECT_EQ(whole.drive.Mode("sent.bin"), DEFFILEMODE & ~mask);
}

TEST(LinkClient, TreeRemovalRefusesRootsAndSparesWhatLinksLeadTo) {
    Linked l;
    l.drive.Write("keep/precious", "p");
    l.drive.Write("tree/a/b", "1");
    // Both links lead to things under keep. Removal has to delete the links themselves and not go
    // through them.
    l.drive.MakeLink("tree/a/outside", "../../keep");
    l.drive.MakeLink("tree/file-link", "../keep/precious");
    // Refused are an empty path, the root of a drive, a drive that is not served, and a file where
    // a directory is expected.
    for (const char* path : {"", "C:\\", "Q:\\tree", "C:\\keep\\precious"})
        EXPECT_FALSE(l.client.RemoveTree(path)) << path;
    EXPECT_TRUE(l.drive.Exists("keep/precious"));
    ASSERT_TRUE(l.client.RemoveTree("C:\\tree"));
    EXPECT_FALSE(l.drive.Exists("tree"));
    EXPECT_EQ(l.drive.Read("keep/precious"), "p");
}

TEST(LinkClient, AFileTooLargeForTheListingShowsAsThatMuchOrMore) {
    Linked l;
    l.drive.Write("big");
    // Resizing sets the length without writing the data. The size is beyond what 32 bits can hold.
    std::filesystem::resize_file(l.drive.HostPath("big"), 5'000'000'000);
    auto listing = l.client.List("C:\\", "big");
    ASSERT_TRUE(listing);
    ASSERT_EQ(listing->entries.size(), 1u);
    // The size is held at the limit of 2,097,152 times 1024, which is 2 to the power of 31 bytes,
    // and the sign in front tells that the real size may be greater.
    EXPECT_EQ(core::FormatSize(listing->entries.front().size), ">=2,097,152K");
}

TEST(LinkClient, ATreeCopyEitherWayPassesOverLinksToDirectoriesAndSaysSo) {
    Linked l;
    l.drive.Write("keep/precious", "p");
    l.drive.Write("tree/a/b", "1");
    l.drive.MakeLink("tree/a/outside", "../../keep");
    // This link leads back to the directory it lies in, so a copy that followed it would never
    // come to an end.
    l.drive.MakeLink("tree/loop", ".");
    l.drive.MakeLink("tree/file-link", "a/b");
    auto listing = l.client.List("C:\\tree\\a", "*.*");
    ASSERT_TRUE(listing);
    ASSERT_EQ(listing->entries.size(), 2u);
    for (const LinkListEntry& e : listing->entries) {
        // A link to a directory carries both flags, which lets the client pass it over without
        // asking again. The plain file carries neither.
        const int kinds = e.name == "outside" ? kLinkAttrSymlink | kLinkAttrDirectory : 0;
        EXPECT_EQ(e.attr & (kLinkAttrSymlink | kLinkAttrDirectory), kinds) << e.name;
    }
    using Skip = std::pair<LinkSkip, std::string>;
    ASSERT_TRUE(l.client.DownloadTree("C:\\tree", "C:\\copy"));
    // The order in which entries are listed is not part of what is tested, so the names are sorted
    // first.
    std::ranges::sort(l.skipped);
    EXPECT_EQ(l.skipped, (std::vector<Skip>{{LinkSkip::DirectoryLink, "C:\\tree\\a\\outside"},
                                            {LinkSkip::DirectoryLink, "C:\\tree\\loop"}}));
    l.skipped.clear();
    ASSERT_TRUE(l.client.UploadTree("C:\\tree", "C:\\sent"));
    std::ranges::sort(l.skipped);
    EXPECT_EQ(l.skipped, (std::vector<Skip>{{LinkSkip::DirectoryLink, "C:\\tree\\a\\outside"},
                                            {LinkSkip::DirectoryLink, "C:\\tree\\loop"}}));
    // a link to a file travels as the file
    for (std::string root : {"copy", "sent"}) {
        EXPECT_EQ(l.drive.Names(root), (std::vector<std::string>{"a", "file-link"})) << root;
        EXPECT_EQ(l.drive.Names(root + "/a"), (std::vector<std::string>{"b"})) << root;
        EXPECT_EQ(l.drive.Read(root + "/file-link"), "1") << root;
    }
    EXPECT_EQ(l.drive.Read("keep/precious"), "p");
}

TEST(LinkClient, AnExistingTargetIsReplacedOnlyWhenThePolicySaysSo) {
    struct Case {
        LinkExisting choice;
        bool replaced;
        LinkOutcome outcome;
    };
    // Skipping counts as done, since the user chose it, while stopping ends the call as aborted.
    // The old file survives in both cases.
    for (const Case c :
         {Case{LinkExisting::Replace, true, LinkOutcome::Done}, Case{LinkExisting::Skip, false, LinkOutcome::Done},
          Case{LinkExisting::Stop, false, LinkOutcome::Aborted}}) {
        Linked l;
        l.drive.Write("new", "fresh bytes");
        l.drive.Write("old-here", "old");
        l.drive.Write("old-there", "old");
        std::vector<LinkExistingFile> asked;
        // The policy is asked by the client for both directions, so an upload also needs the size
        // of the file at the other end.
        l.client.SetExistingPolicy([&](const LinkExistingFile& f) {
            asked.push_back(f);
            return c.choice;
        });
        const std::string expected = c.replaced ? "fresh bytes" : "old";
        EXPECT_EQ(l.client.Download("C:\\new", "C:\\old-here").outcome, c.outcome);
        EXPECT_EQ(l.drive.Read("old-here"), expected);
        EXPECT_EQ(l.client.Upload("C:\\new", "C:\\old-there").outcome, c.outcome);
        EXPECT_EQ(l.drive.Read("old-there"), expected);
        // what is passed over is shown, and nothing else
        EXPECT_EQ(l.skipped.size(), c.choice == LinkExisting::Skip ? 2u : 0u);
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[0].target, "C:\\old-here");
        EXPECT_EQ(asked[1].target, "C:\\old-there");
        for (const LinkExistingFile& f : asked) {
            // The sizes are those of "fresh bytes" and "old", which shows that source and target
            // are not mixed up.
            EXPECT_EQ(f.sourceSize, 11);
            EXPECT_EQ(f.targetSize, 3);
        }
        // an absent target is not asked about
        ASSERT_TRUE(l.client.Download("C:\\new", "C:\\absent"));
        ASSERT_TRUE(l.client.Upload("C:\\new", "C:\\absent-there"));
        // The count is still that of the two earlier questions.
        EXPECT_EQ(asked.size(), 2u);
        EXPECT_EQ(l.drive.Read("absent-there"), "fresh bytes");
    }
}

TEST(LinkClient, PeerNamesThatLeaveTheDirectoryAreRefused) {
    // Both kinds of slash and the colon are refused on any host, because a name from the peer
    // becomes part of a local path.
    for (const std::string& bad : std::vector<std::string>{"..", ".", "", "a\\b", "a/b", "c:x", "bell\x07"})
        EXPECT_FALSE(IsSafePeerName(bad)) << bad;
    for (std::string good : {".profile", "a b", "..x", "x.."}) EXPECT_TRUE(IsSafePeerName(good)) << good;
}

TEST(LinkClient, MadeDirectoriesKeepQuotedSemicolons) {
    Linked l;
    l.drive.MakeDirectory("base");
    // The semicolon separates names except within quotes, so this asks for two directories,
    // one;two and three.
    l.client.MakeDirectory("C:\\base", "\"one;two\";three");
    // IsDirectory may return no answer at all, and here that counts as a failure.
    ASSERT_TRUE(l.client.IsDirectory("C:\\base\\one;two").value_or(false));
    EXPECT_EQ(l.drive.Names("base"), (std::vector<std::string>{"one;two", "three"}));
    EXPECT_EQ(l.client.IsDirectory("C:\\base"), std::optional<bool>(true));
}

TEST(LinkClient, ListingsCutShortOrOfAFailedDriveAreIncomplete) {
    Linked l;
    for (int i = 0; i < 1600; ++i) l.drive.Write("many/f" + std::to_string(i), "");
    auto many = l.client.List("C:\\many", "*.*");
    ASSERT_TRUE(many);
    EXPECT_LE(many->entries.size(), kLinkMaxEntries);
    EXPECT_FALSE(many->complete);
    // A tree copy refuses an incomplete listing, since it would otherwise report success with
    // files missing.
    EXPECT_FALSE(l.client.DownloadTree("C:\\many", "C:\\copy"));
    auto none = l.client.List("C:\\nothing-here", "*.*");
    // A missing directory gives a listing that exists but is not complete, so a caller must look
    // at the flag and not just at whether there is a result.
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->complete);
    l.drive.Write("few/a", "1");
    auto few = l.client.List("C:\\few", "*.*");
    ASSERT_TRUE(few);
    EXPECT_TRUE(few->complete);
}

TEST(LinkClient, ANameTooLongForTheListingIsLeftOutAndTheListingIsNotWhole) {
    Linked l;
    l.drive.Write("odd/plain", "1");
    // Each control byte of the host name takes three characters here: 300 in all.
    std::ofstream(l.drive.HostPath("odd") + "/" + std::string(100, '\x01')) << "2";
    auto odd = l.client.List("C:\\odd", "*.*");
    ASSERT_TRUE(odd);
    ASSERT_EQ(odd->entries.size(), 1u);
    EXPECT_EQ(odd->entries[0].name, "plain");
    // The length of a name travels in one byte, which cannot hold 300. The file is left out, and
    // the flag is the sign of it.
    EXPECT_FALSE(odd->complete);
    EXPECT_FALSE(l.client.DownloadTree("C:\\odd", "C:\\copy"));
}

TEST(LinkClient, AListingCutAtTheByteLimitIsIncompleteWhateverItsCount) {
    // Long names fill the message before the entry limit. With one directory among the entries, the count field
    // (the index of the last entry) equals the number of files, so only the length tells.
    Linked l;
    l.drive.MakeDirectory("wide/sub");
    // Counting from 1000 keeps all names at 204 characters. With 21 fixed bytes each, 300 entries
    // would need 67500 bytes.
    for (int i = 0; i < 300; ++i) l.drive.Write("wide/" + std::string(200, 'n') + std::to_string(1000 + i), "");
    auto wide = l.client.List("C:\\wide", "*.*");
    ASSERT_TRUE(wide);
    EXPECT_LT(wide->entries.size(), 300u);
    EXPECT_FALSE(wide->complete);

    // A listing that the other computer ended a few bytes past its limit, as it does.
    constexpr std::size_t kEntries = 130, kFixed = 21, kHeader = 10;
    // This is what remains for the names once the header and the 130 fixed parts of 21 bytes, 2730
    // in all, are taken off.
    const std::size_t names = kLinkListingRoom + 5 - kHeader - kEntries * kFixed;
    // The last two header bytes are the count, low byte first, here 129.
    std::vector<std::uint8_t> data{0, 0, 0, 0, 1, 0, 0, 0, kEntries - 1, 0};
    for (std::size_t i = 0; i < kEntries; ++i) {
        // The remainder of the division is spread one byte at a time over the first entries, so
        // the total comes out exact.
        const std::size_t length = names / kEntries + (i < names % kEntries ? 1 : 0);
        data.insert(data.end(), 11, 'X');
        data.push_back(i == 0 ? kLinkAttrDirectory : 0);
        data.insert(data.end(), 8, 0);
        data.push_back(static_cast<std::uint8_t>(length));
        data.insert(data.end(), length, 'y');
    }
    ASSERT_EQ(data.size(), kLinkListingRoom + 5);
    auto cut = ParseListing(data, true);
    ASSERT_TRUE(cut);
    // A count of 129 is also what a whole listing of 129 files and one directory would carry, so
    // it cannot reveal the cut.
    EXPECT_EQ(cut->count, cut->entries.size() - 1);
    EXPECT_FALSE(cut->complete);
}

}  // namespace

namespace {

// A peer that answers every listing with the names it likes and every file with a few bytes: what a hostile or broken
// program at the other end could send.
struct HostilePeer : Ticking {
    // The far end is a bare link and not a session, so the loop waits for it to be connected
    // instead of idle.
    explicit HostilePeer(std::vector<std::pair<std::string, std::uint8_t>> names) : entries(std::move(names)) {
        while (!(a->Idle() && b->IsConnected()) && passes < 1000) Idle();
    }

    // Follows the layout that ParseListing reads: a header of 10 bytes, then for each entry 11 + 1
    // + 8 + 1 bytes and the name. Names must stay under 256 bytes for the length to fit. Files
    // raise the count and directories do not.
    std::vector<std::uint8_t> Listing() const {
        std::vector<std::uint8_t> data{0, 4, 0, 0, 0, 4, 0, 0, 0, 0};
        for (const auto& [name, attr] : entries) {
            data.insert(data.end(), 11, 'X');
            data.push_back(attr);
            data.insert(data.end(), 8, 0);
            data.push_back(static_cast<std::uint8_t>(name.size()));
            data.insert(data.end(), name.begin(), name.end());
            if (!(attr & kLinkAttrDirectory)) ++data[8];
        }
        return data;
    }

    bool Idle() override {
        const bool up = a->Idle();
        // All waiting messages are answered in one turn. The path asked for is never looked at, so
        // any file the client opens gets the same three bytes.
        while (auto m = b->Poll()) {
            if (m->type == static_cast<std::uint8_t>(LinkMsg::ListRequest)) {
                b->Send(Listing(), static_cast<std::uint8_t>(LinkMsg::Listing));
            } else if (m->type == static_cast<std::uint8_t>(LinkMsg::OpenReadRequest)) {
                // The announced size matches the data that follows, so the file itself is complete
                // and the name alone can make the copy fail.
                b->Send(LinkFileBlock{3, 0, 0}.Bytes(), static_cast<std::uint8_t>(LinkMsg::FileInfo));
                b->Send(std::vector<std::uint8_t>{'b', 'a', 'd'}, static_cast<std::uint8_t>(LinkMsg::FileData));
            }
        }
        Tick();
        return up;
    }
    void PeerError(std::uint16_t) override {}

    std::unique_ptr<Link> b = Link::Open(lineB, 40960, 4096, 2048, true);
    LinkClient client{*a, *this};
    std::vector<std::pair<std::string, std::uint8_t>> entries;
};

TEST(LinkClient, AHostilePeersListingNeverLeadsATreeCopyOutOfItsDirectory) {
    constexpr std::uint8_t kFile = 0, kDir = kLinkAttrDirectory;
    const std::vector<std::pair<std::string, std::uint8_t>> cases{
        {"../x", kFile}, {"..", kDir},         {"../up", kDir},  {"a/b", kFile},
        {"c:x", kFile},  {"..\\..\\x", kFile}, {"C:\\x", kFile}, {"", kFile},
    };
    for (const auto& hostile : cases) {
        // The good entry stands first, so the copy is already under way when the bad name is met.
        HostilePeer peer({{"fine", kFile}, hostile});
        // The target lies two levels down, so that a name climbing one level would show in the
        // directory in, and one climbing two levels in the root of the drive.
        peer.drive.MakeDirectory("in/copy");
        const LinkCopyResult r = peer.client.DownloadTree("C:\\there", "C:\\in\\copy");
        EXPECT_EQ(r.outcome, LinkOutcome::Failed) << hostile.first;
        EXPECT_EQ(peer.drive.Names(), (std::vector<std::string>{"in"})) << hostile.first;
        EXPECT_EQ(peer.drive.Names("in"), (std::vector<std::string>{"copy"})) << hostile.first;
        // What came before the bad name arrived whole; nothing else was written anywhere.
        EXPECT_EQ(peer.drive.Names("in/copy"), (std::vector<std::string>{"fine"})) << hostile.first;
        EXPECT_EQ(peer.drive.Read("in/copy/fine"), "bad") << hostile.first;
    }
}

}  // namespace
