#pragma once

#include <cstdint>
#include <string>

#include "core/streams/stream.h"

namespace comm {

enum class PortKind : std::uint16_t { TableUart, ConfiguredUart, Fossil, Bios };

// The communications settings of QV.MDM: which port, how fast, with which driver, and what to say to the modem.
struct ModemSettings {
    static constexpr int kPorts = 8;
    static constexpr int kSpeeds = 10;

    std::uint16_t portNumber = 1;  // COM2
    std::uint16_t speedIndex = 6;  // 19200
    PortKind portKind = PortKind::TableUart;
    std::string irqText;
    std::string baseText;
    std::string initString = "~ATZ\r";
    std::string hangUpString1 = "+++";
    std::string hangUpString2 = "ATH0\r";
    std::string dialPrefix = "ATDP";
    std::string dialSuffix = "\r";
    std::string downloadDir;
    std::string redialPause = "10";
    std::string okResponse = "OK";
    std::string connectResponse = "CONNECT";
    std::string busyResponse = "BUSY";
    std::string noCarrierResponse = "NO CARRIER";
    std::string noDialtoneResponse = "NO DIALTONE";
    std::string noAnswerResponse = "NO ANSWER";
    std::string voiceResponse = "VOICE";

    std::uint32_t Speed() const;
};

enum class Parity : std::uint16_t { None, Odd, Even, Mark, Space };

// The line format, kept after the settings in QV.MDM.
struct LineSettings {
    std::uint16_t dataBitsIndex = 0;  // 8 - data bits
    std::uint16_t stopBitsIndex = 0;  // stop bits - 1
    Parity parity = Parity::None;
    std::uint16_t flowControl = 1;  // bit 0 RTS/CTS, bit 1 DTR/DSR
    std::uint16_t flowOptions = 0;  // bit 0 XON/XOFF
};

// The no-dial-tone word that the dialler looks for; it is not stored.
inline constexpr const char* kNoDialWord = "NO DIAL";

ModemSettings& GetModemSettings();
LineSettings& GetLineSettings();

// Reads QV.MDM once a run; a missing, foreign or damaged file leaves the defaults, with the first port that QVHOST.INI
// maps in place of COM2 when it maps others but not that one.
void LoadModemSetup();
// Writes QV.MDM aside and puts it in place; false, after saying so, when that failed.
bool SaveModemSetup();
// Forgets what was read, so that the next LoadModemSetup reads the file again.
void ForgetModemSetup();

// The stored forms, for the file and for tests.
bool ReadModemSetup(core::TStream& stream, ModemSettings& settings, LineSettings& line);
void WriteModemSetup(core::TStream& stream, const ModemSettings& settings, const LineSettings& line);

}  // namespace comm
