/*
 * Keeps a megabyte of real-mode memory with the DOS structures that programs expect to find in it:
 * interrupt vectors, a chain of control blocks, a driver, a program prefix and its environment.
 * The constructor lays out the fixed blocks so that each one in the chain ends where the next
 * begins. Allocate and Free have no table beside this; they read the chain afresh through Heap and
 * change it by writing headers back. DescribeProgram fills in the program's name, path and command
 * line, and can be called again.
 */
#include "host/realmode/conventional_memory.h"

#include <algorithm>
#include <string>

namespace host {
namespace {

constexpr std::size_t kMegabyte = 0x100000;
constexpr std::size_t kParagraph = 16;

// A control block is the paragraph before its data: a type letter, the owner, the size in paragraphs and a name.
constexpr std::uint16_t kOwnerOffset = 1;
constexpr std::uint16_t kSizeOffset = 3;
constexpr std::uint16_t kNameOffset = 8;
constexpr std::size_t kNameLength = 8;
constexpr char kMiddleBlock = 'M';
constexpr char kLastBlock = 'Z';
constexpr char kDriverBlock = 'D';
constexpr std::uint16_t kNoOwner = 0;
constexpr std::uint16_t kSystemOwner = 8;

// The segments of the control blocks that never move.
constexpr std::uint16_t kSystemArea = 0x0100;
constexpr std::uint16_t kDriver = kSystemArea + 1;
constexpr std::uint16_t kEnvironment = 0x0120;
constexpr std::uint16_t kProgram = 0x0140;
constexpr std::uint16_t kHeap = 0x0151;
constexpr std::uint16_t kTop = ConventionalMemory::kKilobytes * 1024 / kParagraph;

// The driver's header.
constexpr std::string_view kDriverName = "QVHOST  ";
constexpr FarPointer kDriverAttributes{kDriver + 1, 4};
constexpr FarPointer kDeviceName{kDriver + 1, 10};
constexpr std::uint16_t kDriverHeaderSize = 18;
constexpr std::uint16_t kCharacterDevice = 0x8000;

// The program segment prefix.
constexpr std::uint16_t kPrefix = kProgram + 1;
constexpr std::uint16_t kPrefixSignature = 0x20CD;
constexpr FarPointer kEnvironmentLink{kPrefix, 0x2C};
constexpr FarPointer kCommandTail{kPrefix, 0x80};
constexpr std::size_t kCommandTailSize = 128;

// The paragraph of the header itself is not counted: from 0x0140 to 0x0151 there are 0x10
// paragraphs, or 256 bytes. `next` has to lie above `block`, or the result wraps round.
constexpr std::uint16_t SizeBetween(std::uint16_t block, std::uint16_t next) { return next - block - 1; }

FarPointer VectorSlot(Interrupt interrupt, int word) {
    // Each vector takes four bytes, the offset first. Interrupt 0x21 has its offset at 0x84 and
    // its segment at 0x86.
    return {0, static_cast<std::uint16_t>(4 * static_cast<int>(interrupt) + 2 * word)};
}

}  // namespace

struct ConventionalMemory::Block {
    std::uint16_t segment;
    char type;
    std::uint16_t owner;
    std::uint16_t size;

