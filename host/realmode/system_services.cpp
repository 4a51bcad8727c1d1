#include "host/realmode/system_services.h"

#include <algorithm>
#include <string>

#include "host/files/host_settings.h"
#include "host/realmode/machine.h"
#include "host/serial/io_ports.h"
#include "host/serial/serial_line.h"

namespace host {
namespace {

// 7.10 is the DOS that has long names. No maker's number is claimed.
constexpr std::uint16_t kDosVersion = MakeWord(10, 7);
constexpr std::uint8_t kUnknownMaker = 0xFE;
constexpr std::uint8_t kInvalidDate = 0xFF;

enum class DosFunction : std::uint8_t {
    SetDate = 0x2B,
    GetVersion = 0x30,
    Extended = 0x33,
    GetVector = 0x35,
    GetListOfLists = 0x52,
};
constexpr std::uint8_t kGetTrueVersion = 0x06;

// The equipment word.
constexpr int kHasFloppies = 0x0001;
constexpr int kHasCoprocessor = 0x0002;
constexpr int kColourDisplay = 0x0020;
constexpr int kFloppyCountShift = 6;
constexpr int kSerialCountShift = 9;
constexpr int kPrinterCountShift = 14;
constexpr int kMaxSerialPorts = 7;  // all that three bits hold
constexpr int kMaxPrinters = 3;

// The BIOS data area keeps the addresses of the ports that the BIOS found, where programs read them.
constexpr std::uint16_t kBiosData = 0x0040;
constexpr std::uint16_t kSerialPortTable = 0x0000;
constexpr std::uint16_t kPrinterPortTable = 0x0008;
constexpr std::uint16_t kEquipmentWord = 0x0010;
constexpr int kBiosSerialPorts = 4;
constexpr std::uint16_t kPrinterBase[kMaxPrinters]{0x378, 0x278, 0x3BC};

bool IsDiskette(char letter) {
    const auto volume = TheDrives().VolumeOf(letter);
    return volume && volume->Describe({}).ValueOr({}).kind == VolumeKind::DisketteImage;
}

// Every port that the serial services answer for counts, COM1 to COM8, as far as the word's three bits go.
int CountSerialPorts() {
    int count = 0;
    for (int com = 0; com < kComPorts; ++com) count += ComPortMapped(com);
    return std::min(count, kMaxSerialPorts);
}

// The printers are those that the data area has room for, from LPT1 on; LPT4 is none of them.
int CountPrinters() {
    int count = 0;
    for (int lpt = 0; lpt < kMaxPrinters; ++lpt) {
        count += TheHostSettings().ports.contains("LPT" + std::to_string(lpt + 1));
    }
    return count;
}

std::uint16_t EquipmentWord() {
    const int floppies = IsDiskette('B') ? 2 : IsDiskette('A') ? 1 : 0;
    int word = kHasCoprocessor | kColourDisplay;
    if (floppies > 0) word |= kHasFloppies | (floppies - 1) << kFloppyCountShift;
    word |= CountSerialPorts() << kSerialCountShift;
    word |= CountPrinters() << kPrinterCountShift;
    return static_cast<std::uint16_t>(word);
}

std::uint16_t PortAddress(std::string_view kind, int index, std::uint16_t base) {
    return TheHostSettings().ports.contains(std::string(kind) + std::to_string(index + 1)) ? base : 0;
}

// The ports are those that the settings map; a port that is not mapped has no address.
void WriteBiosData(ConventionalMemory& memory, std::uint16_t equipment) {
    const auto slot = [](std::uint16_t table, int index) {
        return FarPointer{kBiosData, static_cast<std::uint16_t>(table + 2 * index)};
    };
    for (int com = 0; com < kBiosSerialPorts; ++com) {
        memory.SetWord(slot(kSerialPortTable, com), PortAddress("COM", com, kStandardUartBase[com]));
    }
    for (int lpt = 0; lpt < kMaxPrinters; ++lpt) {
        memory.SetWord(slot(kPrinterPortTable, lpt), PortAddress("LPT", lpt, kPrinterBase[lpt]));
    }
    memory.SetWord({kBiosData, kEquipmentWord}, equipment);
}

bool AnswerEquipment(ConventionalMemory& memory, TRealModeRegs& regs) {
    regs.ax = EquipmentWord();
    WriteBiosData(memory, regs.ax);
    return true;
}

// The BIOS drive types, by the largest diskette that each drive takes.
struct DisketteDrive {
    std::int64_t bytes;
    std::uint8_t type;
};
constexpr DisketteDrive kDisketteDrives[] = {
    {368'640, 1}, {737'280, 3}, {1'228'800, 2}, {1'474'560, 4}, {2'949'120, 5},
};
constexpr std::uint8_t kGetDriveParameters = 0x08;
constexpr std::uint8_t kNoSuchDrive = 0x01;

// Only the diskette drives that images stand for are answered; the machine's disks are its own.
bool AnswerDisk(TRealModeRegs& regs) {
    if (High(regs.ax) != kGetDriveParameters || Low(regs.dx) > 1) return false;
    const auto volume = TheDrives().VolumeOf(static_cast<char>('A' + Low(regs.dx)));
    const auto info = volume ? volume->Describe({}) : Result<VolumeInfo>(DosError::InvalidDrive);
    if (!info || info->kind != VolumeKind::DisketteImage) {
        regs.ax = MakeWord(kNoSuchDrive, 0);
        regs.carry = true;
        return true;
    }
    std::uint8_t type = kDisketteDrives[std::size(kDisketteDrives) - 1].type;
    for (const DisketteDrive& drive : kDisketteDrives) {
        if (info->totalBytes <= drive.bytes) {
            type = drive.type;
            break;
        }
    }
    regs.ax = 0;
    regs.bx = type;
    regs.carry = false;
    return true;
}

bool AnswerMemorySize(TRealModeRegs& regs) {
    regs.ax = ConventionalMemory::kKilobytes;
    return true;
}

void ReturnPointer(FarPointer pointer, TRealModeRegs& regs) {
    regs.es = pointer.segment;
    regs.bx = pointer.offset;
}

bool AnswerDos(const ConventionalMemory& memory, TRealModeRegs& regs) {
    switch (static_cast<DosFunction>(High(regs.ax))) {
        case DosFunction::SetDate:  // The machine's date is not ours to set.
            regs.ax = MakeWord(High(regs.ax), kInvalidDate);
            return true;
        case DosFunction::GetVersion:
            regs.ax = kDosVersion;
            regs.bx = MakeWord(kUnknownMaker, 0);
            return true;
        case DosFunction::Extended:
            if (Low(regs.ax) != kGetTrueVersion) return false;
            regs.bx = kDosVersion;
            return true;
        case DosFunction::GetVector: ReturnPointer(memory.Vector(Interrupt{Low(regs.ax)}), regs); return true;
        case DosFunction::GetListOfLists: ReturnPointer(ConventionalMemory::kListOfLists, regs); return true;
    }
    return false;
}

}  // namespace

void InstallSystemServices(RealModeMachine& machine) {
    WriteBiosData(machine.memory, EquipmentWord());
    machine.Install(Interrupt::Equipment,
                    [&machine](TRealModeRegs& regs) { return AnswerEquipment(machine.memory, regs); });
    machine.Install(Interrupt::MemorySize, AnswerMemorySize);
    machine.Install(Interrupt::Disk, AnswerDisk);
    machine.Install(Interrupt::Dos, [&machine](TRealModeRegs& regs) { return AnswerDos(machine.memory, regs); });
}

}  // namespace host
