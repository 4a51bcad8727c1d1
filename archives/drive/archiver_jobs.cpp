#include "archives/drive/archiver_jobs.h"

#include <array>

#include "core/files/files.h"
#include "core/files/paths.h"
#include "host/text/names.h"

namespace archives {
namespace {

using host::JobWord;

constexpr std::string_view kLineBreakers{"\r\n\0", 3};

std::vector<JobWord> EntryWords(std::vector<std::string> storedNames) {
    std::vector<JobWord> words;
    words.reserve(storedNames.size());
    for (std::string& name : storedNames) words.push_back(JobWord::Entry(std::move(name)));
    return words;
}

void AddProgram(std::vector<JobWord>& words, const std::string& program, const std::string& verb) {
    words.push_back(JobWord::Setting(program));
    AddOption(words, verb);
}

void AddPassword(std::vector<JobWord>& words, const TArchiver& archiver, std::string_view password) {
    if (!password.empty()) words.push_back(JobWord::Value(archiver.texts.garble + std::string(password)));
}

// Every file below a directory, by its path relative to `base`; no walk goes through a link.
void AddFilesBelow(std::string_view base, const std::string& relative, bool recurse, std::vector<JobWord>& names) {
    const auto listing = core::ListDirectory(core::MakePath(base, relative));
    if (!listing) return;
    for (const host::DirEntry entry : *listing) {
        if (core::IsDotName(entry.name)) continue;
        const std::string path = core::MakePath(relative, entry.name);
        if (entry.kind != host::FileKind::Directory) {
            names.push_back(JobWord::Path(path));
        } else if (recurse) {
            AddFilesBelow(base, path, recurse, names);
        }
    }
}

}  // namespace

std::optional<std::string> StoredEntryName(std::string_view innerPath) {
    std::string stored;
    std::size_t from = 0;
    while (from <= innerPath.size()) {
        const std::size_t to = std::min(innerPath.find('\\', from), innerPath.size());
        const std::string_view part = innerPath.substr(from, to - from);
        from = to + 1;
        if (part.empty()) continue;
        if (part == ".." || part.find(':') != std::string_view::npos) return std::nullopt;
        if (!stored.empty()) stored += '/';
        stored += host::ToHostName(part);
    }
    if (stored.empty() || stored.find_first_of(kLineBreakers) != std::string::npos) return std::nullopt;
    return stored;
}

void AddOption(std::vector<JobWord>& words, std::string_view option) {
    if (option.empty()) return;
    if (option.starts_with("++"))
        option.remove_prefix(1);
    else if (option.starts_with('+') && !words.empty() && words.back().kind == JobWord::Kind::Setting) {
        words.back().text += option.substr(1);
        return;
    } else if (option.starts_with('+')) {
        option.remove_prefix(1);
    }
    words.push_back(JobWord::Setting(std::string(option)));
}

void AddNames(std::vector<JobWord>& words, const TArchiver& archiver, std::vector<JobWord> names) {
    if (archiver.listChar == ' ') {
        // Inline entries that begin with "-" would be options; "--" ends those.
        words.push_back(JobWord::Setting("--"));
        for (JobWord& name : names) words.push_back(std::move(name));
        return;
    }
    words.push_back(JobWord::List(std::string(1, archiver.listChar), std::move(names)));
}

std::optional<host::JobStep> UnpackStep(const TArchiver& archiver, std::string_view archive,
                                        std::vector<std::string> storedNames, UnpackVerb verb, std::string_view target,
                                        std::string_view password, bool force) {
    if (storedNames.empty()) return std::nullopt;
    const ArchiverTexts& texts = archiver.texts;
    const std::array verbs{texts.extract, texts.extractWithPathnames, texts.test};
    host::JobStep step{.directory = std::string(target)};
    AddProgram(step.words, texts.unpacker, verbs[static_cast<std::size_t>(verb)]);
    if (force) AddOption(step.words, texts.forceMode);
    AddPassword(step.words, archiver, password);
    step.words.push_back(JobWord::Path(std::string(archive)));
    AddNames(step.words, archiver, EntryWords(std::move(storedNames)));
    return step;
}

std::optional<host::JobStep> EraseStep(const TArchiver& archiver, std::string_view archive,
                                       std::vector<std::string> storedNames) {
    if (storedNames.empty()) return std::nullopt;
    host::JobStep step{.directory = core::GetDirPart(archive)};
    AddProgram(step.words, archiver.texts.packer, archiver.texts.erase);
    step.words.push_back(JobWord::Path(std::string(archive)));
    AddNames(step.words, archiver, EntryWords(std::move(storedNames)));
    return step;
}

std::optional<host::JobStep> PackStep(const TArchiver& archiver, const PackRequest& request) {
    if (request.names.empty()) return std::nullopt;
    const ArchiverTexts& texts = archiver.texts;
    const PackOptions options = request.options;
    host::JobStep step{.directory = request.directory};
    AddProgram(step.words, texts.packer, options.Has(PackOption::Move) ? texts.move : texts.add);
    AddOption(step.words, options.Has(PackOption::StorePaths) ? texts.includePaths : texts.excludePaths);
    if (options.Has(PackOption::Recurse)) AddOption(step.words, texts.recurseSubDirs);
    AddPassword(step.words, archiver, request.password);
    if (options.Has(PackOption::Force)) AddOption(step.words, texts.forceMode);
    if (options.Has(PackOption::Solid)) AddOption(step.words, texts.solid);
    if (options.Has(PackOption::RecoveryRecord)) AddOption(step.words, texts.recoveryRecord);
    if (options.Has(PackOption::SelfExtracting)) AddOption(step.words, texts.sfx);
    const std::array levels{texts.storeCompression,  texts.fastestCompression, texts.fastCompression,
                            texts.normalCompression, texts.goodCompression,    texts.bestCompression};
    AddOption(step.words, levels[static_cast<std::size_t>(std::clamp(request.level, 0, 5))]);
    if (!request.extraOptions.empty()) step.words.push_back(JobWord::Setting(request.extraOptions));
    step.words.push_back(JobWord::Path(request.archive));

    std::vector<JobWord> names;
    for (const std::string& name : request.names) {
        const auto info = core::GetFileInfo(core::MakePath(request.directory, name), host::Links::Keep);
        const bool isDirectory = info && info->kind == host::FileKind::Directory;
        if (!isDirectory || archiver.passDirNames) {
            names.push_back(JobWord::Path(name));
        } else {
            AddFilesBelow(request.directory, name, options.Has(PackOption::Recurse), names);
        }
    }
    if (names.empty()) return std::nullopt;
    AddNames(step.words, archiver, std::move(names));
    return step;
}

}  // namespace archives
