#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/resc/bytes.h"
#include "tools/resc/catalog.h"
#include "tools/resc/menus/keys.h"
#include "tools/resc/source/statement.h"

namespace resc {

// Gathers the `keys` and `status` declarations of all files into the one status line.
class StatusLine {
public:
    explicit StatusLine(const Catalog& catalog) : catalog_(catalog) {}

    void AddKeys(Statement& declaration);
    void AddStatus(Statement& declaration);

    Bytes Stored() const;

private:
    struct Item {
        Location where;
        std::string include;  // When this is set, the item stands for that whole set.
        Key key;
        std::string text;
        int command = 0;
    };
    using Items = std::vector<Item>;

    struct Range {
        Location where;
        int min;
        int max;
        Items items;
    };

    Items ReadItems(Statement& declaration) const;
    Item ReadItem(Statement& line) const;
    int ContextOf(const Statement& declaration, const std::string& text) const;
    Items Expanded(const Items& items, std::size_t depth = 0) const;
    static void CheckRowsFit(const Location& where, const Items& items);

    const Catalog& catalog_;
    std::map<std::string, Items> namedSets_;
    std::vector<Range> ranges_;
};

}  // namespace resc
