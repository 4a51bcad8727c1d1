/*
 * Runs a DirectoryVolume over a throw-away host directory and compares its answers with what the
 * host really holds. The fixture gives two views of that directory: `drive` sets up and inspects
 * files by their host names, while `volume` acts on them through the interface under test. Files
 * that `volume` opens are written, copied and closed through their own handles, and much of what
 * is checked concerns what other names in the directory show before, during and after the close. A
 * full disk is played by a process-wide limit on file size, held for one expression at a time.
 */
#include "host/files/native/directory_volume.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <map>

#include "host/files/native/whole_file.h"
#include "host/text/names.h"
#include "tests/support/host/little_memory.h"
#include "tests/support/host/outside_program.h"
#include "tests/support/host/temp_drive.h"

namespace host {
namespace {

using Names = std::vector<std::string>;

// Makes writes beyond a size fail, as on a full disk.
class SizeLimit {
public:
    // Only the soft limit is lowered. The hard one stays as it was, since a process without
    // privileges could not raise it again afterwards.
    explicit SizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        const rlimit limit{bytes, before_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The old limit comes back before the old handler, so that no write can meet the lowered limit
    // while SIGXFSZ has its default action, which ends the process.
    ~SizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, handler_);
    }

private:
    rlimit before_;
    // This initializer runs before the constructor's body, so the signal is already ignored when
    // the limit takes effect. A write beyond it then returns an error instead of killing the test.
    sighandler_t handler_ = std::signal(SIGXFSZ, SIG_IGN);
};

class HostDirectory : public testing::Test {
protected:
    FilePtr Open(std::string_view path, OpenMode mode) {
        auto file = volume.Open(path, mode);
        EXPECT_TRUE(file) << path;
        return *std::move(file);
    }

    // The status covers the close as well as the writing, because a replacement can still fail
    // there.
    Status Replace(std::string_view path, std::string_view contents) {
        const auto file = volume.Open(path, OpenMode::Replace);
        return file ? WriteAllAndClose(**file, contents) : file.Error();
    }

    // Goes on until a step copies nothing and never asks for the source's size. Both offsets
    // advance by what the step reports, not by the 4096 asked for. An ASSERT that fails here ends
    // this copy only, not the test that called it.
    static void Copy(File& source, File& target) {
        for (std::int64_t done = 0;;) {
            const CopyStep step = target.CopyFrom(source, done, done, 4096);
            ASSERT_EQ(step.readError, DosError::None);
            ASSERT_EQ(step.writeError, DosError::None);
            if (step.copied == 0) return;
            done += step.copied;
        }
    }

    FileInfo Info(std::string_view path) { return *volume.Info(path, Links::Keep); }

