#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "archives/archive_reading.h"
#include "archives/archive_search.h"
#include "core/time/dates.h"
#include "tests/support/archives/listed_entries.h"
#include "tests/support/host/outside_program.h"
#include "tests/support/host/scoped_time_zone.h"
#include "tests/support/host/temp_drive.h"

namespace archives {
namespace {

using test::Listed;

// Names as the archiver's own listing gives them, one a line, with "/" between the parts.
std::set<std::string> Lines(const std::string& text) {
    std::set<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        for (char& c : line) c = c == '\\' ? '/' : c;
        if (!line.empty()) lines.insert(line);
    }
    return lines;
}

std::set<std::string> Names(const std::set<Listed>& entries) {
    std::set<std::string> names;
    for (const auto& [name, size] : entries) names.insert(name);
    return names;
}

struct Judge {
    std::string_view archive;
    std::string_view sign;
    std::string_view pack;  // run in src/, packing into ../<archive>
    std::string_view list;  // run at the root, giving the names
};

const std::string kLongDir = std::string(60, 'd') + "/" + std::string(60, 'e') + "/" + std::string(20, 'f');
const std::string kLongName = kLongDir + "/" + std::string(9, 'n') + ".txt";  // 161 characters, past ustar's name

const Judge kJudges[] = {
    {"x.zip", "ZIP:", "zip -qr ../x.zip a.txt sub", "zipinfo -1 x.zip"},
    // A comment as long as the format allows, and one past that, which leaves only the local headers to be read.
    {"c.zip", "ZIP:", "zip -qr ../c.zip a.txt sub && head -c 65535 /dev/zero | tr '\\0' c | zip -qz ../c.zip",
     "zipinfo -1 c.zip"},
    {"e.zip", "ZIP:", "zip -qr - a.txt sub > ../e.zip && head -c 70000 /dev/zero >> ../e.zip", "zipinfo -1 e.zip"},
    {"x.tar", "TAR:", "tar --format=gnu -cf ../x.tar a.txt sub", "tar tf x.tar"},
    {"u.tar", "TAR:", "tar --format=ustar -cf ../u.tar a.txt sub long", "tar tf u.tar"},
    {"p.tar", "TAR:", "tar --format=pax -cf ../p.tar a.txt sub long", "tar tf p.tar"},
    {"g.tar", "TAR:", "tar --format=gnu -cf ../g.tar long links", "tar tf g.tar"},
    {"x.arj", "ARJ:", "arj a -r ../x.arj a.txt sub > /dev/null", "arj v x.arj | sed -n 's/^[0-9][0-9][0-9]) //p'"},
    {"x.arc", "ARC:", "arc a ../x.arc a.txt sub/b.bin > /dev/null",
     "arc l x.arc | sed -n '3,/^ *====/p' | sed '$d' | awk '{print $1}'"},
    {"x.lzh", "LHA:", "jlha a ../x.lzh a.txt sub/b.bin > /dev/null", "jlha l x.lzh | awk '/^\\[/ {print $NF}'"},
    {"x.cab", "CAB:", "gcab -c ../x.cab a.txt sub/b.bin", "gcab -l x.cab | awk '{print $1}'"},
};

class OutsideArchivers : public testing::Test {
protected:
    OutsideArchivers() {
        drive.Write("src/a.txt", "hello\n");
        drive.Write("src/sub/b.bin", std::string(3000, 'b'));
        drive.Write("src/sub/deeper/c", std::string(70000, 'c'));
        drive.Write("src/long/" + kLongName, "long\n");
        drive.MakeLink("src/links/far", "../long/" + kLongName);
    }

