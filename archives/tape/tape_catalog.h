#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "archives/tape/tape_layout.h"

namespace core {
class TStream;
}

// A tape catalogue, TDR or AVT, read from a stream: its tape figures, the directory it stands on, and that
// directory's entries. It knows no panel; the tape drive and the editing routines work through it.

namespace archives {

enum class TapeCatalogError : std::uint8_t {
    None,
    Truncated,  // a header or the tape record is not all there, or the trailing block lies beyond the end
    TooLarge,   // the file does not fit the 32-bit positions
};

// One entry of a listing, its texts in cp866.
struct TTapeEntry {
    std::string name;
    std::string description;
    std::int64_t size = 0;
    std::uint32_t time = 0;
    std::uint16_t attr = 0;
    bool isDirectory = false;
    // TDR: the entry's 32-byte DOS entry; AVT: the entry record.
    std::uint32_t position = 0;
    // AVT: a file's place on the tape; a directory's tree.
    std::uint32_t location = 0;
    std::uint32_t tree = 0;
};

// A directory and all below it, as a catalogue holds it.
struct TTapeNode {
    TTapeEntry entry;
    std::vector<TTapeNode> children;
};

// An AVT entry record as its 40 bytes.
struct AvtRecord {
    std::array<std::uint8_t, avt::kRecordSize> bytes{};

    std::uint32_t Left() const;
    std::uint32_t Right() const;
    std::uint32_t SizeOrTree() const;
    std::uint32_t Time() const;
    std::uint32_t Location() const;
    std::uint16_t Flags() const;
    std::uint16_t Attr() const;
    std::uint16_t Balance() const { return Flags() & avt::kBalanceMask; }
    std::uint16_t NameForm() const { return Flags() & avt::kNameFormMask; }
    bool IsDirectory() const { return (Flags() & avt::kDirectoryFlag) != 0; }
    std::uint32_t Get32(std::size_t offset) const;
    void Set32(std::size_t offset, std::uint32_t value);
    void Set16(std::size_t offset, std::uint16_t value);
    void SetBalance(std::uint16_t balance);
};

// -1, 0 or 1 by the upper-case forms of the names.
int CompareAvtNames(std::string_view left, std::string_view right);

class TTapeCatalog {
public:
    // The catalogue reads and writes through the stream, which must outlive it or be replaced by `Attach`.
    explicit TTapeCatalog(core::TStream& stream) : stream_(&stream) {}

    // Reads the header and the tape figures.
    TapeCatalogError Open();
    void Attach(core::TStream& stream) { stream_ = &stream; }
    core::TStream& Stream() const { return *stream_; }

    bool IsAvt() const { return isAvt_; }
    std::uint16_t RecMode() const { return recMode_; }
    std::uint16_t TapeSeconds() const { return tapeSeconds_; }
    std::uint16_t UsedSeconds() const { return usedSeconds_; }
    std::uint32_t DataPos() const { return dataPos_; }
    std::span<const std::uint8_t> TdrHeader() const { return tdrHeader_; }
    std::span<const std::uint8_t> AvtHeader() const { return avtHeader_; }
    std::uint32_t TdrHeaderValue(std::size_t offset) const;
    std::uint32_t AvtHeaderValue(std::size_t offset) const;
    void SetAvtHeaderValue(std::size_t offset, std::uint32_t value);
    void SetTdrHeaderValue(std::size_t offset, std::uint32_t value);
    // Writes the header copy back at position 0.
    bool WriteHeader();

    // The directory stood on, as a path inside the catalogue without a leading backslash; empty at the root.
    const std::string& Directory() const { return directory_; }
    // Stands on the deepest directory of the path that exists, and names it in its canonical form.
    void SeekDirectory(std::string_view path);
    int DirLevel() const { return dirLevel_; }
    std::uint32_t DirTime() const { return dirTime_; }
    std::uint32_t DirPos() const { return dirPos_; }
    std::uint32_t DirRecordPos() const { return dirRecordPos_; }
    // TDR: the current directory's run of file entries.
    std::uint32_t FirstFile() const { return firstFile_; }
    std::uint16_t FileCount() const { return fileCount_; }

    struct Listing {
        std::vector<TTapeEntry> entries;
        std::int64_t files = 0;
        std::int64_t bytes = 0;
    };
    // The entries of the current directory that pass the mask ("*.*" or "*" for all); directories always pass.
    Listing ListDirectory(std::string_view mask = "*.*", bool showHidden = true);

    // The whole catalogue from its root.
    std::vector<TTapeNode> ReadTree();

    // True once a walk met a link it had followed before, or a chain too deep for a sound catalogue.
    bool Damaged() const { return damaged_; }
    void MarkDamaged() { damaged_ = true; }

    // Reading single pieces; false on a read error or position 0.
    bool ReadBytes(std::uint32_t position, std::span<std::uint8_t> bytes);
    bool WriteBytes(std::uint32_t position, std::span<const std::uint8_t> bytes);
    bool ReadAvtRecord(std::uint32_t position, AvtRecord& record);
    bool WriteAvtRecord(std::uint32_t position, const AvtRecord& record);
    std::string ReadAvtText(std::uint32_t position);
    std::string GetAvtName(const AvtRecord& record);
    std::string GetAvtDescription(const AvtRecord& record);
    // AVT: the record of the tree with exactly this name (Windows-1251), or 0.
    std::uint32_t FindExactAvtName(std::uint32_t tree, std::string_view name, int depth = 0);
    // TDR: the description item at a 1-based offset of the area, 0 giving none.
    std::string ReadTdrDescription(std::uint32_t offset);

    // The tape drive's position fields, kept by the editing routines while they descend.
    void SetAvtPosition(std::uint32_t dirPos, std::uint32_t dirRecordPos, int dirLevel, std::string directory);

private:
    bool OpenTdr();
    bool OpenAvt();
    void SeekTdrDirectory(std::string_view path);
    void SeekAvtDirectory(std::string_view path);
    void ListTdr(std::string_view mask, bool showHidden, Listing& listing);
    void ListAvt(std::uint32_t tree, std::string_view mask, bool showHidden, Listing& listing);
    bool AddTdrEntry(std::span<const std::uint8_t> entry, std::uint32_t position, std::string_view mask,
                     bool showHidden, Listing& listing);
    void ReadTreeBelow(std::string_view path, int depth, std::unordered_set<std::uint32_t>& trees,
                       std::vector<TTapeNode>& nodes);

    core::TStream* stream_;
    bool isAvt_ = false;
    bool damaged_ = false;
    std::array<std::uint8_t, tdr::kHeaderSize> tdrHeader_{};
    std::array<std::uint8_t, avt::kRecordSize> avtHeader_{};
    std::uint16_t recMode_ = 0;
    std::uint16_t tapeSeconds_ = 0;
    std::uint16_t usedSeconds_ = 0;
    std::uint32_t dataPos_ = 0;

    std::string directory_;
    std::uint32_t dirPos_ = 0;
    std::uint32_t dirRecordPos_ = 0;
    std::uint32_t firstFile_ = 0;
    std::uint16_t fileCount_ = 0;
    int dirLevel_ = 0;
    std::uint32_t dirTime_ = 0;

    friend class TAvtEditor;
};

}  // namespace archives
