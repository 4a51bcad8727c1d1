#include "loader/private_directory.h"

#include <cstdlib>

#include "loader/system.h"

namespace loader {

PrivateDirectory::PrivateDirectory() {
    for (std::string parent : {EnvironmentOr("TMPDIR", ""), std::string("/tmp"), EnvironmentOr("QV", "")}) {
        if (!parent.starts_with('/')) continue;
        while (parent.ends_with('/')) parent.pop_back();
        std::string pattern = parent + "/korvalith-XXXXXX";
        if (mkdtemp(pattern.data())) {
            path_ = pattern;
            return;
        }
    }
}

PrivateDirectory::~PrivateDirectory() {
    if (!path_.empty()) RemoveTree(path_);
}

}  // namespace loader