    test::TempDrive drive;
};

TEST_F(OutsideArchivers, ArchivesListAsTheirOwnArchiversListThem) {
    for (const Judge& judge : kJudges) {
        SCOPED_TRACE(judge.archive);
        test::RunShell(judge.pack, drive.HostPath("src"));
        const test::ArchiveListing ours = test::ListArchive("C:\\" + std::string(judge.archive));
        EXPECT_EQ(ours.outcome, ReadOutcome::Listed);
        EXPECT_EQ(ours.sign, judge.sign);
        EXPECT_GE(ours.entries.size(), 2u);
        EXPECT_EQ(Names(ours.entries), Lines(test::RunShell(judge.list, drive.HostPath())));
        for (const auto& [name, size] : ours.entries) {
            const std::uint64_t expected = name.ends_with("a.txt")   ? 6
                                           : name.ends_with("b.bin") ? 3000
                                           : name.ends_with("/c")    ? 70000
                                                                     : size;
            EXPECT_EQ(size, expected) << name;
        }
    }
}

// Some formats keep Unix seconds and others a local DOS date and time: each entry shows the time that its file shows
// on the disk, also away from UTC.
TEST_F(OutsideArchivers, EntriesCarryTheirFilesLocalModificationTime) {
    const test::ScopedTimeZone zone("XST-3");
    test::RunShell("touch -d @981173106 a.txt", drive.HostPath("src"));  // 3 February 2001, 04:05:06 UTC
    for (const Judge& judge : kJudges) {
        // gcab writes the time in UTC where the format keeps local time.
        if (judge.pack.find("a.txt") == std::string_view::npos || judge.sign == "CAB:") continue;
        SCOPED_TRACE(judge.archive);
        test::RunShell(judge.pack, drive.HostPath("src"));
        std::optional<core::PackedTime> stamp;
        ReadArchive("C:\\" + std::string(judge.archive), [&](const ArcEntry& entry) {
            if (entry.name == "a.txt") stamp = entry.dateTime;
            return true;
        });
        EXPECT_EQ(stamp, core::PackTime({2001, 2, 3, 7, 5, 6}));
    }
}

TEST_F(OutsideArchivers, ArchiveThatBeginsAsAProgramWouldIsStillFound) {
    test::RunShell("printf 'MZ' > MZ.TXT && tar cf ../mz.tar MZ.TXT a.txt", drive.HostPath("src"));
    const test::ArchiveListing listing = test::ListArchive("C:\\mz.tar");
    EXPECT_EQ(listing.sign, "TAR:");
    EXPECT_EQ(listing.entries, (std::set<Listed>{{"MZ.TXT", 2}, {"a.txt", 6}}));
}

TEST_F(OutsideArchivers, FindFilesReadsEntriesAsProgramPaths) {
    test::RunShell("zip -qr ../x.zip a.txt sub", drive.HostPath("src"));
    std::set<std::pair<std::string, std::int64_t>> found;
    TArchiveSearch().ReadEntries("C:\\x.zip", [&](const fileops::ArchivedEntry& entry) {
        found.emplace(entry.path, entry.size);
        EXPECT_EQ(entry.attr.Has(host::FileAttr::Directory), entry.path.ends_with('\\')) << entry.path;
        return entry.path != "\\sub\\b.bin";
    });
    EXPECT_TRUE(found.contains({"\\a.txt", 6}));
    EXPECT_TRUE(found.contains({"\\sub\\b.bin", 3000}));
    EXPECT_FALSE(found.contains({"\\sub\\deeper\\c", 70000}));  // after the visitor said to stop
}

TEST_F(OutsideArchivers, GzipFileListsThePackedFileWithItsSize) {
    test::RunShell("gzip -k sub/b.bin && cp a.txt notes && gzip -n notes && tar -czf ../t.tgz a.txt",
                   drive.HostPath("src"));
    const test::ArchiveListing stored = test::ListArchive("C:\\src\\sub\\b.bin.gz");
    EXPECT_EQ(stored.sign, "TGZ:");
    EXPECT_EQ(stored.entries, (std::set<Listed>{{"b.bin", 3000}}));
    // Without a stored name, the file's own name without ".gz", as gzip itself would unpack it.
    EXPECT_EQ(test::ListArchive("C:\\src\\notes.gz").entries, (std::set<Listed>{{"notes", 6}}));
    EXPECT_EQ(test::ListArchive("C:\\t.tgz").entries, (std::set<Listed>{{"t.tar", 10240}}));
}

// A header time of 0 is none, as tar's gzip leaves it; the packed file then has the time of the file that holds it,
// as gzip itself gives it, and never 1980.
TEST_F(OutsideArchivers, GzipFileWithoutATimeHasTheTimeOfItsFile) {
    test::RunShell(
        "touch -d '2001-02-03 04:05:06' a.txt && gzip -k a.txt && tar -czf ../t.tgz a.txt && "
        "touch -d '2002-03-04 05:06:08' ../t.tgz",
        drive.HostPath("src"));
    const auto timeOf = [](std::string_view archive) {
        core::PackedTime time{};
        ReadArchive(archive, [&](const ArcEntry& entry) {
            time = entry.dateTime;
            return false;
        });
        return time;
    };
    EXPECT_EQ(timeOf("C:\\src\\a.txt.gz"), core::PackTime({2001, 2, 3, 4, 5, 6}));
    EXPECT_EQ(timeOf("C:\\t.tgz"), core::PackTime({2002, 3, 4, 5, 6, 8}));
}

// Truncated or changed anywhere, what the archivers made lists what it can and ends: no crash, endless or huge listing.
TEST_F(OutsideArchivers, DamagedArchivesEndInAListingOrDamage) {
    test::RunShell("rm -r sub/deeper", drive.HostPath("src"));
    for (const Judge& judge : kJudges) {
        SCOPED_TRACE(judge.archive);
        test::RunShell(judge.pack, drive.HostPath("src"));
        const std::string bytes = drive.Read(judge.archive);
        if (bytes.size() > 60000) continue;  // the long comments say nothing more here
        const std::size_t whole = test::ListArchiveBytes(bytes).entries.size();
        ASSERT_GE(whole, 2u);
        for (std::size_t length = 0; length < bytes.size(); length += 1 + length / 256) {
            ASSERT_LE(test::ListArchiveBytes(bytes.substr(0, length)).entries.size(), whole + 1) << length;
        }
        for (std::size_t at = 0; at < bytes.size(); at += 1 + at / 256) {
            for (const char value : {'\0', '\xFF', '\x7F'}) {
                std::string changed = bytes;
                changed[at] = value;
                ASSERT_LE(test::ListArchiveBytes(changed).entries.size(), 2 * whole + 2) << at;
            }
        }
    }
}

}  // namespace
}  // namespace archives
