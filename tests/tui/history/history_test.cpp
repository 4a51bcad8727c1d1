/*
 * Checks the shared history store, its packed byte form and the drop-down list that offers its
 * entries to an input line. Entries are kept by list id, newest first, and a pin protects an entry
 * from trimming and deletion. The window tests fill list 5 and then watch what a choice writes
 * into the line and what pressing a button records.
 */
#include "tui/history/history.h"

#include "resources/tui/commands.h"
#include "tests/support/tui/dialog_test.h"
#include "tui/dialogs/button.h"
#include "tui/input/input_line.h"
#include "tui/input/validators.h"

namespace test {
namespace {

using namespace tui;
using Bytes = std::vector<std::uint8_t>;

// Newest first, with "+ " after a pinned entry and a plain blank after the others.
std::string Entries(HistoryId id) {
    std::string list;
    for (int i = 0; i < HistoryCount(id); ++i) list += HistoryStr(id, i) + (HistoryPinned(id, i) ? "+ " : " ");
    return list;
}

class HistoryListTest : public testing::Test {
    // The lists are global, so each test has to start by emptying them.
    void SetUp() override { InitHistory(); }
};

TEST_F(HistoryListTest, ARepeatedTextMovesToTheFrontWithItsPin) {
    for (const char* text : {"a", "A", "", "b"}) HistoryAdd(1, text);
    HistoryAdd(2, "a");
    // The empty text was not stored and case counts, so the list is b, A, a and index 2 is a.
    SetHistoryPinned(1, 2, true);
    HistoryAdd(1, "a");
    EXPECT_EQ(Entries(1), "a+ b A ");
    HistoryDeleteUnpinned();
    EXPECT_EQ(Entries(1) + Entries(2), "a+ ");
}

TEST_F(HistoryListTest, OnlyUnpinnedEntriesAreTrimmed) {
    HistoryAdd(1, "kept");
    SetHistoryPinned(1, 0, true);
    for (int i = 0; i < 30; ++i) HistoryAdd(1, std::to_string(i));
    EXPECT_EQ(HistoryCount(1), kHistoryMax);
    // The pinned entry counts towards the limit: 29 down to 11 makes 19, and kept is the
    // twentieth.
    EXPECT_TRUE(Entries(1).ends_with(" 12 11 kept+ "));

    for (int i = 0; i < kHistoryMax; ++i) SetHistoryPinned(1, i, true);
    HistoryAdd(1, "more");
    EXPECT_EQ(HistoryCount(1), kHistoryMax + 1);
}

TEST_F(HistoryListTest, TheBlockHoldsAnyBytesAndSurvivesDamage) {
    HistoryAdd(7, std::string("a\0", 2));
    HistoryAdd(9, "b");
    SetHistoryPinned(9, 0, true);
    HistoryAdd(9, std::string(255, 'x'));
    // After a leading zero, each entry is a zero, the id, a length, the text and its pin mark. The
    // length includes the mark, so b has 2. The text of 255 characters is missing because it was
    // too long to store.
    const Bytes block{0, 0, 9, 2, 'b', '+', 0, 7, 3, 'a', 0, ' '};
    EXPECT_EQ(HistoryBlock(), block);

    for (std::size_t size = 0; size <= block.size(); ++size) {
        SetHistoryBlock({block.data(), size});
        // Entries end at 6 and 12, and one that is cut short is dropped whole: sizes 6 to 11 keep
        // just the first.
        EXPECT_EQ(HistoryBlock(), Bytes(block.begin(), block.begin() + (size == 12 ? 12 : size >= 6 ? 6 : 1)));
    }
}

TEST_F(HistoryListTest, AFullBlockDropsTheOldestOfAnyList) {
    // Each text is 254 bytes and takes 258 in the block, so at most 253 of the 400 fit; the oldest
    // go first, which costs list 1 its earlier entry but not list 200.
    for (int i = 0; i < 400; ++i) HistoryAdd(i % 200 + 1, std::string(250, '\0') + std::to_string(1000 + i));
    EXPECT_LE(HistoryBlock().size(), 0xFFFFU - 256);
    EXPECT_EQ(HistoryCount(1), 1);
    EXPECT_EQ(HistoryCount(200), 2);
    EXPECT_EQ(HistoryStr(200, 0).size(), kMaxHistoryText);
}

class HistoryWindowTest : public DialogTest {
protected:
    HistoryWindowTest() {
        // The line is a member, so it already exists when the history button is tied to it here.
        Add<THistory>({22, 2, 25, 3}, line, 5);
        Add<TButton>({30, 2, 40, 4}, "OK", Cmd::Ok, ButtonFlag::Default);
        line->Select();
        for (const char* text : {"apple", "Plum", "pear", "a b", "fig"}) HistoryAdd(5, text);
    }

    TInputLine* line = Add<TInputLine>({2, 2, 22, 3}, 20);
};

TEST_F(HistoryWindowTest, EntriesAreChosenByArrowsSearchAndMouse) {
    Show();
    // The list opens on its second entry, a b. Typed letters search without regard to case, one
    // that matches nothing is ignored (p x l finds Plum), and Ctrl+Enter goes to the next match.
    const std::pair<const char*, const char*> cases[] = {
        {"Enter", "a b"},
        {"Down Esc", ""},
        {"p Enter", "pear"},
        {"p x l Enter", "Plum"},
        {"f Enter", "fig"},
        {"a p Enter", "apple"},
        {"p Ctrl+Enter Enter", "Plum"},
        {"a Space Enter", "a b"},
    };
    for (const auto& [keys, chosen] : cases) {
        line->SetText("");
        terminal.Press("Down");
        Press(keys);
        EXPECT_EQ(line->GetText(), chosen) << keys;
    }
    terminal.ClickOn("↓").DoubleClick(8, 7);
    Play();
    EXPECT_EQ(line->GetText(), "pear");
    EXPECT_FALSE(terminal.Shows("apple"));
}

TEST_F(HistoryWindowTest, AnEntryThatTheLineRefusesIsNotTaken) {
    Show();
    HistoryAdd(5, "..\\away");
    line->SetValidator(std::make_unique<TFilterValidator>(CharSet::Printable().Without("\\")));
    // Opening the list records this text first, which makes the refused entry the second, the one
    // that Enter takes.
    line->SetText("name");
    Press("Down Enter");
    EXPECT_EQ(line->GetText(), "name");
}

TEST_F(HistoryWindowTest, APinnedEntryCannotBeDeletedAndAButtonRecordsTheLine) {
    // With no search begun, Space pins a b, so the first Del only rings the bell; the second
    // deletes pear.
    terminal.Press("Down Space Del Down Del Left Enter").Type("new").Press("Enter");
    EXPECT_EQ(Exec(), Cmd::Ok);
    EXPECT_EQ(Entries(5), "new fig a b+ Plum apple ");
    EXPECT_EQ(terminal.bells, 1);
}

}  // namespace
}  // namespace test
