/*
 * Lists the blocks of DOS memory, one text line for each listed block, and explains the block that
 * the user picks. BuildMemoryMap walks the chain of control blocks and keeps each block's segment
 * next to its line. MemoryBlockDetails later goes back to that segment and reads the details from
 * memory, not from the line. One TRealMemory serves both steps, so the windows it has opened are
 * used again. Owner, size, path and vectors are all read at fixed offsets from the control block's
 * segment.
 */
#include "disktools/sysinfo/memory_map.h"

#include <algorithm>
#include <array>

#include "core/system/dpmi.h"
#include "core/system/extended_memory.h"
#include "core/text/numbers.h"
#include "host/realmode/machine.h"
#include "resources/disktools/system_info.h"
#include "resources/panels/drives.h"
#include "tui/program/message_box.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"

using core::HexByte;
using core::HexWord;
using host::Interrupt;

namespace disktools {
namespace {

constexpr std::uint32_t kWindowSize = 0x10000;
// DOS answers this call with a pointer in ES:BX; the word just below that address is the segment
// of the first control block.
constexpr std::uint16_t kGetListOfLists = 0x5200;
constexpr std::uint16_t kNoOwner = 0;
constexpr std::uint16_t kPrefixSignature = 0x20CD;  // INT 20h, where every program segment prefix begins
constexpr std::uint16_t kParagraphsInKilobyte = 64;
// 6335 paragraphs are 101360 bytes, which still fit the six-digit column; 6336 paragraphs are
// shown as 99k.
constexpr std::uint16_t kLargestInBytes = 6335;  // paragraphs; larger blocks are shown in K
// Both walks stop at this segment, so a damaged size field cannot lead them on without end.
constexpr std::uint16_t kHighestSegment = 0xFF00;
constexpr char kMiddleBlock = 'M';
constexpr char kLastBlock = 'Z';
constexpr char kLine = '\xB3';

// A control block: the type letter, the owner, the size in paragraphs and a name of up to eight characters.
constexpr std::uint16_t kOwner = 1;
constexpr std::uint16_t kSize = 3;
constexpr std::uint16_t kName = 8;
constexpr std::uint16_t kNameLength = 8;

// Past the control block: a driver's header, and a program's segment prefix.
constexpr std::uint16_t kDeviceAttributes = 16 + 4;
// For a block device the first byte of this field is the number of drives served, not a letter of
// the name.
constexpr std::uint16_t kDeviceName = 16 + 10;
constexpr std::uint16_t kBlockDevice = 0x8000;  // clear: a block device
// Offsets into the prefix start from the control block, hence the added 16 bytes; the word at 2Ch
// of the prefix is the segment of the environment.
constexpr std::uint16_t kEnvironment = 16 + 0x2C;
// A length byte, with the characters of the command line right behind it.
constexpr std::uint16_t kCommandTail = 16 + 0x80;
constexpr std::size_t kEnvironmentLimit = 32767;
constexpr std::uint8_t kTailLimit = 128;

// A kind of block inside the system's own first block, found by its type letter.
struct SubBlockKind {
    char letter;
    bool ownName;  // the name comes from the block, not "Sys area"
    const char* type;
    tui::TextId details;
};

// D and T have no details text because MemoryBlockDetails handles both letters before it turns to
// this table.
constexpr std::array kSubBlocks{
    SubBlockKind{'B', false, "Buffers", Text::DiskBuffers},
    SubBlockKind{'D', true, "Driver ", Text::None},
    SubBlockKind{'E', false, "Buffs/X", Text::ExtraBuffers},
    SubBlockKind{'F', false, "Files  ", Text::FileTables},
    SubBlockKind{'I', false, "IFS    ", Text::FileSystemDrivers},
    SubBlockKind{'L', false, "LastDrv", Text::DriveTables},
    SubBlockKind{'S', false, "Stacks ", Text::StackSpace},
    SubBlockKind{'T', true, "Install", Text::None},
    SubBlockKind{'X', false, "FCBs   ", Text::FcbTables},
};

// The result points into the constant table and stays valid; an unlisted letter gives null, which
// callers must test.
const SubBlockKind* FindSubBlock(char letter) {
    const auto found = std::ranges::find(kSubBlocks, letter, &SubBlockKind::letter);
    return found == kSubBlocks.end() ? nullptr : &*found;
}

// A name of eight characters fills its field and has no zero behind it, so the length has to end
// the loop as well.
std::string BlockName(TRealMemory& memory, std::uint16_t mcb) {
    std::string name;
    for (std::uint16_t i = 0; i < kNameLength; ++i) {
        const char c = static_cast<char>(memory.Byte(mcb, kName + i));
        if (c == '\0') break;
        name += c;
    }
    return name;
}

// Text that is too long is cut first; otherwise the unsigned subtraction for the blanks would wrap
// around. Padded("1024", 6, true) gives two blanks and 1024.
std::string Padded(std::string_view text, std::size_t width, bool right = false) {
    std::string cut(text.substr(0, width));
    const std::string blanks(width - cut.size(), ' ');
    return right ? blanks + cut : cut + blanks;
}

// Finds the path that DOS stores behind the environment strings. It is accepted only if it
// contains the block's name, compared with case, since the environment segment may by now hold
// something else.
std::string ProgramPath(TRealMemory& memory, std::uint16_t mcb, std::string_view name) {
    const std::uint16_t environment = memory.Word(mcb, kEnvironment);
    if (environment == 0) return tui::GetString(Text::NotKnown);
    std::size_t at = 0;
    // Whole paragraphs of the offset go into the segment and the rest into the offset: byte 35 is
    // read two paragraphs further on, at offset 3.
    const auto byteAt = [&](std::size_t offset) {
        return memory.Byte(static_cast<std::uint16_t>(environment + offset / 16),
                           static_cast<std::uint16_t>(offset % 16));
    };
    while (at < kEnvironmentLimit && !(byteAt(at) == 0 && byteAt(at + 1) == 0)) ++at;
    // No double zero within the limit means that this is not an environment, so nothing behind it
    // can be trusted as a path.
    if (at >= kEnvironmentLimit) return tui::GetString(Text::NotKnown);
    std::string path;
    // Skips the two zeros and the count word behind them. With "A=1" as the only string, the
    // search stops at 3 and the path begins at 7.
    for (at += 4; at < kEnvironmentLimit + 256; ++at) {
        const char c = static_cast<char>(byteAt(at));
        if (c == '\0') break;
        path += c;
    }
    if (path.find(name) == std::string::npos) return tui::GetString(Text::NotKnown);
    return path;
}

// Gives the tail in quotation marks. An impossible length or a control character shows that the
// program has reused the area, and then the whole text is given up rather than shown in part.
std::string CommandLine(TRealMemory& memory, std::uint16_t mcb) {
    const std::uint8_t length = memory.Byte(mcb, kCommandTail);
    if (length == 0) return tui::GetString(Text::None);
    if (length >= kTailLimit) return tui::GetString(Text::NotKnown);
    std::string line;
    for (std::uint16_t i = 1; i <= length; ++i) {
        const auto c = memory.Byte(mcb, kCommandTail + i);
        // The byte is unsigned, so national characters above 7Fh pass this test.
        if (c < ' ') return tui::GetString(Text::NotKnown);
        line += static_cast<char>(c);
    }
    return "\"" + line + "\"";
}

// Lists, in hexadecimal, the interrupt vectors that point into the block, its control block
// included. For a block at 1000h of 10h paragraphs the range runs from 10000h up to, but not
// including, 10110h.
std::string VectorsInto(TRealMemory& memory, std::uint16_t mcb) {
    const std::uint32_t first = mcb * 16U;
    const std::uint32_t last = (mcb + 1U + memory.Word(mcb, kSize)) * 16U;
    std::string vectors;
    for (int vector = 0; vector < 256; ++vector) {
        const auto slot = static_cast<std::uint16_t>(4 * vector);
        // Each slot holds the offset and then the segment. Linear addresses are compared because
        // different pairs can mean the same byte: 1000:0010 and 1001:0000 are both 10010h.
        const std::uint32_t address = memory.Word(0, slot + 2) * 16U + memory.Word(0, slot);
        if (address < first || address >= last) continue;
        if (!vectors.empty()) vectors += ",";
        vectors += HexByte(static_cast<std::uint8_t>(vector));
    }
    return vectors.empty() ? tui::GetString(Text::None) : vectors;
}

}  // namespace

// Defined here and not in the header, where TSelector is only declared: destroying the map's
// unique pointers needs the complete type.
TRealMemory::TRealMemory() = default;
TRealMemory::~TRealMemory() = default;

// Opens a window on the first read from it and keeps it in the map. If no selector can be had, the
// read gives 0 and the entry stays null, so the next read tries again.
std::uint8_t TRealMemory::Byte(std::uint16_t segment, std::uint16_t offset) {
    const auto window = static_cast<std::uint16_t>(segment & 0xF000);
    auto& selector = windows_[window];
    if (!selector) selector = core::CreateSelector({window, 0}, kWindowSize - 1);
    if (!selector) return 0;
    const std::span<std::uint8_t> bytes = selector->Bytes();
    // For 1234:0005 the window is 1000h and the position in it is 234h * 16 + 5 = 2345h.
    const std::uint32_t at = ((segment & 0x0FFFU) * 16 + offset) % kWindowSize;
    return at < bytes.size() ? bytes[at] : 0;
}

// The low byte is stored first, so the byte at the higher offset becomes the high half.
std::uint16_t TRealMemory::Word(std::uint16_t segment, std::uint16_t offset) {
    return host::MakeWord(Byte(segment, static_cast<std::uint16_t>(offset + 1)), Byte(segment, offset));
}

// The columns have fixed widths so that the lines align in the list. 100 paragraphs are shown as
// 1600b; sizes in K are rounded down.
std::string MemoryMapLine(std::string_view name, std::string_view type, std::uint16_t dataSegment,
                          std::uint16_t paragraphs) {
    const std::string size = paragraphs > kLargestInBytes
                                 ? Padded(std::to_string(paragraphs / kParagraphsInKilobyte), 6, true) + "k"
                                 : Padded(std::to_string(paragraphs * 16), 6, true) + "b";
    return Padded(name, 9) + kLine + " " + Padded(type, 7) + " " + kLine + " " + HexWord(dataSegment) + " " + kLine +
           size + " ";
}

// Works in two passes: first the sub-blocks inside the first block, which holds the system's data,
// then the main chain from that same block, of which only programs are listed.
std::vector<TMemoryBlock> BuildMemoryMap(TRealMemory& memory) {
    std::vector<TMemoryBlock> blocks;
    const host::TRealModeRegs lists = core::RealModeInt(Interrupt::Dos, {.ax = kGetListOfLists});
    const std::uint16_t first = memory.Word(lists.es, static_cast<std::uint16_t>(lists.bx - 2));
    // The BIOS answers in kilobytes, and 64 paragraphs make one: 640 gives segment A000h, the end
    // of conventional memory.
    const auto top = static_cast<std::uint32_t>(core::RealModeInt(Interrupt::MemorySize).ax * kParagraphsInKilobyte);
    const auto xms = core::XmsDetect();
    const bool umb = xms && xms->HasUmb();

    // The first segment behind the system block: its control block takes one paragraph and its
    // data the number in the size field.
    const std::uint32_t systemEnd = first + memory.Word(first, kSize) + 1U;
    for (std::uint32_t sub = first + 1U; sub < systemEnd && sub < kHighestSegment;) {
        const auto segment = static_cast<std::uint16_t>(sub);
        const SubBlockKind* kind = FindSubBlock(static_cast<char>(memory.Byte(segment, 0)));
        const std::uint16_t size = memory.Word(segment, kSize);
        if (kind) {
            const std::string name = kind->ownName ? BlockName(memory, segment) : "Sys area";
            blocks.push_back({MemoryMapLine(name, kind->type, segment + 1, size), segment});
        }
        // An unlisted letter is passed over but still counts for the step. The extra paragraph for
        // the control block keeps the walk moving even when the size is 0, and the 32-bit counter
        // cannot wrap back to low memory.
        sub += size + 1U;
    }

    for (std::uint32_t block = first; block < kHighestSegment;) {
        const auto segment = static_cast<std::uint16_t>(block);
        const char type = static_cast<char>(memory.Byte(segment, 0));
        const std::uint16_t size = memory.Word(segment, kSize);
        // Both tests are needed: a freed block can still begin with an old prefix, but its owner
        // is 0.
        if (memory.Word(segment + 1, 0) == kPrefixSignature && memory.Word(segment, kOwner) != kNoOwner) {
            blocks.push_back({MemoryMapLine(BlockName(memory, segment), "Program", segment + 1, size), segment});
        }
        // Tested after the block was looked at, so the last one is still listed. Without upper
        // memory blocks, the first Z or a segment past the top ends the walk. With them, a Z below
        // the top does not end it, but one above does. Landing exactly on the top ends it in both
        // cases.
        if (block == top || (!umb && (block > top || type == kLastBlock)) || (block > top && type == kLastBlock)) break;
        block += size + 1U;
    }
    return blocks;
}

// Chooses the layout by the type letter. Drivers and programs also get the list of vectors; the
// other system blocks return early with their fixed text.
std::string MemoryBlockDetails(TRealMemory& memory, std::uint16_t mcb) {
    const char type = static_cast<char>(memory.Byte(mcb, 0));
    std::string text;
    if (type == 'D') {
        const std::uint16_t attributes = memory.Word(mcb, kDeviceAttributes);
        text = tui::GetString(Text::DriverAttributes) + HexWord(attributes) + "\r\x03";
        if ((attributes & kBlockDevice) == 0) {
            text += tui::GetString(Text::BlockDevice) + std::to_string(memory.Byte(mcb, kDeviceName)) +
                    tui::GetString(Text::DrivesServed);
        } else {
            std::string device;
            // Device names fill eight bytes with trailing blanks, which are removed below; the
            // unsigned cast there keeps characters above 7Fh.
            for (std::uint16_t i = 0; i < 8; ++i) device += static_cast<char>(memory.Byte(mcb, kDeviceName + i));
            while (!device.empty() && static_cast<unsigned char>(device.back()) < 33) device.pop_back();
            text += tui::GetString(Text::CharacterDevice) + device;
        }
    } else if (type == kMiddleBlock || type == kLastBlock || type == 'T') {
        const std::string name = BlockName(memory, mcb);
        text = tui::GetString(Text::ProgramPath) + ProgramPath(memory, mcb, name) +
               tui::GetString(Text::CommandLineIs) + CommandLine(memory, mcb);
    } else if (const SubBlockKind* kind = FindSubBlock(type)) {
        return tui::GetString(Text::SystemArea) + tui::GetString(kind->details);
    } else {
        return {};
    }
    return text + tui::GetString(Text::VectorsHere) + VectorsInto(memory, mcb);
}

void ShowMemoryMap() {
    TRealMemory memory;
    const std::vector<TMemoryBlock> blocks = BuildMemoryMap(memory);
    Dlg::MemoryMapData data;
    // The items keep the order of the blocks, so the selection can serve as an index into both.
    for (const TMemoryBlock& block : blocks) data.blocks.items.push_back(block.line);

    auto dialog = tui::LoadDialog(Dlg::MemoryMap);
    for (;;) {
        const tui::CommandId answer = dialog.Exec(data);
        if (answer != Cmd::Ok) break;
        const int index = data.blocks.selection;
        // With nothing selected, as in an empty list, the dialog is simply shown again.
        if (index < 0 || index >= static_cast<int>(blocks.size())) continue;
        const std::string details = MemoryBlockDetails(memory, blocks[static_cast<std::size_t>(index)].mcb);
        // The details go in as an argument, not as the format, because a path or command line may
        // contain percent signs.
        if (!details.empty()) tui::MessageBoxStr("%s", {details}, tui::kInformationBox);
    }
}

void RecordProgramStart(std::string_view dosPath, std::string_view commandLine) {
    host::RealMode().memory.DescribeProgram(dosPath, commandLine);
}

}  // namespace disktools
