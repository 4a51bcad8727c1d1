/*
 * Asks the host for the volume of a path and turns its label and serial number into text; each
 * call asks anew.
 */
#include "panels/drives/volume_label.h"

#include "core/files/files.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "resources/panels/drives.h"
#include "tui/resources/strings.h"

namespace panels {
namespace {

using namespace core;

host::Result<host::VolumeInfo> VolumeOf(std::string_view path) {
    return GetVolumeInfo(path.empty() ? GetDirEx() : std::string(path));
}

}  // namespace

std::string GetVolumeLabel(std::string_view path) {
    const auto volume = VolumeOf(path);
    // A label such as "MYLABEL.ONE" is shown as "MYLABELONE". A failed query and an empty label
    // give the same text.
    return volume && !volume->label.empty() ? ReplaceAllCopy(volume->label, ".", "") : tui::GetString(Text::None);
}

std::optional<VolumeSerial> GetVolumeSerial(std::string_view path) {
    const auto volume = VolumeOf(path);
    if (!volume) return std::nullopt;
    // For 0x1A2B3C4D the shift leaves 0x1A2B, and the cast below keeps 0x3C4D.
    const auto high = static_cast<std::uint16_t>(volume->serial >> 16);
    return VolumeSerial{HexWord(high) + '-' + HexWord(static_cast<std::uint16_t>(volume->serial)), volume->fileSystem};
}

}  // namespace panels