    test::TempDrive drive;
    // Declared after `drive`, whose path it takes, and so destroyed before it.
    DirectoryVolume volume{drive.HostPath()};
};

TEST_F(HostDirectory, EveryListedNameOpensItsOwnFile) {
    const Names names{"File", "file", "foo", "foo.", "a\\b", "x?y", " ", "nul", "中文", "\xFF\xFE", "...", "¤41"};
    // Each file holds its own name, so an entry that opened a neighbour, such as "file" for "File"
    // or "foo" for "foo.", would show the wrong contents.
    for (const std::string& name : names) drive.Write(name, name);

    const auto listing = volume.List("", ListDetail::Full);
    ASSERT_EQ(listing->size(), names.size());
    for (const DirEntry entry : *listing) {
        const auto place = TheDrives().Resolve(entry.name);
        EXPECT_EQ(*ReadAll(*Open(place->path, OpenMode::Read)), ToHostName(entry.name));
    }
}

TEST_F(HostDirectory, ListsKindsAndAttributesWithTheParentFirst) {
    drive.Write("d/.hidden");
    drive.Write("d/script", "#!");
    drive.SetMode("d/script", 0555);
    drive.MakeDirectory("d/sub");
    drive.MakeLink("d/to-sub", "sub");
    drive.MakeLink("d/dangling", "nowhere");
    drive.MakeFifo("d/fifo");

    for (ListDetail detail : {ListDetail::Full, ListDetail::Names}) {
        const auto listing = volume.List("d", detail);
        EXPECT_TRUE((*listing)[0].IsParent());
        std::map<std::string_view, DirEntry> entries;
        // The keys are views of names in the listing, which therefore has to outlive the map.
        for (const DirEntry entry : *listing) entries[entry.name] = entry;
        // Six entries made above and the parent.
        EXPECT_EQ(entries.size(), 7u);
        EXPECT_TRUE(entries[".hidden"].attr.Has(FileAttr::Hidden));
        EXPECT_TRUE(entries["sub"].IsSubdirectory());
        EXPECT_TRUE(entries["to-sub"].attr.Has(FileAttr::Directory));
        // A link to a directory carries the Directory attribute but does not count as a
        // subdirectory, so code that asks IsSubdirectory() stays out of it.
        EXPECT_FALSE(entries["to-sub"].IsSubdirectory());
        EXPECT_EQ(entries["dangling"].kind, FileKind::Link);
        EXPECT_EQ(entries["fifo"].kind, FileKind::Special);
        if (detail == ListDetail::Full) {
            EXPECT_TRUE(entries["script"].executable && entries["script"].attr.Has(FileAttr::ReadOnly));
        }
    }
    EXPECT_EQ(volume.List("missing", ListDetail::Full).Error(), DosError::PathNotFound);
    EXPECT_EQ(volume.List("d\\fifo", ListDetail::Full).Error(), DosError::PathNotFound);
}

TEST_F(HostDirectory, ALargeListingGivesEachFileItsOwnSize) {
    constexpr int kFiles = 2000;
    const std::string padding(100, 'x');
    // Sizes run from 0 to 49 and start over, so a size that slipped to the next entry would show.
    // File 1234 gets 34 bytes.
    for (int i = 0; i < kFiles; ++i) drive.Write(std::to_string(i) + padding, std::string(i % 50, 'y'));

    const auto listing = volume.List("", ListDetail::Full);
    ASSERT_EQ(listing->size(), std::size_t{kFiles});
    // stoi stops at the first x of the padding, which leaves the number: "1234xxx..." gives 1234,
    // and 1234 % 50 is 34.
    for (const DirEntry entry : *listing) ASSERT_EQ(entry.size, std::stoi(std::string(entry.name)) % 50);
}

TEST_F(HostDirectory, AListingTooLargeForTheMemoryLeftIsAnError) {
    if (!test::kAddressSpaceCanRunOut) GTEST_SKIP() << "the heap has no limit to run into here";
    constexpr int kFiles = 4000;
    const std::string padding(200, 'x');
    for (int i = 0; i < kFiles; ++i) drive.Write(std::to_string(i) + padding);
    // In this style the child starts the test program anew and runs this test from its beginning,
    // so it makes its own drive and files before it reaches the statement below.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto refused = [&] {
        const auto listing = volume.List("", ListDetail::Names);
        return !listing && listing.Error() == DosError::OutOfMemory;
    };
    EXPECT_EXIT(test::RunWithLittleMemoryLeft(refused), testing::ExitedWithCode(0), "");
}

TEST_F(HostDirectory, KnowsMountPoints) {
    drive.MakeDirectory("plain");
    EXPECT_FALSE(Info("plain").mountPoint);
    EXPECT_TRUE(DirectoryVolume("/").Info("proc", Links::Keep)->mountPoint);
}

TEST_F(HostDirectory, OpensOnlyRegularFilesAndNeverWaits) {
    // A plain open of a fifo for reading waits until somebody writes to it, so a volume that did
    // that would hang here instead of failing.
    drive.MakeFifo("fifo");
    drive.MakeLink("device", "/dev/null");
    drive.MakeDirectory("dir");
    for (const char* name : {"fifo", "device", "dir"}) {
        for (OpenMode mode : {OpenMode::Read, OpenMode::ReadWrite, OpenMode::Create, OpenMode::Replace}) {
            EXPECT_EQ(volume.Open(name, mode).Error(), DosError::AccessDenied) << name;
        }
    }
}

