/*
 * Keeps a real host directory mounted as a drive while an object lives. The constructor makes it
 * under a unique name and mounts it; the destructor puts the earlier volume back before it deletes
 * the tree. The other methods turn a path into a host path through HostPath and work on it
 * directly, and those that make files or links go through Prepared, which creates the parent
 * directories first.
 */
#include "tests/support/host/temp_drive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/files/native/directory_volume.h"

namespace test {

namespace fs = std::filesystem;

namespace {

// A test may have locked directories against their own owner.
void Unlock(const fs::path& directory) {
    std::error_code ignored;
    // The rights come before the listing, since a directory that its owner may not read or enter
    // could not be walked.
    fs::permissions(directory, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (const auto& entry : fs::directory_iterator(directory, ignored)) {
        // is_directory follows links, so links are ruled out first; otherwise the walk could leave
        // the tree and change the modes of directories elsewhere.
        if (!entry.is_symlink(ignored) && entry.is_directory(ignored)) Unlock(entry.path());
    }
}

}  // namespace

TempDrive::TempDrive(char letter, std::string_view parent)
    : letter_(letter),
      root_(fs::canonical(parent.empty() ? fs::temp_directory_path() : fs::path(parent)) / "korvalith-test-XXXXXX"),
      before_(host::TheDrives().VolumeOf(letter)) {
    // mkdtemp replaces the X's within root_ itself, so the mount below gets the final name.
    if (!mkdtemp(root_.data())) std::abort();
    host::TheDrives().Mount(letter, std::make_shared<host::DirectoryVolume>(root_));
    if (letter == 'C') (void)host::TheDrives().SelectDrive(letter);
}

TempDrive::~TempDrive() {
    host::TheDrives().Mount(letter_, before_);
    Unlock(root_);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

std::string TempDrive::HostPath(std::string_view path) const {
    return path.empty() ? root_ : root_ + '/' + std::string(path);
}

std::string TempDrive::Prepared(std::string_view path) const {
    const fs::path full = HostPath(path);
    fs::create_directories(full.parent_path());
    return full;
}

void TempDrive::Write(std::string_view path, std::string_view contents) const {
    std::ofstream file(Prepared(path), std::ios::binary);
    // The flush brings buffered bytes out before the check, so a write that fails late still fails
    // the test.
    EXPECT_TRUE(file.write(contents.data(), contents.size()).flush()) << "cannot write " << path;
}

void TempDrive::MakeDirectory(std::string_view path) const { fs::create_directories(HostPath(path)); }

void TempDrive::MakeLink(std::string_view path, std::string_view contents) const {
    // The contents become the link's target as they stand; nothing has to exist there.
    fs::create_symlink(contents, Prepared(path));
}

void TempDrive::MakeHardLink(std::string_view path, std::string_view existing) const {
    fs::create_hard_link(HostPath(existing), Prepared(path));
}

void TempDrive::MakeFifo(std::string_view path) const { EXPECT_EQ(mkfifo(Prepared(path).c_str(), DEFFILEMODE), 0); }

void TempDrive::SetMode(std::string_view path, unsigned mode) const {
    fs::permissions(HostPath(path), static_cast<fs::perms>(mode));
}

std::string TempDrive::Read(std::string_view path) const {
    std::ifstream file(HostPath(path), std::ios::binary);
    EXPECT_TRUE(file) << "cannot read " << path;
    return {std::istreambuf_iterator<char>(file), {}};
}

bool TempDrive::Exists(std::string_view path) const { return fs::exists(fs::symlink_status(HostPath(path))); }

bool TempDrive::IsLink(std::string_view path) const { return fs::is_symlink(HostPath(path)); }

unsigned TempDrive::Mode(std::string_view path) const {
    return static_cast<unsigned>(fs::status(HostPath(path)).permissions());
}

std::vector<std::string> TempDrive::Names(std::string_view directory) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(HostPath(directory))) names.push_back(entry.path().filename());
    // The directory iterator promises no order, so sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace test
