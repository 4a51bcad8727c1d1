/*
 * Times the editor's loading, saving, typing, pasting, replacing and searching on large texts.
 * Loading is set against awk and searching against grep on the same file; the other cases set the
 * editor against itself, for example on the same number of lines in smaller portions, which shows
 * whether cost grows faster than the work. Files lie on a temporary drive C:, and Load and TextOf
 * turn them into a text that can be edited.
 */
#include <string>
#include <vector>

#include "bench/harness/case.h"
#include "editor/text/editor_text.h"
#include "editor/text/text_file.h"
#include "editor/text/text_search.h"
#include "tests/support/e2e/child_process.h"
#include "tests/support/host/temp_drive.h"

namespace bench {
namespace {

constexpr int kLines = 1'000'000;
constexpr int kLineLength = 54;  // and its line end: 55 MB in all
constexpr int kKeystrokes = 20'000;
constexpr int kTypedLine = 100;
constexpr int kBigCut = 100'000;
constexpr int kSmallCut = 10'000;
constexpr int kLongLine = 1'000'000;  // characters, held in pieces

std::string MakeText(int lines) {
    std::string text;
    text.reserve(static_cast<std::size_t>(lines) * (kLineLength + 1));
    for (int line = 0; line < lines; ++line) {
        std::string row = std::to_string(line) + " the quick brown fox jumps over the lazy dog ";
        // Number and words take 46 to 51 characters in a million rows, so this only pads and never
        // cuts: row 0 gets eight x, row 999,999 gets three, and each row is exactly 54 long.
        row.resize(kLineLength, 'x');
        text += row;
        text += '\n';
    }
    return text;
}

editor::TLineList Load(const std::string& path) {
    editor::TLoadResult result = editor::LoadTextFile(path, {.keepCutPieces = true}, editor::CodePageChoice::Dos);
    if (result.end != editor::LoadEnd::Loaded) throw std::runtime_error("Cannot load " + path);
    return std::move(result.text.lines);
}

editor::TEditorText TextOf(editor::TLineList lines) {
    editor::TEditorText text;
    text.SetLines(std::move(lines));
    return text;
}

Figures LoadMillionLines(test::Sandbox& sandbox) {
    test::TempDrive drive('C', sandbox.Root());
    drive.Write("big.txt", MakeText(kLines));
    editor::TLineList lines;
    std::int64_t peak = 0;
    const double ours = BestOf(3, [&] {
        // The list of the previous run is dropped here, outside the clock and before the peak is
        // reset; otherwise two lists of a million lines would be held at once and raise the peak.
        lines = {};
        return Seconds([&] { peak = PeakMemoryDuring([&] { lines = Load("C:\\big.txt"); }); });
    });
    // MakeText ends its last row with a line end too, after which the editor counts one more,
    // empty line.
    if (lines.Count() != kLines + 1) throw std::runtime_error("The load lost lines");
    const double awk = BestOf(3, [&] {
        return Seconds([&] {
            // The shell replaces the $0 in double quotes with the path given after the script,
            // while the $0 in single quotes reaches awk and means the current line. Storing each
            // line in an array makes awk hold the whole file, as the editor does.
            const auto result = test::RunCommand(
                {"sh", "-c", "LC_ALL=C awk '{a[NR]=$0}' \"$0\"", drive.HostPath("big.txt")}, sandbox.environment);
            if (result.exitCode != 0) throw std::runtime_error("awk failed");
        });
    });
    return {ours, awk, peak};
}

Figures SaveMillionLines(test::Sandbox& sandbox) {
    test::TempDrive drive('C', sandbox.Root());
    const std::string text = MakeText(kLines);
    drive.Write("big.txt", text);
    const double load = BestOf(3, [&] { return Seconds([&] { Load("C:\\big.txt"); }); });
    const editor::TLineList lines = Load("C:\\big.txt");
    const double save = BestOf(3, [&] {
        return Seconds([&] {
            // Line feeds are asked for because MakeText wrote them, so that the saved file can be
            // compared with the text byte for byte below.
            if (!editor::WriteTextFile("C:\\copy.txt", lines, {.lineEnd = editor::LineEndStyle::Lf})) {
                throw std::runtime_error("Cannot save");
            }
        });
    });
    if (drive.Read("copy.txt") != text) throw std::runtime_error("The save changed the text");
    return {save, load};
}

// Typing at the top of a million lines against typing into an empty text.
Figures TypeAtTheTop(test::Sandbox& sandbox) {
    test::TempDrive drive('C', sandbox.Root());
    drive.Write("big.txt", MakeText(kLines));
    // The same two texts serve all three runs and keep what was typed, so a later run types into
    // lines that are already longer.
    editor::TEditorText big = TextOf(Load("C:\\big.txt"));
    editor::TEditorText empty;
    // Words on the first lines, a line at a time, and a correction now and then.
    const auto type = [](editor::TEditorText& text) {
        return Seconds([&] {
            for (int key = 0; key < kKeystrokes; ++key) {
                if (key % kTypedLine == 0) text.SetCursor({0, key / kTypedLine % 100});
                text.TypeChar(key % 6 == 5 ? ' ' : 'a');
                if (key % 50 == 49) text.DeleteBackChar();
            }
        });
    };
    for (int line = 0; line < 100; ++line) empty.SplitLine();
    return {BestOf(3, [&] { return type(big); }), BestOf(3, [&] { return type(empty); })};
}

// Typing through a long line at the top of a million lines, with the line of the file shown after each key as the
// indicator does, against the same typing without it: the pieces that the typing adds are counted as they come.
Figures TypeInALongLine(test::Sandbox& sandbox) {
    test::TempDrive drive('C', sandbox.Root());
    drive.Write("big.txt", std::string(kLongLine, 'l') + "\n" + MakeText(kLines));
    std::int64_t shown = 0;
    const auto type = [&](bool showLine) {
        editor::TEditorText text = TextOf(Load("C:\\big.txt"));
        return Seconds([&] {
            text.SetCursor({10, 0});
            for (int key = 0; key < kKeystrokes; ++key) {
                text.TypeChar(key % 6 == 5 ? ' ' : 'a');
                if (showLine) shown += text.FileLineOf(text.Cursor().y);
            }
        });
    };
    const double showing = BestOf(3, [&] { return type(true); });
    const double typing = BestOf(3, [&] { return type(false); });
    if (shown != 3 * std::int64_t{kKeystrokes}) throw std::runtime_error("The typing left the first line");
    return {showing, typing};
}

// A hundred thousand lines pasted, cut and put back, and their undo, against ten times as much work on ten thousand.
double PasteCutAndUndo(int lines, int times) {
    const std::vector<std::string> block(static_cast<std::size_t>(lines), std::string(kLineLength, 'p'));
    return Seconds([&] {
        for (int round = 0; round < times; ++round) {
            editor::TEditorText text = TextOf([&] {
                editor::TLineList list;
                for (int line = 0; line < 1000; ++line) list.Append({std::string(kLineLength, 't'), false});
                return list;
            }());
            text.SetCursor({0, 500});
            text.InsertLines(block);
            text.DeleteBlock(true);
            while (text.CanUndo()) text.Undo();
            while (text.CanRedo()) text.Redo();
        }
    });
}

// Both sides paste 100,000 lines in all, as one block or as ten of 10,000. Work that grows in step
// with the lines gives a ratio near one; work that grows with their square would give about ten.
Figures PasteGrowsLinearly(test::Sandbox&) {
    return {BestOf(3, [] { return PasteCutAndUndo(kBigCut, 1); }),
            BestOf(3, [] { return PasteCutAndUndo(kSmallCut, kBigCut / kSmallCut); })};
}

double ReplaceAll(int lines, int times) {
    return Seconds([&] {
        for (int round = 0; round < times; ++round) {
            editor::TLineList list;
            for (int line = 0; line < lines; ++line) list.Append({"one two one two", false});
            editor::TEditorText text = TextOf(std::move(list));
            const editor::EditorSearch search{.text = "two", .replacement = "three"};
            core::TPoint from{};
            while (const auto hit = editor::FindText(text, search, from)) {
                text.ReplaceText(hit->at, hit->length, "three", true);
                // The search goes on behind the inserted word, so the 5 is the length of "three"
                // and must change with it. In a line the hits lie at 4 and, as the first
                // replacement adds two characters, at 14 instead of 12.
                from = hit->at + core::TPoint{5, 0};
            }
            text.Undo();
        }
    });
}

Figures ReplaceAllGrowsLinearly(test::Sandbox&) {
    return {BestOf(3, [] { return ReplaceAll(kBigCut, 1); }),
            BestOf(3, [] { return ReplaceAll(kSmallCut, kBigCut / kSmallCut); })};
}

// A word that is nowhere in the text, so that every line is searched in each of the seven forms, against grep's search
// of the same file for the same word, without regard to case.
Figures FindInAllCodePages(test::Sandbox& sandbox) {
    test::TempDrive drive('C', sandbox.Root());
    drive.Write("big.txt", MakeText(kLines));
    const editor::TEditorText text = TextOf(Load("C:\\big.txt"));
    const editor::EditorSearch search{.text = "\xAF\xE0\xA8\xA2\xA5\xE2", .allCodePages = true};
    const double ours = BestOf(3, [&] {
        return Seconds([&] {
            if (editor::FindText(text, search, {})) throw std::runtime_error("Found what is not there");
        });
    });
    const double grep = BestOf(3, [&] {
        return Seconds([&] {
            const auto result = test::RunCommand(
                {"sh", "-c", "LC_ALL=C grep -c -i -F \"$1\" \"$0\"", drive.HostPath("big.txt"), search.text},
                sandbox.environment);
            // grep ends with 1 when no line matches, with 0 on a match and with 2 on an error, so
            // 1 is the one acceptable result here.
            if (result.exitCode != 1) throw std::runtime_error("grep found what is not there");
        });
    });
    return {ours, grep};
}

const Case kLoad{"editor/load 1M lines (55 MB)", "LC_ALL=C awk '{a[NR]=$0}'", 1.0, LoadMillionLines, 165};
const Case kSave{"editor/save 1M lines", "editor/load of the same", 1.0, SaveMillionLines};
const Case kType{"editor/type at the top of 1M lines", "typing in a short text", 1.5, TypeAtTheTop};
const Case kLongLineTyping{"editor/type in a 1M-character line atop 1M lines, line shown", "the same typing unshown",
                           1.5, TypeInALongLine};
const Case kPaste{"editor/paste, cut, undo, redo 100k lines", "10 times 10k lines", 1.5, PasteGrowsLinearly};
const Case kReplace{"editor/replace all on 100k lines, undo", "10 times 10k lines", 1.5, ReplaceAllGrowsLinearly};
const Case kFind{"editor/find in all code pages through 1M lines", "LC_ALL=C grep -c -i -F", 20.0, FindInAllCodePages};

}  // namespace
}  // namespace bench
