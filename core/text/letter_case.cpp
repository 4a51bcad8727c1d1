/*
 * Converts and compares text through one shared pair of case tables. The pair is built from the
 * cp866 map at the first use, and `InitXlatTables` overwrites it in place from the country
 * settings, so references to the tables stay valid while their contents change. Comparisons go by
 * the codes of the capitals, not by a dictionary order.
 */
#include "core/text/letter_case.h"

#include <algorithm>
#include <utility>

#include "core/streams/bytes.h"
#include "core/text/country.h"
#include "core/text/strings.h"

namespace core {
namespace {

constexpr int kFirstNationalCode = 0x80;

struct CaseTables {
    XlatTable upper = MakeIdentityTable();
    XlatTable lower = MakeIdentityTable();
};

CaseTables BuildCaseTables(const UpperCaseMap& map) {
    CaseTables tables;
    for (int letter = 0; letter <= 'z' - 'a'; ++letter) {
        tables.upper['a' + letter] = 'A' + letter;
        tables.lower['A' + letter] = 'a' + letter;
    }
    std::ranges::copy(map, tables.upper.begin() + kFirstNationalCode);
    std::ranges::copy(map, tables.lower.begin() + kFirstNationalCode);
    // The map says what a letter's capital is; the lower-case table is its reverse, and a letter that has a capital is
    // small itself, also where that capital is a plain one and so keeps its own small letter.
    for (int code = kFirstNationalCode; code < std::ssize(tables.upper); ++code) {
        const int capital = tables.upper[code];
        if (capital == code) continue;
        tables.lower[code] = static_cast<std::uint8_t>(code);
        // With cp866, A0h has the capital 80h, so A0h stays as it is and 80h gets A0h. If two
        // small letters share a capital, the one with the higher code is kept.
        if (capital >= kFirstNationalCode) tables.lower[capital] = static_cast<std::uint8_t>(code);
    }
    return tables;
}

CaseTables& Tables() {
    static CaseTables tables = BuildCaseTables(Cp866UpperCaseMap());
    return tables;
}

struct NameAndExtension {
    std::string_view name;
    std::string_view extension;
};

NameAndExtension SplitAtLastDot(std::string_view text) {
    const std::size_t dot = text.rfind('.');
    // The extension keeps its dot, and a name without one gets a bare ".", which is shorter than
    // ".c" and so sorts before it. "a.tar.gz" splits into "a.tar" and ".gz".
    if (dot == text.npos || dot == 0) return {text, "."};
    return {text.substr(0, dot), text.substr(dot)};
}

}  // namespace

const XlatTable& UpCaseTable() { return Tables().upper; }

const XlatTable& LowCaseTable() { return Tables().lower; }

void InitXlatTables() { Tables() = BuildCaseTables(CountrySettings().upperCase); }

char UpCase(char c) { return XlatChar(c, UpCaseTable()); }

char LowCase(char c) { return XlatChar(c, LowCaseTable()); }

void UpStr(std::string& text) { XlatBuffer(AsWritableBytes(text), UpCaseTable()); }

void LowStr(std::string& text) { XlatBuffer(AsWritableBytes(text), LowCaseTable()); }

std::string UpStrCopy(std::string_view text) { return XlatStr(text, UpCaseTable()); }

std::string LowStrCopy(std::string_view text) { return XlatStr(text, LowCaseTable()); }

void Capitalize(std::string& text) {
    bool startsWord = true;
    for (char& c : text) {
        c = startsWord ? UpCase(c) : LowCase(c);
        // This decides about the next character, so a run of separators keeps the flag set until a
        // word begins.
        startsWord = IsWordSeparator(c);
    }
}

std::string CapitalizeCopy(std::string_view text) {
    std::string copy(text);
    Capitalize(copy);
    return copy;
}

bool EqualsNoCase(std::string_view left, std::string_view right) {
    return left.size() == right.size() && CompareNames(left, right) == 0;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    // `substr` stops at the end of the text, so a text shorter than the prefix fails on the size
    // check in `EqualsNoCase`.
    return EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    // The size test has to come first, as the subtraction would wrap around for a text shorter
    // than the suffix.
    return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

int CompareNames(std::string_view left, std::string_view right) {
    const XlatTable& upper = UpCaseTable();
    const std::size_t common = std::min(left.size(), right.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Unsigned bytes put the national letters after ASCII; as signed characters they would be
        // negative and come first.
        const std::uint8_t a = upper[static_cast<std::uint8_t>(left[i])];
        const std::uint8_t b = upper[static_cast<std::uint8_t>(right[i])];
        if (a != b) return a < b ? -1 : 1;
    }
    // With an equal common part the shorter one comes first: sizes 2 and 3 give 0 - 1 = -1.
    return (left.size() > right.size()) - (left.size() < right.size());
}

int CompareNamesByExt(std::string_view left, std::string_view right) {
    const NameAndExtension a = SplitAtLastDot(left);
    const NameAndExtension b = SplitAtLastDot(right);
    const int byExtension = CompareNames(a.extension, b.extension);
    return byExtension != 0 ? byExtension : CompareNames(a.name, b.name);
}

}  // namespace core
