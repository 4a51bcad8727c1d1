#pragma once

#include <map>
#include <set>
#include <string>

#include "tools/resc/catalog.h"

namespace resc {

// The C++ header of one source file. It holds no wording, so that a better text rebuilds nothing.
class Header {
public:
    void AddId(Kind kind, const std::string& name, int number);
    void AddDialog(const std::string& name, int number, const std::string& recordName);
    void AddDefinition(const std::string& space, const std::string& code) { namespaces_[space] += code; }
    void Include(const std::string& path) { includes_.insert(path); }

    std::string Text(const std::string& sourceName) const;

private:
    std::set<std::string> includes_{"tui/resources/ids.h"};
    std::map<std::string, std::string> namespaces_;
};

}  // namespace resc
