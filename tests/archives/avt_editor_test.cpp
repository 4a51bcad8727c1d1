/*
 * Drives the tape catalogue editor with new entries, descriptions, copies, moves and erasures, and
 * checks the outcome both in the raw bytes and through the catalogue's own reader. The editor
 * changes records in the catalogue's stream, while the catalogue holds header values that
 * WriteHeader puts out, so tests that read with a fresh catalogue write the header first. The
 * Events object stands in for the user: it answers questions about erasing and notes refusals.
 * Damaged catalogues are built by hand with AvtMaker to give links that loop, are shared or lead
 * past the end. The last test repeats random changes on a plain model and compares the two trees.
 */
#include "archives/tape/avt_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "core/streams/memory_stream.h"
#include "tests/support/archives/tape_catalogs.h"

namespace archives {
namespace {

using test::AvtMaker;

// The test sets the answer beforehand and afterwards reads what was asked and refused. The names
// are copied into strings, so they stay valid after the call that passed them as views.
struct Events : TAvtEditEvents {
    AvtEraseAnswer answer = AvtEraseAnswer::Yes;
    std::vector<std::string> asked;
    std::vector<std::pair<AvtRefusal, std::string>> refused;
    AvtEraseAnswer AskEraseDirectory(std::string_view name) override {
        asked.emplace_back(name);
        return answer;
    }
    void Refused(AvtRefusal why, std::string_view path) override { refused.emplace_back(why, std::string(path)); }
};

std::uint32_t Get32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // The bytes are stored with the lowest first. The top one is widened to unsigned before the
    // shift, because a byte of 80h or more shifted by 24 would not fit a signed int.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t Get16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::string InlineName(const std::vector<std::uint8_t>& b, std::uint32_t at) {
    // The inline name takes bytes 24 to 35 of a record, twelve characters. A shorter name ends at
    // its first zero; with no zero, find gives npos and substr keeps all twelve.
    std::string name(b.begin() + at + 24, b.begin() + at + 36);
    return name.substr(0, name.find('\0'));
}

// An empty catalogue of no tape, open for editing.
struct Fixture {
    // The members are built in the order they stand in, and each takes a reference to those before
    // it, so the order must stay. The catalogue is opened last, in the constructor's body.
    core::TMemoryStream stream{AvtMaker().b.data};
    TTapeCatalog catalog{stream};
    Events events;
    TAvtEditor editor{catalog, events};
    Fixture() { EXPECT_EQ(catalog.Open(), TapeCatalogError::None); }

