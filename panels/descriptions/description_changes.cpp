#include <map>

#include "core/files/files.h"
#include "host/text/names.h"
#include "panels/descriptions/description_lines.h"
#include "panels/descriptions/descriptions.h"

namespace panels {
namespace {

using namespace core;
using app::FileManagerOption;

constexpr std::string_view kLineEnd = "\r\n";

bool HasOption(FileManagerOption option) { return app::GetPanelSettings().fileManager.Has(option); }

bool FitsLine(std::string_view name) {
    return !name.empty() && name.find('"') == name.npos &&
           host::ToHostName(name).find_first_of("\r\n") == std::string::npos;
}

// The changes to one file, all looked up in the file as it was, so that files may exchange their names.
class Revision {
public:
    explicit Revision(const DescriptionLines& file) : file_(file) {}

    // False when the name cannot be written.
    bool Add(const DescriptionChange& change) {
        const std::vector<std::size_t> lines = file_.Find(change.name, change.shortName);
        const bool hasText = change.newText && !change.newText->empty();
        if (lines.empty() && !hasText) return true;

        if (!hasText && !change.newName) {
            const bool keep = HasOption(FileManagerOption::KeepDescriptions);
            if (keep && !change.newText) return true;
            if (!keep) {
                for (std::size_t index : lines) replaced_[index] = std::nullopt;
                return true;
            }
        }

        const std::string& name = change.newName ? *change.newName : change.name;
        if (!FitsLine(name)) return false;
        if (name != change.name) DropStaleLines(name);
        for (std::size_t index : lines) {
            const std::string_view text = change.newText ? *change.newText : file_.Lines()[index].Text();
            replaced_[index] = DescriptionLine::Compose(name, text);
        }
        if (lines.empty()) added_.push_back(DescriptionLine::Compose(name, *change.newText));
        return true;
    }

    bool Empty() const { return replaced_.empty() && added_.empty(); }

    std::string NewContents() const {
        std::string contents;
        const auto write = [&contents](std::string_view line) { contents.append(line).append(kLineEnd); };

        bool dropping = false;
        for (std::size_t index = 0; index < file_.Lines().size(); ++index) {
            const DescriptionLine& line = file_.Lines()[index];
            const auto change = replaced_.find(index);
            const bool changed = change != replaced_.end();
            dropping = changed ? !change->second : dropping && line.IsContinuation();
            if (!dropping) write(changed ? *change->second : line.whole);
        }
        for (const std::string& line : added_) write(line);
        return contents;
    }

private:
    // What an earlier file of that name left behind would hide the new entry.
    void DropStaleLines(std::string_view name) {
        for (std::size_t index : file_.Find(name)) {
            if (file_.Lines()[index].name == name) replaced_.try_emplace(index, std::nullopt);
        }
    }

    const DescriptionLines& file_;
    std::map<std::size_t, std::optional<std::string>> replaced_;  // nothing stands for a removed entry
    std::vector<std::string> added_;
};

host::Status Save(std::string_view descFile, std::string_view contents) {
    if (contents.empty() && HasOption(FileManagerOption::EraseEmptyDescriptionFile)) return EraseEx(descFile);
    return SaveFile(descFile, contents);
}

}  // namespace

host::Status ApplyDescriptionChanges(std::string_view descFile, const std::vector<DescriptionChange>& changes) {
    if (descFile.empty() || changes.empty()) return {};
    const auto file = DescriptionLines::Read(descFile);
    if (!file) return file.Error();

    Revision revision(*file);
    bool allFit = true;
    for (const DescriptionChange& change : changes) allFit &= revision.Add(change);

    if (!revision.Empty()) {
        if (const host::Status saved = Save(descFile, revision.NewContents()); !saved) return saved;
    }
    return allFit ? DosError::None : DosError::InvalidName;
}

}  // namespace panels
