#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace host {

// The program's command line, in its own text.
struct Arguments {
    std::vector<std::string> switches;
    std::vector<std::string> files;  // DOS paths
};

// An argument that begins with "/" or "-" is a switch, unless the host has a file of that name, or it lies in a
// directory other than the root. A host path, also after a switch's letter, becomes a DOS path: mount the drives first.
Arguments ParseArguments(std::span<const char* const> arguments);

// The program file, and the host directory that holds it.
std::string ExecutablePath();
std::string ExecutableDirectory();

// For the start directory, which is needed before there is any drive.
bool IsHostDirectory(const std::string& hostPath);

// The number of the user who owns the files that this process creates.
std::uint32_t CurrentUser();

// Ends the process on the spot, from whatever depth of calls, without running a destructor.
[[noreturn]] void Halt(int exitCode);

}  // namespace host
