#include "fileops/copy/copy_target.h"

#include <gtest/gtest.h>

#include "core/files/files.h"
#include "tests/support/host/temp_drive.h"

namespace fileops {
namespace {

panels::TFileRecList Entries(std::initializer_list<std::string_view> paths) {
    panels::TFileRecList list;
    for (const std::string_view path : paths) list.Append(panels::NewFileRecByName(path));
    return list;
}

TEST(CopyTarget, TypedTextBecomesADirectoryAMaskOrADevice) {
    test::TempDrive drive;
    drive.MakeDirectory("dst");
    drive.Write("src/nul");
    drive.Write("src/a.txt");
    struct Case {
        std::string_view typed;
        std::string_view entry;
        std::string_view dir;
        std::string_view mask;
        TargetKind kind = TargetKind::Directory;
    };
    const std::vector<Case> cases{
        {"C:\\dst", "C:\\src\\a.txt", "C:\\dst\\", "*.*"},
        {"C:\\dst\\", "C:\\src\\a.txt", "C:\\dst\\", "*.*"},
        {"C:\\dst\\*.bak", "C:\\src\\a.txt", "C:\\dst\\", "*.bak"},
        {"C:\\dst\\new.txt", "C:\\src\\a.txt", "C:\\dst\\", "new.txt"},
        {"C:\\dst\\b.", "C:\\src\\a.txt", "C:\\dst\\", "b"},  // a typed trailing dot goes
        {"C:", "C:\\src\\a.txt", "C:\\", "*.*"},
        {"NUL", "C:\\src\\a.txt", "NUL", "", TargetKind::Device},
        {"lpt1:", "C:\\src\\a.txt", "LPT1", "", TargetKind::Device},
        {"nul", "C:\\src\\nul", "", "nul"},  // the entry's own name is a file
        {"C:\\dst\\nul", "C:\\src\\a.txt", "C:\\dst\\", "nul"},
        {"prn.c", "C:\\src\\a.txt", "", "prn.c"},
        {"com2.txt", "C:\\src\\a.txt", "", "com2.txt"},
        {"C:\\dst\\.", "C:\\src\\a.txt", "C:\\dst\\", "*.*"},
    };
    for (const Case& c : cases) {
        const auto plan = PlanCopyTarget(c.typed, Entries({c.entry}), CopyMode::Ask, {});
        ASSERT_TRUE(plan) << c.typed;
        if (!c.dir.empty()) {
            EXPECT_EQ(plan->targetDir, c.dir) << c.typed;
        }
        EXPECT_EQ(plan->mask, c.mask) << c.typed;
        EXPECT_EQ(plan->kind, c.kind) << c.typed;
    }
    // A dot alone is the current directory, not a name whose dot goes.
    ASSERT_TRUE(core::ChDirEx("C:\\dst"));
    for (const auto& [typed, dir] : {std::pair{".", "C:\\dst\\"}, {"..", "C:\\"}, {"C:.", "C:\\dst\\"}}) {
        const auto plan = PlanCopyTarget(typed, Entries({"C:\\src\\a.txt"}), CopyMode::Ask, {});
        ASSERT_TRUE(plan) << typed;
        EXPECT_EQ(plan->targetDir, dir) << typed;
        EXPECT_EQ(plan->mask, "*.*") << typed;
    }
    // A bare name is a new name in the current directory, whether or not it is the entry's own (as it is when both
    // panels show one directory, or a file comes from another computer).
    for (const std::string_view typed : {"b.txt", "a.txt"}) {
        const auto plan = PlanCopyTarget(typed, Entries({"C:\\src\\a.txt"}), CopyMode::Ask, {});
        ASSERT_TRUE(plan) << typed;
        EXPECT_EQ(plan->targetDir, "C:\\dst\\") << typed;
        EXPECT_EQ(plan->mask, typed);
        EXPECT_TRUE(plan->flags.Has(CopyFlag::NoTargetDir)) << typed;
    }
    EXPECT_FALSE(PlanCopyTarget("  ", Entries({"C:\\src\\a.txt"}), CopyMode::Ask, {}));
    const auto device = PlanCopyTarget("COM1", Entries({"C:\\src\\a.txt"}), CopyMode::Ask, CopyFlag::Move);
    EXPECT_FALSE(device->flags.Has(CopyFlag::Move));  // what goes to a port is never erased
}

}  // namespace
}  // namespace fileops
