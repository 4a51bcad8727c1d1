#pragma once

#include <cstddef>
#include <cstdint>

// The byte layouts of the tape program's catalogues, TDR and AVT. All numbers are little-endian, and a position is a
// 32-bit offset from the start of the file, 0 meaning none.

namespace archives {

// TDR: a 116-byte header, the table of 32-byte file entries, the list of 40-byte directory records in depth-first
// order (the root first), the description area of length-prefixed texts, free space up to a multiple of 512, and
// the trailing block of the tape program.
namespace tdr {
constexpr std::size_t kHeaderSize = 116;
constexpr std::size_t kTableAt = 0;
constexpr std::size_t kDirListAt = 4;
constexpr std::size_t kTrailAt = 8;
constexpr std::size_t kTableSize = 12;
constexpr std::size_t kDirListSize = 16;
constexpr std::size_t kMagic = 20;
constexpr std::size_t kRecMode = 24;
constexpr std::size_t kTapeSeconds = 28;
constexpr std::size_t kUsedSeconds = 30;
constexpr std::size_t kDescAreaAt = 36;
constexpr std::size_t kDescUsed = 56;
constexpr std::uint32_t kMagicValue = 4656;
constexpr std::uint32_t kTrailAlign = 512;

// A DOS directory entry: name and extension blank-padded.
constexpr std::size_t kEntrySize = 32;
constexpr std::size_t kEntryName = 0;
constexpr std::size_t kEntryNameLength = 11;
constexpr std::size_t kEntryAttr = 11;
constexpr std::size_t kEntryDesc = 16;  // 1-based offset of the description's length word, 0 for none
constexpr std::size_t kEntryTime = 22;  // packed time, then date
constexpr std::size_t kEntrySizeField = 28;

// A directory record: its level (root's children 1), its DOS entry, and its run of file entries.
constexpr std::size_t kDirRecordSize = 40;
constexpr std::size_t kDirLevel = 0;
constexpr std::size_t kDirEntry = 2;
constexpr std::size_t kDirFirstFile = 34;
constexpr std::size_t kDirFileCount = 38;
}  // namespace tdr

// AVT: a 40-byte header, then 40-byte records linked by positions: the tape record, the entry records of each
// directory's height-balanced tree, and the pieces of long texts; after the record area the trailing block.
namespace avt {
constexpr std::size_t kRecordSize = 40;
constexpr std::uint8_t kSignature[] = {'A', 'V', 'T', 'P'};
constexpr std::size_t kAreaEnd = 12;
constexpr std::size_t kFreeList = 16;
constexpr std::size_t kRootTree = 20;
constexpr std::size_t kTapeRecord = 32;

// The tape record.
constexpr std::size_t kTapeRecMode = 4;
constexpr std::size_t kTapeMinutes = 6;
constexpr std::size_t kTapeTrailAt = 32;
constexpr std::size_t kTapeTrailLength = 36;
constexpr std::uint32_t kShortTrailLength = 4656;  // the form that counts recorded time in steps of 8 seconds

// An entry record.
constexpr std::size_t kLeft = 0;
constexpr std::size_t kRight = 4;
constexpr std::size_t kSizeOrTree = 8;  // a file's size, a directory's tree
constexpr std::size_t kTime = 12;
constexpr std::size_t kLocation = 16;
constexpr std::size_t kFlags = 20;
constexpr std::size_t kAttr = 22;
constexpr std::size_t kNameArea = 24;
constexpr std::size_t kDescChain = 36;

constexpr std::uint16_t kBalanceMask = 0x0300;
constexpr std::uint16_t kBalanced = 0x0000;
constexpr std::uint16_t kRightHigher = 0x0100;
constexpr std::uint16_t kLeftHigher = 0x0300;
constexpr std::uint16_t kNameFormMask = 0x0C00;
constexpr std::uint16_t kName16 = 0x0000;      // 16 characters inline, no description
constexpr std::uint16_t kName12 = 0x0400;      // 12 characters inline, no description
constexpr std::uint16_t kName12Desc = 0x0800;  // 12 characters inline, description chain at 36
constexpr std::uint16_t kNameChain = 0x0C00;   // name chain at 24, description chain at 36
constexpr std::uint16_t kDirectoryFlag = 0x1000;
constexpr std::size_t kInlineName = 12;

// A piece of a text chain: the next piece, then 36 characters.
constexpr std::size_t kPieceNext = 0;
constexpr std::size_t kPieceText = 4;
constexpr std::size_t kPieceChars = 36;
}  // namespace avt

constexpr std::uint16_t kAttrHidden = 0x02;
constexpr std::uint16_t kAttrSystem = 0x04;
constexpr std::uint16_t kAttrDirectory = 0x10;
constexpr std::uint16_t kAttrArchive = 0x20;
// A text read from a catalogue holds at most this much; a longer chain adds nothing.
constexpr std::size_t kMaxText = 255;
// A sound tree of 40-byte records in a 32-bit file is never higher than this; a deeper walk follows a loop.
constexpr int kMaxTreeDepth = 64;
// Nor are directories nested deeper than a 255-character path can name.
constexpr int kMaxDirDepth = 128;

}  // namespace archives
