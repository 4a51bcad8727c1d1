/*
 * Shows the processor, drives, memory, ports and operating system in a dialog of four framed
 * blocks. ShowSystemInfo fetches the hard disks first, because their number sets the height of the
 * drives block and the position of all below it. The functions that ask the machine are kept apart
 * from those that interpret an answer: AskOperatingSystem collects raw values into OsAnswers, and
 * OperatingSystemText picks a name from them alone. The port and diskette counts are likewise
 * worked out from an equipment word that the caller passes in.
 */
#include "disktools/sysinfo/system_info.h"

#include <algorithm>
#include <memory>

#include "core/system/dpmi.h"
#include "core/system/extended_memory.h"
#include "core/text/numbers.h"
#include "disktools/sysinfo/cpu_identification.h"
#include "host/realmode/machine.h"
#include "host/system/machine_facts.h"
#include "resources/disktools/system_info.h"
#include "resources/tui/commands.h"
#include "resources/tui/message_box.h"
#include "tui/dialogs/button.h"
#include "tui/dialogs/dialog.h"
#include "tui/dialogs/label.h"
#include "tui/dialogs/static_text.h"
#include "tui/program/program.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"
#include "tui/text/hot_text.h"
#include "tui/views/glyphs.h"

using core::FormatSize;
using host::Interrupt;
using host::TRealModeRegs;

namespace disktools {
namespace {

// Also limits the height of the dialog: with four disks ShowSystemInfo makes it 22 rows high.
constexpr int kMaxHardDisks = 4;
constexpr std::int64_t kMegabyte = 1024 * 1024;
constexpr std::uint16_t kGetDriveParameters = 0x0800;
constexpr std::uint16_t kGetVersion = 0x3000;
constexpr std::uint16_t kTrueVersion = 0x3306;
constexpr std::uint16_t kWindowsInstalled = 0x1600;
// Low byte 14h and high byte 1Eh, so version 20.30, which OperatingSystemText shows as Warp 3.
constexpr std::uint16_t kOs2Warp4Fix = 0x1E14;
// Revisions below this value, reported with the version above, are taken to have passed 255 and
// started again from 0.
constexpr std::uint8_t kRevisionCarry = 0xC0;
constexpr std::uint16_t kPrinterPortTable = 0x0008;  // in the BIOS data area at 0040h
constexpr std::uint16_t kBiosData = 0x0040;
constexpr int kAtapiDrive = 16;
constexpr Interrupt kDosEmuService{0xE6};
constexpr std::uint16_t kBiosSegment = 0xF000;
constexpr std::uint16_t kDosEmuSignature = 0xAA55;

// A framed block of text with a label on its frame, as the window shows its four parts.
class TFramedText : public tui::TStaticText {
public:
    using TStaticText::TStaticText;

