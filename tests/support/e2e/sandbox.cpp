/*
 * Gives a test a temporary directory whose "c" subdirectory serves as drive C, along with the
 * environment for programs started in it. The file methods resolve their paths through Path,
 * relative to that drive, and the destructor removes the whole tree.
 */
#include "tests/support/e2e/sandbox.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace test {

namespace fs = std::filesystem;

Sandbox::Sandbox() : root_(fs::canonical(fs::temp_directory_path()) / "qv-XXXXXX") {
    // mkdtemp replaces the X characters in place, so root_ holds the final name from here on, and
    // the paths below depend on it.
    if (!mkdtemp(root_.data())) throw std::runtime_error("Cannot make " + root_);
    MakeDirectory(Path());
    MakeDirectory(root_ + "/tmp");
    Write(StartDirectory() + "/QVHOST.INI", "[Drives]\nC=" + Path() + "\n");
    environment = {"HOME=" + Home(), "TMPDIR=" + root_ + "/tmp", "LANG=C.UTF-8", "SHELL=/bin/sh", "TZ=UTC"};
    for (const char* name : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
        if (const char* value = std::getenv(name)) environment.push_back(name + ('=' + std::string(value)));
    }
}

Sandbox::~Sandbox() {
    std::error_code ignored;
    // The error code keeps a failed removal from throwing out of the destructor.
    fs::remove_all(root_, ignored);
}

std::string Sandbox::Path(std::string_view path) const {
    const fs::path drive = root_ + "/c";
    // An absolute path replaces the drive when joined, which is how the constructor makes a
    // directory beside it.
    return path.empty() ? drive : drive / path;
}

void Sandbox::Write(std::string_view path, std::string_view contents) const {
    fs::create_directories(fs::path(Path(path)).parent_path());
    std::ofstream file(Path(path), std::ios::binary);
    // Flushing here brings a write error to light before the destructor closes the file and hides
    // it.
    if (!(file << contents << std::flush)) throw std::runtime_error("Cannot write " + Path(path));
}

void Sandbox::MakeDirectory(std::string_view path) const { fs::create_directories(Path(path)); }

// A file that cannot be opened reads as empty; Exists tells the two cases apart.
std::string Sandbox::Read(std::string_view path) const {
    std::ifstream file(Path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The link itself is examined, so a link to nowhere still counts as existing.
bool Sandbox::Exists(std::string_view path) const { return fs::exists(fs::symlink_status(Path(path))); }

std::string BuiltFile(std::string_view path) {
    // Drops the program's name and its directory: for /build/tests/run the path is taken from
    // /build.
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / path;
}

}  // namespace test
