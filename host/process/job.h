#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/process/messages.h"
#include "host/result.h"

namespace host {

// One part of the command line of a program that Korvalith calls by itself. No shell ever reads it.
struct JobWord {
    enum class Kind : std::uint8_t { Setting, Value, Path, Entry, List };

    // Text from a settings file or a dialog: any number of arguments, parted by blanks outside double quotes.
    static JobWord Setting(std::string text) { return {Kind::Setting, std::move(text)}; }
    // Exactly one argument, such as an option with a password.
    static JobWord Value(std::string text) { return {Kind::Value, std::move(text)}; }
    // A DOS path. A relative one stays relative, to the step's directory, and gets "./" before a leading "-".
    static JobWord Path(std::string path) { return {Kind::Path, std::move(path)}; }
    // An archive's entry, in the bytes that the archive holds. Nothing guards a leading "-": put "--" before it.
    static JobWord Entry(std::string storedBytes) { return {Kind::Entry, std::move(storedBytes)}; }
    // A private file with a line for each path or entry. The argument is the prefix and that file's path.
    static JobWord List(std::string prefix, std::vector<JobWord> names) {
        return {Kind::List, std::move(prefix), std::move(names)};
    }

    Kind kind;
    std::string text;
    std::vector<JobWord> names;
};

struct JobStep {
    std::string directory;       // A DOS path; the current directory when empty.
    std::vector<JobWord> words;  // The first argument names the program: one in lib/korvalith, else one along PATH.
    std::string outputFile;      // A DOS path that takes the standard output, unless it is empty.
};

// Programs to run one after the other, until one fails.
struct Job {
    std::vector<JobStep> steps;
    std::string scratchDirectory;  // A DOS path that is removed afterwards with all in it, unless it is empty.
};

// The job in the host's bytes. It fails with `InvalidDrive` for a path that other programs cannot reach, with
// `InvalidName` for a name that a list or an argument cannot hold, and with `FileNotFound` for a step without a
// program.
Result<messages::Job> ResolveJob(const Job& job);

}  // namespace host
