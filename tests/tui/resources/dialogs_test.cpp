/*
 * Compiles a small resource source in memory, writes the result where the user's files lie, then
 * loads and runs its dialogs from there. ExecResource carries a record into the controls and,
 * after Ok, back again, so the record's fields have to fit the dialog. The open resource file
 * outlives a single load, so a test that replaces the file on disk calls CloseResourceFile before
 * it loads again. Some tests add a shipped copy beside the program and check which of the two
 * files serves an entry.
 */
#include "tui/resources/dialogs.h"

#include "core/files/directories.h"
#include "core/streams/memory_stream.h"
#include "resources/tui/colours.h"
#include "tests/support/tui/tui_test.h"
#include "tools/resc/compiler.h"
#include "tui/dialogs/button.h"
#include "tui/dialogs/cluster.h"
#include "tui/dialogs/label.h"
#include "tui/history/history.h"
#include "tui/input/input_line.h"
#include "tui/lists/list_box.h"
#include "tui/menus/menu_bar.h"
#include "tui/resources/language.h"
#include "tui/resources/resource_file.h"

namespace tui {
namespace {

// The numbers after the names are the entry numbers used below: 1 and 4 are dialogs, 3 is the menu
// bar, and 2 stays free to stand for a missing entry. One test searches this text for "dialog
// Sample 1" and "dialog Sides 4", so those words must change together with it.
constexpr char kSource[] = R"(
command Go 100
help Topic 5 "Title"
    Words.

dialog Sample 1 "Sample" help=Topic
    param question "Open %s?" width=30
    input name 20 "~N~ame" history=7 refuse="*"
    hex for=name
    number count 1 99 "~C~ount"
    row
        radio mode "Mode"
            Fast "~F~ast"
            Safe "~S~afe"
        check options
            Verify "~V~erify"
            Beep "~B~eep"
        multi flags states=" X?"
            A "a"
            B "b"
        mark 2
    list files "~L~ist" height=3
    buttons ok cancel

dialog Sides 4 "Sides" help=Topic
    row
        column
            check left "Left"
                One "One"
                Two "Two"
        column
            check right "Right"
                Three "Three"
                Four "Four"
    buttons ok

menubar Bar 3 help=Topic
    menu "~F~ile"
        item "~G~o" Go key=Ctrl+]
)";

// What the compiler makes of it.
struct SampleData {
    enum class Mode : std::uint16_t { Fast, Safe };
    // Check boxes have one bit each, so several can be on at once, while the radio buttons above
    // store a position, 0 or 1.
    enum class Options : std::uint16_t { Verify = 1, Beep = 2 };
    std::string question;
    std::string name;
    std::int32_t count = 0;
    Mode mode{};
    host::Flags<Options> options;
    std::uint32_t flags = 0;
    ListData files;

    // Fields are visited in the order of the controls in kSource. The hex line has no field of its
    // own, since it belongs to name.
    static void VisitFields(auto& data, auto visit) {
        visit(data.question, data.name, data.count, data.mode, data.options, data.flags, data.files);
    }
    bool operator==(const SampleData&) const = default;
};

constexpr DialogFor<SampleData> kSample{1};

struct SidesData {
    enum class Left : std::uint16_t { One = 1, Two = 2 };
    enum class Right : std::uint16_t { Three = 1, Four = 2 };
    host::Flags<Left> left;
    host::Flags<Right> right;

    static void VisitFields(auto& data, auto visit) { visit(data.left, data.right); }
};

class ResourceDialogs : public test::TuiTest {
protected:
    // The member compiled is initialised before this body runs, so its files can be written here.
    // Closing the resource file drops one that is still open, and the next load then reads the new
    // Test.DLG.
    ResourceDialogs() {
        for (const auto& [extension, bytes] : compiled.files) home.Write("start/Test." + extension, bytes);
        LanguageSettings().activeLanguage = "Test";
        CloseResourceFile();
    }

