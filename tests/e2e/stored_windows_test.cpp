// Every kind of window that the desktop keeps, opened in the real program, comes back from a command as it was.
// Not here: the CD player, which needs a drive; the ASCII table, which is modal; the sector editor, which every command
// closes; and the link window, whose stored form is still changing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/e2e/tmux_session.h"
#include "tests/support/host/pty_peer.h"

namespace test {
namespace {

constexpr std::string_view kWindowList = "Window list";

// A dBase III table of one character column and one row, last changed on 29 December 2026.
std::string SmallTable() {
    const std::string field =
        std::string("NAME") + std::string(7, '\0') + 'C' + std::string(4, '\0') + '\x0A' + std::string(15, '\0');
    std::string header(32, '\0');
    header[0] = '\x03';
    header[1] = 126;
    header[2] = 12;
    header[3] = 29;
    header[4] = 1;            // one record
    header[8] = 32 + 32 + 1;  // the length of the header
    header[10] = 1 + 10;      // of a record, with its deletion mark
    return header + field + '\x0D' + " Korvalith " + '\x1A';
}

// A line of the screen, one character a cell.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < line.size();) {
        const auto lead = static_cast<unsigned char>(line[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        cells.push_back(line.substr(i, length));
        i += length;
    }
    return cells;
}

std::size_t Column(const std::vector<std::string>& cells, std::string_view text) {
    std::string joined;
    for (std::size_t x = 0; x < cells.size(); ++x) {
        joined.clear();
        for (std::size_t y = x; y < cells.size() && joined.size() < text.size(); ++y) joined += cells[y];
        if (joined == text) return x;
    }
    return cells.size();
}

std::vector<std::string> Lines(const std::string& screen) {
    std::vector<std::string> lines;
    std::istringstream stream(screen);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// What may change by itself: the clock, times online, and the free space of the drive that the command ran on.
std::string Still(const std::string& screen) {
    static const std::regex times("[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?");
    static const std::regex space("[0-9][0-9,]*K? bytes");
    return std::regex_replace(std::regex_replace(screen, times, "time"), space, "some bytes");
}

class StoredWindows : public testing::Test {
protected:
    StoredWindows() : peer("cat >/dev/null") {
        qv.sandbox.MakeDirectory("docs");
        qv.sandbox.Write("a.txt", "hello viewer\n");
        qv.sandbox.Write("b.txt", "line one\nline two\n");
        qv.sandbox.Write("c.dbf", SmallTable());
        qv.sandbox.Write(qv.sandbox.Root() + "/in/inner.txt", "inner\n");
        RunCommand({"tar", "-cf", qv.sandbox.Path("d.tar"), "-C", qv.sandbox.Root() + "/in", "inner.txt"}, {});
        qv.sandbox.Write(
            qv.sandbox.StartDirectory() + "/QVHOST.INI",
            "[Drives]\nC=" + qv.sandbox.Path() + "\n[Ports]\nCOM1=" + peer.Device() + "\nCOM2=" + peer.Device() + "\n");
    }

    // The entries of the window list as it shows them now: the window's number, or a blank, and its title.
    std::vector<std::string> ShownEntries() {
        const std::vector<std::string> lines = Lines(qv.Text());
        std::vector<std::string> entries;
        std::size_t row = 0;
        while (row < lines.size() && lines[row].find("  Windows  ") == std::string::npos) ++row;
        if (row + 1 >= lines.size()) return entries;
        // The list lies between the dialog's left frame and the list's scroll bar, which starts with an arrow.
        const std::size_t left = Column(Cells(lines[row]), "Windows") - 3;
        const std::size_t right = Column(Cells(lines[row + 1]), "▲");
        for (++row; row < lines.size(); ++row) {
            const std::vector<std::string> cells = Cells(lines[row]);
            std::string entry;
            for (std::size_t x = left + 1; x < right && x < cells.size(); ++x) entry += cells[x];
            entry = entry.size() > 3 ? entry.substr(3) : "";
            entry.erase(entry.find_last_not_of(' ') + 1);
            if (entry.empty()) break;
            entries.push_back(entry);
        }
        return entries;
    }

    // The whole window list, front to back: its first page and its last, which is enough for two pages of windows.
    // Numbers keep two windows of one title apart.
    std::vector<std::string> ListedWindows() {
        qv.Press("Alt+0").WaitFor(kWindowList);
        std::vector<std::string> entries = ShownEntries();
        // Ctrl+PgDn moves the highlight to the last, and scrolls when the list is longer than its page.
        const std::string before = qv.ColoredText();
        qv.Press("Ctrl+PgDn").WaitUntil("the end of the list", [&] { return qv.ColoredText() != before; });
        Settled();
        const std::vector<std::string> last = ShownEntries();
        if (!last.empty()) {
            const auto at = std::find(entries.begin(), entries.end(), last.front());
            EXPECT_NE(at, entries.end()) << "the window list is longer than two pages";
            entries.erase(at, entries.end());
            entries.insert(entries.end(), last.begin(), last.end());
        }
        qv.Press("Esc").WaitForGone(kWindowList);
        return entries;
    }

    // Brings the window with this title to the front, through the window list.
    void Select(std::string_view title) {
        const std::vector<std::string> titles = ListedWindows();
        std::string keys = "Alt+0 Home";
        bool found = false;
        for (const std::string& listed : titles) {
            if (listed.find(title) != std::string::npos) {
                found = true;
                break;
            }
            keys += " Down";
        }
        ASSERT_TRUE(found) << title << " is not in the window list";
        qv.Press(keys + " Enter").WaitForGone(kWindowList);
    }

    void Panels() { Select("Panels: "); }

    // The screen once it has stopped changing, without what changes by itself.
    std::string Settled() {
        std::string last = Still(qv.Text());
        for (int same = 0; same < 3;) {
            const std::string now = Still(qv.Text());
            same = now == last ? same + 1 : 0;
            last = now;
        }
        return last;
    }

    // Brings each window to the front in turn, from the back, which leaves them in the order they had. The screens
    // are what each window shows at the front.
    std::vector<std::string> EachInFront(std::size_t count) {
        std::vector<std::string> screens;
        for (std::size_t i = 0; i < count; ++i) {
            qv.Press("Alt+0").WaitFor(kWindowList).Press("Ctrl+PgDn Enter").WaitForGone(kWindowList);
            screens.push_back(Settled());
        }
        return screens;
    }

    PtyPeer peer;
    TmuxSession qv{{120, 40}};
};

TEST_F(StoredWindows, EveryKindComesBackFromACommandInItsPlaceWithItsContents) {
    ASSERT_FALSE(peer.Device().empty());
    qv.Start().WaitFor("d       .tar");

    // Each is opened from the panels, with the cursor on the file that it needs.
    struct Opening {
        const char* title;  // as the window list shows it
        std::function<void()> open;
    };
    const std::vector<Opening> openings{
        {"Viewer - C:\\a.txt", [&] { qv.Press("Home Down F3").WaitFor("hello viewer"); }},
        {"Viewer - C:\\b.txt", [&] { qv.Press("Home Down Down F9 p f x").WaitFor("6C 69 6E 65"); }},
        {"Edit - C:\\b.txt", [&] { qv.Press("Home Down Down F4").WaitFor("line two"); }},
        {"Jotterix", [&] { qv.Press("Ctrl+F11").WaitFor("Jotterix").Press("F2").WaitForGone("═☼═"); }},
        {"Clipboard", [&] { qv.Press("Ctrl+F12").WaitFor("Clipboard"); }},
        // A sheet with changes asks before a command, as before quitting, so this one is saved first.
        {"Sheet - C:\\e.wkz",
         [&] {
             qv.Press("F9 t s").WaitFor("Untitled.WKZ").Type("42").Press("Down F2").WaitFor("Save as");
             qv.Type("e.wkz\n").WaitForGone("Save as");
         }},
        {"Database - C:\\c.dbf", [&] { qv.Press("Home Down Down Down F9 p f b").WaitFor("Korvalith"); }},
        {"Calculator", [&] { qv.Press("Ctrl+F6").WaitFor("Expression").Type("6*7").WaitFor("101010"); }},
        {"Calendar", [&] { qv.Press("F9 t l").WaitFor("Su  Mo"); }},
        {"Falling blocks", [&] { qv.Press("F9 t f").WaitFor("Falling blocks"); }},
        {"User screen", [&] { qv.Press("F9 f Left w").WaitFor("Ctrl+F4 Close"); }},
        {"Terminal", [&] { qv.Press("F9 t n t").WaitFor("F7 Receive"); }},
        {"Scroll back", [&] { qv.Press("F9 t n t").WaitFor("F7 Receive").Press("F5").WaitFor("Scroll back"); }},
        {"Panels: C:\\,C:\\", [&] { qv.Press("F9 m n Ctrl+T").WaitFor("└──── docs"); }},
        {"Panels: C:\\,C:\\", [&] { qv.Press("F9 m n Ctrl+L").WaitFor("Information"); }},
        {"Panels: C:\\,C:\\", [&] { qv.Press("F9 m n Home Down Ctrl+Q").WaitFor("hello viewer"); }},
        {"Panels: C:\\,TAR:d.tar", [&] { qv.Press("F9 m n Home Down Down Down Down Enter").WaitFor("inner   .txt"); }},
        {",Found: *.txt",
         [&] { qv.Press("F9 m n Alt+F7").WaitFor("File masks").Type("*.txt\n").WaitFor("Found: *.txt"); }},
        {"Panels: TEMP:,Found: *.txt", [&] { qv.Press("Alt+F1").WaitFor("TEMP:").Type("*").WaitFor("═ TEMP: ═"); }},
    };
    for (const Opening& opening : openings) {
        SCOPED_TRACE(opening.title);
        Panels();
        opening.open();
    }

    Panels();
    const std::vector<std::string> windows = ListedWindows();
    for (const Opening& opening : openings) {
        EXPECT_TRUE(std::ranges::any_of(
            windows, [&](const std::string& listed) { return listed.find(opening.title) != std::string::npos; }))
            << opening.title << " is not in the window list";
    }
    const std::vector<std::string> before = EachInFront(windows.size());
    const std::string ran = qv.sandbox.Root() + "/ran";
    qv.Type("touch ../ran\n");
    qv.WaitUntil("the command", [&] { return qv.sandbox.Exists(ran); }).WaitFor("Options");
    EXPECT_EQ(ListedWindows(), windows);
    const std::vector<std::string> after = EachInFront(windows.size());

    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        // The last in the list came first to the front.
        const std::string& title = windows[windows.size() - 1 - i];
        SCOPED_TRACE(title);
        if (title.find("User screen") != std::string::npos) {
            EXPECT_NE(after[i].find("touch ../ran"), std::string::npos) << "the user screen shows the command";
        } else {
            EXPECT_EQ(after[i], before[i]);
        }
    }
}

}  // namespace
}  // namespace test
