/*
 * Replaces the real-mode machine with one whose DOS interrupt answers as a NetWare shell, then
 * checks the listing and the drive lookups built on its replies. LoadShell puts the shell's tables
 * into the machine's memory and installs Answer, which fills replies from the list of fake
 * servers. Without LoadShell the machine has no shell at all, which is a case of its own. The
 * server that was chosen last decides whose data later requests get.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "disktools/netware/netware_shell.h"
#include "disktools/netware/netware_view.h"
#include "host/realmode/machine.h"

namespace disktools {
namespace {

using host::FarPointer;
using host::TRealModeRegs;

struct FakeServer {
    const char* name;
    std::uint8_t version, subVersion, sft, tts;
    std::uint16_t maxConnections, inUse, peak;
    std::uint32_t objectId;
    const char* user;
};

// A NetWare shell that knows a few servers, on the machine's DOS interrupt.
class NetWareShell : public testing::Test {
protected:
    NetWareShell() { host::SubstituteRealMode(&machine); }
    ~NetWareShell() override { host::SubstituteRealMode(nullptr); }

    // Sizes are in paragraphs of 16 bytes. The connection and handle tables have 32 bytes, one for
    // each drive, and the name table has 384, room for eight names of 48 bytes with their closing
    // zero. A longer list of servers would run past it.
    void LoadShell(std::vector<FakeServer> attached) {
        servers = std::move(attached);
        connections = *machine.memory.Allocate(2);
        handles = *machine.memory.Allocate(2);
        names = *machine.memory.Allocate(24);
        for (std::size_t i = 0; i < servers.size(); ++i) {
            std::strcpy(reinterpret_cast<char*>(machine.memory.From(names * 16U + 48 * i).data()), servers[i].name);
        }
        machine.Install(host::Interrupt::Dos, [this](TRealModeRegs& regs) { return Answer(regs); });
    }

    // Drives count from 1, so drive 6 has byte 5 of both tables. MapDrive needs the segments that
    // LoadShell allocates, so it comes after it.
    void MapDrive(int drive, std::uint8_t server, std::uint8_t handle) {
        machine.memory.From(connections * 16U + drive - 1)[0] = server;
        machine.memory.From(handles * 16U + drive - 1)[0] = handle;
    }

    // Returns true for a call it has answered and false for one it does not know. The table calls
    // hand back an address in ES:SI, with SI at 0 because each table starts on a segment boundary.
    bool Answer(TRealModeRegs& regs) {
        const auto table = [&](std::uint16_t segment) {
            regs.es = segment;
            regs.si = 0;
            return true;
        };
        switch (regs.ax) {
            case 0xEF00: return table(handles);
            case 0xEF02: return table(connections);
            case 0xEF04: return table(names);
            case 0xF000: preferred = host::Low(regs.dx); return true;
            // The connection number is 7 on every server, and the request for connection data
            // below answers for no other number.
            case 0xDC00: regs.ax = 7; return true;
        }
        const auto request = machine.memory.From(FarPointer{regs.ds, regs.si}.LinearAddress());
        // Both buffers begin with a length word. The reply is taken from behind it, while the
        // request is indexed from its start, so request[2] is the function asked for.
        const auto reply = machine.memory.From(FarPointer{regs.es, regs.di}.LinearAddress()).subspan(2);
        if (regs.ax == 0xE200 && request[2] == 0x01) {
            // The handle is worked into the path so that a test can see which one was asked for:
            // handle 4 gives "SYS:USERS/H4", sent as a length byte of 12 and the characters.
            const std::string path = "SYS:USERS/H" + std::to_string(request[3]);
            reply[0] = static_cast<std::uint8_t>(path.size());
            std::memcpy(reply.data() + 1, path.data(), path.size());
            regs.ax = 0xE200;
            return true;
        }
        if (regs.ax != 0xE300) return false;
        const FakeServer& server = servers.at(preferred - 1);
        if (request[2] == 0x11) {
            std::strcpy(reinterpret_cast<char*>(reply.data()), server.name);
            // Words go out with the high byte first, unlike the processor's own order: 250
            // connections become 00 FA. The figures start at 48, right behind the field of the
            // name.
            const std::uint8_t figures[] = {server.version,
                                            server.subVersion,
                                            High(server.maxConnections),
                                            Low(server.maxConnections),
                                            High(server.inUse),
                                            Low(server.inUse),
                                            0,
                                            64,
                                            0,
                                            server.sft,
                                            server.tts,
                                            High(server.peak),
                                            Low(server.peak)};
            std::memcpy(reply.data() + 48, figures, sizeof figures);
        } else if (request[2] == 0x16 && request[3] == 7) {
            // The object id also goes out with its highest byte first: 0x00012A is sent as 00 00
            // 01 2A.
            for (int i = 0; i < 4; ++i) reply[static_cast<std::size_t>(i)] = server.objectId >> (24 - 8 * i) & 0xFF;
            reply[5] = 1;
            std::strcpy(reinterpret_cast<char*>(reply.data() + 6), server.user);
            // Begins with year, month, day, hour and minute, which the listing shows as "07-MAR-97
            // 09:05". It lies at 54, behind the 48 bytes of the user name that start at 6.
            const std::uint8_t login[] = {97, 3, 7, 9, 5, 0, 5};
            std::memcpy(reply.data() + 54, login, sizeof login);
        }
        regs.ax = 0xE300;
        return true;
    }

    static std::uint8_t High(std::uint16_t w) { return host::High(w); }
    static std::uint8_t Low(std::uint16_t w) { return host::Low(w); }

    host::RealModeMachine machine;
    std::vector<FakeServer> servers;
    std::uint16_t connections = 0, handles = 0, names = 0;
    // Counts from 1, as the shell does, so the first server answers until another is chosen.
    int preferred = 1;
};

TEST_F(NetWareShell, WithoutAShellOnlyTheHeadingAndItsRulesShow) {
    const auto lines = NetWareLines(true);
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[1], std::string(19, '\xC4'));
    // The lookups take the number by reference and may change it, so a plain constant would not do
    // as argument.
    int drive = 3;
    EXPECT_EQ(GetDriveConnectionId(drive), 0);
    int number = 1;
    EXPECT_EQ(GetFileServerName(number), "");
}

TEST_F(NetWareShell, EachServerTakesFourLinesOrThreeWithoutLevels) {
    LoadShell({{"ALPHA", 3, 12, 2, 1, 250, 17, 42, 0x00012A, "SUPERVISOR"}, {"BETA", 4, 11, 0, 0, 5, 1, 2, 0, ""}});
    const auto lines = NetWareLines(true);
    // Two lines of heading, four for each of the two servers and one closing rule. BETA's fourth
    // line is therefore lines[9].
    ASSERT_EQ(lines.size(), 2U + 8U + 1U);
    EXPECT_EQ(lines[2],
              "\xDA"
              "Server ~ALPHA~ 3.12");
    EXPECT_EQ(lines[3],
              "\xC3"
              "SFT level 2 TTS level 1");
    // The literal is split after the frame character because the C of "Connections" is a hex digit
    // and would be read as part of the escape.
    EXPECT_EQ(lines[4],
              "\xC3"
              "Connections: Max 250 Use  17 Peak  42");
    EXPECT_EQ(lines[5],
              "\xC0"
              "User SUPERVISOR Connect   7 Logged 07-MAR-97 09:05");
    // A connection whose object id is 0 has no user and no login time.
    EXPECT_EQ(lines[9],
              "\xC0"
              "User  Connect   7 Logged ");
    EXPECT_EQ(preferred, 2);  // the last server listed

    EXPECT_EQ(NetWareLines(false).size(), 2U + 6U + 1U);
}

TEST_F(NetWareShell, DrivesOutsideTheTableAreLookedUpAsDriveOne) {
    LoadShell({{"ALPHA", 3, 12, 2, 1, 250, 17, 42, 1, "ME"}});
    MapDrive(1, 1, 9);
    MapDrive(6, 1, 4);
    // Drives 0 and 33 lie just outside the 32 bytes of the table. The lookup also sets the
    // caller's variable to 1, so the caller sees which drive was answered for.
    for (int asked : {0, 33}) {
        int drive = asked;
        EXPECT_EQ(GetDriveConnectionId(drive), 1);
        EXPECT_EQ(drive, 1);
    }
    int drive = 6;
    EXPECT_EQ(GetDriveHandle(drive), 4);
    int status = -1;
    EXPECT_EQ(GetNetDirPath(4, status), "SYS:USERS/H4");
    EXPECT_EQ(status, 0);
}

TEST(NetWareLoginTime, DayMonthYearAndTime) {
    EXPECT_EQ(FormatLoginTime(97, 12, 31, 23, 59), "31-DEC-97 23:59");
    EXPECT_EQ(FormatLoginTime(5, 1, 2, 3, 4), "02-JAN- 5 03:04");
    // The question marks are escaped because two of them before a minus sign form a trigraph.
    EXPECT_EQ(FormatLoginTime(5, 13, 2, 3, 4), "02-\?\?\?- 5 03:04");  // a damaged month reads no name past the table
}

}  // namespace
}  // namespace disktools
