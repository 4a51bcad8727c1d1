#include "archives/drive/unpack_staging.h"

#include <gtest/gtest.h>

#include "core/files/directories.h"
#include "host/process/instance_number.h"
#include "tests/support/host/temp_drive.h"

namespace archives {
namespace {

struct LinkCase {
    std::string_view contents;
    int depth;  // of the directory that holds the link, below the target
    bool inside;
};

const LinkCase kLinks[] = {
    {"sub/x", 0, true},
    {"./x", 0, true},
    {"../x", 1, true},
    {"../../x", 1, false},
    {"..", 0, false},
    {"../../../outside", 2, false},
    {"/elsewhere", 3, false},
    {"", 0, false},
    // After a name, ".." climbs from wherever that name leads.
    {"sub/../x", 0, false},
    {"sub/..", 5, false},
    {"..//..//x", 2, true},
};

TEST(UnpackStaging, ALinkStaysInsideOnlyWhenItNeverClimbsAboveTheTarget) {
    for (const LinkCase& link : kLinks) {
        EXPECT_EQ(LinkStaysInside(link.contents, link.depth), link.inside) << link.contents << " at " << link.depth;
    }
}

TEST(UnpackStaging, LinksThatLeadOutAreDroppedAndTheRestStay) {
    test::TempDrive drive;
    drive.Write("stage/d/sub/x", "x");
    drive.MakeLink("stage/d/fine", "sub/x");
    drive.MakeLink("stage/d/sub/up", "../fine");
    drive.MakeLink("stage/d/out", "../../x");
    drive.MakeLink("stage/abs", "/etc/passwd");
    const std::vector<std::string> dropped = DropEscapingLinks("C:\\stage");
    EXPECT_EQ(dropped.size(), 2U);
    EXPECT_EQ(drive.Names("stage"), (std::vector<std::string>{"d"}));
    EXPECT_EQ(drive.Names("stage/d"), (std::vector<std::string>{"fine", "sub"}));
    EXPECT_TRUE(drive.IsLink("stage/d/sub/up"));

    // The staged tree goes whole, and no link is followed on the way.
    drive.Write("kept/file", "kept");
    drive.MakeLink("stage/d/kept", "../../kept");
    RemoveStagedTree("C:\\stage");
    EXPECT_FALSE(drive.Exists("stage"));
    EXPECT_EQ(drive.Read("kept/file"), "kept");
}

// An instance that ended before it could put its entries in place left its hidden directories; only those go.
TEST(UnpackStaging, AStartRemovesWhatAnInstanceThatIsNoMoreLeftUnplaced) {
    test::TempDrive drive;
    core::Directories().start = "C:\\qv";
    const std::optional<host::InstanceNumber> live = host::InstanceNumber::Claim();
    ASSERT_TRUE(live);
    int dead = live->Value() + 1;
    while (host::InstanceNumber::IsLive(dead)) ++dead;
    drive.Write("out/.qv-unpack-1/half", "half");
    drive.Write("out/.qv-unpack-2/whole", "whole");
    drive.Write("out/mine/keep", "keep");
    drive.Write("qv/QV" + std::to_string(dead) + ".UNP", "S\tC:\\out\\.qv-unpack-1\nS\tC:\\out\\mine\n");
    drive.Write("qv/QV" + std::to_string(live->Value()) + ".UNP", "S\tC:\\out\\.qv-unpack-2\n");
    RemoveAbandonedUnpacks();
    EXPECT_EQ(drive.Names("out"), (std::vector<std::string>{".qv-unpack-2", "mine"}));
    EXPECT_EQ(drive.Names("qv"), std::vector<std::string>{"QV" + std::to_string(live->Value()) + ".UNP"});
}

}  // namespace
}  // namespace archives
