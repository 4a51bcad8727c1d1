#pragma once

#include <string>

namespace loader {

// The directory for one instance's temporary, swap and script files. Only its owner may enter it, and it goes with
// this object.
class PrivateDirectory {
public:
    PrivateDirectory();
    PrivateDirectory(const PrivateDirectory&) = delete;
    PrivateDirectory& operator=(const PrivateDirectory&) = delete;
    ~PrivateDirectory();

    // Empty when none could be made.
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace loader
