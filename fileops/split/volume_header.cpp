/*
 * Encodes and recognises the header at the start of a volume, and handles the names, numbers and
 * directories that volumes need. EncodeVolumeHeader and ReadVolumeHeader share the offsets below
 * and must change together, or volumes already written could no longer be read. VolumeName and
 * VolumeNumberOf are likewise a pair: a name built for 1 to 255 yields the same number again.
 */
#include "fileops/split/volume_header.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"

namespace fileops {
namespace {

constexpr std::string_view kSignature1 = "Korvalith Long Copy \r\n\x1A";
constexpr std::string_view kSignature2 = "Korvalith NLong Copy\r\n\x1A";
constexpr std::size_t kSignatureSize = 23;
constexpr std::size_t kVersion1Size = 30;
constexpr std::size_t kVersion1ExtensionSize = 3;
// Room for the 28 bytes before a version 2 extension and the longest one, 255 bytes. The filler
// byte after it is not read.
constexpr std::size_t kMaxHeaderSize = 283;
constexpr std::size_t kSizeOffset2 = 23;
constexpr std::size_t kExtensionLength2 = 27;
constexpr std::size_t kSizeOffset1 = 26;

// Writes the low byte first whatever the machine's own order: 0x00012345 becomes 45 23 01 00. The
// caller must provide four bytes from `at`.
void PutSize(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t size) {
    for (int shift = 0; shift < 32; shift += 8) bytes[at++] = static_cast<std::uint8_t>(size >> shift);
}

std::uint32_t GetSize(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t size = 0;
    // Widened before the shift, because a byte of 0x80 or more shifted by 24 as a signed int would
    // reach the sign bit.
    for (int shift = 0; shift < 32; shift += 8) size |= std::uint32_t{bytes[at++]} << shift;
    return size;
}

}  // namespace

// Any version other than 1 gets the version 2 layout, so a caller that wants no header must not
// call this at all.
std::vector<std::uint8_t> EncodeVolumeHeader(const VolumeHeader& header) {
    std::vector<std::uint8_t> bytes;
    if (header.version == 1) {
        // The blanks pad a short extension, so "c" is stored with two after it; "html" is cut to
        // "htm".
        bytes.assign(kVersion1Size, ' ');
        std::memcpy(bytes.data(), kSignature1.data(), kSignatureSize);
        const std::size_t length = std::min(header.extension.size(), kVersion1ExtensionSize);
        std::memcpy(bytes.data() + kSignatureSize, header.extension.data(), length);
        PutSize(bytes, kSizeOffset1, header.totalSize);
        return bytes;
    }
    // The length has to fit in the single byte that records it.
    const std::size_t length = std::min<std::size_t>(header.extension.size(), 255);
    // For "txt" this is 27 + 1 + 3 + 1 = 32 bytes; the last one stays zero as the filler.
    bytes.assign(kExtensionLength2 + 1 + length + 1, 0);
    std::memcpy(bytes.data(), kSignature2.data(), kSignatureSize);
    PutSize(bytes, kSizeOffset2, header.totalSize);
    bytes[kExtensionLength2] = static_cast<std::uint8_t>(length);
    std::memcpy(bytes.data() + kExtensionLength2 + 1, header.extension.data(), length);
    return bytes;
}

// `dataOffset` is written only when a header is accepted; otherwise it keeps the caller's value.
std::optional<VolumeHeader> ReadVolumeHeader(host::File& file, std::int64_t& dataOffset) {
    std::array<std::uint8_t, kMaxHeaderSize> bytes{};
    const auto read = file.ReadAt(0, bytes);
    // A short file may fill only part of the buffer, so each layout is checked against the count
    // actually read.
    if (!read || *read < kSignatureSize) return std::nullopt;
    const std::string_view signature(reinterpret_cast<const char*>(bytes.data()), kSignatureSize);
    VolumeHeader header;
    if (signature == kSignature1 && *read >= kVersion1Size) {
        header.version = 1;
        header.extension.assign(reinterpret_cast<const char*>(bytes.data()) + kSignatureSize, kVersion1ExtensionSize);
        // Takes off the padding, so that the extension can be appended to a file name.
        header.extension = core::TrimCopy(header.extension);
        header.totalSize = GetSize(bytes, kSizeOffset1);
        dataOffset = kVersion1Size;
        return header;
    }
    if (signature != kSignature2 || *read <= kExtensionLength2) return std::nullopt;
    const std::size_t length = bytes[kExtensionLength2];
    // A recorded length that runs past the bytes read means a cut-off header, not a shorter
    // extension.
    if (*read < kExtensionLength2 + 1 + length) return std::nullopt;
    header.version = 2;
    header.totalSize = GetSize(bytes, kSizeOffset2);
    header.extension.assign(reinterpret_cast<const char*>(bytes.data()) + kExtensionLength2 + 1, length);
    dataOffset = static_cast<std::int64_t>(kExtensionLength2 + 1 + length + 1);
    return header;
}

std::optional<int> VolumeNumberOf(std::string_view extension) {
    if (extension.size() < 3 || extension[0] != '.' || (extension[1] != 'd' && extension[1] != 'D'))
        return std::nullopt;
    const std::string_view digits = extension.substr(2);
    // Two or three digits are needed, which also keeps the number small enough for an int.
    if (digits.size() < 2 || digits.size() > 3 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int number = core::StrToInt(digits);
    // ".d255" gives 255, while ".d00" and ".d256" give none.
    return number > 0 && number <= kMaxVolumes ? std::optional(number) : std::nullopt;
}

std::string VolumeName(std::string_view dirAndBase, int number) {
    std::string digits = std::to_string(number);
    // Pads to two digits only: 3 gives "03" and 100 stays "100".
    if (digits.size() < 2) digits.insert(0, 1, '0');
    return std::string(dirAndBase) + ".d" + digits;
}

std::string WithoutExtension(std::string_view path) {
    // Cuts by length, relying on the extension, dot included, being the tail of the path.
    return std::string(path.substr(0, path.size() - core::SplitPath(path).ext.size()));
}

host::Status MakeDirectories(std::string_view dir) {
    const std::string path = core::WithoutSeparator(core::ExpandPath(dir));
    if (core::IsDirectory(path)) return {};
    const std::string parent = core::WithoutSeparator(core::GetDirPart(path));
    // Parents are made first. The length test ends the recursion at a root, whose parent is no
    // shorter than itself. If a later level fails, the directories already made remain.
    if (parent.size() < path.size() && !core::IsDirectory(parent)) {
        if (const host::Status made = MakeDirectories(parent); !made) return made;
    }
    return core::MkDirEx(path);
}

bool IsSafeExtension(std::string_view extension) {
    if (extension == "." || extension == "..") return false;
    // An empty extension passes. The cast keeps characters from 0x80 up from counting as control
    // characters where char is signed.
    return std::none_of(extension.begin(), extension.end(), [](char c) {
        return c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 0x20;
    });
}

}  // namespace fileops