TEST_F(HostDirectory, APrivateFileIsNeverMadeThroughAPlantedLink) {
    // The link's target does not exist. A create that followed the link would make "victim" and
    // report success.
    drive.MakeLink("planted", "victim");
    EXPECT_EQ(volume.Open("planted", OpenMode::CreatePrivate).Error(), DosError::FileExists);
    Open("secret", OpenMode::CreatePrivate);
    EXPECT_EQ(drive.Mode("secret"), 0600u);
}

// Both ways: without a name where the file system allows, else under a hidden one beside it.
TEST_F(HostDirectory, AWholeFileHasNoNameUntilItIsClosedAndNeverTakesOneThatIsTaken) {
    for (const WholeFileWay way : {WholeFileWay::Best, WholeFileWay::Hidden}) {
        SCOPED_TRACE(static_cast<int>(way));
        (void)test::RunShell("rm -rf * .[!.]*", drive.HostPath());
        // Returns the file still open, so that the caller decides whether it is closed, raced or
        // dropped.
        auto Written = [&](std::string_view path, std::string_view contents) {
            auto file = OpenWhole(drive.HostPath(path), way);
            EXPECT_TRUE(file);
            EXPECT_TRUE((*file)->WriteAt(0, {reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size()}));
            return *std::move(file);
        };
        FilePtr file = Written("new", "whole");
        // Until the close, the hidden way shows one name in the directory and the best way none.
        EXPECT_EQ(drive.Names().size(), way == WholeFileWay::Best ? 0u : 1u);
        EXPECT_TRUE(file->Close());
        EXPECT_EQ(drive.Read("new"), "whole");

        EXPECT_EQ(volume.Open("new", OpenMode::CreateWhole).Error(), DosError::FileExists);
        drive.MakeLink("dangling", "nowhere");
        EXPECT_EQ(OpenWhole(drive.HostPath("dangling"), way).Error(), DosError::FileExists);

        file = Written("raced", "mine");
        // The name was free when the file was opened and is taken now, so only the check made in
        // the close can notice it.
        drive.Write("raced", "theirs");
        EXPECT_EQ(file->Close().Error(), DosError::FileExists);
        EXPECT_EQ(drive.Read("raced"), "theirs");

        (void)Written("dropped", "half");
        // The file "dropped" was destroyed without a close, and neither its name nor a hidden one
        // may remain.
        EXPECT_EQ(drive.Names(), (Names{"dangling", "new", "raced"}));

        // Replacing, it takes the place of a file, or of a link itself, and only in its close.
        for (const std::string_view name : {"new", "dangling"}) {
            auto successor = OpenWhole(drive.HostPath(name), way, WholeFilePlace::Replacing);
            ASSERT_TRUE(successor);
            EXPECT_TRUE((*successor)->WriteAt(0, std::vector<std::uint8_t>(3, 'r')));
            EXPECT_EQ(drive.Names().size(), way == WholeFileWay::Best ? 3u : 4u);
            EXPECT_TRUE((*successor)->Close());
            EXPECT_EQ(drive.Read(name), "rrr");
        }
        EXPECT_FALSE(drive.IsLink("dangling"));
        auto dropped = OpenWhole(drive.HostPath("raced"), way, WholeFilePlace::Replacing);
        EXPECT_TRUE((*dropped)->WriteAt(0, std::vector<std::uint8_t>(3, 'r')));
        // Destroyed without Close(), the successor must leave the old file in place.
        dropped->reset();
        EXPECT_EQ(drive.Read("raced"), "theirs");
        EXPECT_EQ(drive.Names(), (Names{"dangling", "new", "raced"}));
    }
}

