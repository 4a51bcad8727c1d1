#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/files/drives.h"

namespace test {

// A throw-away host directory, mounted as a drive and removed with all that it holds. As C: it is the current drive.
//
// Its methods go straight to the host, past the code under test. Their paths are host bytes below the root, with "/";
// those that create something make the directories on the way.
class TempDrive {
public:
    // `parent` is the host directory to lie in; the usual temporary one when empty.
    explicit TempDrive(char letter = 'C', std::string_view parent = {});
    TempDrive(const TempDrive&) = delete;
    TempDrive& operator=(const TempDrive&) = delete;
    ~TempDrive();

    std::string HostPath(std::string_view path = {}) const;

    void Write(std::string_view path, std::string_view contents = {}) const;
    void MakeDirectory(std::string_view path) const;
    void MakeLink(std::string_view path, std::string_view contents) const;
    void MakeHardLink(std::string_view path, std::string_view existing) const;
    void MakeFifo(std::string_view path) const;
    void SetMode(std::string_view path, unsigned mode) const;

    // Fails the test when there is no such file.
    std::string Read(std::string_view path) const;
    // A dangling link exists too.
    bool Exists(std::string_view path) const;
    bool IsLink(std::string_view path) const;
    unsigned Mode(std::string_view path) const;
    // Sorted.
    std::vector<std::string> Names(std::string_view directory = {}) const;

private:
    std::string Prepared(std::string_view path) const;

    char letter_;
    std::string root_;
    std::shared_ptr<host::Volume> before_;
};

}  // namespace test
