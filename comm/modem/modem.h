#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace comm {

class TPort;

// The program's one open serial port, or null. It can be replaced or closed between any two events: fetch it each
// time, and never keep it.
TPort* ModemPort();

enum class OpenResult : std::uint8_t { Opened, AlreadyOpen, Failed };

// Opens the port of the modem settings, sends the init string and keeps it as `ModemPort`. A failure is shown, with
// the device named.
OpenResult OpenModemPort();
// Closes the port. At a real quit the UART keeps the lines as they are, so the modem does not hang up.
void CloseModemPort(bool quittingForGood);

// Sends a modem string: "~" waits a second, "^" raises DTR and "v" lowers it, "|" is CR.
void SendModemString(std::string_view s);
// 0 dialled, 2 no port.
int DialModem(std::string_view number);
void HangUpModem();

// What the modem answered while the program waited, at most 80 characters.
std::string& ModemResponse();
bool PollModemResponse();
bool ModemResponseContains(std::string_view s);

// The setup dialogs: the modem settings, and the line format that a button of theirs opens.
void ModemSetup();
void LineSetup();
// The hang-up command: drops the line of an open port behind a message window.
void HangUpCommand();

}  // namespace comm
