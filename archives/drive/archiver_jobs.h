#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings/archive_settings.h"
#include "archives/archiver.h"
#include "host/flags.h"
#include "host/process/job.h"

// The archivers' command lines, as jobs whose words no shell reads: names go as arguments or list lines of their own,
// an entry in the bytes that its archive holds, and a password as one argument.

namespace archives {

enum class UnpackVerb : std::uint8_t { Extract, ExtractWithPaths, Test };

// The bytes that an archive holds for an entry shown as "\docs\read.me". Nothing for a name that would reach outside
// the target ("..", a drive) or that a list line cannot hold.
std::optional<std::string> StoredEntryName(std::string_view innerPath);

// The words that an option of ARCHIVER.INI adds: none for an empty one. One that begins with "+" joins the word before
// it; "++" stands for a "+" of its own.
void AddOption(std::vector<host::JobWord>& words, std::string_view option);

// The names, inline or in a list file as the archiver's list character says.
void AddNames(std::vector<host::JobWord>& words, const TArchiver& archiver, std::vector<host::JobWord> names);

// Unpacks the entries, named by their stored bytes, into `target`. An empty list is refused: to an archiver it means
// every entry. `force` adds the archiver's option that answers its own questions.
std::optional<host::JobStep> UnpackStep(const TArchiver& archiver, std::string_view archive,
                                        std::vector<std::string> storedNames, UnpackVerb verb, std::string_view target,
                                        std::string_view password, bool force = false);

// Erases the entries.
std::optional<host::JobStep> EraseStep(const TArchiver& archiver, std::string_view archive,
                                       std::vector<std::string> storedNames);

using app::PackOption;
using app::PackOptions;

struct PackRequest {
    std::string archive;    // a DOS path
    std::string directory;  // where the names are relative to
    std::vector<std::string> names;
    PackOptions options;
    int level = 5;  // 0 store .. 5 best
    std::string password;
    std::string extraOptions;  // as the user typed them
};

// Adds the files to the archive. Directories go as their names when the archiver takes them, else as their files.
std::optional<host::JobStep> PackStep(const TArchiver& archiver, const PackRequest& request);

}  // namespace archives
