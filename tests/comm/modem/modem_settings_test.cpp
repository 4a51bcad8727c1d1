/*
 * Checks how modem and line settings are stored, and which port is chosen while nothing is saved.
 * The stored form is a 13-byte head, 551 bytes of modem settings and 10 bytes of line settings,
 * and byte offsets below are built from those sizes. Two tests stay in memory streams; the last
 * goes through QV.MDM and the global settings, which it has to put back.
 */
#include "comm/modem/modem_settings.h"

#include <gtest/gtest.h>

#include "core/files/directories.h"
#include "core/streams/memory_stream.h"
#include "host/files/host_settings.h"
#include "tests/support/host/temp_drive.h"

using namespace comm;

namespace {

std::vector<std::uint8_t> Stored(const ModemSettings& settings, const LineSettings& line) {
    core::TMemoryStream stream;
    WriteModemSetup(stream, settings, line);
    return stream.Bytes();
}

TEST(ModemSetupFile, KeepsItsLayoutAndReadsBack) {
    ModemSettings settings;
    settings.portNumber = 0;
    settings.speedIndex = 9;
    settings.portKind = PortKind::ConfiguredUart;
    settings.irqText = "11";
    settings.baseText = "2E8";
    settings.downloadDir = "C:\\IN";
    LineSettings line{.dataBitsIndex = 1, .stopBitsIndex = 1, .parity = Parity::Even, .flowControl = 2};
    const auto bytes = Stored(settings, line);
    ASSERT_EQ(bytes.size(), 13u + 551u + 10u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 11), "QV ComSetup");
    // The init string and the voice response were left unset above, so these lengths pin their
    // defaults too.
    EXPECT_EQ(bytes[13 + 13], 5);   // the init string's length byte, "~ATZ" CR
    EXPECT_EQ(bytes[13 + 178], 5);  // the download directory's
    EXPECT_EQ(bytes[13 + 536], 5);  // "VOICE"

    ModemSettings read;
    LineSettings readLine;
    core::TMemoryStream stream(bytes);
    ASSERT_TRUE(ReadModemSetup(stream, read, readLine));
    EXPECT_EQ(read.speedIndex, 9);
    EXPECT_EQ(read.Speed(), 115200u);
    EXPECT_EQ(read.baseText, "2E8");
    EXPECT_EQ(read.initString, "~ATZ\r");
    EXPECT_EQ(read.downloadDir, "C:\\IN");
    EXPECT_EQ(read.voiceResponse, "VOICE");
    EXPECT_EQ(readLine.parity, Parity::Even);
    EXPECT_EQ(readLine.flowControl, 2);
}

TEST(ModemSetupFile, AShortFileKeepsTheLineDefaultsAndADamagedOneChangesNothing) {
    auto bytes = Stored(ModemSettings{.portNumber = 3}, LineSettings{.dataBitsIndex = 1});
    // The cut removes just the 10 bytes of line settings, so the stored dataBitsIndex of 1 is lost
    // and the fresh 0 stays.
    bytes.resize(13 + 551);
    ModemSettings read;
    LineSettings line;
    core::TMemoryStream shortFile(bytes);
    ASSERT_TRUE(ReadModemSetup(shortFile, read, line));
    EXPECT_EQ(read.portNumber, 3);
    EXPECT_EQ(line.dataBitsIndex, 0);

    struct Damage {
        std::size_t offset;
        std::uint8_t value;
    };
    // One byte is spoiled at a time. 81 and 16 go into the length bytes of the init string and the
    // voice response; 'X' replaces the 'C' of "QV ComSetup".
    for (const Damage damage : {Damage{13 + 0, 9}, Damage{13 + 2, 10}, Damage{13 + 4, 4}, Damage{13 + 13, 81},
                                Damage{13 + 536, 16}, Damage{3, 'X'}}) {
        SCOPED_TRACE(damage.offset);
        auto damaged = bytes;
        damaged[damage.offset] = damage.value;
        ModemSettings untouched;
        core::TMemoryStream stream(damaged);
        EXPECT_FALSE(ReadModemSetup(stream, untouched, line));
        // The bytes were stored with port 3 and a fresh object holds 1, so fields copied before
        // the checks are done would show here.
        EXPECT_EQ(untouched.portNumber, 1);
    }
}

// Until the settings are saved, a user who maps only other ports is not sent to COM2; a saved choice stands.
TEST(ModemSetupFile, UnsavedSettingsStartOnAMappedPort) {
    test::TempDrive drive;
    const std::string startBefore = core::Directories().start;
    core::Directories().start = "C:\\";
    auto& ports = host::TheHostSettings().ports;
    const auto portsBefore = ports;
    // Ports count from 0. COM2 wins if mapped, otherwise the lowest mapped COM port does: COM4
    // with COM3 gives 2. LPT1 does not count.
    const struct {
        std::vector<std::string> mapped;
        bool saved;
        int port;
    } cases[] = {
        {{}, false, 1},       {{"COM1"}, false, 0}, {{"COM1", "COM2"}, false, 1}, {{"COM4", "COM3"}, false, 2},
        {{"LPT1"}, false, 1}, {{"COM1"}, true, 1},
    };
    // The saved case has to come last, because QV.MDM stays on the drive for the rest of the loop.
    for (const auto& [mapped, saved, port] : cases) {
        ports.clear();
        for (const std::string& name : mapped) ports[name] = "/dev/null";
        ForgetModemSetup();
        if (saved) {
            core::TMemoryStream stream;
            WriteModemSetup(stream, ModemSettings{}, LineSettings{});
            const auto bytes = stream.Bytes();
            drive.Write("QV.MDM", std::string(bytes.begin(), bytes.end()));
        }
        LoadModemSetup();
        EXPECT_EQ(GetModemSettings().portNumber, port) << mapped.size() << saved;
    }
    ports = portsBefore;
    ForgetModemSetup();
    core::Directories().start = startBefore;
}

}  // namespace
