/*
 * Builds two kinds of tape catalogue in memory for tests to read back. Both write through Bytes,
 * which stores numbers low byte first and fills gaps with zeros. MakeTdr gets the whole contents
 * at once and works out every area's offset before it writes. AvtMaker grows its catalogue by
 * 40-byte records instead, and callers link these through the offsets that its methods return.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace test {

// Catalogues laid out byte by byte from the format's tables, without the reader's help.
class Bytes {
public:
    std::vector<std::uint8_t> data;

    std::uint32_t Size() const { return static_cast<std::uint32_t>(data.size()); }
    // Only ever enlarges, and new bytes are zero, so a field that nobody writes reads as 0. Writes
    // may therefore come in any order of offsets.
    void Grow(std::size_t size) {
        if (data.size() < size) data.resize(size);
    }
    // The low byte comes first: 0x1234 is stored as 34 12. Put32 builds on this and stores the low
    // half first.
    void Put16(std::size_t at, std::uint16_t value) {
        Grow(at + 2);
        data[at] = value & 0xFF;
        data[at + 1] = value >> 8;
    }
    void Put32(std::size_t at, std::uint32_t value) {
        Put16(at, value & 0xFFFF);
        Put16(at + 2, value >> 16);
    }
    void PutText(std::size_t at, std::string_view text) {
        Grow(at + text.size());
        std::copy(text.begin(), text.end(), data.begin() + static_cast<std::ptrdiff_t>(at));
    }
};

constexpr std::uint32_t kTime = 0x5A214C00;

// MakeTdr copies the field as it stands, neither padding nor cutting it, so the caller must supply
// exactly 11 characters; the attribute byte follows directly.
struct TdrFile {
    std::string field;  // 11 characters, blank-padded
    std::uint8_t attr = 0x20;
    std::int32_t size = 0;
    std::string description;
};
struct TdrDir {
    std::uint16_t level;
    std::string field;
    std::vector<TdrFile> files;
};

// Header, file table, directory list, description area, then the trailing block at the next multiple of 512.
inline Bytes MakeTdr(const std::vector<TdrDir>& dirs, std::uint16_t recordedSteps = 30) {
    Bytes b;
    b.Grow(116);
    std::uint32_t fileCount = 0;
    for (const TdrDir& dir : dirs) fileCount += static_cast<std::uint32_t>(dir.files.size());
    const std::uint32_t table = 116;
    // File entries take 32 bytes and directory records 40. Two directories with three files in all
    // put the list at 116 + 96 = 212 and the descriptions at 212 + 80 = 292.
    const std::uint32_t dirList = table + fileCount * 32;
    const std::uint32_t descArea = dirList + static_cast<std::uint32_t>(dirs.size()) * 40;
    std::uint32_t used = 0;
    // Stores a 16-bit length and then the text. The offset it returns counts from 1, so that 0 can
    // stand for no description: a first text "abc" returns 1 and uses 5 bytes, and the next one
    // returns 6.
    auto addDescription = [&](std::string_view text) -> std::uint32_t {
        if (text.empty()) return 0;
        const std::uint32_t offset = used + 1;
        b.Put16(descArea + used, static_cast<std::uint16_t>(text.size()));
        b.PutText(descArea + used + 2, text);
        used += static_cast<std::uint32_t>(text.size()) + 2;
        return offset;
    };
    // Runs on across directories, so the files of one directory lie together in the table. Each
    // directory record holds the index of its first file and their count.
    std::uint32_t fileIndex = 0;
    for (std::size_t d = 0; d < dirs.size(); ++d) {
        const std::uint32_t record = dirList + static_cast<std::uint32_t>(d) * 40;
        b.Grow(record + 40);
        b.Put16(record, dirs[d].level);
        b.PutText(record + 2, dirs[d].field);
        // From offset 2 the record follows the layout of a file entry, with the attribute at 11
        // and the time at 22.
        b.data[record + 2 + 11] = 0x10;
        b.Put32(record + 2 + 22, kTime);
        b.Put16(record + 34, static_cast<std::uint16_t>(fileIndex));
        b.Put16(record + 38, static_cast<std::uint16_t>(dirs[d].files.size()));
        for (const TdrFile& file : dirs[d].files) {
            const std::uint32_t entry = table + fileIndex++ * 32;
            b.Grow(entry + 32);
            b.PutText(entry, file.field);
            b.data[entry + 11] = file.attr;
            b.Put32(entry + 16, addDescription(file.description));
            b.Put32(entry + 22, kTime);
            b.Put32(entry + 28, static_cast<std::uint32_t>(file.size));
        }
    }
    // Rounds up to a multiple of 512: an end at 292 gives 512, and an end at 512 stays there.
    const std::uint32_t trail = (descArea + used + 511) / 512 * 512;
    b.Put32(0, table);
    b.Put32(4, dirList);
    b.Put32(8, trail);
    b.Put32(12, fileCount * 32);
    b.Put32(16, static_cast<std::uint32_t>(dirs.size()) * 40);
    b.Put32(20, 4656);
    b.Put16(24, 8);
    b.Put16(28, 180 * 60);
    // The header holds the steps times eight, 240 for the default 30, while the trailing block
    // holds the plain count. The product must fit 16 bits, so the count may be at most 8191.
    b.Put16(30, recordedSteps * 8);
    b.Put32(36, descArea);
    b.Put32(56, used);
    b.Put16(trail, recordedSteps);
    b.Grow(trail + 16);
    return b;
}

// An AVT catalogue of mode `recMode`: the header, the tape record at 40, then records appended.
struct AvtMaker {
    Bytes b;
    // The field at 32 points to the tape record at 40, and the one at 12 holds the end of the
    // data, which Append moves on.
    explicit AvtMaker(std::uint16_t recMode = 0) {
        b.PutText(0, "AVTP");
        b.Put32(32, 40);
        b.Grow(80);
        b.Put16(40 + 4, recMode);
        b.Put16(40 + 6, 240);
        b.Put32(12, 80);
    }
    std::uint32_t Append() {
        const std::uint32_t at = b.Size();
        b.Grow(at + 40);
        b.Put32(12, b.Size());
        return at;
    }
    // Splits the text over records of 36 characters, each after a 4-byte link to the next; the
    // last link stays 0. A text of 80 characters takes three records, with 36, 36 and 8. An empty
    // text adds none and returns 0, which cannot be a record's offset because the header lies
    // there.
    std::uint32_t Chain(std::string_view text) {
        std::uint32_t first = 0;
        std::uint32_t previous = 0;
        for (std::size_t i = 0; i < text.size(); i += 36) {
            const std::uint32_t piece = Append();
            b.PutText(piece + 4, text.substr(i, 36));
            if (previous != 0) b.Put32(previous, piece);
            if (first == 0) first = piece;
            previous = piece;
        }
        return first;
    }
    // A record with its name in Windows-1251, in the form a name of its length takes.
    std::uint32_t Record(std::string_view name, bool isDir, std::uint32_t sizeOrTree, std::uint32_t left = 0,
                         std::uint32_t right = 0, std::string_view description = {}) {
        const std::uint32_t nameChain = name.size() > 12 ? Chain(name) : 0;
        const std::uint32_t descChain = Chain(description);
        const std::uint32_t at = Append();
        // The links are offsets that earlier calls returned, so a tree is built from its leaves
        // upwards, and Root gets the top record.
        b.Put32(at + 0, left);
        b.Put32(at + 4, right);
        b.Put32(at + 8, sizeOrTree);
        b.Put32(at + 12, kTime);
        // The flags tell where the name is: 0x800 for a name of up to 12 characters held in bytes
        // 24 to 35, 0xC00 for a chain whose offset stands at 24. A directory with a long name gets
        // 0x1C00.
        b.Put16(at + 20, static_cast<std::uint16_t>((isDir ? 0x1000 : 0) | (name.size() > 12 ? 0xC00 : 0x800)));
        b.Put16(at + 22, isDir ? 0x10 : 0x20);
        if (nameChain != 0) {
            b.Put32(at + 24, nameChain);
        } else {
            b.PutText(at + 24, name);
        }
        b.Put32(at + 36, descChain);
        return at;
    }
    void Root(std::uint32_t tree) { b.Put32(20, tree); }
};

}  // namespace test
