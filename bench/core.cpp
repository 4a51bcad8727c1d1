#include <cstring>
#include <random>
#include <stdexcept>
#include <string>

#include "bench/harness/case.h"
#include "core/text/search.h"

namespace bench {
namespace {

constexpr std::size_t kBlockSize = 64 * 1024 * 1024;
constexpr std::string_view kMissing = "Korvalith!";

// Text of words in small letters, in which the pattern never occurs, so that both searches read all of it.
std::string MakeText() {
    std::mt19937 random(1);
    std::string text(kBlockSize, ' ');
    for (char& c : text) {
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

}  // namespace
}  // namespace bench