TEST_F(HostDirectory, ReadOnlyIsTheOwnersWriteBitAlone) {
    drive.Write("f", "kept");
    drive.SetMode("f", 0775);
    ASSERT_TRUE(volume.SetAttributes("f", {FileAttr::ReadOnly, FileAttr::Hidden}));
    // Of 0775 only the owner's bit 0200 goes, which gives 0575; the group keeps its write bit.
    // Hidden is accepted but has no place in the mode.
    EXPECT_EQ(drive.Mode("f"), 0575u);
    // The host decides an unlink by the directory's permissions, not the file's, so this refusal
    // has to come from the volume.
    EXPECT_EQ(volume.Erase("f", EraseMode::SpareReadOnly).Error(), DosError::AccessDenied);
    EXPECT_EQ(volume.Open("f", OpenMode::Create).Error(), DosError::AccessDenied);
    EXPECT_EQ(Replace("f", "").Error(), DosError::AccessDenied);

    drive.MakeLink("link", "f");
    EXPECT_TRUE(volume.Erase("link", EraseMode::SpareReadOnly));
    EXPECT_EQ(drive.Read("f"), "kept");
    EXPECT_TRUE(volume.Erase("f", EraseMode::EvenReadOnly));
    EXPECT_EQ(drive.Names(), Names{});
}

TEST_F(HostDirectory, RenameReplacesOnlyWhenAsked) {
    drive.Write("a", "first");
    drive.Write("A", "second");
    drive.MakeHardLink("twin", "a");
    drive.MakeLink("dangling", "nowhere");
    // "twin" is the same file as "a", a case in which POSIX rename() does nothing and reports
    // success. "dangling" looks absent to a check that follows links.
    for (const char* taken : {"A", "twin", "dangling"}) {
        EXPECT_EQ(volume.Rename("a", volume, taken, RenameMode::NeverReplace).Error(), DosError::FileExists);
    }
    ASSERT_TRUE(volume.Rename("a", volume, "A", RenameMode::Replace));
    EXPECT_EQ(drive.Read("A"), "first");

    DirectoryVolume other("/proc");
    EXPECT_EQ(volume.Rename("A", other, "x", RenameMode::NeverReplace).Error(), DosError::OtherFileSystem);
}

