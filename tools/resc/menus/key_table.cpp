#include "tools/resc/menus/key_table.h"

#include <cctype>
#include <map>
#include <set>

#include "tools/resc/menus/keys.h"

namespace resc {
namespace {

constexpr std::size_t kMaxRecords = 110;
constexpr std::size_t kSlots = 2;
constexpr int kByte = 0xFF;

int ControlCode(unsigned char ch) { return ch & 0x1F; }

// "^K", or "^KB" for two keys. A second key that is no letter stands for itself: "^K1".
int ParseSequence(const Location& where, const std::string& text) {
    if (text.size() != 2 && text.size() != 3) Fail(where, Quoted(text) + " is no sequence like ^Y or ^KB");
    const unsigned char second = text.size() == 3 ? text[2] : 0;
    return ControlCode(text[1]) | (std::isalpha(second) ? ControlCode(second) : second) << 8;
}

// The key codes of a table, or its sequences.
class Bindings {
public:
    void Add(const Location& where, const std::string& text, int value) {
        if (!taken_.insert(value).second) Fail(where, text + " is bound twice");
        if (line_.size() == kSlots) Fail(where, "a line takes two keys and two sequences at most");
        line_.push_back(value);
    }

    void EndLine(Bytes& out) {
        line_.resize(kSlots);
        for (int value : line_) out.Word(value);
        line_.clear();
    }

private:
    std::set<int> taken_;
    std::vector<int> line_;
};

// The editor reads a key's character as the first of a sequence before it looks at key codes, so Ctrl+G and ^G are
// one key to it, and so are ^K and the ^KB that begins with it. Whichever comes second could never be pressed.
class FirstCharacters {
public:
    void Add(const Location& where, const std::string& text, int first, bool pair) {
        if (first == 0) return;
        const auto [at, added] = taken_.try_emplace(first, Use{text, pair});
        if (!added && !(pair && at->second.pair)) Fail(where, text + " cannot be told from " + at->second.text);
    }

private:
    struct Use {
        std::string text;
        bool pair;
    };
    std::map<int, Use> taken_;
};

}  // namespace

Bytes CompileKeyTable(Statement& declaration, const Catalog& catalog) {
    std::vector<Statement>& lines = declaration.Children();
    if (lines.size() > kMaxRecords) Fail(declaration.Where(), "a key table has at most 110 lines");

    Bytes out;
    out.Word(std::ssize(lines));
    Bindings keys, sequences;
    FirstCharacters firsts;
    for (Statement& line : lines) {
        const Location& where = line.Where();
        out.Word(catalog.Find(Kind::Command, line.Word("a command"), where));
        do {
            const std::string text = line.Word("a key");
            if (text.starts_with('^')) {
                const int sequence = ParseSequence(where, text);
                sequences.Add(where, text, sequence);
                firsts.Add(where, text, sequence & kByte, sequence > kByte);
            } else {
                const int code = ParseCodedKey(where, text).code;
                keys.Add(where, text, code);
                firsts.Add(where, text, code & kByte, false);
            }
        } while (!line.AtEnd());
        keys.EndLine(out);
        sequences.EndLine(out);
    }
    return Bytes().Object(declaration.RequiredNumberOption("type", kWordLimits), out);
}

}  // namespace resc
