#include "archives/drive/unpack_staging.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace archives