    ~ResourceDialogs() override { CloseResourceFile(); }

    const resc::Output compiled = resc::Compile({{"resources/app/a.res", kSource}});
    SampleData data{"a.txt", "old", 5, SampleData::Mode::Fast, SampleData::Options::Beep, 0b0100, {{"one", "two"}, 0}};
};

TEST_F(ResourceDialogs, ExchangeTheirRecordWithTheUser) {
    // The star is refused, so "n*ew" arrives as "new" and replaces "old". Alt+V adds Verify to the
    // Beep that was already on, and Down moves the list from item 0 to item 1. The flags are not
    // touched and must come back as they went in.
    terminal.WaitFor("Open a.txt?").Type("n*ew").Press("Alt+C").Type("42").Press("Alt+S Alt+V Alt+L Down Enter");
    EXPECT_EQ(ExecResource(kSample, data), Cmd::Ok);
    EXPECT_EQ(data, (SampleData{"a.txt",
                                "new",
                                42,
                                SampleData::Mode::Safe,
                                {SampleData::Options::Verify, SampleData::Options::Beep},
                                0b0100,
                                {{"one", "two"}, 1}}));
}

// Clusters side by side each take the clicks on their own items, not on those of their neighbour.
TEST_F(ResourceDialogs, TickTheBoxThatIsClickedInAnyColumn) {
    SidesData sides;
    terminal.WaitFor("Four").ClickOn("Four").ClickOn("One").Press("Enter");
    EXPECT_EQ(ExecResource(DialogFor<SidesData>{4}, sides), Cmd::Ok);
    // Both clusters use the bits 1 and 2, so a click that went to the wrong neighbour would show
    // as a wrong value in one of the two fields.
    EXPECT_EQ(sides.left.Bits(), static_cast<std::uint16_t>(SidesData::Left::One));
    EXPECT_EQ(sides.right.Bits(), static_cast<std::uint16_t>(SidesData::Right::Four));
}

TEST_F(ResourceDialogs, LeaveTheRecordAloneWhenCancelledOrMissing) {
    const SampleData before = data;
    terminal.Type("new").Press("Esc");
    EXPECT_EQ(ExecResource(kSample, data), Cmd::Cancel);
    // Neither number has an entry: 2 is a gap in the numbering and 127 lies past its end. No key
    // is scripted for these calls, as no dialog opens.
    EXPECT_EQ(ExecResource(DialogFor<SampleData>{2}, data), Cmd::Cancel);
    EXPECT_EQ(ExecResource(DialogFor<SampleData>{127}, data), Cmd::Cancel);
    EXPECT_EQ(data, before);
}

TEST_F(ResourceDialogs, FindTheirControlsAlsoAfterViewsWereAdded) {
    // Confirms that the compiler still gives the label of name the number 4. Without this, an edit
    // of kSource could make the lookup below fail for an unrelated reason.
    ASSERT_NE(compiled.headers.at("resources/app/a.h").find("tui::Control<tui::TLabel> kNameLabel{4}"),
              std::string::npos);
    auto dialog = LoadDialog(kSample);
    dialog->Insert(std::make_unique<TLabel>(core::TRect(1, 1, 9, 2), "More", nullptr));
    EXPECT_EQ(dialog.Find(Control<TLabel>{4}).text, "~N~ame");
}

