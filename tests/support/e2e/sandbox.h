#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace test {

// A throw-away world for the real program: a home of its own, and a directory that is its drive C:. It is removed with
// this object. Paths are the host's; relative ones start at the root of C:.
class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;

    // Holds the others, and is a place for files that the program must not see.
    const std::string& Root() const { return root_; }
    std::string Home() const { return root_ + "/home"; }
    std::string StartDirectory() const { return Home() + "/.config/korvalith"; }
    std::string Path(std::string_view path = {}) const;

    // Both make the directories on the way.
    void Write(std::string_view path, std::string_view contents) const;
    void MakeDirectory(std::string_view path) const;
    std::string Read(std::string_view path) const;  // Empty when there is no such file.
    bool Exists(std::string_view path) const;

    // All that the program's environment holds, as "NAME=value". A later entry wins.
    std::vector<std::string> environment;

private:
    std::string root_;
};

// A file of the build tree that this program belongs to, such as "bin/korvalith".
std::string BuiltFile(std::string_view path);

}  // namespace test