    // Builds every row complete, frame and text together, before writing it. Text that needs more
    // rows than the frame has inside is left out, so the caller must size the frame to its lines.
    void Draw() override {
        const tui::Attr color = GetColor(1);
        const auto& lines = tui::glyph::kSingle;
        const int width = size.x;
        // Text starts at column 2 and the right border stands at width - 1, which leaves width - 3
        // cells.
        const std::vector<tui::WrappedLine> wrapped = tui::WrapText(text, width - 3);
        for (int y = 0; y < size.y; ++y) {
            tui::TDrawBuffer row(color);
            const bool top = y == 0;
            const bool bottom = y == size.y - 1;
            if (top || bottom) {
                row.MoveChar(0, top ? lines.topLeft : lines.bottomLeft, color);
                for (int x = 1; x < width - 1; ++x) row.MoveChar(x, lines.horizontal, color);
                row.MoveChar(width - 1, top ? lines.topRight : lines.bottomRight, color);
            } else {
                row.MoveChar(0, lines.vertical, color);
                row.MoveChar(width - 1, lines.vertical, color);
                // The top border takes row 0, so row 1 shows the first wrapped line; rows behind
                // the last line stay blank.
                if (y - 1 < static_cast<int>(wrapped.size())) row.MoveStr(2, wrapped[y - 1].text, color);
            }
            WriteLine(y, row);
        }
    }
};

std::string ProcessorText() {
    const std::uint32_t signature = CpuSignature();
    std::string name = GetCpuName();
    // The frame is 68 cells wide and wraps its text at 65, while the block has just four rows
    // inside; a longer name could push the last line out.
    if (name.size() > 64) name.resize(64);  // the block's width
    return tui::Format(Text::ProcessorLines, name, std::to_string(GetNominalClock()), tui::GetString(Text::Megahertz),
                       std::to_string(ShownFamily(signature)), std::to_string(ShownModel(signature)),
                       std::to_string(CpuStepping(signature)), GetFpuName());
}

// One entry for the diskettes and one for each hard disk, numbered from 1. ShowSystemInfo reserves
// its rows by the same count, so the two must change together.
std::string DrivesText(const std::vector<std::string>& disks) {
    std::string text = tui::GetString(Text::DisketteLine) + FloppyTypesText();
    for (std::size_t disk = 0; disk < disks.size(); ++disk)
        text += tui::Format(Text::HardDiskLine, disk + 1, disks[disk]);
    return text;
}

// The line for expanded memory appears only if a manager answers; the block keeps its three rows
// either way.
std::string MemoryText() {
    const host::MemoryFacts memory = host::Memory();
    std::string text = tui::GetString(Text::TotalMemory) + FormatSize(memory.totalKb) + "K\r";
    text += tui::GetString(Text::FreeMemory) + FormatSize(memory.availableKb) + "K\r";
    if (const auto ems = core::EmsDetect())
        text += tui::GetString(Text::ExpandedMemory) + FormatSize(ems->totalKb) + "K";
    return text;
}

std::string CountOrNone(int count) { return count == 0 ? tui::GetString(Text::NoneThere) : std::to_string(count); }

// Only collects, and asks everything whichever system is running; which answers count is decided
// in OperatingSystemText.
OsAnswers AskOperatingSystem() {
    OsAnswers answers;
    answers.osFlags = core::OsFlags();
    answers.dosVersion = core::SystemInfo().dosVersion;
    // DOS returns the maker's number in BH when the call is made with AL = 0, as it is here.
    answers.oemNumber = host::High(core::RealModeInt(Interrupt::Dos, {.ax = kGetVersion}).bx);
    const TRealModeRegs trueVersion = core::RealModeInt(Interrupt::Dos, {.ax = kTrueVersion});
    // The major version is in the low byte and the minor in the high one, the order that
    // kOs2Warp4Fix is written in.
    answers.trueVersion = trueVersion.bx;
    answers.revision = host::Low(trueVersion.dx);
    answers.windowsVersion = core::RealModeInt(Interrupt::Multiplex, {.ax = kWindowsInstalled}).ax;
    answers.hostSystem = host::SystemName();
    // DosEMU answers on a vector of its own that points into the BIOS.
    if (host::RealMode().memory.Vector(kDosEmuService).segment == kBiosSegment) {
        const TRealModeRegs emu = core::RealModeInt(kDosEmuService, {.ax = 0});
        // A vector into the BIOS segment proves nothing by itself, since an ordinary BIOS can own
        // it too; only the signature in AX settles it. Without it, dosEmu stays unset.
        if (emu.ax == kDosEmuSignature) {
            answers.dosEmu = std::to_string(host::High(emu.bx)) + "." + std::to_string(host::Low(emu.bx)) + "." +
                             std::to_string(emu.cx);
        }
    }
    return answers;
}

std::string PortsText() {
    // One equipment word serves both port counts.
    const std::uint16_t equipment = core::RealModeInt(Interrupt::Equipment).ax;
    std::uint16_t printerPorts[3];
    // The BIOS keeps the printer port addresses as words at 0040:0008, 000A and 000C; PrinterCount
    // uses them to check its count.
    for (int i = 0; i < 3; ++i) {
        printerPorts[i] =
            host::RealMode().memory.Word({kBiosData, static_cast<std::uint16_t>(kPrinterPortTable + 2 * i)});
    }
    return tui::GetString(Text::SerialPorts) + CountOrNone(SerialPortCount(equipment)) + "\r" +
           tui::GetString(Text::ParallelPorts) + CountOrNone(PrinterCount(equipment, printerPorts)) + "\r" +
           tui::GetString(Text::SystemLine) + OperatingSystemText(AskOperatingSystem());
}

// The frame takes the outer cells of the bounds, and the label stands on its top line.
void AddBlock(tui::TDialog& dialog, const core::TRect& frame, std::string text, tui::TextId label) {
    auto block = std::make_unique<TFramedText>(frame, std::move(text));
    // Taken before the move, which empties the unique pointer; the label still needs to know the
    // control it belongs to.
    TFramedText* shown = block.get();
    dialog.Insert(std::move(block));
    // A label keeps its first column for the mark of a focused control.
    const std::string caption = tui::GetString(label) + " ";
    const int x = frame.a.x + 1;
    dialog.Insert(std::make_unique<tui::TLabel>(core::TRect(x, frame.a.y, x + tui::CStrLen(caption), frame.a.y + 1),
                                                caption, shown));
}

}  // namespace

// Takes the drive type as the BIOS numbers it. FloppyTypesText passes 0 for a drive that gave no
// answer, and that ends in the default name.
std::string DisketteTypeName(int biosType) {
    switch (biosType) {
        case 1: return "5.25\" 360K";
        case 2: return "5.25\" 1.2M";
        case 3: return "3.5\" 720K";
        case 4: return "3.5\" 1.44M";
        case 5:
        case 6: return "3.5\" 2.88M";
        case kAtapiDrive: return "ATAPI";
        default: return tui::GetString(Text::UnknownDiskette);
    }
}

// Asks the BIOS about each drive that the equipment word reports, counting from 0. A failed call
// leaves no valid type in BL, so the carry flag is tested first; such a drive is still listed, as
// unknown.
std::string FloppyTypesText() {
    const int count = DisketteCount(core::RealModeInt(Interrupt::Equipment).ax);
    if (count == 0) return tui::GetString(Text::NoneThere);
    std::string text;
    for (int drive = 0; drive < count; ++drive) {
        const TRealModeRegs answer =
            core::RealModeInt(Interrupt::Disk, {.ax = kGetDriveParameters, .dx = static_cast<std::uint16_t>(drive)});
        if (!text.empty()) text += ", ";
        text += DisketteTypeName(answer.carry ? 0 : host::Low(answer.bx));
    }
    return text;
}

// Sizes are whole megabytes of 1048576 bytes, rounded down: a disk of 1000000000 bytes counts as
// 953. Disks after the fourth are left out.
std::vector<std::string> HardDiskTexts() {
    std::vector<std::string> texts;
    for (std::int64_t bytes : host::DiskSizes()) {
        if (texts.size() == kMaxHardDisks) break;
        texts.push_back(FormatSize(bytes / kMegabyte));
    }
    return texts;
}

// The result is put directly in front of "DOS", which is why some prefixes end in a hyphen and FDh
// gives "Free" for FreeDOS. An unknown number leaves plain "DOS".
std::string DosKindText(std::uint8_t oemNumber) {
    switch (oemNumber) {
        case 0x00: return "PC-";
        case 0x66: return "PTS-";
        case 0xFD: return "Free";
        case 0xFF: return "MS-";
        default: return "";
    }
}

// The revision arrives as one byte. With version 1E14h, revision 8 becomes 264 and 200 stays as it
// is; with any other version, 23 becomes "023".
std::string Os2RevisionText(std::uint16_t trueVersion, std::uint8_t revision) {
    int value = revision;
    if (trueVersion == kOs2Warp4Fix && revision < kRevisionCarry) value += 256;
    std::string text = std::to_string(value);
    // Fills up to three digits. The size is tested first because 3 minus a larger unsigned size
    // would wrap to a huge count.
    return std::string(text.size() < 3 ? 3 - text.size() : 0, '0') + text;
}

// The low byte is the major version and the high byte the minor. Versions sold under a name are
// matched whole: 0A04h is 4.10 and gives "98". Others are written as numbers with two minor
// digits, so 0A03h gives "3.10" and 0003h gives "3.00".
std::string WindowsVersionText(std::uint16_t version) {
    switch (version) {
        case 0x0004: return "95";
        case 0x0304: return "95 OSR 2.1";
        case 0x0A04: return "98";
        case 0x5A04: return "Millennium Edition";
        default: {
            const int minor = host::High(version);
            return std::to_string(host::Low(version)) + "." + (minor < 10 ? "0" : "") + std::to_string(minor);
        }
    }
}

// The first test that holds wins, so the order matters: systems that run DOS programs also report
// a DOS version, and plain DOS can be named only when no other system has been recognised.
std::string OperatingSystemText(const OsAnswers& answers) {
    if (answers.dosEmu) return "DosEMU " + *answers.dosEmu;
    const core::DosVersion version = answers.dosVersion;
    if (answers.osFlags.Has(core::OsFlag::Os2)) {
        // Carries the closing bracket for the three names below: version 20.40 with revision 23
        // gives "OS/2 Warp 4 (9.023)".
        const std::string revision = Os2RevisionText(answers.trueVersion, answers.revision) + ")";
        if (version == core::DosVersion{20, 30}) return "OS/2 Warp 3 (8." + revision;
        if (version == core::DosVersion{20, 40}) return "OS/2 Warp 4 (9." + revision;
        if (version == core::DosVersion{20, 45}) return "OS/2 WSeB (14." + revision;
        // OS/2 reports ten times its major version to DOS programs, so 20.11 is shown as 2.11.
        return "OS/2 " + std::to_string(version.major / 10) + "." + std::to_string(version.minor);
    }
    // Comes before the general Windows test, so that a system with both flags is not named by its
    // Windows version number.
    if (answers.osFlags.Has(core::OsFlag::WindowsNt)) return "Windows NT/2000/XP";
    if (answers.osFlags.Has(core::OsFlag::Windows)) return "Windows " + WindowsVersionText(answers.windowsVersion);
    if (!answers.hostSystem.empty()) return answers.hostSystem;
    return DosKindText(answers.oemNumber) + "DOS " + std::to_string(version.major) + "." +
           std::to_string(version.minor);
}

// Bits 9 to 11 hold the count: 4425h gives 2.
int SerialPortCount(std::uint16_t equipment) { return equipment >> 9 & 0x7; }

// Two bits can say no more than 3, and only that highest count is checked against the port table.
// Empty entries are dropped from the end: 378h, 0, 0 leaves 1, while a gap before a used third
// entry leaves 3.
int PrinterCount(std::uint16_t equipment, const std::uint16_t (&printerPorts)[3]) {
    int count = equipment >> 14 & 0x3;
    if (count == 3) {
        while (count > 0 && printerPorts[count - 1] == 0) --count;
    }
    return count;
}

// Bit 0 tells whether there are any drives, and bits 6 and 7 hold their number less one: 41h gives
// 2. With bit 0 clear the other two bits mean nothing.
int DisketteCount(std::uint16_t equipment) { return (equipment & 1) != 0 ? (equipment >> 6 & 0x3) + 1 : 0; }

// Stacks the blocks from top to bottom, each position following from the one above. With two disks
// the drives block starts at row 7, the memory block at 12 and the button at 17, in a dialog of 20
// rows.
void ShowSystemInfo() {
    const std::vector<std::string> disks = HardDiskTexts();
    const int driveLines = 1 + static_cast<int>(disks.size());
    constexpr int kProcessorLines = 4;
    constexpr int kMemoryLines = 3;
    // The top and bottom lines of a frame, which each block needs besides its text.
    constexpr int kFrame = 2;
    const int drivesTop = 1 + kProcessorLines + kFrame;
    const int memoryTop = drivesTop + driveLines + kFrame;
    const int buttonTop = memoryTop + kMemoryLines + kFrame;

    tui::TDialog dialog(core::TRect(0, 0, 72, buttonTop + 3), tui::GetString(Text::SystemInfoTitle));
    dialog.helpCtx = Help::SystemInfo;
    dialog.options.Set(tui::kCentered);
    AddBlock(dialog, core::TRect(2, 1, 70, drivesTop), ProcessorText(), Text::ProcessorLabel);
    AddBlock(dialog, core::TRect(2, drivesTop, 70, memoryTop), DrivesText(disks), Text::DrivesLabel);
    AddBlock(dialog, core::TRect(2, memoryTop, 30, buttonTop), MemoryText(), Text::MemoryLabel);
    // Stands beside the memory block and shares its rows, so its three lines for serial ports,
    // parallel ports and system depend on kMemoryLines too.
    AddBlock(dialog, core::TRect(31, memoryTop, 70, buttonTop), PortsText(), Text::PortsLabel);
    auto ok = std::make_unique<tui::TButton>(core::TRect(0, buttonTop, 10, buttonTop + 2), tui::GetString(Text::Ok),
                                             Cmd::Ok, tui::ButtonFlag::Default);
    // The option places the button horizontally; the columns 0 to 10 given above serve only for
    // its width.
    ok->options.Set(tui::Option::CenterX);
    dialog.Insert(std::move(ok));
    tui::detail::ExecOnDesktop(dialog);
}

}  // namespace disktools