TEST_F(ResourceDialogs, AreMadeOfViewsLikeThoseBuiltInCode) {
    const auto expectAlike = [](const TView* loaded, const TView& built) {
        ASSERT_TRUE(loaded);
        SCOPED_TRACE(typeid(built).name());
        // The loaded dialog may be centred and one of its controls selected, which views fresh
        // from their constructors are not. Just these two differences are let through.
        const Options ignored = kCentered;
        EXPECT_EQ(loaded->options.Without(ignored).Bits(), built.options.Bits());
        EXPECT_EQ(loaded->eventMask.Bits(), built.eventMask.Bits());
        EXPECT_EQ(loaded->growMode.Bits(), built.growMode.Bits());
        EXPECT_EQ(loaded->state.Without(State::Selected).Bits(), built.state.Bits());
    };
    // Bounds are not compared, so one rectangle will do for all the views built here.
    const core::TRect box(0, 0, 20, 6);
    const auto dialog = LoadResource<TDialog>(kSample.Id());
    expectAlike(dialog.get(), TDialog(box, ""));
    expectAlike(dialog->Find<TInputLine>(), TInputLine(box, 1));
    expectAlike(dialog->Find<THistory>(), THistory(box, nullptr, {}));
    expectAlike(dialog->Find<TLabel>(), TLabel(box, "", nullptr));
    expectAlike(dialog->Find<TButton>(), TButton(box, "", Cmd::Ok, {}));
    expectAlike(dialog->Find<TCheckBoxes>(), TCheckBoxes(box, {"a"}));
    expectAlike(dialog->Find<TListBox>(), TListBox(box, 1, nullptr));
}

TEST_F(ResourceDialogs, AreStoredAgainAsTheCompilerWroteThem) {
    for (const DialogId id : {kSample.Id(), DialogId{3}}) {
        core::TMemoryStream stream;
        stream.Put(LoadResource(id).get());
        // A nearly empty stream would be found in almost any file, so its length is checked before
        // the search means anything.
        EXPECT_GT(stream.GetSize(), 50);
        EXPECT_NE(compiled.files.at("DLG").find(core::AsText(stream.Bytes())), std::string::npos) << Number(id);
    }
}

TEST_F(ResourceDialogs, AreRefusedWithAMessageWhenDamaged) {
    // The index gives where entry 1 lies, and there its type number follows the marker.
    std::string damaged = compiled.files.at("DLG");
    std::size_t entry = 0;
    // The file begins with a two-byte count, followed by a four-byte offset for each entry from 0
    // on, so that of entry 1 is at 2 + 4 = 6. The lowest byte comes first, hence the loop from the
    // highest down: 2C 01 00 00 gives 0x012C, or 300.
    for (int byte = 3; byte >= 0; --byte) entry = entry << 8 | static_cast<std::uint8_t>(damaged[6 + byte]);
    damaged.replace(entry + 2, 2, "\x7F\x7F");
    home.Write("start/Test.DLG", damaged);
    CloseResourceFile();

    const SampleData before = data;
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("entry 1 of Test.DLG is damaged")) << terminal.Text(); })
        .Press("Enter");
    EXPECT_EQ(ExecResource(kSample, data), Cmd::Cancel);
    // The script is used up only if the message really appeared and took its Enter.
    EXPECT_TRUE(terminal.Finished());
    EXPECT_EQ(data, before);
}

// Only the shipped file is whole: a damaged copy of the user's must neither stop the program nor lose it a window.
TEST_F(ResourceDialogs, ADamagedFileOfTheUsersGivesWayToTheShippedOne) {
    for (const auto& [extension, bytes] : compiled.files) home.Write("shipped/Test." + extension, bytes);
    core::Directories().program = "Z:\\shipped\\";
    const std::string& shipped = compiled.files.at("DLG");
    std::size_t entry = 0;
    for (int byte = 3; byte >= 0; --byte) entry = entry << 8 | static_cast<std::uint8_t>(shipped[6 + byte]);
    // Seven bytes end inside the offset of entry 1, and half the file loses entries that the index
    // still lists. The last two cases keep the length and spoil only entry 1, in its type number
    // or in its marker. Each works on a copy, so shipped stays whole.
    const struct {
        const char* damage;
        std::string bytes;
    } cases[] = {{"index cut short", shipped.substr(0, 7)},
                 {"entries cut off", shipped.substr(0, shipped.size() / 2)},
                 {"unknown type", std::string(shipped).replace(entry + 2, 2, "\x7F\x7F")},
                 {"no marker", std::string(shipped).replace(entry, 2, "\x7F\x7F")}};
    for (const auto& [damage, bytes] : cases) {
        home.Write("start/Test.DLG", bytes);
        CloseResourceFile();
        EXPECT_NE(LoadResource<TDialog>(kSample.Id()), nullptr) << damage;
        // Entry 4 must load too, even right after entry 1 was refused.
        EXPECT_NE(LoadResource<TDialog>(DialogId{4}), nullptr) << damage;
    }
}

