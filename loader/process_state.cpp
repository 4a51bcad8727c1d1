#include "loader/process_state.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "loader/system.h"

namespace loader {
namespace {

// By the way that was taken to it, through links, where PWD knows that way.
std::string CurrentDirectory() {
    const std::string named = EnvironmentOr("PWD", "");
    struct stat here {};
    struct stat there {};
    const bool same = stat(".", &here) == 0 && stat(named.c_str(), &there) == 0 && here.st_dev == there.st_dev &&
                      here.st_ino == there.st_ino;
    char path[PATH_MAX];
    return (same && named.starts_with('/')) || !getcwd(path, sizeof path) ? named : path;
}

std::string_view NameOf(std::string_view variable) { return variable.substr(0, variable.find('=')); }

bool ShellSpeaksFor(std::string_view variable) {
    const std::string_view name = NameOf(variable);
    const auto isWordCharacter = [](unsigned char c) { return std::isalnum(c) || c == '_'; };
    return name != "_" && name != "SHLVL" && std::all_of(name.begin(), name.end(), isWordCharacter);
}

}  // namespace

ProcessState ProcessState::Current() {
    ProcessState state{.directory = CurrentDirectory()};
    for (char** variable = environ; variable && *variable; ++variable) state.environment.emplace_back(*variable);
    return state;
}

void ProcessState::Adopt() const {
    // `environ` points into these from now on; setenv would keep every value that it was ever given.
    static std::vector<std::string> variables;
    static std::vector<char*> pointers;

    std::string reached = directory.starts_with('/') ? directory : CurrentDirectory();
    while (chdir(reached.c_str()) != 0 && reached != ParentOf(reached)) reached = ParentOf(reached);

    variables = environment;
    std::erase_if(variables, [](const std::string& variable) { return NameOf(variable) == "PWD"; });
    variables.push_back("PWD=" + reached);
    pointers = PointersTo(variables);
    environ = pointers.data();
}

// The directory and then each variable, every one ended by a zero byte.
bool ProcessState::Save(const std::string& path) const {
    std::string contents = directory + '\0';
    for (const std::string& variable : environment) contents += variable + '\0';
    return CreateFile(path, contents, S_IRUSR | S_IWUSR);
}

std::optional<ProcessState> ProcessState::Load(const std::string& path) {
    const auto contents = ReadFile(path);
    if (!contents || !contents->ends_with('\0')) return std::nullopt;
    ProcessState state{.directory = contents->c_str()};
    for (std::size_t at = state.directory.size() + 1; at < contents->size();
         at += state.environment.back().size() + 1) {
        state.environment.emplace_back(contents->c_str() + at);
    }
    return state;
}

void ProcessState::TakeChanges(const ProcessState& shell) {
    if (!shell.directory.empty()) directory = shell.directory;
    std::erase_if(environment, ShellSpeaksFor);
    std::copy_if(shell.environment.begin(), shell.environment.end(), std::back_inserter(environment), ShellSpeaksFor);
}

}  // namespace loader
