#include "host/process/job.h"

#include "host/files/drives.h"
#include "host/text/cp866.h"
#include "host/text/names.h"

namespace host {
namespace {

using messages::Argument;
using Kind = JobWord::Kind;

void SplitSetting(std::string_view text, std::vector<Argument>& arguments) {
    bool quoted = false;
    bool inWord = false;
    for (char c : TextToUtf8(text)) {
        if (!quoted && (c == ' ' || c == '\t')) {
            inWord = false;
            continue;
        }
        if (!std::exchange(inWord, true)) arguments.emplace_back();
        if (c == '"') {
            quoted = !quoted;
        } else {
            arguments.back().text += c;
        }
    }
}

Result<std::string> OptionalPath(const std::string& path) {
    return path.empty() ? Result<std::string>(std::string()) : TheDrives().HostPathOf(path);
}

Result<std::string> BytesOf(const JobWord& word, bool listed) {
    if (word.kind == Kind::Entry) return word.text;
    if (word.kind != Kind::Path) return TextToUtf8(word.text);
    if (word.text.empty()) return DosError::InvalidName;
    if (HasDrive(word.text) || IsSeparator(word.text.front())) return TheDrives().HostPathOf(word.text);
    return (word.text.starts_with('-') && !listed ? "./" : "") + ToHostNames(word.text);
}

Status AddList(const JobWord& word, std::vector<Argument>& arguments) {
    constexpr std::string_view kLineBreakers{"\r\n\0", 3};
    Argument list{.text = TextToUtf8(word.text), .isList = true};
    for (const JobWord& name : word.names) {
        auto bytes = BytesOf(name, true);
        if (!bytes) return bytes.Error();
        if (bytes->empty() || bytes->find_first_of(kLineBreakers) != std::string::npos) return DosError::InvalidName;
        list.lines.push_back(*std::move(bytes));
    }
    arguments.push_back(std::move(list));
    return {};
}

Status AddWord(const JobWord& word, std::vector<Argument>& arguments) {
    if (word.kind == Kind::List) return AddList(word, arguments);
    if (word.kind == Kind::Setting) {
        SplitSetting(word.text, arguments);
        return {};
    }
    auto bytes = BytesOf(word, false);
    if (!bytes) return bytes.Error();
    if (bytes->find('\0') != std::string::npos) return DosError::InvalidName;
    arguments.push_back({.text = *std::move(bytes)});
    return {};
}

Result<messages::Step> ResolveStep(const JobStep& step) {
    const auto directory = TheDrives().HostPathOf(step.directory.empty() ? "." : step.directory);
    if (!directory) return directory.Error();
    const auto outputFile = OptionalPath(step.outputFile);
    if (!outputFile) return outputFile.Error();

    messages::Step resolved{.directory = *directory, .outputFile = *outputFile};
    for (const JobWord& word : step.words) {
        if (const Status added = AddWord(word, resolved.arguments); !added) return added.Error();
        // Without this, a program that is not set would leave its place to the first name.
        if (resolved.arguments.empty()) break;
    }
    if (resolved.arguments.empty()) return DosError::FileNotFound;
    return resolved;
}

}  // namespace

Result<messages::Job> ResolveJob(const Job& job) {
    const auto scratch = OptionalPath(job.scratchDirectory);
    if (!scratch) return scratch.Error();
    messages::Job resolved{.scratchDirectory = *scratch};
    for (const JobStep& step : job.steps) {
        auto resolvedStep = ResolveStep(step);
        if (!resolvedStep) return resolvedStep.Error();
        resolved.steps.push_back(*std::move(resolvedStep));
    }
    return resolved;
}

}  // namespace host