    bool Add(std::string_view path, bool isDir = false, std::string description = {}, std::int64_t size = 1) {
        AvtNewEntry entry;
        entry.isDirectory = isDir;
        entry.description = std::move(description);
        // A directory goes in with size 0 whatever the caller passes.
        entry.size = isDir ? 0 : size;
        return editor.AddEntry(path, entry);
    }
    // The catalogue as a new reader sees it after the header is written.
    std::vector<TTapeNode> Reopened() {
        EXPECT_TRUE(catalog.WriteHeader());
        // The second catalogue gets its own copy of the bytes, so reading it moves neither the
        // stream position nor the current directory of the one under test.
        core::TMemoryStream copy(stream.Bytes());
        TTapeCatalog again(copy);
        EXPECT_EQ(again.Open(), TapeCatalogError::None);
        auto tree = again.ReadTree();
        // Bad links come to light while the tree is read, so the question about damage has to
        // follow ReadTree.
        EXPECT_FALSE(again.Damaged());
        return tree;
    }
    const std::vector<std::uint8_t>& B() const { return stream.Bytes(); }
};

std::vector<std::string> Names(const std::vector<TTapeNode>& nodes) {
    std::vector<std::string> names;
    for (const TTapeNode& node : nodes) names.push_back(node.entry.name);
    return names;
}

TEST(AvtEditor, ThreeNamesInOrderBalanceIntoOneRotation) {
    Fixture f;
    // Added in this order, the names would form a chain leaning right, A to B to C. One rotation
    // to the left lifts B to the top with A and C below it.
    for (const char* name : {"A", "B", "C"}) ASSERT_TRUE(f.Add(name));
    const std::uint32_t root = f.catalog.AvtHeaderValue(avt::kRootTree);
    EXPECT_EQ(InlineName(f.B(), root), "B");
    // A record starts with its left link in bytes 0 to 3 and its right link in bytes 4 to 7.
    const std::uint32_t left = Get32(f.B(), root);
    const std::uint32_t right = Get32(f.B(), root + 4);
    EXPECT_EQ(InlineName(f.B(), left), "A");
    EXPECT_EQ(InlineName(f.B(), right), "C");
    // With one child on either side no node leans, so bits 300h of the word at 20 must be clear in
    // all three.
    for (const std::uint32_t at : {root, left, right}) EXPECT_EQ(Get16(f.B(), at + 20) & 0x300, 0) << at;
}

TEST(AvtEditor, APathMakesItsDirectoriesAndOnlyTheLastGetsTheDescription) {
    Fixture f;
    ASSERT_TRUE(f.Add("NEW\\SUB\\FILE.TXT", false, "the file", 42));
    // Two directories were made on the way, and the first, outermost one is reported.
    EXPECT_EQ(f.editor.MadeDirName(), "NEW");
    const auto tree = f.Reopened();
    ASSERT_EQ(Names(tree), std::vector<std::string>{"NEW"});
    EXPECT_TRUE(tree[0].entry.isDirectory);
    EXPECT_EQ(tree[0].entry.description, "");
    ASSERT_EQ(Names(tree[0].children), std::vector<std::string>{"SUB"});
    ASSERT_EQ(Names(tree[0].children[0].children), std::vector<std::string>{"FILE.TXT"});
    EXPECT_EQ(tree[0].children[0].children[0].entry.description, "the file");
    EXPECT_EQ(tree[0].children[0].children[0].entry.size, 42);
    EXPECT_EQ(f.catalog.Directory(), "") << "the drive stays where it was";
}

TEST(AvtEditor, TheSameNameIsRefusedButAnotherCaseIsASecondEntry) {
    Fixture f;
    ASSERT_TRUE(f.Add("Readme"));
    EXPECT_FALSE(f.Add("Readme"));
    EXPECT_TRUE(f.Add("README"));
    EXPECT_FALSE(f.Add("Readme\\x")) << "a file stands where a directory is needed";
    ASSERT_TRUE(f.Add("dir", true));
    EXPECT_FALSE(f.Add("dir", false));
    EXPECT_FALSE(f.Add("a?b"));
    EXPECT_FALSE(f.Add(".."));
    // Five additions fail but four are reported: the second "Readme", a file over an equal file,
    // returns false without a refusal. The others follow in order as NeedDirectory for Readme\x,
    // FileExists for dir, and BadName for a?b and for the two dots.
    ASSERT_EQ(f.events.refused.size(), 4U);
    EXPECT_EQ(f.events.refused[0], (std::pair{AvtRefusal::NeedDirectory, std::string("\\Readme")}));
    EXPECT_EQ(f.events.refused[1].first, AvtRefusal::FileExists);
    EXPECT_EQ(f.events.refused[2].first, AvtRefusal::BadName);
    // Readme, README and dir are left.
    EXPECT_EQ(Names(f.Reopened()).size(), 3U);
}

TEST(AvtEditor, EraseTakesTheEntryOfExactlyThatCase) {
    Fixture f;
    // The order of the names spreads the three spellings of one word over the tree, so a search
    // that ignored case could stop at the wrong one.
    for (const char* name : {"m", "Readme", "a", "README", "z", "readme"}) ASSERT_TRUE(f.Add(name));
    for (const char* name : {"README", "readme"}) {
        ASSERT_TRUE(f.editor.DeletePath(name)) << name;
        // The tree is read back after each erasure, since relinking around the removed record
        // could lose a neighbour. Readme is not erased and must survive both rounds.
        const auto names = Names(f.Reopened());
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << name;
        EXPECT_EQ(std::count(names.begin(), names.end(), "Readme"), 1) << name;
    }
}

TEST(AvtEditor, ANonEmptyDirectoryIsErasedOnlyWhenTheUserAgrees) {
    Fixture f;
    ASSERT_TRUE(f.Add("empty", true));
    ASSERT_TRUE(f.Add("full\\a"));
    ASSERT_TRUE(f.Add("full\\b"));
    // The answer No would block any erasure that asks. That "empty" goes all the same shows that
    // no question was put for it.
    f.events.answer = AvtEraseAnswer::No;
    EXPECT_TRUE(f.editor.DeletePath("empty"));
    EXPECT_FALSE(f.editor.DeletePath("full"));
    EXPECT_EQ(f.events.asked, std::vector<std::string>{"full"});
    ASSERT_TRUE(f.Add("one\\a"));
    // The directory "nest" holds a single entry like "one" does, but that entry is a directory
    // with x in it, so it counts as more than a lone file.
    ASSERT_TRUE(f.Add("nest\\sub\\x"));
    EXPECT_TRUE(f.editor.DeletePath("one")) << "a lone file needs no question";
    EXPECT_FALSE(f.editor.DeletePath("nest")) << "a lone directory that holds more does";
    EXPECT_EQ(f.events.asked, (std::vector<std::string>{"full", "nest"}));
    f.events.answer = AvtEraseAnswer::All;
    // The answer All sets dirYesToAll on the editor, and "nest" then goes under the same consent.
    EXPECT_TRUE(f.editor.DeletePath("\\full"));
    EXPECT_TRUE(f.editor.dirYesToAll);
    EXPECT_TRUE(f.editor.DeletePath("nest"));
    EXPECT_TRUE(f.Reopened().empty());
    // After everything is erased the area holds free records. Adding again\x needs two, and the
    // end of the area must not move for them.
    const std::uint32_t end = f.catalog.AvtHeaderValue(avt::kAreaEnd);
    ASSERT_TRUE(f.Add("again\\x"));
    EXPECT_EQ(f.catalog.AvtHeaderValue(avt::kAreaEnd), end) << "freed records are taken again";
}

TEST(AvtEditor, LongNamesGoIntoChainsAndADescriptionGivesAnInlineNameItsLink) {
    AvtMaker m;
    const std::uint32_t old = m.Append();
    // In this form the name fills sixteen bytes from offset 24. A record with a description link
    // has twelve for an inline name, so the longer name must move out when the description comes.
    m.b.PutText(old + 24, "SIXTEEN_LETTERS!");  // form 000h: no description link
    m.Root(old);
    core::TMemoryStream stream(m.b.data);
    TTapeCatalog catalog(stream);
    ASSERT_EQ(catalog.Open(), TapeCatalogError::None);
    Events events;
    TAvtEditor editor(catalog, events);
    ASSERT_TRUE(editor.SetDescription(old, "now described"));
    // Both bits of C00h are set once the name lies in a chain and no longer in the record.
    EXPECT_EQ(Get16(stream.Bytes(), old + 20) & 0xC00, 0xC00);
    AvtNewEntry entry;
    // Thirteen characters are one more than fit inline, so this name goes into a chain from the
    // start, even without a description.
    ASSERT_TRUE(editor.AddEntry("Thirteen_char", entry));
    catalog.WriteHeader();
    const auto listing = catalog.ListDirectory();
    ASSERT_EQ(listing.entries.size(), 2U);
    EXPECT_EQ(listing.entries[0].name, "SIXTEEN_LETTERS!");
    EXPECT_EQ(listing.entries[0].description, "now described");
    EXPECT_EQ(listing.entries[1].name, "Thirteen_char");
    EXPECT_EQ(Get16(stream.Bytes(), listing.entries[1].position + 20) & 0xC00, 0xC00);
}

// A disk that is full: nothing can be written beyond the bytes there are.
class FullDisk final : public core::TStream {
public:
    // The base class is built before bytes_, so the size is taken while the parameter still holds
    // the data. That size stays the limit for good.
    explicit FullDisk(std::vector<std::uint8_t> bytes) : TStream(std::ssize(bytes)), bytes_(std::move(bytes)) {}

private:
    void ReadAt(std::int64_t position, std::span<std::uint8_t> buffer) override {
        std::copy_n(bytes_.begin() + position, buffer.size(), buffer.begin());
    }
    void WriteAt(std::int64_t position, std::span<const std::uint8_t> bytes) override {
        // Overwriting within the existing bytes succeeds, so just the changes that need room fail.
        // Nothing is written in part: the check comes before the copy.
        if (position + std::ssize(bytes) > std::ssize(bytes_)) return Error(core::StreamStatus::WriteError);
        std::copy(bytes.begin(), bytes.end(), bytes_.begin() + position);
    }
    void TruncateAt(std::int64_t) override { Error(core::StreamStatus::WriteError); }

