#include "host/realmode/system_services.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "host/files/host_settings.h"
#include "host/realmode/machine.h"

namespace host {
namespace {

constexpr FarPointer kSerialPorts{0x0040, 0x0000};
constexpr FarPointer kPrinterPorts{0x0040, 0x0008};
constexpr FarPointer kEquipment{0x0040, 0x0010};

class BiosDataArea : public testing::Test {
protected:
    void SetUp() override { saved_ = TheHostSettings(); }
    void TearDown() override { TheHostSettings() = saved_; }

    // The table's addresses as a text: "378 278 0".
    static std::string Table(const ConventionalMemory& memory, FarPointer table, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            const auto word = memory.Word({table.segment, static_cast<std::uint16_t>(table.offset + 2 * i)});
            char hex[8];
            std::snprintf(hex, sizeof hex, "%X", word);
            text += (i == 0 ? "" : " ") + std::string(hex);
        }
        return text;
    }

    HostSettings saved_;
};

// The memory map and the system information read the printers where a DOS program finds them, and a table that
// disagreed with the equipment word made three mapped printers read as none.
TEST_F(BiosDataArea, ListsTheMappedPortsAsTheEquipmentWordCountsThem) {
    const struct {
        std::string_view ports;
        std::string_view serial;
        std::string_view printers;
        int serialCount;
        int printerCount;
    } cases[] = {
        {"LPT1=/p1\nLPT2=/p2\nLPT3=/p3\n", "0 0 0 0", "378 278 3BC", 0, 3},
        {"COM2=/dev/ttyUSB0\nLPT3=/p3\n", "0 2F8 0 0", "0 0 3BC", 1, 1},
        {"", "0 0 0 0", "0 0 0", 0, 0},
        // A BIOS knows three printers; LPT4 and names that are no port are no more than text to it.
        {"COM1=/dev/ttyS0\nCOM9=/dev/ttyS1\nLPT1=/p1\nLPT2=/p2\nLPT4=/p4\nLPTX=/px\n", "3F8 0 0 0", "378 278 0", 1, 2},
        // The serial services answer for COM1 to COM8, and the word holds at most seven.
        {"COM1=/dev/ttyS0\nCOM8=/dev/ttyUSB0\n", "3F8 0 0 0", "0 0 0", 2, 0},
        {"COM1=/a\nCOM2=/b\nCOM3=/c\nCOM4=/d\nCOM5=/e\nCOM6=/f\nCOM7=/g\nCOM8=/h\n", "3F8 2F8 3E8 2E8", "0 0 0", 7, 0},
    };
    for (const auto& [ports, serial, printers, serialCount, printerCount] : cases) {
        TheHostSettings() = ParseHostSettings("[Ports]\n" + std::string(ports), "/home/someone");
        RealModeMachine machine;
        TRealModeRegs regs;
        machine.Call(Interrupt::Equipment, regs);
        EXPECT_EQ(Table(machine.memory, kSerialPorts, 4), serial) << ports;
        EXPECT_EQ(Table(machine.memory, kPrinterPorts, 3), printers) << ports;
        EXPECT_EQ(regs.ax >> 9 & 7, serialCount) << ports;
        EXPECT_EQ(regs.ax >> 14, printerCount) << ports;
        EXPECT_EQ(machine.memory.Word(kEquipment), regs.ax) << ports;
    }
}

TEST_F(BiosDataArea, FollowsTheSettingsWhenTheEquipmentIsAskedAgain) {
    TheHostSettings() = ParseHostSettings("", "/home/someone");
    RealModeMachine machine;
    EXPECT_EQ(Table(machine.memory, kPrinterPorts, 3), "0 0 0");

    TheHostSettings().ports["LPT1"] = "/p1";
    TRealModeRegs regs;
    machine.Call(Interrupt::Equipment, regs);
    EXPECT_EQ(Table(machine.memory, kPrinterPorts, 3), "378 0 0");
}

}  // namespace
}  // namespace host
