/*
 * Plays the phone book dialog with scripted keys and then looks at the QV.PHN file it leaves
 * behind. Keys and expectations are queued first; PhoneBookDialog() then runs and consumes them,
 * so a script has to end with the keys that close the dialog. Checks that need the dialog on
 * screen sit in Then() callbacks, while those after the call see the saved result.
 */
#include "comm/phone/phone_book_dialog.h"

#include <sys/stat.h>

#include "comm/phone/phone_book.h"
#include "tests/support/app/app_test.h"

namespace comm {
namespace {

class PhoneBookDialogTest : public test::AppTest {
protected:
    std::string BookPath() const { return home.HostPath("start/QV.PHN"); }
};

TEST_F(PhoneBookDialogTest, AGroupAndANumberAddedAreSavedForTheOwnerAlone) {
    terminal.Press("Alt+A").Type("Work").Press("Tab").Type("pw").Press("Enter");
    // Opening the new group asks for its password; a wrong one brings the question up again rather
    // than opening or closing anything.
    ExpectShown("Work").Press("Enter");
    ExpectShown("Password of the group").Type("wrong").Press("Enter");
    ExpectShown("Password of the group").Type("pw").Press("Enter");
    ExpectShown("Names and numbers").Press("Alt+A").Type("Office").Press("Tab").Type("555-0101").Press("Enter");
    ExpectShown("555-0101").Press("Esc");
    PhoneBookDialog(false);

    std::vector<TPhoneGroup> groups;
    // The book is read back from the file, so this proves that the dialog saved it and did not
    // merely keep it in memory.
    ASSERT_EQ(LoadPhoneBook(groups), BookLoad::Read);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].password, "pw");
    ASSERT_TRUE(groups[0].entries);
    EXPECT_EQ(groups[0].entries->size(), 2u);  // ".." and the number
    EXPECT_EQ(groups[0].entries->at(1).number, "555-0101");
    struct stat info {};
    ASSERT_EQ(stat(BookPath().c_str(), &info), 0);
    // The mask strips the file type bits; 0600 leaves reading and writing to the owner.
    EXPECT_EQ(info.st_mode & 0777, 0600);
    // The group has a password, so its entries are scrambled and the name cannot be found as plain
    // text.
    EXPECT_EQ(ReadOwnFile("QV.PHN").find("Office"), std::string::npos);
}

TEST_F(PhoneBookDialogTest, AnUnreadableBookIsReportedAndLeftAsItIs) {
    WriteOwnFile("QV.PHN", "not a phone book at all");
    ExpectMessage("cannot be read");
    PhoneBookDialog(false);
    EXPECT_EQ(ReadOwnFile("QV.PHN"), "not a phone book at all");
}

TEST_F(PhoneBookDialogTest, TheLetterViewChangesNothingAndLosesNoLockedGroup) {
    std::vector<TPhoneGroup> book{
        {.name = "Locked",
         .password = "x",
         .entries = std::vector<TPhoneEntry>{UpEntry(), {.name = "Hidden", .number = "111"}}},
        {.name = "Open", .entries = std::vector<TPhoneEntry>{UpEntry(), {.name = "Anna", .number = "222"}}},
    };
    ASSERT_TRUE(SavePhoneBook(book));
    // Comparing the whole file also catches a save that writes the book back without the group
    // that was not unlocked.
    const std::string before = ReadOwnFile("QV.PHN");
    terminal.Press("Alt+B");
    ExpectShown("A").Press("Enter");
    ExpectShown("Anna").Press("Down Alt+U Alt+L Alt+B Esc");
    PhoneBookDialog(false);
    EXPECT_EQ(ReadOwnFile("QV.PHN"), before);
    EXPECT_FALSE(terminal.Shows("Hidden"));
}

TEST_F(PhoneBookDialogTest, LeavingALetterOrASearchComesBackToTheListItCameFrom) {
    std::vector<TPhoneGroup> book{
        {.name = "Family", .entries = std::vector<TPhoneEntry>{UpEntry(), {.name = "Anna", .number = "222"}}},
        {.name = "Work", .entries = std::vector<TPhoneEntry>{UpEntry(), {.name = "Boris", .number = "333"}}},
    };
    ASSERT_TRUE(SavePhoneBook(book));
    terminal.Press("Alt+B");
    ExpectShown("A").Press("Enter");
    // From a letter's names the way back leads to the list of letters, where Boris has put a "B",
    // and not to the groups.
    ExpectShown("Anna").Press("Ctrl+PgUp").Then([&] {
        EXPECT_FALSE(terminal.Shows("Family"));
        EXPECT_TRUE(terminal.Shows("B "));
    });
    // Alt+B returns to the groups and Down moves to Work, so that the search starts with the focus
    // away from the first group.
    terminal.Press("Alt+B").Press("Down");
    terminal.Press("Alt+F").Type("boris").Press("Enter");
    // The focus is back on the group that had it before the search.
    ExpectShown("333").Press("Ctrl+PgUp").Press("Enter");
    // Had the focus fallen back to the first group, Enter would have opened Family and shown Anna.
    ExpectShown("Boris").Then([&] { EXPECT_FALSE(terminal.Shows("Anna")); });
    // Typing a name's beginning, in either case, goes to it.
    terminal.Press("Ctrl+PgUp").Press("Down").Type("f").Press("Enter");
    ExpectShown("Anna");
    terminal.Press("Esc");
    PhoneBookDialog(false);
}

TEST_F(PhoneBookDialogTest, InsideAGroupOpenGivesWayToTheWayBack) {
    std::vector<TPhoneGroup> book{
        {.name = "Friends", .entries = std::vector<TPhoneEntry>{UpEntry(), {.name = "Anna", .number = "222"}}},
    };
    ASSERT_TRUE(SavePhoneBook(book));
    ExpectShown("Friends").Then([&] {
        EXPECT_TRUE(terminal.Shows("Open"));
        EXPECT_FALSE(terminal.Shows("Back"));
    });
    terminal.Press("Enter");
    ExpectShown("Anna").Then([&] {
        EXPECT_TRUE(terminal.Shows("Back"));
        EXPECT_FALSE(terminal.Shows("Open"));
    });
    // The way back leaves the group and keeps the dialog open; Enter then opens the group again.
    terminal.Press("Down Alt+K");
    ExpectShown("Groups").Then([&] { EXPECT_FALSE(terminal.Shows("Anna")); }).Press("Enter");
    ExpectShown("Anna").Press("Esc");
    PhoneBookDialog(false);
}

}  // namespace
}  // namespace comm