TEST_F(HostDirectory, ACopyKeepsHolesModeAndExactTime) {
    // 5 GiB, past what 32 bits can hold. The file is cut at 10 GiB, so its three bytes of data
    // have a hole on either side.
    constexpr std::int64_t kMiddle = std::int64_t{5} << 30;
    constexpr FileTime kTime{1'234'567'890, 123'456'789};
    const std::array<std::uint8_t, 3> data{1, 2, 3};
    {
        const FilePtr file = Open("sparse", OpenMode::Create);
        ASSERT_TRUE(file->WriteAt(kMiddle, data) && file->Truncate(kMiddle * 2) && file->SetModified(kTime));
    }
    drive.SetMode("sparse", 04751);

    const FilePtr source = Open("sparse", OpenMode::Read);
    const FilePtr target = Open("copy", OpenMode::CreatePrivate);
    Copy(*source, *target);
    std::array<std::uint8_t, 3> copied{};
    // Metadata comes after the data, because a later write would change the time and may clear the
    // set-user-ID bit of 04751.
    ASSERT_TRUE(target->ReadAt(kMiddle, copied) && target->SetMetadata(*source->Info()) && target->Close());

    EXPECT_EQ(copied, data);
    EXPECT_EQ(Info("copy").size, kMiddle * 2);
    EXPECT_EQ(Info("copy").modified, kTime);
    EXPECT_EQ(drive.Mode("copy"), 04751u);
    struct stat status;
    ASSERT_EQ(stat(drive.HostPath("copy").c_str(), &status), 0);
    // st_blocks counts units of 512 bytes, so the bound is about 5 MB. With its holes filled the
    // copy would take 20,971,520 of them.
    EXPECT_LT(status.st_blocks, 10'000);
}

TEST_F(HostDirectory, ACopyReadsToTheRealEndWhateverTheSizeWas) {
    drive.Write("log", "old");
    const FilePtr source = Open("log", OpenMode::Read);
    const std::string grown(10'000, 'n');
    // The source was opened when it had 3 bytes and has 10,000 by the time it is copied.
    drive.Write("log", grown);
    Copy(*source, *Open("copy", OpenMode::Create));
    EXPECT_EQ(drive.Read("copy"), grown);

    // Files in /proc report a size of 0 and still have contents.
    drive.MakeLink("version", "/proc/version");
    Copy(*Open("version", OpenMode::Read), *Open("copy", OpenMode::Create));
    EXPECT_EQ(drive.Read("copy"), drive.Read("version"));
}

TEST_F(HostDirectory, ACopyBlamesAFullDiskOnTheTarget) {
    drive.Write("source", "data");
    const FilePtr source = Open("source", OpenMode::Read);
    const FilePtr target = Open("target", OpenMode::Create);
    // The temporary limit lives until the end of the whole declaration, so it covers the copy and
    // is gone before the checks.
    const CopyStep step = (SizeLimit(0), target->CopyFrom(*source, 0, 0, 100));
    EXPECT_EQ(step.readError, DosError::None);
    EXPECT_EQ(step.writeError, DosError::DiskFull);
}

TEST_F(HostDirectory, ReplacingKeepsLinksModeAndOwner) {
    drive.Write("real/script", "old contents");
    drive.SetMode("real/script", 0750);
    if (geteuid() == 0) {
        // Only root may give a file away, so only then is there a foreign owner to keep.
        ASSERT_EQ(chown(drive.HostPath("real/script").c_str(), 1234, 5678), 0);
    }
    drive.MakeLink("link", "real/script");
    const auto permissions = Info("real\\script").permissions;

    ASSERT_TRUE(Replace("link", "new"));
    EXPECT_EQ(drive.Read("real/script"), "new");
    // With a second hard link the new contents must go into the same file; a new one put in its
    // place would leave "twin" with the old text.
    drive.MakeHardLink("twin", "real/script");
    ASSERT_TRUE(Replace("link", "v3"));
    EXPECT_EQ(drive.Read("twin"), "v3");

    EXPECT_TRUE(drive.IsLink("link"));
    EXPECT_EQ(Info("real\\script").permissions, permissions);
    EXPECT_EQ(drive.Names("real"), Names{"script"});
}

TEST_F(HostDirectory, ReplacingWorksInADirectoryThatAdmitsNoSibling) {
    drive.Write("locked/f", "old");
    // No new file can be made beside "f" now, so the replacement has to do without one.
    drive.SetMode("locked", 0555);
    ASSERT_TRUE(Replace("locked\\f", "new"));
    EXPECT_EQ(drive.Read("locked/f"), "new");
}

TEST_F(HostDirectory, AFailedOrAbandonedReplacementLeavesTheOldFile) {
    const std::vector<std::uint8_t> large(1000, 'n');
    drive.Write("f", "old");
    // The handle is a temporary that dies at the end of this statement without Close(), which
    // abandons the replacement.
    ASSERT_TRUE(Open("f", OpenMode::Replace)->WriteAt(0, large));
    EXPECT_EQ(drive.Read("f"), "old");

    const FilePtr careless = Open("f", OpenMode::Replace);
    EXPECT_FALSE((SizeLimit(100), careless->WriteAt(0, large)));
    // The limit is already lifted here. The close still reports the write that failed, and does
    // not put a partial file in place.
    EXPECT_EQ(careless->Close().Error(), DosError::DiskFull);
    EXPECT_EQ(drive.Read("f"), "old");

    drive.MakeHardLink("twin", "f");
    const FilePtr inPlace = Open("f", OpenMode::Replace);
    ASSERT_TRUE(inPlace->WriteAt(0, large));
    // The write above succeeded without touching "f", whose second link rules out a swap. The
    // close is what fills it, and when 1000 bytes meet the limit of 100 the old 3 must still be
    // there afterwards.
    EXPECT_EQ((SizeLimit(100), inPlace->Close()).Error(), DosError::DiskFull);
    EXPECT_EQ(drive.Read("f"), "old");
    EXPECT_EQ(drive.Names(), (Names{"f", "twin"}));
}

}  // namespace
}  // namespace host
