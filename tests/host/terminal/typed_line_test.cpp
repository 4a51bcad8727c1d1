/*
 * Feeds bytes one at a time to a TypedLine and compares the text it keeps, the echo that Feed
 * returns and whether the line has ended.
 */
#include "host/terminal/typed_line.h"

#include <gtest/gtest.h>

namespace host {
namespace {

struct Typed {
    std::string line;
    std::string shown;
    bool done = false;
};

Typed Type(std::string_view bytes) {
    TypedLine line;
    Typed typed;
    for (char byte : bytes) typed.shown += line.Feed(byte);
    return {line.Text(), typed.shown, line.Done()};
}

// The description asked for after a fatal error once kept and showed the bytes of cursor keys as "^[[D".
TEST(TypedLine, KeepsWhatIsTypedAndDropsOtherKeysWhole) {
    // Erasing echoes "\b \b" once for a character, also for the two bytes of \xD0\xB6, and nothing
    // on an empty line: "ab" and three erasures give two groups. \x15 erases the whole line in the
    // same way.
    const struct {
        std::string bytes;
        std::string line;
        std::string shown;
    } cases[] = {
        {"abc\x1b[D\x1b[Ad\r", "abcd", "abcd\r\n"},
        {"a\x1bOPb\x1b[15~c\x1b[1;5Cd\x1bxe\n", "abcde", "abcde\r\n"},
        {"ab\x7f\x08\x08x\r", "x", "ab\b \b\b \bx\r\n"},
        {"one\x15two\r", "two", "one\b \b\b \b\b \btwo\r\n"},
        {"\xD0\xB6!\x7f\x7f\r", "", "\xD0\xB6!\b \b\b \b\r\n"},
        {"a\tb\x01\r", "ab", "ab\r\n"},
    };
    for (const auto& [bytes, line, shown] : cases) {
        const Typed typed = Type(bytes);
        EXPECT_EQ(typed.line, line) << bytes;
        EXPECT_EQ(typed.shown, shown) << bytes;
        EXPECT_TRUE(typed.done) << bytes;
    }
    EXPECT_FALSE(Type("abc").done);
}

}  // namespace
}  // namespace host
