/*
 * Prepares the extension masks on the first call and keeps them in one static object. Later calls
 * compare each group's text with the settings and prepare again just the groups whose text
 * differs, while the executable and archive masks stay as first built.
 */
#include "app/file_masks.h"

#include "core/system/system_info.h"

namespace app {
namespace {

using namespace core;

constexpr std::string_view kMaybeArchives = "exe;com;@;pk[0-9];mo[0-9];tu[0-9];we[0-9];th[0-9];fr[0-9];sa[0-9];su[0-9]";

std::string ExecutableExtensions() {
    std::string text = "exe;bat;com";
    if (OsFlags().Has(OsFlag::WindowsNt) || SystemInfo().os2Sessions) text += ";cmd";
    if (Is4DOS()) text += ";btm";
    return text;
}

}  // namespace

const FileMasks& GetFileMasks() {
    static FileMasks masks{PrepareMaskList(ExecutableExtensions()), PrepareMaskList(kMaybeArchives)};
    for (std::size_t group = 0; group < masks.groups.size(); ++group) {
        const std::string& text = GetFileGroups().masks[group];
        if (masks.groups[group].text != text) masks.groups[group] = PrepareMaskList(text);
    }
    return masks;
}

}  // namespace app
