/*
 * Drives the dialler against a scripted modem line and a clock that the tests move by hand. Dial()
 * queues numbers, the dialler writes its commands to line.written, Answer() feeds the modem's
 * replies in, and Wait() lets pauses run out. The log in line.written grows through a whole test,
 * so the counts taken from it are totals since the start.
 */
#include "comm/phone/dialer.h"

#include <memory>

#include "comm/drivers/uart_driver.h"
#include "comm/modem/modem.h"
#include "comm/modem/modem_settings.h"
#include "comm/port/port_rec.h"
#include "comm/terminal/terminal_view.h"
#include "core/streams/memory_stream.h"
#include "host/serial/io_ports.h"
#include "host/serial/serial_devices.h"
#include "host/serial/serial_services.h"
#include "resources/app/commands.h"
#include "tests/support/app/app_test.h"
#include "tests/support/host/scripted_line.h"

namespace comm {
namespace {

int Occurrences(const std::string& text, std::string_view part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// A dialler on COM2, the modem settings' port, whose modem is the test.
class Dialler : public test::AppTest {
protected:
    Dialler() {
        host::ResetIoPorts();
        host::ResetSerialServices();
        InitUartDriver();
        InitPortTable();
        ForgetModemSetup();
        // Index 1 is COM2, the port the settings fall back to when nothing is saved or mapped.
        host::TheSerialDevices().Adopt(1, std::make_unique<test::ScriptedLine>(line));
        RegisterTerminal();
        RegisterDialer();
    }
    // The windows go first and Play() lets the program deal with that, so that no view still uses
    // the modem port when it is closed.
    ~Dialler() override {
        CloseDialer();
        if (auto* window = desktop.Find<TTerminalWindow>()) window->Destroy();
        Play();
        CloseModemPort(false);
        ClosePortsAtExit();
        host::TheSerialDevices().Reset();
        host::ResetIoPorts();
    }

    void Answer(std::string_view bytes) {
        line.incoming.insert(line.incoming.end(), bytes.begin(), bytes.end());
        Play();
    }
    void Wait(std::int64_t ticks) {
        // The clock moves before the events are played, so timers that fell due are noticed in
        // this same call.
        terminal.clock.AdvanceTicks(ticks);
        Play();
    }

    test::ScriptedLine::State line;
};

TEST_F(Dialler, ABusyNumberGoesLastAndIsDialledAgainAfterTwoSecondsAtLeast) {
    LoadModemSetup();
    GetModemSettings().redialPause = "1";
    Dial("Office", "555-0100");
    Dial("Home", "555-0199");
    Play();
    EXPECT_EQ(Occurrences(line.written, "ATDP555-0199\r"), 1);

    // Backspaces edit the modem's line as a terminal would.
    Answer("BUZ\bSY\r\n");
    ExpectShown("Office");
    // At about 18.2 ticks a second, 20 ticks are 1.1 seconds: past the pause of 1 that was set,
    // yet too early. With 30 more it is 2.7 seconds, over the minimum of two. The single Office
    // call counted in between dates from the first Dial(), before Home took its place.
    Wait(20);
    EXPECT_EQ(Occurrences(line.written, "ATDP555-0100\r"), 1);  // the redial pause is not over yet
    Wait(30);
    EXPECT_EQ(Occurrences(line.written, "ATDP555-0100\r"), 2);
    EXPECT_TRUE(terminal.Shows("Dialling 555-0100"));
}

TEST_F(Dialler, AConnectionOfTheLastNumberOpensTheTerminalAndClosesTheDialler) {
    Dial("Office", "555-0100");
    Play();
    EXPECT_EQ(Occurrences(line.written, "ATDP555-0100\r"), 1);
    Answer("CONNECT 9600\r\n");
    Wait(40);
    EXPECT_EQ(sent.Count(Cmd::Terminal), 1);
    EXPECT_FALSE(terminal.Shows("Dialler"));
    EXPECT_FALSE(terminal.Shows("Connected"));
}

TEST_F(Dialler, ComesBackWithItsNumbersAfterACommandAndDialsOnWhenTheLineIsFree) {
    Dial("Office", "555-0100");
    Dial("Home", "555-0199");
    Play();
    Press("Alt+P");  // pause: the stored dialler stays paused
    core::TMemoryStream stream;
    // The dialler must still be the current window here, since that is the view that gets stored.
    stream.Put(desktop.current);
    CloseDialer();
    Play();
    // The old window has to be gone, or the checks after the restore would find its text instead.
    ASSERT_FALSE(terminal.Shows("Office"));

    stream.Seek(0);
    program.InsertWindow(stream.Get<tui::TView>());
    Play();
    EXPECT_TRUE(terminal.Shows("Home"));
    EXPECT_TRUE(terminal.Shows("Office"));
    const std::string dialledBefore = line.written;
    Wait(40);
    EXPECT_EQ(line.written, dialledBefore);  // still paused

    // Dial() reaches the restored dialler, which puts the number first and dials it.
    Press("Alt+C");
    Wait(40);
    // Home was dialled once before the dialler was stored and the log was not cleared, so two
    // means one new call.
    EXPECT_EQ(Occurrences(line.written, "ATDP555-0199\r"), 2);
}

}  // namespace
}  // namespace comm
