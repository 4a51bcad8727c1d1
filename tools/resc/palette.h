#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/resc/bytes.h"
#include "tools/resc/source/statement.h"

namespace resc {

// The `palette` declaration: the groups of the colour dialog, and each entry's defaults for the three kinds of screen.
class Palette {
public:
    void Read(Statement& declaration);

    // The C++ arrays of the defaults.
    std::string Definitions() const;

    int GroupCount() const { return static_cast<int>(groups_.size()); }
    Bytes StoredGroups() const;
    void CheckGroupNamesFit(int width) const;
    void CheckItemNamesFit(int width) const;

private:
    struct Defaults {
        int color = 0x07;
        int blackWhite = 0x07;
        int mono = 0x07;
    };

    struct Item {
        Location where;
        int entry;
        std::string name;
    };

    struct Group {
        Location where;
        std::string name;
        std::vector<Item> items;
    };

    Item ReadItem(Statement& line);
    std::string Array(const std::string& name, int length, int Defaults::*kind) const;

    std::vector<Group> groups_;
    std::map<int, Defaults> entries_;
};

}  // namespace resc
