#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/resc/bytes.h"
#include "tools/resc/catalog.h"
#include "tools/resc/source/statement.h"

namespace resc {

// The help topics of all files. They are declared first and compiled later, because links show other topics' titles.
class HelpBook {
public:
    struct Topic {
        Location where;
        int context = 0;
        std::string title;
        std::string see;  // The topic that is shown in place of this one.
        std::vector<Line> body;
    };

    explicit HelpBook(const Catalog& catalog) : catalog_(catalog) {}

    void Declare(int context, Statement& head, const std::vector<Line>& body, const std::string& folder);
    void Compile(int context);

    // The topic that a link to this name shows.
    const Topic& Target(const std::string& name, const Location& where) const;
    // The folder's topics for the contents page, in the order of their titles.
    std::vector<const Topic*> TakeContents(const std::string& folder);

    // The whole help file.
    Bytes Stored() const;

private:
    const Catalog& catalog_;
    std::map<int, Topic> topics_;
    std::map<int, Bytes> stored_;
    std::map<std::string, std::vector<const Topic*>> unlisted_;
};

}  // namespace resc
