/*
 * Splits a path at the first colon past the drive's own two characters.
 */
#include "panels/records/pseudo_path.h"

namespace panels {
namespace {

constexpr std::size_t kDriveLength = 2;

}  // namespace

std::string GetContainerPath(std::string_view path) {
    return path.size() < kDriveLength ? std::string() : std::string(path.substr(0, path.find(':', kDriveLength)));
}

std::string GetInnerPath(std::string_view path) {
    // A path shorter than the start position also gives npos, so the result is empty.
    const std::size_t colon = path.find(':', kDriveLength);
    return colon == path.npos ? std::string() : std::string(path.substr(colon + 1));
}

}  // namespace panels
