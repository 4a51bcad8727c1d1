/*
 * Converts between a catalogue file with an inner path and the "AVT:" or "TDR:" names that stand
 * for it. SplitCatalogPath and ParseTapeTarget take such names apart, TapeDirText and
 * TapeDirectoryPath put them together. None of them checks that the catalogue exists.
 */
#include "archives/tape/tape_paths.h"

#include "core/files/paths.h"

using namespace core;

namespace archives {
namespace {

// Both marks must keep the same length: ParseTapeTarget skips either one by the size of this one.
constexpr std::string_view kAvtMark = "\\AVT:";
constexpr std::string_view kTdrMark = "\\TDR:";
// The drive letter's colon stands before this.
constexpr std::size_t kFirstMarkColon = 2;

std::string_view Prefix(bool isAvt) { return isAvt ? "AVT:" : "TDR:"; }

}  // namespace

TapeLocation SplitCatalogPath(std::string_view path) {
    const std::size_t colon = path.size() > kFirstMarkColon ? path.find(':', kFirstMarkColon) : std::string_view::npos;
    if (colon == std::string_view::npos) return {std::string(path), {}};
    std::string inner(path.substr(colon + 1));
    // One separator is dropped at each end, so "TAPE7.AVT:\" leaves an empty inner path, the root.
    if (inner.ends_with('\\') || inner.ends_with('/')) inner.pop_back();
    if (inner.starts_with('\\')) inner.erase(0, 1);
    return {std::string(path.substr(0, colon)), inner};
}

std::string TapeDirText(std::string_view catalogName, bool isAvt, std::string_view directory) {
    return std::string(Prefix(isAvt)) + SplitPath(catalogName).name + "\\" + std::string(directory);
}

std::string TapeDirectoryPath(std::string_view catalogName, bool isAvt, std::string_view directory) {
    return SplitPath(catalogName).dir + TapeDirText(catalogName, isAvt, directory);
}

std::optional<TapeLocation> ParseTapeTarget(std::string_view target) {
    const std::size_t avt = target.find(kAvtMark);
    const std::size_t tdr = target.find(kTdrMark);
    if ((avt == std::string_view::npos) == (tdr == std::string_view::npos)) return std::nullopt;
    const bool isAvt = avt != std::string_view::npos;
    const std::size_t mark = isAvt ? avt : tdr;
    const std::size_t volumeStart = mark + kAvtMark.size();
    // A target that ends with the volume has no further backslash; its size then replaces npos, on
    // which the substr for the inner path would throw.
    const std::size_t volumeEnd = std::min(target.find('\\', volumeStart), target.size());
    TapeLocation location;
    location.catalogName = std::string(target.substr(0, mark + 1)) +
                           std::string(target.substr(volumeStart, volumeEnd - volumeStart)) + (isAvt ? ".AVT" : ".TDR");
    location.innerPath = std::string(target.substr(volumeEnd));
    if (location.innerPath.empty()) location.innerPath = "\\";
    return location;
}

}  // namespace archives
