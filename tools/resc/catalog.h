#pragma once

#include <map>
#include <string>
#include <utility>

#include "tools/resc/palette.h"

namespace resc {

enum class Kind { Text, Command, Help, Entry };

// Every name that the sources declare, with its number, and the one palette.
class Catalog {
public:
    // It fails on a name that is taken, and on a number that is, unless one of the two says that it is `reused`.
    void Declare(Kind kind, const std::string& name, int number, const Location& where, bool reused = false);

    int Find(Kind kind, const std::string& name, const Location& where) const;

    Palette palette;

private:
    struct Declaration {
        std::string name;
        int number;
        Location where;
    };

    std::map<std::pair<Kind, std::string>, Declaration> byName_;
    std::map<std::pair<Kind, int>, Declaration> byNumber_;
};

// These fail unless the name can stand in the code as a type or constant (`CamelCase`), or as a field (`camelCase`).
std::string CheckedTypeName(const Location& where, const std::string& name);
std::string CheckedFieldName(const Location& where, const std::string& name);

}  // namespace resc
