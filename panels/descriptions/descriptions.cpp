/*
 * Finds the description file of a directory and gives file records the texts that it holds. The
 * names to try come from the panel settings and are matched against the disk or a listing.
 * DescriptionLines then reads the chosen file, and LookUp turns the first matching line into a
 * reference with file, text and line number. The settings are parsed anew on each call, so a
 * change to them counts at once.
 */
#include "panels/descriptions/descriptions.h"

#include <algorithm>
#include <map>

#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"
#include "panels/descriptions/description_lines.h"

namespace panels {
namespace {

using namespace core;

// Lets through a bare file name without wildcards, as the names of the setting are joined to a
// directory and compared with single entries.
bool IsPlainName(std::string_view name) {
    return !name.empty() && ValidNameChars(name) && !HasWildcards(name) &&
           std::none_of(name.begin(), name.end(), IsSeparator);
}

// The regular file of exactly that name, else the only one that differs from it in case.
std::string FindRegularFile(const host::Listing& listing, std::string_view name) {
    std::vector<std::string_view> alike;
    for (const DirEntry entry : listing) {
        if (entry.name.size() != name.size() || entry.kind != FileKind::Regular) continue;
        if (entry.name == name) return std::string(name);
        if (EqualsNoCase(entry.name, name)) alike.push_back(entry.name);
    }
    // Two or more spellings that differ only in case are ambiguous and give an empty name: with
    // Notes.txt and NOTES.TXT present, notes.txt finds neither.
    return alike.size() == 1 ? std::string(alike.front()) : std::string();
}

std::optional<TDescriptionRef> LookUp(const DescriptionLines& file, const SharedPath& fileName, std::string_view name,
                                      std::string_view shortName) {
    const std::vector<std::size_t> found = file.Find(name, shortName);
    if (found.empty()) return std::nullopt;
    const std::size_t index = found.front();
    return TDescriptionRef{fileName, std::string(file.Lines()[index].Text()), static_cast<std::int64_t>(index + 1)};
}

}  // namespace

std::vector<std::string> DescriptionFileNames() {
    std::vector<std::string> names;
    for (std::string_view rest = app::GetPanelSettings().descriptionFiles; !rest.empty();) {
        // Without a further semicolon find gives npos, and min makes the rest of the text the last
        // name.
        const std::size_t end = std::min(rest.find(';'), rest.size());
        if (std::string name = TrimCopy(rest.substr(0, end)); IsPlainName(name)) names.push_back(std::move(name));
        // Steps over the semicolon too, but not past the end. For "a.txt;;b.txt" the rest is
        // ";b.txt", then "b.txt"; the empty name between them is dropped by IsPlainName.
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return names;
}

std::string GetDescriptionFileName(int number) {
    const std::vector<std::string> names = DescriptionFileNames();
    // The lower bound is tested first, so that 0 or a negative number never reaches the cast to an
    // unsigned index.
    return number >= 1 && number <= std::ssize(names) ? names[static_cast<std::size_t>(number - 1)] : std::string();
}

bool IsDescriptionFileName(std::string_view name) {
    const std::vector<std::string> names = DescriptionFileNames();
    return std::any_of(names.begin(), names.end(), [name](const std::string& own) { return EqualsNoCase(own, name); });
}

std::string ChooseDescriptionFile(const host::Listing& listing, std::string_view preferred) {
    std::vector<std::string> names = DescriptionFileNames();
    // The preferred name goes in front of the setting's names, and does not pass through
    // IsPlainName as they do.
    if (!preferred.empty()) names.emplace(names.begin(), preferred);
    for (const std::string& name : names) {
        if (std::string found = FindRegularFile(listing, name); !found.empty()) return found;
    }
    // Nothing was found, so the caller gets the name under which a file could be created, or an
    // empty one.
    return std::string(preferred);
}

std::string LocateDescriptionFile(std::string_view dir, std::string_view preferred) {
    const std::string likeliest = MakePath(dir, preferred.empty() ? GetDescriptionFileName(1) : preferred);
    // One query for the first candidate spares the listing of the whole directory when that file
    // exists. A link or a directory of that name does not count, and the search goes on below.
    if (const auto info = GetFileInfo(likeliest, Links::Keep); info && info->kind == FileKind::Regular)
        return likeliest;

    const auto listing = ListDirectory(dir, host::ListDetail::Names);
    const std::string name = listing ? ChooseDescriptionFile(*listing, preferred) : std::string(preferred);
    return name.empty() ? name : MakePath(dir, name);
}

std::string FindDescriptionFile(const TDescriptionRef* description, std::string_view dir) {
    return description && description->fileName ? *description->fileName : LocateDescriptionFile(dir);
}

std::optional<TDescriptionRef> ReadDescription(std::string_view descFile, std::string_view name,
                                               std::string_view shortName) {
    const auto file = DescriptionLines::Read(descFile);
    // A file that cannot be read gives the same answer as one without an entry for the name.
    return file ? LookUp(*file, SharePath(descFile), name, shortName) : std::nullopt;
}

void AttachDescriptions(const TFileRecList& list, std::string_view descFile) {
    const auto file = DescriptionLines::Read(descFile);
    if (!file || file->Lines().empty()) return;

    // One shared path serves all the records that get a description here.
    const SharedPath fileName = SharePath(descFile);
    for (const FileRecPtr& rec : list) {
        // A description that a record already has is kept, and ".." gets none.
        if (rec->description || rec->IsParent()) continue;
        auto found = LookUp(*file, fileName, rec->longName, rec->hasShortName ? rec->ShortName() : "");
        if (found) rec->description = std::make_unique<TDescriptionRef>(std::move(*found));
    }
}

void AttachDescriptions(const TFileRecList& list) {
    // The keys are views that own no text, so the directory names must stay in place until the
    // second loop is done.
    std::map<std::string_view, TFileRecList> byDirectory;
    for (const FileRecPtr& rec : list) {
        if (!rec->description) byDirectory[rec->Directory()].Append(rec);
    }
    for (const auto& [dir, records] : byDirectory) {
        const std::string descFile = LocateDescriptionFile(dir);
        if (!descFile.empty()) AttachDescriptions(records, descFile);
    }
}

}  // namespace panels