    std::vector<std::uint8_t> bytes_;
};

TEST(AvtEditor, ADescriptionThatCannotBeWrittenLeavesTheOldOneWhole) {
    AvtMaker m;
    const std::uint32_t file = m.Record("a.txt", false, 1, 0, 0, "the old text");
    m.Root(file);
    FullDisk disk(m.b.data);
    TTapeCatalog catalog(disk);
    ASSERT_EQ(catalog.Open(), TapeCatalogError::None);
    Events events;
    TAvtEditor editor(catalog, events);
    // The new text has to be stored completely before the old one is given up. If the old pieces
    // were freed or overwritten first, the failure would leave half a description.
    EXPECT_FALSE(editor.SetDescription(file, std::string(80, 'n')))
        << "it needs three pieces, and the file cannot grow";
    // The failed write left its error on the stream. Reset clears it so that the catalogue can be
    // read again.
    disk.Reset();
    catalog.SeekDirectory("");
    ASSERT_EQ(catalog.ListDirectory().entries.size(), 1U);
    EXPECT_EQ(catalog.ListDirectory().entries[0].description, "the old text");
}

TEST(AvtEditor, TheTrailingBlockMovesUpWholeWhenTheRecordsReachIt) {
    AvtMaker m(8);
    // A block longer than 64 KiB, so that a length cut to 16 bits would lose its end.
    const std::uint32_t length = 70000;
    const std::uint32_t trail = 200;
    m.b.Grow(trail + length);
    for (std::uint32_t i = 0; i < length; ++i) m.b.data[trail + i] = static_cast<std::uint8_t>(i * 7 + 1);
    // These two header fields hold the start of the trailing block and its length.
    m.b.Put32(40 + 32, trail);
    m.b.Put32(40 + 36, length);
    // Kept aside for the comparison. Cut to 16 bits the length would be 70000 - 65536 = 4464, and
    // most of the block would stay behind.
    const std::vector<std::uint8_t> block(m.b.data.begin() + trail, m.b.data.end());
    core::TMemoryStream stream(m.b.data);
    TTapeCatalog catalog(stream);
    ASSERT_EQ(catalog.Open(), TapeCatalogError::None);
    Events events;
    TAvtEditor editor(catalog, events);
    AvtNewEntry entry;
    for (const char* name : {"a", "b", "c"}) ASSERT_TRUE(editor.AddEntry(name, entry));
    // Two records fit below offset 200 and the third would run into the block, which then moves up
    // by 512 bytes to 712. The header field and DataPos must both name the new place.
    ASSERT_EQ(catalog.DataPos(), trail + 512);
    EXPECT_EQ(Get32(stream.Bytes(), 40 + 32), trail + 512);
    // Taking everything up to the end of the stream also checks that it grew by just enough and no
    // stray bytes follow the block.
    const std::vector<std::uint8_t> moved(stream.Bytes().begin() + trail + 512, stream.Bytes().end());
    EXPECT_EQ(moved, block);
    catalog.WriteHeader();
    EXPECT_EQ(catalog.ListDirectory().entries.size(), 3U);

    // A block longer than the file is damage, refused before it is read into memory.
    AvtMaker cut(8);
    cut.b.Grow(trail + 16);
    cut.b.Put32(40 + 32, trail);
    // The header claims nearly 4 GiB while 16 bytes are there.
    cut.b.Put32(40 + 36, 0xF0000000);
    core::TMemoryStream cutStream(cut.b.data);
    TTapeCatalog cutCatalog(cutStream);
    ASSERT_EQ(cutCatalog.Open(), TapeCatalogError::None);
    TAvtEditor cutEditor(cutCatalog, events);
    // The results are not asserted one by one, because the third addition has to move the block
    // and fails. The count below tells that the first two went in.
    for (const char* name : {"a", "b", "c"}) cutEditor.AddEntry(name, entry);
    EXPECT_EQ(cutCatalog.ListDirectory().entries.size(), 2U) << "the records below the block still fit";
    EXPECT_TRUE(cutCatalog.Damaged());
    EXPECT_EQ(events.refused.back().first, AvtRefusal::Damaged);
}

TEST(AvtEditor, LoopingLinksRefuseTheChangeWithoutHanging) {
    Fixture f;
    // Adding b first gives a tree that is level without a rotation, so b is the root and c its
    // right child.
    for (const char* name : {"b", "a", "c"}) ASSERT_TRUE(f.Add(name));
    const std::uint32_t root = f.catalog.AvtHeaderValue(avt::kRootTree);
    const std::uint32_t right = Get32(f.B(), root + 4);
    // The right child links back to the root on both sides.
    std::vector<std::uint8_t> bytes = f.B();
    // Both links of c are overwritten with the position of b, lowest byte first. A search for a
    // name beyond c then goes from b to c and back to b again.
    for (int i = 0; i < 4; ++i) bytes[right + i] = bytes[right + 4 + i] = static_cast<std::uint8_t>(root >> (8 * i));
    core::TMemoryStream stream(bytes);
    TTapeCatalog catalog(stream);
    ASSERT_EQ(catalog.Open(), TapeCatalogError::None);
    Events events;
    TAvtEditor editor(catalog, events);
    AvtNewEntry entry;
    // Both d and e sort after c, so each search enters the loop; the editor must notice it, mark
    // the catalogue as damaged and give up.
    EXPECT_FALSE(editor.AddEntry("d", entry));
    EXPECT_FALSE(editor.DeletePath("e"));
    EXPECT_TRUE(catalog.Damaged());
    ASSERT_FALSE(events.refused.empty());
    EXPECT_EQ(events.refused[0].first, AvtRefusal::Damaged);
    // The sizes of a, b and c are 1 each. Following the loop would count b and c again.
    EXPECT_EQ(editor.SumSizes(root), 3) << "each record counts once";
}

// The records on the free list, each once; empty when the list meets a record a second time.
std::vector<std::uint32_t> FreeList(const std::vector<std::uint8_t>& b, std::uint32_t head) {
    std::vector<std::uint32_t> list;
    // A free record uses its first four bytes as the link to the next, and 0 ends the list.
    for (std::uint32_t at = head; at != 0; at = Get32(b, at)) {
        // A repeat means a record was freed twice. The empty result then fails the size check of
        // the caller, and the loop cannot run on for ever.
        if (std::ranges::find(list, at) != list.end()) return {};
        list.push_back(at);
    }
    return list;
}

TEST(AvtEditor, ATreeThatTwoLinksReachIsFreedAndCopiedOnce) {
    AvtMaker m;
    // In \x, y's tree holds the file and z, and z's tree is y's again: freed twice, a record would go out twice;
    // followed anew each time, z would be copied into itself without end.
    const std::uint32_t file = m.Record("f", false, 1);
    const std::uint32_t z = m.Record("z", true, file);
    const std::uint32_t y = m.Record("y", true, file, 0, z);
    // The file is made before z exists, so its right link is filled in afterwards. Two links now
    // lead to z: this one and the right link of y.
    m.b.Put32(file + 4, z);
    const std::uint32_t x = m.Record("x", true, y);
    m.Root(x);
    // Both rounds start from the same bytes in a new stream, so the copy made in the first does
    // not show in the second.
    for (const bool erase : {false, true}) {
        core::TMemoryStream stream(m.b.data);
        TTapeCatalog catalog(stream);
        ASSERT_EQ(catalog.Open(), TapeCatalogError::None);
        Events events;
        TAvtEditor editor(catalog, events);
        if (erase) {
            // With the question switched off the erasure goes ahead and Events is not asked.
            editor.confirmNonEmpty = false;
            ASSERT_TRUE(editor.DeletePath("x"));
            const auto freed = FreeList(stream.Bytes(), catalog.AvtHeaderValue(avt::kFreeList));
            EXPECT_EQ(freed.size(), 4U) << "x, y, z and f, each once";
        } else {
            editor.CopyInside(catalog.ListDirectory().entries, "\\copy", "*.*", false);
            catalog.WriteHeader();
            const auto tree = catalog.ReadTree();
            ASSERT_EQ(Names(tree), (std::vector<std::string>{"copy", "x"}));
            ASSERT_EQ(Names(tree[0].children), std::vector<std::string>{"x"});
            // By its links x holds both y and z, but z is met first inside y and is not followed a
            // second time. The copy therefore has it there alone.
            ASSERT_EQ(Names(tree[0].children[0].children), std::vector<std::string>{"y"});
            EXPECT_EQ(Names(tree[0].children[0].children[0].children), (std::vector<std::string>{"f", "z"}));
        }
        // Whether copying or erasing, the second way to a record is noted as damage even though
        // the operation went through.
        EXPECT_TRUE(catalog.Damaged());
    }
}

TEST(AvtEditor, ADeeplyNestedDirectoryIsCopiedAndErasedWhole) {
    Fixture f;
    f.editor.confirmNonEmpty = false;
    constexpr int kLevels = 70;
    std::string path;
    // For two levels this would give d\d\, and with the file name added the path makes 70
    // directories and one file.
    for (int i = 0; i < kLevels; ++i) path += "d\\";
    ASSERT_TRUE(f.Add(path + "file"));
    f.editor.CopyInside(f.catalog.ListDirectory().entries, "\\e", "*.*", false);
    auto depthOf = [](const TTapeNode& top) {
        int depth = 0;
        // Counts the steps down the first child until a node without children. From e that is the
        // 70 copied directories and then the file, 71 in all.
        for (const TTapeNode* node = &top; !node->children.empty(); node = &node->children[0]) ++depth;
        return depth;
    };
    const auto tree = f.Reopened();
    ASSERT_EQ(Names(tree), (std::vector<std::string>{"d", "e"}));
    EXPECT_EQ(depthOf(tree[1]), kLevels + 1) << "the copy holds every level and the file";
    ASSERT_TRUE(f.editor.DeletePath("d"));
    // The erased records are 70 directories and the file. FreeList gives an empty list on a
    // repeat, so the count also shows that none was freed twice.
    EXPECT_EQ(FreeList(f.B(), f.catalog.AvtHeaderValue(avt::kFreeList)).size(), std::size_t{kLevels} + 1);
    EXPECT_FALSE(f.catalog.Damaged());
}

TEST(AvtEditor, CopiesCompareWholeComponentsAndSkipOnlyARecordThatFails) {
    AvtMaker m;
    // \src holds "a:b" (a name no copy can make, with a child) between "aa" and "zz".
    const std::uint32_t child = m.Record("inside", false, 1);
    const std::uint32_t aa = m.Record("aa", false, 1);
    const std::uint32_t zz = m.Record("zz", false, 1);
    // The record a:b is the root of the tree in \src, with aa on its left and zz on its right.
    // Failing on it must not cut off the two that hang below.
    const std::uint32_t bad = m.Record("a:b", true, child, aa, zz);
    const std::uint32_t src = m.Record("src", true, bad);
    m.Root(src);
    core::TMemoryStream stream(m.b.data);
    TTapeCatalog catalog(stream);
    ASSERT_EQ(catalog.Open(), TapeCatalogError::None);
    Events events;
    TAvtEditor editor(catalog, events);
    const auto root = catalog.ListDirectory().entries;
    // The path \srcX begins with the letters of \src but is another directory, so this copy is
    // allowed. A comparison by characters would take it for a copy into itself.
    editor.CopyInside(root, "\\srcX", "*.*", false);
    // This target does lie inside \src. The refusal comes before anything is made, so \src gets no
    // directory "deeper".
    editor.CopyInside(root, "\\src\\deeper", "*.*", false);
    catalog.WriteHeader();
    const auto tree = catalog.ReadTree();
    ASSERT_EQ(Names(tree), (std::vector<std::string>{"src", "srcX"}));
    ASSERT_EQ(Names(tree[1].children), std::vector<std::string>{"src"});
    // The child of a:b is left out together with it, as it has no directory to go into.
    EXPECT_EQ(Names(tree[1].children[0].children), (std::vector<std::string>{"aa", "zz"}));
    EXPECT_EQ(Names(tree[0].children), (std::vector<std::string>{"aa", "a:b", "zz"})) << "no copy into itself";
    ASSERT_FALSE(events.refused.empty());
    EXPECT_EQ(events.refused.back(), (std::pair{AvtRefusal::IntoItself, std::string("\\src\\deeper\\src")}));
    AvtNewEntry huge;
    // The size is 5368709120 bytes, above the limit of 4294967295. Cut to 32 bits it would pass as
    // 1073741824, one GiB.
    huge.size = std::int64_t{5} << 30;
    EXPECT_FALSE(editor.AddEntry("huge.iso", huge)) << "a size beyond the 32-bit field is refused, never cut";
    EXPECT_EQ(events.refused.back().first, AvtRefusal::TooLarge);
}

TEST(AvtEditor, DiskFilesComeInWithTheirDirectoriesButAnExistingSubdirectoryIsLeftAlone) {
    Fixture f;
    // This makes src as well as old, so both exist before the disk files come in. The selected src
    // is read nevertheless, while old, found below it, is not.
    ASSERT_TRUE(f.Add("src\\old", true));
    auto item = [](std::string name, bool isDir, std::string description = {}) {
        AvtDiskEntry disk;
        disk.name = std::move(name);
        disk.entry.isDirectory = isDir;
        disk.entry.size = isDir ? 4096 : 10;
        disk.entry.description = std::move(description);
        return disk;
    };
    std::vector<std::string> listed;
    const AvtDiskLister list = [&](std::string_view below) {
        listed.emplace_back(below);
        // The parent entry is in the listing, as a disk directory gives it, and must not become an
        // entry of the catalogue.
        if (below == "src") return std::vector{item("..", true), item("a.c", false, "code"), item("old", true)};
        return std::vector{item("never.c", false)};
    };
    const std::vector selected{item("src", true), item("top.txt", false)};
    f.editor.AddFromDisk(selected, list);
    EXPECT_EQ(listed, std::vector<std::string>{"src"}) << "src\\old existed, so its contents are not read";
    const auto tree = f.Reopened();
    ASSERT_EQ(Names(tree), (std::vector<std::string>{"src", "top.txt"}));
    ASSERT_EQ(Names(tree[0].children), (std::vector<std::string>{"a.c", "old"}));
    EXPECT_EQ(tree[0].children[0].entry.description, "code");
    EXPECT_EQ(tree[0].children[1].entry.tree, 0U) << "a directory's disk size is no tree";
}

// A long random run of make, copy, move, describe and erase against a plain model of the tree.
struct Model {
    // The map compares names by their bytes, so f0 and F0 are two entries, as they are for the
    // editor.
    struct Node {
        bool isDir = false;
        std::string description;
        std::map<std::string, Node> children;
    };
    Node root;

