/*
 * Runs outside programs through the shell and returns what they print; Python scripts take the
 * same way, quoted as a single argument.
 */
#include "tests/support/host/outside_program.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace test {
namespace {

std::string Quoted(std::string_view text) {
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so each one closes the string, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

std::string RunShell(std::string_view command, std::string_view hostDirectory) {
    const std::string script =
        "PATH=$PATH:/usr/sbin; cd " + Quoted(hostDirectory) + " || exit\n" + std::string(command);
    std::FILE* pipe = popen(script.c_str(), "r");
    std::string output;
    for (int c; pipe && (c = std::fgetc(pipe)) != EOF;) output += static_cast<char>(c);
    EXPECT_TRUE(pipe && pclose(pipe) == 0) << command << "\nfailed after printing:\n" << output;
    return output;
}

std::string RunPython(std::string_view script, std::string_view hostDirectory) {
    return RunShell("/usr/bin/python3 -c " + Quoted(script), hostDirectory);
}

}  // namespace test
