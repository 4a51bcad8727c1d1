#pragma once

#include <string>
#include <vector>

#include "tools/resc/stored_view.h"

namespace resc {

// The C++ struct through which the code exchanges a dialog's values and finds its controls.
class Record {
public:
    void AddField(const std::string& type, const std::string& name);
    // The field of a cluster, with an enumeration of its items.
    void AddChoice(const std::string& name, const std::vector<std::string>& items);
    void AddFlags(const std::string& name, const std::vector<std::string>& items);

    void AddControl(const std::string& className, const std::string& name, int position);
    void AddSpace(const std::string& name, const Box& box);
    void AddHistory(const std::string& name, int id);

    std::string Definition(const std::string& structName) const;

    bool operator==(const Record&) const = default;

private:
    void AddEnumeration(const std::string& name, const std::string& enumerators);
    void AddConstant(const std::string& type, const std::string& name, const std::string& value);

    std::string enumerations_;
    std::string fields_;
    std::string fieldNames_;
    std::string constants_;
};

}  // namespace resc
