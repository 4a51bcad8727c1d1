#include "fileops/copy/copy_target.h"

#include <array>

#include "core/files/directories.h"
#include "core/files/file_utils.h"
#include "core/files/paths.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"

using namespace core;

namespace fileops {
namespace {

constexpr std::array<std::string_view, 10> kDevices{"NUL",  "PRN",  "LPT1", "LPT2", "LPT3",
                                                    "LPT4", "COM1", "COM2", "COM3", "COM4"};

// The one entry of the job, when it has only one.
const panels::TFileRec* OnlyEntry(const panels::TFileRecList& files) {
    return files.Count() == 1 ? files.At(0).get() : nullptr;
}

}  // namespace

std::optional<std::string> DeviceTargetName(std::string_view typed) {
    std::string name = UpStrCopy(TrimCopy(typed));
    if (name.ends_with(':')) name.pop_back();
    for (const std::string_view device : kDevices) {
        if (name == device) return name;
    }
    return std::nullopt;
}

std::optional<CopyPlan> PlanCopyTarget(std::string_view typed, const panels::TFileRecList& files, CopyMode mode,
                                       CopyFlags flags) {
    std::string target = TrimCopy(typed);
    // A dot typed after a name goes; "." and "..", alone or after a drive or a separator, name a directory.
    const std::string_view beforeDot = std::string_view(target).substr(0, target.empty() ? 0 : target.size() - 1);
    const bool namesDirectory =
        beforeDot.empty() || beforeDot.ends_with('.') || beforeDot.ends_with(':') || IsSeparator(beforeDot.back());
    if (target.ends_with('.') && !namesDirectory) target.pop_back();
    if (target.empty()) return std::nullopt;

    CopyPlan plan{.mode = mode, .flags = flags};
    const panels::TFileRec* only = OnlyEntry(files);
    // A file of the entry's own name is a file, whatever it is called.
    if (const auto device = DeviceTargetName(target); device && !(only && UpStrCopy(only->longName) == *device)) {
        plan.targetDir = *device;
        plan.mask.clear();
        plan.mode = CopyMode::Overwrite;
        plan.kind = TargetKind::Device;
        plan.flags.Clear(CopyFlag::Move);
        plan.flags.Clear(CopyFlag::Verify);
        plan.flags.Clear(CopyFlag::CheckSpace);
        return plan;
    }

    // What comes before the name; GetDirPart would give a bare name whole.
    const std::string name = GetFileName(target);
    std::string dir = target.substr(0, target.size() - name.size());
    std::string expanded = ExpandPath(target);
    if (!HasWildcards(name)) {
        const bool isRoot = expanded.size() == 3 && expanded.ends_with(":\\");
        const bool ownName = only && dir.empty() && target == only->longName;
        if (isRoot || IsSeparator(target.back()) || (!ownName && IsDirectory(expanded))) {
            plan.targetDir = WithSeparator(expanded);
            return plan;
        }
    }

    plan.mask = name;
    if (dir.empty()) plan.flags.Set(CopyFlag::NoTargetDir);
    if (dir == "\\") dir = GetRootPath(GetActiveDir());
    plan.targetDir = WithSeparator(ExpandPath(dir.empty() ? GetActiveDir() : dir));
    return plan;
}

}  // namespace fileops