    // An empty path gives the root, and a missing part gives null. The pointer leads into the maps
    // and is good until that entry is erased.
    Node* Find(const std::vector<std::string>& path) {
        Node* node = &root;
        for (const std::string& part : path) {
            auto it = node->children.find(part);
            if (it == node->children.end()) return nullptr;
            node = &it->second;
        }
        return node;
    }
    static void Flatten(const Node& node, const std::string& path, std::vector<std::string>& out) {
        for (const auto& [name, child] : node.children) {
            // One line stands for one entry, such as \D0\f0|note 12. A directory has a "\" before
            // the bar, so a file and a directory of one name do not look alike.
            out.push_back(path + "\\" + name + (child.isDir ? "\\" : "") + "|" + child.description);
            Flatten(child, path + "\\" + name, out);
        }
    }
};

void FlattenTree(const std::vector<TTapeNode>& nodes, const std::string& path, std::vector<std::string>& out) {
    for (const TTapeNode& node : nodes) {
        // The line is built just as Model::Flatten builds it; the two must change together or the
        // final comparison fails on format alone.
        out.push_back(path + "\\" + node.entry.name + (node.entry.isDirectory ? "\\" : "") + "|" +
                      node.entry.description);
        FlattenTree(node.children, path + "\\" + node.entry.name, out);
    }
}

std::string PathText(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += "\\" + part;
    // No parts mean the root, which is written as a single backslash.
    return text.empty() ? "\\" : text;
}

std::string ChildText(std::vector<std::string> parts, const std::string& name) {
    // The parts come by value, so adding the name does not change the caller's directory.
    parts.push_back(name);
    return PathText(parts);
}

TEST(AvtEditor, ALongRandomRunLeavesExactlyTheExpectedTree) {
    Fixture f;
    f.editor.confirmNonEmpty = false;
    Model model;
    // The fixed seed makes the run the same each time, so a step number in a failure message can
    // be found again.
    std::mt19937 random(11);
    // With so few names many additions meet an existing one and test the refusal. The two longest
    // names exceed twelve characters and go through the chains, and f0 beside F0 differs in case
    // alone. No name is in both lists, so a file does not meet a directory of its name.
    const std::vector<std::string> dirNames = {"D0", "D1", "D2", "Long directory name"};
    const std::vector<std::string> fileNames = {"f0", "F0", "f1", "a much longer file name.txt", "g"};
    // The list must not be empty, since the size is the divisor.
    auto pick = [&](const auto& list) { return list[random() % list.size()]; };
    // A random existing directory, as path parts.
    auto randomDir = [&]() {
        std::vector<std::string> path;
        // Each round goes one level deeper with a chance of two in three, and stops early where
        // there is no directory below.
        while (random() % 3 != 0) {
            Model::Node* node = model.Find(path);
            std::vector<std::string> dirs;
            for (const auto& [name, child] : node->children)
                if (child.isDir) dirs.push_back(name);
            if (dirs.empty()) break;
            path.push_back(pick(dirs));
        }
        return path;
    };
    auto positionOf = [&](const std::vector<std::string>& dir, const std::string& name) -> const TTapeEntry* {
        // The returned pointer leads into this static list, which keeps it valid after the return
        // but just until the next call replaces the entries.
        static std::vector<TTapeEntry> entries;
        f.catalog.SeekDirectory(PathText(dir));
        entries = f.catalog.ListDirectory().entries;
        f.catalog.SeekDirectory("");
        for (const TTapeEntry& entry : entries)
            if (entry.name == name) return &entry;
        return nullptr;
    };

    for (int step = 0; step < 1500; ++step) {
        // The numbers 0 and 1 make an entry, 2 describes one, 3 erases, 4 moves and 5 copies.
        const int op = static_cast<int>(random() % 6);
        std::vector<std::string> dir = randomDir();
        Model::Node* node = model.Find(dir);
        if (op == 0 || op == 1) {
            const bool isDir = op == 0;
            const std::string name = isDir ? pick(dirNames) : pick(fileNames);
            const std::string description = random() % 2 ? "note " + std::to_string(step) : "";
            // What should happen is worked out from the model before the editor acts, and the
            // model changes only when the addition is expected to succeed.
            const bool expect = !node->children.contains(name);
            EXPECT_EQ(f.Add(ChildText(dir, name) + (isDir ? "\\" : ""), isDir, description), expect) << step;
            if (expect) node->children[name] = Model::Node{isDir, description, {}};
            continue;
        }
        // The remaining operations need an entry to work on.
        if (node->children.empty()) continue;
        auto it = node->children.begin();
        std::advance(it, random() % node->children.size());
        const std::string name = it->first;
        if (op == 2) {
            // One time in four the text is empty, which takes an existing description away.
            const std::string text = random() % 4 ? "described " + std::to_string(step) : "";
            const TTapeEntry* entry = positionOf(dir, name);
            ASSERT_NE(entry, nullptr) << step;
            ASSERT_TRUE(f.editor.SetDescription(entry->position, text));
            it->second.description = text;
        } else if (op == 3) {
            // Two erasures in three are skipped, so the tree grows large enough to be worth
            // comparing.
            if (random() % 3 != 0) continue;
            ASSERT_TRUE(f.editor.DeletePath(ChildText(dir, name))) << step;
            node->children.erase(it);
        } else {
            const bool move = op == 4;
            std::vector<std::string> target = randomDir();
            Model::Node* into = model.Find(target);
            std::vector<std::string> source = dir;
            source.push_back(name);
            // The target is inside the source when the source's parts are its beginning: \D0 into
            // \D0\D1, or into \D0 itself. The length is compared first so that equal does not read
            // past the end of a shorter target.
            const bool intoItself =
                target.size() >= source.size() && std::equal(source.begin(), source.end(), target.begin());
            const bool fits = !intoItself && !into->children.contains(name);
            // The catalogue stays in the source directory until the copy is done, because the
            // selected entries come from there. Afterwards it goes back to the root.
            f.catalog.SeekDirectory(PathText(dir));
            std::vector<TTapeEntry> selected;
            for (const TTapeEntry& entry : f.catalog.ListDirectory().entries)
                if (entry.name == name) selected.push_back(entry);
            ASSERT_EQ(selected.size(), 1U) << step;
            // Emptied before the call, so what is noted afterwards belongs to this copy alone.
            f.events.refused.clear();
            f.editor.CopyInside(selected, PathText(target), "*.*", move);
            f.catalog.SeekDirectory("");
            EXPECT_EQ(f.events.refused.empty(), fits)
                << step << " " << PathText(source) << " -> " << PathText(target) << (move ? " move" : " copy");
            if (fits) {
                // The subtree is copied before the erasure, which would destroy what the iterator
                // refers to. The target is looked up again after it, and since a move into itself
                // does not fit, it is still there.
                Model::Node copy = it->second;
                if (move) node->children.erase(it);
                model.Find(target)->children[name] = std::move(copy);
            }
        }
    }
    std::vector<std::string> expected;
    Model::Flatten(model.root, "", expected);
    std::vector<std::string> actual;
    FlattenTree(f.Reopened(), "", actual);
    // The model lists names in byte order and the catalogue in the order of its tree, so both are
    // sorted before they are compared.
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    EXPECT_EQ(actual, expected);
    // Two empty lists would be equal too; this makes sure the run left something to compare.
    EXPECT_GT(expected.size(), 20U);
}

}  // namespace
}  // namespace archives
