/*
 * Fills a temporary directory with what earlier loaders might have left, constructs a
 * PrivateDirectory there and compares the listing afterwards. Directories of a dead number and of
 * the loader's own number have to go, while a live instance's directory, other names and plain
 * files stay. ScopedTmpDir points TMPDIR at a fresh directory, so it has to be constructed before
 * the PrivateDirectory.
 */
#include "loader/private_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

#include "host/process/instance_number.h"
#include "loader/system.h"

namespace loader {
namespace {

class ScopedTmpDir {
public:
    ScopedTmpDir() {
        // Copied into a string, as the setenv below may invalidate what getenv returned.
        if (const char* before = std::getenv("TMPDIR")) before_ = before;
        // mkdtemp replaces the six X in place, so from here on path_ is the real name.
        if (!mkdtemp(path_.data())) std::abort();
        setenv("TMPDIR", path_.c_str(), 1);
    }
    ~ScopedTmpDir() {
        RemoveTree(path_);
        if (before_) {
            setenv("TMPDIR", before_->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_ = "/tmp/korvalith-private-test-XXXXXX";
    std::optional<std::string> before_;
};

TEST(PrivateDirectory, ALoaderThatWasKilledLeavesNothingForTheNextOne) {
    const ScopedTmpDir tmp;
    // Both claims are held to the end of the test, so this number still counts as live during the
    // cleaning.
    const auto live = host::InstanceNumber::Claim();
    const auto ours = host::InstanceNumber::Claim();
    ASSERT_TRUE(live && ours);
    int dead = ours->Value() + 1;
    while (host::InstanceNumber::IsLive(dead)) ++dead;

    const auto named = [](int number, const char* unique) {
        return "korvalith-" + std::to_string(number) + '-' + unique;
    };
    const std::vector<std::string> kept{named(live->Value(), "aaaaaa"), "korvalith-notes", "korvalith-abcdef"};
    for (const std::string& name : kept) ASSERT_TRUE(MakeDirectories(tmp.Path() + '/' + name));
    for (const std::string& name : {named(dead, "bbbbbb"), named(ours->Value(), "cccccc")}) {
        // The entry inside means that removing an empty directory is not enough.
        ASSERT_TRUE(MakeDirectories(tmp.Path() + '/' + name + "/inside"));
    }
    // Only a directory is the loader's.
    ASSERT_TRUE(CreateFile(tmp.Path() + '/' + named(dead, "dddddd"), "a user's", 0600));

    const PrivateDirectory directory(ours->Value());
    ASSERT_TRUE(directory.Path().starts_with(tmp.Path() + '/' + named(ours->Value(), "")));
    std::vector<std::string> expected = kept;
    expected.push_back(named(dead, "dddddd"));
    expected.push_back(directory.Path().substr(tmp.Path().size() + 1));
    std::vector<std::string> names = ListDirectory(tmp.Path());
    std::ranges::sort(names);
    std::ranges::sort(expected);
    EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace loader
