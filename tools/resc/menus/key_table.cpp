#include "tools/resc/menus/key_table.h"

#include <cctype>
#include <set>

#include "tools/resc/menus/keys.h"

namespace resc {
namespace {

constexpr std::size_t kMaxRecords = 110;
constexpr std::size_t kSlots = 2;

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

}  // namespace

Bytes CompileKeyTable(Statement& declaration, const Catalog& catalog) {
    std::vector<Statement>& lines = declaration.Children();
    if (lines.size() > kMaxRecords) Fail(declaration.Where(), "a key table has at most 110 lines");

    Bytes out;
    out.Word(std::ssize(lines));
    Bindings keys, sequences;
    for (Statement& line : lines) {
        const Location& where = line.Where();
        out.Word(catalog.Find(Kind::Command, line.Word("a command"), where));
        do {
            const std::string text = line.Word("a key");
            if (text.starts_with('^')) {
                sequences.Add(where, text, ParseSequence(where, text));
            } else {
                keys.Add(where, text, ParseCodedKey(where, text).code);
            }
        } while (!line.AtEnd());
        keys.EndLine(out);
        sequences.EndLine(out);
    }
    return Bytes().Object(declaration.RequiredNumberOption("type", kWordLimits), out);
}

}  // namespace resc
