// Tells what the host layer makes of a terminal's input: on the screen, and line by line in ./probe.log. It serves the
// tests that use real terminals, and anyone who wonders what a key sends.
//
//     terminal_probe [start directory]
//
// Alt+X quits. Alt+T sets a hostile title, Alt+C copies, Alt+G shows all glyphs, and Alt+S overflows the stack.

#include <algorithm>
#include <fstream>
#include <string>

#include "core/clipboard/clipboard.h"
#include "core/files/directories.h"
#include "core/screen/screen.h"
#include "core/screen/window.h"
#include "core/system/run_error.h"
#include "core/text/numbers.h"
#include "host/files/host_settings.h"
#include "host/terminal/terminal.h"

namespace {

using namespace core;
using namespace host;

constexpr std::uint8_t kYellowOnBlue = 0x1E;

// Prefers the key's name, then its character, and falls back to the code in hexadecimal, so the
// result is never empty.
std::string NameOf(Key key) {
    if (!KeyName(key).empty()) return std::string(KeyName(key));
    return CharOf(key) != 0 ? std::string{CharOf(key)} : HexWord(static_cast<std::uint16_t>(key));
}

std::string Describe(const KeyStroke& stroke) {
    if (stroke.key == Key::None) return "scan " + HexByte(stroke.scan);
    return "key " + NameOf(stroke.key) + (stroke.modifiers.HasAny(kAnyShift) ? " shifted" : "");
}

std::string Describe(const MouseReport& mouse) {
    return "mouse " + IntToStr(mouse.buttons.Bits()) + " at " + IntToStr(mouse.x) + ',' + IntToStr(mouse.y);
}

std::string Describe(const Paste& paste) { return "paste " + paste.text; }

// Writes the whole row, so blanks wipe out a longer text from before; what does not fit is cut
// off. "size 80x25" takes 10 cells and leaves 70 blanks in a row of 80.
void Put(int y, std::string_view text) {
    for (std::size_t x = 0; Cell & cell : ScreenRow(y)) cell = {x < text.size() ? text[x++] : ' ', kYellowOnBlue};
}

void Tell(const std::string& news) {
    // The file is opened and closed for each line, so earlier lines survive if the program dies.
    std::ofstream("probe.log", std::ios::app) << news << '\n';
    Put(1, news);
}

void ShowSize() { Put(0, "size " + IntToStr(ScreenWidth()) + 'x' + IntToStr(ScreenHeight())); }

void ShowGlyphs() {
    constexpr int kPerRow = 32;
    // Fills eight rows below the two text rows and leaves the colours alone. Code 65 goes to row 2
    // + 2 = 4, column 1.
    for (int code = 0; code < 256; ++code) ScreenRow(2 + code / kPerRow)[code % kPerRow].ch = static_cast<char>(code);
}

int Descend(int depth) {
    // At least 1 KiB a level. The volatile read after the call keeps the frame in use, so the
    // recursion cannot become a loop.
    volatile char frame[1024] = {};
    return depth < 0 ? 0 : Descend(depth + 1) + frame[0];
}

void Obey(Key key) {
    if (key == Key::AltT) SetAppTitle("a\x1b]2;b\a\x9F");
    if (key == Key::AltC) CollectionToWinClipboard({"one", "\xA4\xA2\xA0"});
    if (key == Key::AltG) ShowGlyphs();
    if (key == Key::AltS) Tell(IntToStr(Descend(0)));
}

void Run() {
    while (!WinCloseRequested()) {
        // Comes first, so that the size is shown on a screen already adjusted.
        if (TerminalResized()) SetVideoMode(GetScreenMode());
        ShowSize();
        const std::optional<Input> input = TheTerminal().Poll();
        if (!input) {
            // Nothing has arrived: waits for a minute at most, then checks for closing and
            // resizing again.
            TheTerminal().Wait(60 * kSecond);
            continue;
        }
        // Logs before obeying, so that even Alt+X and Alt+S leave a line. Each kind of input needs
        // its own Describe.
        Tell(std::visit([](const auto& kind) { return Describe(kind); }, *input));
        if (const auto* stroke = std::get_if<KeyStroke>(&*input)) {
            if (stroke->key == Key::AltX) return;
            Obey(stroke->key);
        }
    }
}

}  // namespace

int main(int count, char** arguments) {
    if (count > 1) {
        if (!StartFileSystem(arguments[1])) return 1;
        Directories().start = TheDrives().Reach(arguments[1]) + '\\';
        InitRunErrorHandler();
    }
    SessionTitleInit();
    EnableWinClose();
    if (!InitVideo()) return 1;
    Run();
    DoneVideo();
}