    std::uint16_t Data() const { return segment + 1; }
    // An int, because a damaged size can take the sum past 0xFFFF. Wrapped to 16 bits, it could
    // slip through Heap's check against kTop.
    int End() const { return segment + 1 + size; }
};

ConventionalMemory::ConventionalMemory() : bytes_(kMegabyte) {
    // DOS programs find the first control block through the word just below the list of lists.
    SetWord({kListOfLists.segment, kListOfLists.offset - 2}, kSystemArea);

    WriteBlock({kSystemArea, kMiddleBlock, kSystemOwner, SizeBetween(kSystemArea, kEnvironment)}, "SD");
    // This block lies inside the data of the system block, which starts at 0x0101. Both end at
    // 0x0120, so a walk along the main chain steps over the driver.
    WriteBlock({kDriver, kDriverBlock, kDriver + 1, SizeBetween(kDriver, kEnvironment)}, kDriverName);
    SetWord(kDriverAttributes, kCharacterDevice);
    SetText(kDeviceName, kDriverName, kNameLength);

    WriteBlock({kEnvironment, kMiddleBlock, kPrefix, SizeBetween(kEnvironment, kProgram)});
    WriteBlock({kProgram, kMiddleBlock, kPrefix, SizeBetween(kProgram, kHeap)}, "QV");
    SetWord({kPrefix, 0}, kPrefixSignature);

    // The heap starts as a single free block that reaches up to kTop; Allocate carves pieces from
    // it.
    WriteBlock({kHeap, kLastBlock, kNoOwner, SizeBetween(kHeap, kTop)});
}

std::span<std::uint8_t> ConventionalMemory::From(std::uint32_t linearAddress) {
    // An address beyond the megabyte gives an empty span.
    return std::span(bytes_).subspan(std::min<std::size_t>(linearAddress, kMegabyte));
}

std::uint16_t ConventionalMemory::Word(FarPointer address) const {
    const std::size_t at = address.LinearAddress();
    // Each byte wraps by itself, so a word at 0xFFFFF takes its high byte from address 0.
    return MakeWord(bytes_[(at + 1) % kMegabyte], bytes_[at % kMegabyte]);
}

void ConventionalMemory::SetWord(FarPointer address, std::uint16_t value) {
    const std::size_t at = address.LinearAddress();
    bytes_[at % kMegabyte] = Low(value);
    bytes_[(at + 1) % kMegabyte] = High(value);
}

void ConventionalMemory::SetText(FarPointer address, std::string_view text, std::size_t width) {
    // Nothing wraps here: the whole width has to fit below the end of the megabyte. Longer text is
    // cut, shorter text is padded with zeros, and empty text clears the field.
    const auto field = From(address.LinearAddress()).first(width);
    std::ranges::fill(field, 0);
    std::ranges::copy(text.substr(0, width), field.begin());
}

FarPointer ConventionalMemory::Vector(Interrupt interrupt) const {
    return {Word(VectorSlot(interrupt, 1)), Word(VectorSlot(interrupt, 0))};
}

void ConventionalMemory::SetVector(Interrupt interrupt, FarPointer handler) {
    SetWord(VectorSlot(interrupt, 0), handler.offset);
    SetWord(VectorSlot(interrupt, 1), handler.segment);
}

FarPointer ConventionalMemory::DriverEntry(std::uint16_t index) {
    // The entries lie one byte apart right behind the header, so each index has an address of its
    // own.
    return {kDriver + 1, static_cast<std::uint16_t>(kDriverHeaderSize + index)};
}

ConventionalMemory::Block ConventionalMemory::ReadBlock(std::uint16_t segment) const {
    return {segment, static_cast<char>(Low(Word({segment, 0}))), Word({segment, kOwnerOffset}),
            Word({segment, kSizeOffset})};
}

void ConventionalMemory::WriteBlock(const Block& block, std::string_view name) {
    // This clears all eight bytes before the name, so it has to come before the owner and the size
    // are written.
    SetText({block.segment, 0}, {&block.type, 1}, kNameOffset);
    SetWord({block.segment, kOwnerOffset}, block.owner);
    SetWord({block.segment, kSizeOffset}, block.size);
    SetText({block.segment, kNameOffset}, name, kNameLength);
}

// The chain is in memory that anyone can write, so the walk ends at a block that makes no sense.
std::vector<ConventionalMemory::Block> ConventionalMemory::Heap() const {
    std::vector<Block> blocks;
    // The walk goes by addresses and stops at kTop, not at the letter of the last block. End() is
    // at least one above the segment, so it moves on even over blocks of size 0.
    for (int segment = kHeap; segment < kTop; segment = blocks.back().End()) {
        const Block block = ReadBlock(static_cast<std::uint16_t>(segment));
        if ((block.type != kMiddleBlock && block.type != kLastBlock) || block.End() > kTop) break;
        blocks.push_back(block);
    }
    return blocks;
}

std::optional<std::uint16_t> ConventionalMemory::Allocate(std::uint16_t paragraphs) {
    for (Block block : Heap()) {
        // The first free block that is large enough is taken.
        if (block.owner != kNoOwner || block.size < paragraphs) continue;
        if (block.size > paragraphs) {
            // For 0x10 paragraphs from the block at 0x0151 the data starts at 0x0152 and the rest
            // gets its header at 0x0162. The rest inherits the type letter, so the mark of the
            // last block stays at the end of the chain. With just one paragraph to spare, the rest
            // is a header of size 0.
            const std::uint16_t rest = block.Data() + paragraphs;
            WriteBlock({rest, block.type, kNoOwner, SizeBetween(rest, block.End())});
            block.type = kMiddleBlock;
        }
        WriteBlock({block.segment, block.type, kPrefix, paragraphs});
        SetText({block.Data(), 0}, {}, paragraphs * kParagraph);
        return block.Data();
    }
    return std::nullopt;
}

bool ConventionalMemory::Free(std::uint16_t segment) {
    const std::vector<Block> blocks = Heap();
    // The segment has to be the one that Allocate returned, that is, the data and not the header.
    // An unknown or already free block gives false.
    auto first = std::ranges::find(blocks, segment, &Block::Data);
    if (first == blocks.end() || first->owner == kNoOwner) return false;

    auto last = first;
    // One neighbour on each side is enough, because merging at every Free leaves no two free
    // blocks side by side while nobody else alters the chain. The header takes its letter from the
    // last block merged, which keeps the end mark.
    if (first != blocks.begin() && first[-1].owner == kNoOwner) --first;
    if (last + 1 != blocks.end() && last[1].owner == kNoOwner) ++last;
    WriteBlock({first->segment, last->type, kNoOwner, SizeBetween(first->segment, last->End())});
    return true;
}

void ConventionalMemory::DescribeProgram(std::string_view path, std::string_view commandLine) {
    // Without a backslash, rfind gives npos and the sum is 0, so the whole path is the name.
    // "C:\TOOLS\EDIT.EXE" gives "EDIT".
    const std::string_view name = path.substr(path.rfind('\\') + 1);
    WriteBlock(ReadBlock(kProgram), name.substr(0, name.find('.')));

    // No variables, then a count of one string, which is the path.
    const std::string environment = std::string{0, 0, 1, 0}.append(path);
    const std::size_t room = SizeBetween(kEnvironment, kProgram) * kParagraph;
    SetText({kEnvironment + 1, 0}, environment, room);
    // The room is 0x1F paragraphs, 496 bytes. Four go to the bytes in front and one to the closing
    // zero, so a path of up to 491 characters fits. For a longer one the link is 0, and the cut
    // text is not pointed to.
    SetWord(kEnvironmentLink, environment.size() < room ? kEnvironment + 1 : 0);

    // A length that the field cannot hold tells that the line is not known.
    const auto length = static_cast<char>(std::min(commandLine.size(), kCommandTailSize));
    SetText(kCommandTail, std::string(1, length).append(commandLine), kCommandTailSize);
}

}  // namespace host
