#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The few file and process chores that the loader does with host paths.
namespace loader {

inline constexpr int kCannotRun = 126;  // The exit codes that shells give a program that would not start,
inline constexpr int kNotFound = 127;   // one that does not exist,
inline constexpr int kKilledBy = 128;   // and, plus the signal's number, one that was killed.

bool WriteAll(int descriptor, std::string_view bytes);

// Prints "korvalith: <text>" as a line on the standard error.
void Complain(std::string_view text);
// The same, followed by the reason that `errno` gives.
void ComplainWithReason(std::string_view text);

std::optional<std::string> ReadFile(const std::string& path);
// Fails if anything of that name exists.
bool CreateFile(const std::string& path, std::string_view contents, unsigned mode);

bool IsDirectory(const std::string& path);
std::vector<std::string> ListDirectory(const std::string& path);
bool MakeDirectories(const std::string& path);
// Removes a directory and all that is in it. It follows no link and leaves other file systems alone.
void RemoveTree(const std::string& path);

// "/a" for "/a/b", and "/" for both "/a" and "/".
std::string ParentOf(const std::string& path);

// The value of an environment variable, or the fallback when it is unset or empty.
std::string EnvironmentOr(const char* name, std::string_view fallback);

// The null-terminated vector that exec wants. It points into `texts`.
std::vector<char*> PointersTo(const std::vector<std::string>& texts);

// The code that a shell would report for a status from waitpid.
int ExitCodeOf(int waitStatus);

}  // namespace loader