// A dialog file of the user's made for an earlier version holds fewer entries; the later ones once never opened.
TEST_F(ResourceDialogs, EntriesThatTheUsersFileLacksComeFromTheShippedOne) {
    for (const auto& [extension, bytes] : compiled.files) home.Write("shipped/Test." + extension, bytes);
    core::Directories().program = "Z:\\shipped\\";
    // The same file, whose index ends after entry 1.
    std::string older = compiled.files.at("DLG");
    // The length 2 is spelled out because the zero byte would otherwise end the string. A count of
    // 2 leaves entries 0 and 1, and as no byte moves, their offsets still hold.
    older.replace(0, 2, std::string("\x02\x00", 2));
    home.Write("start/Test.DLG", older);
    CloseResourceFile();
    EXPECT_NE(LoadResource<TDialog>(kSample.Id()), nullptr);
    EXPECT_NE(LoadResource<TDialog>(DialogId{4}), nullptr);
    EXPECT_NE(LoadResource<TMenuBar>(DialogId{3}), nullptr);
    // Number 5 is in neither file, so there is nothing to fall back on.
    EXPECT_EQ(LoadResource(DialogId{5}), nullptr);
}

// A sound dialog file of the user's from another version may hold a dialog in another shape; the one beside the
// program then serves in its place, and nothing is refused.
TEST_F(ResourceDialogs, ADialogThatTheUsersFileHoldsInAnotherShapeComesFromTheShippedOne) {
    for (const auto& [extension, bytes] : compiled.files) home.Write("shipped/Test." + extension, bytes);
    core::Directories().program = "Z:\\shipped\\";
    std::string swapped = kSource;
    // Exchanges the two numbers, so that both entries can be read but each has the other's fields.
    // The counts 15 and 14 are the lengths of the searched words.
    swapped.replace(swapped.find("dialog Sample 1"), 15, "dialog Sample 4");
    swapped.replace(swapped.find("dialog Sides 4"), 14, "dialog Sides 1");
    home.Write("start/Test.DLG", resc::Compile({{"resources/app/a.res", swapped}}).files.at("DLG"));
    CloseResourceFile();
    terminal.WaitFor("Open a.txt?").Press("Enter");
    EXPECT_EQ(ExecResource(kSample, data), Cmd::Ok);
    SidesData sides;
    terminal.WaitFor("Four").Press("Enter");
    EXPECT_EQ(ExecResource(DialogFor<SidesData>{4}, sides), Cmd::Ok);
    EXPECT_TRUE(terminal.Finished());
}

// Such a dialog file belongs to another version of the program, but the user may have work open.
TEST_F(ResourceDialogs, AreRefusedWithAMessageWhenTheyDoNotFitTheirRecord) {
    Dlg::ColorsData colors;
    terminal.Then([&] { EXPECT_TRUE(terminal.Shows("dialog 1 of Test.DLG is of another version")); }).Press("Enter");
    EXPECT_EQ(ExecResource(DialogFor<Dlg::ColorsData>{kSample.number}, colors), Cmd::Cancel);
    EXPECT_TRUE(terminal.Finished());
    // Control 4 is a label, so asking for it as a button ends the program, whereas a record that
    // does not fit merely cancels. EXPECT_EXIT runs this in a child process, and the test itself
    // goes on.
    EXPECT_EXIT(LoadDialog(kSample).Find(Control<TButton>{4}), testing::ExitedWithCode(kNoResourcesExitCode), "");
}

}  // namespace
}  // namespace tui
