#include "archives/entry_names.h"

#include <gtest/gtest.h>

namespace archives {
namespace {

struct NameCase {
    std::string_view stored;
    bool isDirectory;
    std::string_view path;
    std::string_view key;
    bool climbs = false;
};

// "\xA2" is cp866's "в" and "\xE0" its "р"; "\xFD" is the mark of an escape.
const NameCase kNames[] = {
    {"docs/read.me", false, "\\docs\\read.me", "\\DOCS\\READ.ME"},
    {"\\docs\\", false, "\\docs\\", "\\DOCS\\"},
    {"docs", true, "\\docs\\", "\\DOCS\\"},
    {"./a//b", false, "\\a\\b", "\\A\\B"},
    {"./", true, "\\", "\\"},
    {".", false, "\\", "\\"},
    {"a/./b/", false, "\\a\\b\\", "\\A\\B\\"},
    {"..", true, "\\", "\\", true},
    {"../../etc/passwd", false, "\\etc\\passwd", "\\ETC\\PASSWD", true},
    {"a/../../b", false, "\\b", "\\B", true},
    {"/abs/x", false, "\\abs\\x", "\\ABS\\X"},
    {".hidden", false, "\\.hidden", "\\HIDDEN"},
    {"\xD0\xB2.txt", false, "\\\xA2.txt", "\\\x82.TXT"},
    {"a:b", false,
     "\\a\xFD"
     "3Ab",
     "\\A\xFD"
     "3AB"},
    {"\xA2\xE0.txt", false, "\\\xA2\xE0.txt", "\\\x82\x90.TXT"},
};

// No name is "." or "..", and none lies above the root.
TEST(EntryNames, Utf8NamesReadAsOnDiskAndOthersAsCp866AndNoneLeadsOutside) {
    for (const NameCase& name : kNames) {
        const EntryPath entry = MakeEntryPath(name.stored, name.isDirectory);
        EXPECT_EQ(entry.path, name.path) << name.stored;
        EXPECT_EQ(entry.key, name.key) << name.stored;
        EXPECT_EQ(entry.climbs, name.climbs) << name.stored;
    }
}

}  // namespace
}  // namespace archives
