#pragma once

#include <optional>
#include <string>

namespace loader {

// The directory for one instance's temporary, swap and script files. Only its owner may enter it, and it goes with
// this object.
//
// Given the instance number, its name carries it, and the directories that loaders of numbers which nobody holds
// now left behind in the same place, when they were killed, go first.
class PrivateDirectory {
public:
    explicit PrivateDirectory(std::optional<int> instance = std::nullopt);
    PrivateDirectory(const PrivateDirectory&) = delete;
    PrivateDirectory& operator=(const PrivateDirectory&) = delete;
    ~PrivateDirectory();

    // Empty when none could be made.
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace loader
