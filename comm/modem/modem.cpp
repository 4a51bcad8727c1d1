/*
 * Keeps the one serial port that the modem functions share and exchanges text with the modem over
 * it. Opening loads the settings, creates the chosen kind of port, sets its flow control and
 * control lines and sends the init string. Dialing and hanging up use the same string sender,
 * while replies are gathered byte by byte in a shared text that is searched for an expected word.
 * The modem dialog closes the port before it changes the settings and opens it again afterwards.
 * The port belongs to this code, so a pointer to it must not be kept across a close.
 */
#include "comm/modem/modem.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "comm/drivers/bios_port.h"
#include "comm/drivers/uart_driver.h"
#include "comm/modem/modem_settings.h"
#include "comm/port/port.h"
#include "comm/terminal/terminal_view.h"
#include "comm/terminal/transfers.h"
#include "core/time/tick_timer.h"
#include "host/clock.h"
#include "host/serial/serial_devices.h"
#include "resources/comm/modem.h"
#include "tui/program/message_box.h"
#include "tui/program/message_window.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"

namespace comm {
namespace {

constexpr std::uint16_t kBufferSize = 16384;
// 90 % and 10 % of the input buffer.
constexpr std::uint16_t kFlowStop = 14746;
// The wide gap between the two marks keeps the flow from being stopped and resumed with every few
// bytes.
constexpr std::uint16_t kFlowResume = 1638;
constexpr std::uint16_t kRtsCtsFlow = 10;
constexpr std::uint16_t kDtrDsrFlow = 5;
constexpr std::uint8_t kFifoTrigger = 8;
constexpr std::size_t kResponseRoom = 80;
constexpr std::size_t kResponseDrop = 10;
constexpr std::size_t kResponseWordLimit = 32;
constexpr std::uint32_t kHangUpPauseTicks = 36;
constexpr std::uint32_t kOkWaitSeconds = 5;
constexpr std::int64_t kTildeTicks = 19;

// The holder is allocated and not freed, so no static destructor closes the port at exit; that
// takes a call of CloseModemPort.
std::unique_ptr<TPort>& OpenPort() {
    static std::unique_ptr<TPort>& port = *new std::unique_ptr<TPort>;
    return port;
}

// The whole text must be a number in the given base, or the result is 0: "3F8" in base 16 gives
// 1016, but "0x3F8", an empty text, a trailing blank or an overflow gives 0.
unsigned ParseNumber(std::string_view text, int base) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

std::unique_ptr<TPort> CreatePort(const ModemSettings& settings, const LineSettings& line) {
    const auto com = static_cast<std::uint8_t>(settings.portNumber);
    const std::uint32_t speed = settings.Speed();
    const auto parity = static_cast<std::uint8_t>(line.parity);
    // The settings hold indexes: data bits 0 means 8 and 1 means 7, while stop bits 0 means 1.
    const auto dataBits = static_cast<std::uint8_t>(8 - line.dataBitsIndex);
    const auto stopBits = static_cast<std::uint8_t>(line.stopBitsIndex + 1);
    switch (settings.portKind) {
        case PortKind::Fossil:
            return TFossilPort::Open(com, speed, parity, dataBits, stopBits, kBufferSize, kBufferSize,
                                     PortFlag::FossilDefault);
        case PortKind::Bios:
            return TBiosPort::Open(com, speed, parity, dataBits, stopBits, kBufferSize, kBufferSize, PortFlag::Default);
        case PortKind::ConfiguredUart: {
            const unsigned irq = ParseNumber(settings.irqText, 10);
            // Typed in hexadecimal, unlike the IRQ. An IRQ above 15 is passed as 0, as if none had
            // been given.
            const unsigned base = ParseNumber(settings.baseText, 16);
            // Zero keeps the table's value; the vector follows the IRQ.
            ConfigureUartPort(com, static_cast<std::uint16_t>(base), static_cast<std::uint8_t>(irq <= 15 ? irq : 0), 0);
            // The port then opens as an ordinary UART, with the values just stored for it.
            [[fallthrough]];
        }
        default: {
            auto port =
                TUartPort::Open(com, speed, parity, dataBits, stopBits, kBufferSize, kBufferSize, PortFlag::Default);
            // Open gives null on failure, so the port is tested before its base is asked for. The
            // FIFO is switched on just for a 16550A, with a trigger level of 8 bytes.
            if (port && UartType(port->GetPortBase(), false) == TUartType::U16550A)
                SetUartFifo(port->GetPortBase(), true, kFifoTrigger);
            return port;
        }
    }
}

// Hardware and software flow control are set independently. If both hardware bits are set, RTS/CTS
// wins. What is not chosen is switched off explicitly.
void SetFlowControl(TPort& port, const LineSettings& line) {
    if (line.flowControl & 1) {
        port.EnableHWFlow(kFlowStop, kFlowResume, kRtsCtsFlow);
    } else if (line.flowControl & 2) {
        port.EnableHWFlow(kFlowStop, kFlowResume, kDtrDsrFlow);
    } else {
        port.DisableHWFlow();
    }
    if (line.flowOptions & 1) {
        port.EnableSWFlow(kFlowStop, kFlowResume);
    } else {
        port.DisableSWFlow();
    }
}

// A dialog field shows a return as a bar, so "ATZ" with a return reads "ATZ|"; ReturnsForBars
// turns it back when the dialog is accepted. A bar cannot stand for itself, which matches
// SendModemString, where it also sends a return.
std::string BarsForReturns(std::string text) {
    std::replace(text.begin(), text.end(), '\r', '|');
    return text;
}

std::string ReturnsForBars(std::string text) {
    std::replace(text.begin(), text.end(), '|', '\r');
    return text;
}

// The remainder takes off any multiple of Reported that was added to the status, leaving the plain
// code to compare.
std::string FailureReason(std::uint16_t status) {
    switch (status % Status::Reported) {
        case Status::BadSpeed: return tui::GetString(Text::PortSpeedUnsupported);
        case Status::NoFossil: return tui::GetString(Text::NoFossilDriver);
        case Status::NoUart: return tui::GetString(Text::NoUartThere);
        default: return tui::GetString(Text::PortNotOpened);
    }
}

void DiscardInput(TPort& port) {
    std::uint8_t byte = 0;
    while (port.CharReady()) port.GetChar(byte);
}

}  // namespace

TPort* ModemPort() { return OpenPort().get(); }

OpenResult OpenModemPort() {
    LoadModemSetup();
    // A port that is already open is left as it is: no settings are applied and no init string is
    // sent.
    if (OpenPort()) return OpenResult::AlreadyOpen;
    const ModemSettings& settings = GetModemSettings();
    const LineSettings& line = GetLineSettings();
    OpenPort() = CreatePort(settings, line);
    TPort* port = OpenPort().get();
    if (!port) {
        const std::string port = "COM" + std::to_string(settings.portNumber + 1) + ": ";
        // The device's own reason is preferred; the driver's status is translated only when the
        // device gives none.
        const std::string& device = host::TheSerialDevices().OpenFailure(settings.portNumber);
        const std::string why = port + (device.empty() ? FailureReason(CommStatus()) : device);
        tui::ShowError(Text::CannotOpenPort, why);
        return OpenResult::Failed;
    }
    SetFlowControl(*port, line);
    port->SetModemControl(true, true);
    // A line that the loader held across a command is still in its call; the modem must not be reset.
    if (!host::TheSerialDevices().WasHeldForRestart(settings.portNumber)) SendModemString(settings.initString + "\n");
    // Raised once more, because a "v" in the init string lowers DTR.
    port->SetModemControl(true, true);
    return OpenResult::Opened;
}

void CloseModemPort(bool quittingForGood) {
    // Taken out of the holder first, so ModemPort() is already null while the port is being
    // closed.
    std::unique_ptr<TPort> port = std::move(OpenPort());
    if (!port) return;
    // The base and the kind are read now because the FIFO is switched off after the port object is
    // gone.
    const std::uint16_t base = port->GetPortBase();
    const bool uart = dynamic_cast<TUartPort*>(port.get()) != nullptr;
    if (quittingForGood) {
        // The flags concern what closing does to the line, so they have to be cleared before the
        // port is destroyed.
        port->ClearPortDriverFlags(PortFlag::ClearModemControlOnClose);
        port->ClearPortDriverFlags(PortFlag::RestoreOnClose);
    }
    port.reset();
    if (quittingForGood && uart) SetUartFifo(base, false, 0);
}

// Four characters are commands: "~" pauses for about a second, "^" raises DTR, "v" lowers it and
// "|" sends a return. So "v~^ATZ|" drops DTR for 19 ticks, raises it and sends ATZ with a return.
// A small "v" can therefore not be sent as a letter; a capital one can.
void SendModemString(std::string_view s) {
    TPort* port = ModemPort();
    if (!port) return;
    for (char c : s) {
        switch (c) {
            case '~': core::DelayTicks(kTildeTicks); break;
            case '^': port->SetDTR(true); break;
            case 'v': port->SetDTR(false); break;
            case '|': port->PutChar('\r'); break;
            default: port->PutChar(static_cast<std::uint8_t>(c)); break;
        }
    }
}

// Returns 2 without a port, otherwise 0, which says that the string was sent and not that the
// modem answered. The number passes through SendModemString too, so a "~" in it makes a pause.
int DialModem(std::string_view number) {
    TPort* port = ModemPort();
    if (!port) return 2;
    port->SetModemControl(true, true);
    const ModemSettings& settings = GetModemSettings();
    SendModemString(settings.dialPrefix + std::string(number) + settings.dialSuffix);
    return 0;
}

std::string& ModemResponse() {
    static std::string& response = *new std::string;
    return response;
}

// Takes at most one byte per call; true means that one was taken and that another may be waiting.
bool PollModemResponse() {
    TPort* port = ModemPort();
    if (!port || !port->CharReady()) return false;
    std::uint8_t byte = 0;
    port->GetChar(byte);
    std::string& response = ModemResponse();
    // At 80 characters the oldest 10 go, so the text falls to 70 before the new byte makes it 71.
    // A word has to be looked for often enough, or its start may be dropped.
    if (response.size() >= kResponseRoom) response.erase(0, kResponseDrop);
    response.push_back(static_cast<char>(byte));
    return true;
}

// A match empties the whole text, including what followed the word, so one reply cannot match
// twice. Just the first 32 characters of the word are compared.
bool ModemResponseContains(std::string_view s) {
    s = s.substr(0, kResponseWordLimit);
    if (ModemResponse().find(s) == std::string::npos) return false;
    ModemResponse().clear();
    return true;
}

void HangUpModem() {
    TPort* port = ModemPort();
    if (!port) return;
    const ModemSettings& settings = GetModemSettings();
    // Dropping DTR and RTS is the first way to end the call; the two strings follow for a modem
    // that ignores the lines.
    port->SetModemControl(false, false);
    port->FlushInput();
    port->FlushOutput();
    core::DelayTicks(2);
    port->SetModemControl(true, true);
    SendModemString(settings.hangUpString1);
    // About two seconds between the strings, for a modem that needs silence before it takes a
    // command.
    core::DelayTicks(kHangUpPauseTicks);
    SendModemString(settings.hangUpString2);
    // Throws away echoes and replies to the strings that are still waiting in the port.
    DiscardInput(*port);

    TCommTimer timer;
    CommTimerStart(timer, CommSecsToTicks(kOkWaitSeconds));
    // Looks in the gathered text first, then reads one byte, and sleeps only when there was none.
    // After five seconds it goes on without an answer.
    while (!ModemResponseContains(settings.okResponse) && !CommTimerExpired(timer))
        if (!PollModemResponse()) host::TheClock().Sleep(host::kMillisecond * 5);
    // The hang-up strings may have lowered DTR, so the lines are raised again for the next call.
    port->SetModemControl(true, true);
    bool dtr = false;
    bool rts = false;
    port->GetModemControl(dtr, rts);
    // What is left of this exchange must not match a word awaited later.
    ModemResponse().clear();
}

void HangUpCommand() {
    if (!ModemPort()) return;
    {
        auto window = tui::ShowMessageWindow(tui::GetString(Text::HangingUp));
        HangUpModem();
    }
    if (TTerminalView* terminal = CurrentTerminal()) terminal->DrawView();
}

void ModemSetup() {
    // A running transfer uses the port that this function would close.
    if (TransferRunning()) return tui::ShowInformation(Text::TransferRunning);
    LoadModemSetup();
    ModemSettings& settings = GetModemSettings();
    Dlg::ModemSetupData data{
        .port = static_cast<Dlg::ModemSetupData::Port>(settings.portNumber),
        .speed = static_cast<Dlg::ModemSetupData::Speed>(settings.speedIndex),
        .kind = static_cast<Dlg::ModemSetupData::Kind>(settings.portKind),
        .irq = settings.irqText,
        .base = settings.baseText,
        .init = BarsForReturns(settings.initString),
        .hangUp1 = BarsForReturns(settings.hangUpString1),
        .hangUp2 = BarsForReturns(settings.hangUpString2),
        .prefix = BarsForReturns(settings.dialPrefix),
        .suffix = BarsForReturns(settings.dialSuffix),
        .redialPause = settings.redialPause,
        .downloadDir = settings.downloadDir,
    };
    if (tui::ExecResource(Dlg::ModemSetup, data) != Cmd::Ok) return;

    // An open terminal wants its port back, also after settings with which it could not be opened.
    const bool wanted = ModemPort() != nullptr || CurrentTerminal() != nullptr;
    // Closed while the settings still describe the open port; the new values are used when it is
    // opened again below.
    CloseModemPort(false);
    settings.portNumber = static_cast<std::uint16_t>(data.port);
    settings.speedIndex = static_cast<std::uint16_t>(data.speed);
    settings.portKind = static_cast<PortKind>(data.kind);
    settings.irqText = data.irq;
    settings.baseText = data.base;
    settings.initString = ReturnsForBars(data.init);
    settings.hangUpString1 = ReturnsForBars(data.hangUp1);
    settings.hangUpString2 = ReturnsForBars(data.hangUp2);
    settings.dialPrefix = ReturnsForBars(data.prefix);
    settings.dialSuffix = ReturnsForBars(data.suffix);
    settings.downloadDir = data.downloadDir;
    settings.redialPause = data.redialPause;
    if (wanted) OpenModemPort();
    SaveModemSetup();
    if (TTerminalView* terminal = CurrentTerminal()) terminal->owner->DrawView();
}

void LineSetup() {
    LoadModemSetup();
    LineSettings& line = GetLineSettings();
    // The flow choice follows the same preference as SetFlowControl: when both bits are set, the
    // dialog shows the first.
    Dlg::LineSetupData data{
        .dataBits = static_cast<Dlg::LineSetupData::DataBits>(line.dataBitsIndex),
        .stopBits = static_cast<Dlg::LineSetupData::StopBits>(line.stopBitsIndex),
        .parity = static_cast<Dlg::LineSetupData::Parity>(line.parity),
        .flow = static_cast<Dlg::LineSetupData::Flow>(line.flowControl & 1   ? 1
                                                      : line.flowControl & 2 ? 2
                                                                             : 0),
        .options = {},
    };
    if (line.flowOptions & 1) data.options.Set(Dlg::LineSetupData::Options::XonXoff);
    if (tui::ExecResource(Dlg::LineSetup, data) != Cmd::Ok) return;
    line.dataBitsIndex = static_cast<std::uint16_t>(data.dataBits);
    line.stopBitsIndex = static_cast<std::uint16_t>(data.stopBits);
    line.parity = static_cast<Parity>(data.parity);
    // The dialog's choices 0, 1 and 2 are stored unchanged, as they are the very bits that
    // SetFlowControl tests.
    line.flowControl = static_cast<std::uint16_t>(data.flow);
    line.flowOptions = data.options.Has(Dlg::LineSetupData::Options::XonXoff) ? 1 : 0;
    SaveModemSetup();
}

}  // namespace comm
