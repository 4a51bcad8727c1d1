/*
 * Keeps the declared names and numbers in two maps, one for lookup and clash of names and one for
 * clash of numbers, and reports a clash with the place of the earlier declaration.
 */
#include "tools/resc/catalog.h"

#include <algorithm>
#include <cctype>

namespace resc {
namespace {

std::string Noun(Kind kind) {
    // In the order of Kind, whose value is the index.
    constexpr const char* kNouns[] = {"text", "command", "help topic", "dialog file entry"};
    return kNouns[static_cast<int>(kind)];
}

bool IsAlphanumeric(const std::string& name) {
    // The empty check also protects the callers' name.front().
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char ch) { return std::isalnum(ch); });
}

}  // namespace

void Catalog::Declare(Kind kind, const std::string& name, int number, const Location& where, bool reused) {
    const Declaration declaration{name, number, where};
    // The kind is part of the key, so a text and a command may share a name or a number.
    if (const auto [other, isNew] = byName_.emplace(std::pair(kind, name), declaration); !isNew) {
        Fail(where, "the " + Noun(kind) + " " + name + " is declared at " + other->second.where.ToString() + " too");
    }
    // A reused number is not recorded either, so it clashes with no other declaration, whichever
    // of them comes first.
    if (reused) return;
    if (const auto [other, isNew] = byNumber_.emplace(std::pair(kind, number), declaration); !isNew) {
        Fail(where, Noun(kind) + " " + std::to_string(number) + " is already " + other->second.name + ", at " +
                        other->second.where.ToString());
    }
}

int Catalog::Find(Kind kind, const std::string& name, const Location& where) const {
    const auto found = byName_.find({kind, name});
    if (found == byName_.end()) Fail(where, "there is no " + Noun(kind) + " named " + Quoted(name));
    return found->second.number;
}

std::string CheckedTypeName(const Location& where, const std::string& name) {
    if (!IsAlphanumeric(name) || !std::isupper(name.front()))
        Fail(where, Quoted(name) + " is no name like 'CopyFiles'");
    return name;
}

std::string CheckedFieldName(const Location& where, const std::string& name) {
    if (!IsAlphanumeric(name) || !std::islower(name.front())) Fail(where, Quoted(name) + " is no name like 'fileMask'");
    return name;
}

}  // namespace resc
