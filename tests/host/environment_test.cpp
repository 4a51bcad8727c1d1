/*
 * Puts one awkward value through the real process environment and checks that reading, listing,
 * removing and setting it again lose no byte.
 */
#include "host/environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace host {
namespace {

TEST(Environment, AValueReadAndWrittenBackKeepsItsBytes) {
    const std::string bytes = " /a:b\\*\n я é ¤41 \xFF.";
    setenv("KORVALITH_TEST", bytes.c_str(), 1);
    const EnvironmentVariable variable{"KORVALITH_TEST", GetEnv("KORVALITH_TEST")};
    // The two UTF-8 bytes of я have become the single byte EF in the program's text.
    EXPECT_TRUE(variable.value.starts_with(" /a:b\\*\n \xEF "));
    const auto all = ListEnvironment();
    EXPECT_EQ(std::count(all.begin(), all.end(), variable), 1);

    UnsetEnv(variable.name);
    EXPECT_FALSE(GetHostEnv(variable.name));
    ASSERT_TRUE(SetEnv(variable.name, variable.value));
    EXPECT_EQ(GetHostEnv(variable.name), bytes);
    UnsetEnv(variable.name);
    EXPECT_FALSE(SetEnv("A=B", "c"));
}

}  // namespace
}  // namespace host
