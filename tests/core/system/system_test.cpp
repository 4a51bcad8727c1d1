/*
 * Runs the system probes against a simulated real-mode machine, so the results do not depend on
 * the host. Each Probes test installs drivers that answer chosen interrupt functions, then calls
 * the probe and checks what it made of the registers. Command line parameters are tested at the
 * end without the machine.
 */
#include <gtest/gtest.h>

#include "core/system/dpmi.h"
#include "core/system/extended_memory.h"
#include "core/system/parameters.h"
#include "core/system/system_info.h"
#include "host/realmode/machine.h"

namespace core {
namespace {

using host::Interrupt;
using host::TRealModeRegs;

class Probes : public testing::Test {
protected:
    Probes() { host::SubstituteRealMode(&machine); }

    ~Probes() override {
        // The machine is withdrawn first, so that InitSystemInfo replaces the simulated findings
        // in the shared system information and no pointer to the dying member stays behind.
        host::SubstituteRealMode(nullptr);
        InitSystemInfo();
    }

    // Installs a driver that has one answer to one function.
    void Answer(Interrupt interrupt, std::uint16_t function, TRealModeRegs answer) {
        machine.Install(interrupt, [=](TRealModeRegs& regs) {
            // False leaves the call to other handlers, which lets several answers share one
            // interrupt, as the three for Ems do.
            if (regs.ax != function) return false;
            regs = answer;
            return true;
        });
    }

    host::RealModeMachine machine;
};

TEST_F(Probes, FindPlainDosAndNoDrivers) {
    InitSystemInfo();
    EXPECT_EQ(OsFlags(), OsFlag::Dos);
    EXPECT_FALSE(SystemInfo().os2Sessions);
    EXPECT_FALSE(Is4DOS());
    EXPECT_FALSE(EmsDetect());
    EXPECT_FALSE(XmsDetect());
}

TEST_F(Probes, RecogniseOtherSystemsByTheirAnswers) {
    Answer(Interrupt::Dos, 0x3306, {.bx = 0x3205});
    InitSystemInfo();
    EXPECT_EQ(OsFlags(), (host::Flags{OsFlag::Dos, OsFlag::Windows, OsFlag::WindowsNt}));

    Answer(Interrupt::Multiplex, 0x4010, {});
    Answer(Interrupt::Dos, 0x3000, {.ax = 0x1E14});
    InitSystemInfo();
    EXPECT_TRUE(SystemInfo().os2Sessions);
}

TEST_F(Probes, ReadTheMemoryDrivers) {
    Answer(Interrupt::Ems, 0x4000, {});
    Answer(Interrupt::Ems, 0x4100, {});
    // 64 pages of 16 KB make the 1024 KB expected below.
    Answer(Interrupt::Ems, 0x4200, {.bx = 3, .dx = 64});
    EXPECT_EQ(EmsDetect().value().totalKb, 1024);

    const host::FarPointer entry = machine.InstallProcedure([](TRealModeRegs& regs) {
        regs = regs.ax == 0x1000 ? TRealModeRegs{.bx = 0xB1} : TRealModeRegs{.ax = 0x0300, .dx = 512};
        return true;
    });
    Answer(Interrupt::Multiplex, 0x4300, {.ax = 0x4380});
    Answer(Interrupt::Multiplex, 0x4310, {.bx = entry.offset, .es = entry.segment});
    EXPECT_EQ(XmsDetect().value().QueryFree(), 512);
    EXPECT_TRUE(XmsDetect().value().HasUmb());
}

TEST_F(Probes, DosIdleRunsOnlyWhenNoHostTookTheSlice) {
    int idleCalls = 0;
    machine.Install(Interrupt::DosIdle, [&](TRealModeRegs&) { return ++idleCalls; });
    const host::Flags methods{IdleMethod::HostRelease, IdleMethod::DosIdle};
    ReleaseTimeSlice(methods, true);
    EXPECT_EQ(idleCalls, 1);
    // This answer turns the low byte of AX from 0x80 to 0, which means that the host took the
    // slice, so the count stays at 1.
    Answer(Interrupt::Multiplex, 0x1680, {.ax = 0x1600});
    ReleaseTimeSlice(methods, true);
    EXPECT_EQ(idleCalls, 1);
}

TEST_F(Probes, SelectorsSeeDosBlocksAndNeverPassTheMegabyte) {
    const auto block = DosAlloc(20);
    block->Bytes().back() = 7;
    EXPECT_EQ(CreateSelector({block->Segment(), 19}, 0)->Bytes()[0], 7);
    // From 0xF0000 to the end of the megabyte there are 0x10000 bytes, and the larger limit is cut
    // to that. A limit above 0xFFFFF is counted in 4 KB pages and must have its low 12 bits set,
    // which 0x100000 has not.
    EXPECT_EQ(CreateSelector({0xF000, 0}, 0x1FFFFF)->Bytes().size(), 0x10000U);
    EXPECT_EQ(CreateSelector({0xF000, 0}, 0x100000), nullptr);
    // This is 0x10001 paragraphs; cut to 16 bits, the request would shrink to a single one.
    EXPECT_EQ(DosAlloc(0x100010), nullptr);
}

TEST(Parameters, SlashAlsoFindsADashButNotTheOtherWay) {
    const std::vector<std::string> arguments{"file", "-sFirst", "/pMine"};
    EXPECT_EQ(FindParam(arguments, "/S"), "First");
    EXPECT_EQ(FindParam(arguments, "/P"), "Mine");
    EXPECT_EQ(FindParam(arguments, "-P"), std::nullopt);
}

}  // namespace
}  // namespace core
