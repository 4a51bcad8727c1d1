#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/files/file.h"
#include "host/result.h"

namespace fileops {

// The header at the start of each volume of a split file. All numbers are little-endian:
//
//     Version 1: 0 signature "Korvalith Long Copy " CR LF 1Ah (23 bytes), 23 the extension in 3 characters padded
//                with blanks, 26 the whole file's size (32 bits), 30 the data.
//     Version 2: 0 signature "Korvalith NLong Copy" CR LF 1Ah, 23 the whole file's size (32 bits), 27 the length of
//                the extension, 28 the extension, then one filler byte and the data.
struct VolumeHeader {
    int version = 2;
    std::uint32_t totalSize = 0;
    std::string extension;  // without its dot

    bool operator==(const VolumeHeader&) const = default;
};

inline constexpr int kMaxVolumes = 255;
// The most that a header's size field holds.
inline constexpr std::int64_t kMaxHeaderedSize = 0xFFFFFFFF;

std::vector<std::uint8_t> EncodeVolumeHeader(const VolumeHeader& header);
// None for a file that is no volume; `dataOffset` is where its data begins.
std::optional<VolumeHeader> ReadVolumeHeader(host::File& file, std::int64_t& dataOffset);

// The number in an extension such as ".d01" or ".D7" in either case; none for another extension.
std::optional<int> VolumeNumberOf(std::string_view extension);
// "C:\dir\name" and 3 give "C:\dir\name.d03".
std::string VolumeName(std::string_view dirAndBase, int number);

// The path without the extension of its last name.
std::string WithoutExtension(std::string_view path);

// Makes the directory and those above it that are missing.
host::Status MakeDirectories(std::string_view dir);

// Whether a stored extension can end a file name in the target directory: no separator, colon or control character,
// and not a name of its own such as "..".
bool IsSafeExtension(std::string_view extension);

}  // namespace fileops
