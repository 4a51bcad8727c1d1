/*
 * Times the core library's search, text reader and filter list against memmem, awk and fnmatch.
 * Each measuring function prepares its input first, then returns two times in seconds, the
 * library's and the reference's, both the best of several runs over the same data. A wrong answer
 * from the library throws instead of giving a figure. The functions are reached through the
 * constant Case objects, which register themselves when they are constructed.
 */
#include <fnmatch.h>

#include <array>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench/harness/case.h"
#include "core/files/masks.h"
#include "core/files/text_reader.h"
#include "core/text/search.h"
#include "host/files/host_settings.h"

namespace bench {
namespace {

constexpr std::size_t kBlockSize = 64 * 1024 * 1024;
// The text holds only small letters and spaces, so the exclamation mark keeps this absent even
// when case is ignored; the capital alone would not.
constexpr std::string_view kMissing = "Korvalith!";

// Text of words in small letters, in which the pattern never occurs, so that both searches read all of it.
std::string MakeText() {
    std::mt19937 random(1);
    std::string text(kBlockSize, ' ');
    for (char& c : text) {
        // Draws 26 to 31 become spaces, about one character in five, and the fixed seed gives the
        // same text on each run.
        const unsigned draw = random() % 32;
        c = draw < 26 ? static_cast<char>('a' + draw) : ' ';
    }
    return text;
}

Figures SearchALargeBlock(test::Sandbox&) {
    const std::string text = MakeText();
    const auto ours = [&] {
        if (core::SearchBuf(kMissing, text, false)) throw std::runtime_error("The search found what is not there");
    };
    const auto reference = [&] {
        if (memmem(text.data(), text.size(), kMissing.data(), kMissing.size())) {
            throw std::runtime_error("memmem found what is not there");
        }
    };
    return {BestOf(5, [&] { return Seconds(ours); }), BestOf(5, [&] { return Seconds(reference); })};
}

const Case kSearch{"core/search 64 MB, any case", "memmem, exact case", 4, SearchALargeBlock};

constexpr int kRuns = 3;
// Both the number of lines that awk writes and the count that the reader must give back. The width
// i % 300 pads a number but never cuts it: number 299 fills 299 columns, and 300, with width 0, is
// just its three digits.
constexpr int kTextLines = 2'000'000;

// Lines of every length up to a few hundred bytes, ending in CR LF or LF.
Figures ReadALargeTextFile(test::Sandbox& sandbox) {
    (void)ShellSeconds(sandbox,
                       "awk 'BEGIN { for (i = 0; i < " + std::to_string(kTextLines) +
                           "; i++) { printf \"%*d%s\", i % 300, i, i % 3 ? \"\\r\\n\" : \"\\n\" } }' > lines.txt");
    host::MountDrives({.drives = {{'C', sandbox.Path()}}});
    const double ours = BestOf(kRuns, [] {
        return Seconds([] {
            auto reader = core::TTextReader::Open("C:\\lines.txt");
            if (!reader) throw std::runtime_error("The text file did not open");
            int count = 0;
            for (std::string line; reader->ReadLn(line);) ++count;
            if (count != kTextLines) throw std::runtime_error("The reader gave another number of lines");
        });
    });
    return {ours, BestOf(kRuns, [&] { return ShellSeconds(sandbox, "awk 'END { print NR }' lines.txt > /dev/null"); })};
}

const Case kTextReader{"core/text reader, 2,000,000 lines", "awk, lines counted", 2, ReadALargeTextFile};

constexpr int kNames = 1'000'000;
constexpr std::string_view kFilterList = "*.c;*.h;*.txt;read*;-*.bak;-~*";
// The same masks, from the last to the first as the list is read, and whether each one excludes.
constexpr std::array<std::pair<const char*, bool>, 6> kFilterMasks{
    {{"~*", true}, {"*.bak", true}, {"read*", false}, {"*.txt", false}, {"*.h", false}, {"*.c", false}}};

std::vector<std::string> MakeNames() {
    // The capitals in .H, .Txt and Read need both sides to ignore case. Names ending in .o,
    // .tar.gz or nothing are accepted only when they begin with Read.
    constexpr std::array<std::string_view, 8> kExtensions{".c", ".H", ".txt", ".bak", ".o", "", ".tar.gz", ".Txt"};
    std::mt19937 random(2);
    std::vector<std::string> names;
    names.reserve(kNames);
    for (int i = 0; i < kNames; ++i) {
        std::string name = random() % 16 == 0 ? "Read" : random() % 32 == 0 ? "~" : "file";
        names.push_back(name + std::to_string(random() % 100'000) + std::string(kExtensions[random() % 8]));
    }
    return names;
}

// The panels' filter and the finder's masks test every name that they meet.
Figures MatchManyNamesToAFilterList(test::Sandbox&) {
    const std::vector<std::string> names = MakeNames();
    const auto ours = [&] {
        int count = 0;
        for (const std::string& name : names) count += core::MatchFilterList(name, kFilterList);
        return count;
    };
    const auto reference = [&] {
        int count = 0;
        for (const std::string& name : names) {
            // Going from the last mask to the first, the first match decides: Read7.bak meets
            // *.bak before read* and is left out, while Read7.o gets as far as read* and counts.
            for (const auto& [mask, excludes] : kFilterMasks) {
                if (fnmatch(mask, name.c_str(), FNM_CASEFOLD) != 0) continue;
                count += !excludes;
                break;
            }
        }
        return count;
    };
    // Both must accept the same number of names before anything is timed, so that the two times
    // stand for the same answer.
    if (ours() != reference()) throw std::runtime_error("The filter list and fnmatch disagree");
    return {BestOf(kRuns, [&] { return Seconds([&] { (void)ours(); }); }),
            BestOf(kRuns, [&] { return Seconds([&] { (void)reference(); }); })};
}

const Case kFilterListCase{"core/filter list, 1,000,000 names", "fnmatch, mask by mask", 6,
                           MatchManyNamesToAFilterList};

}  // namespace
}  // namespace bench
