/*
 * Takes paths and names apart and joins them by their characters alone. `SplitPath` is the base
 * for the case test, the short forms and wildcard renaming, while the simpler getters look for the
 * last separator themselves and do not stop at a colon. `FormatName12` and `FormatShortName` turn
 * a name into a padded field and back. The functions share no state and return new strings.
 */
#include "core/files/paths.h"

#include <algorithm>
#include <vector>

#include "core/text/letter_case.h"
#include "host/text/names.h"

namespace core {
namespace {

constexpr std::string_view kSeparators = "\\/";
constexpr std::size_t kNpos = std::string_view::npos;
constexpr std::size_t kRootLength = 3;  // "C:\"
constexpr std::size_t kStemLength = 8;
constexpr std::size_t kExtLength = 3;
constexpr std::size_t kFieldLength = kStemLength + 1 + kExtLength;

// The length of "\\server\share\", or of as much of it as there is; 0 for any other path.
std::size_t ShareLength(std::string_view path) {
    if (!path.starts_with("\\\\") && !path.starts_with("//")) return 0;
    const std::size_t serverEnd = path.find_first_of(kSeparators, 2);
    const std::size_t shareEnd = serverEnd == kNpos ? kNpos : path.find_first_of(kSeparators, serverEnd + 1);
    return shareEnd == kNpos ? path.size() : shareEnd + 1;
}

// With no separator, `npos + 1` wraps to 0 and the whole text is the name. A colon does not count:
// "C:a.txt" is all name here, though `SplitPath` cuts it after the colon.
std::size_t NameStart(std::string_view path) { return path.find_last_of(kSeparators) + 1; }

std::string_view WithoutTrailingBlanks(std::string_view text) { return text.substr(0, text.find_last_not_of(' ') + 1); }

bool IsMixedCase(std::string_view text) { return text != UpStrCopy(text) && text != LowStrCopy(text); }

// One half of an 8.3 field, where a star stands for question marks up to the end.
std::string FieldPart(std::string_view text, std::size_t length) {
    const std::size_t star = text.find('*');
    std::string part(text.substr(0, star));
    part.resize(length, star == kNpos ? ' ' : '?');
    return part;
}

// An escape is taken or left as a whole.
std::vector<std::string_view> Characters(std::string_view text) {
    std::vector<std::string_view> characters;
    // Each step drops the piece just stored. The views point into `text`, whose characters must
    // outlive the result.
    for (; !text.empty(); text.remove_prefix(characters.back().size())) {
        characters.push_back(text.substr(0, host::CharLength(text)));
    }
    return characters;
}

// The pattern applied to a name or an extension. After its first star, the pattern is copied as it stands.
std::string ApplyPattern(std::string_view source, std::string_view pattern) {
    const std::vector<std::string_view> characters = Characters(source);
    std::string result;
    std::size_t taken = 0;
    while (!pattern.empty()) {
        const std::string_view symbol = pattern.substr(0, host::CharLength(pattern));
        pattern.remove_prefix(symbol.size());
        // Each symbol uses up a place of the source, plain characters too: "x?" on "abc" gives
        // "xb".
        const std::size_t index = taken++;
        switch (symbol.front()) {
            case '*':
                for (std::size_t i = index; i < characters.size(); ++i) result += characters[i];
                // The rest may hold another star, which `WildRenameTarget` then finds in the
                // result.
                return result += pattern;
            case '?':
                if (index < characters.size()) result += characters[index];
                break;
            case '>':
                if (taken > 2) taken -= 2;
                break;
            case '<': break;
            default: result += symbol;
        }
    }
    return result;
}

}  // namespace

PathParts SplitPath(std::string_view path) {
    // A share is never taken for a name: "\\server\share" without a final separator is all
    // directory.
    const std::size_t nameStart = std::max(path.find_last_of("\\/:") + 1, ShareLength(path));
    const std::string_view name = path.substr(nameStart);
    const std::size_t dot = name.rfind('.');
    // ".profile" and ".." stay whole, while "a.tar.gz" splits into "a.tar" and ".gz". The test for
    // ".." is needed because its last dot is not its first character.
    const std::size_t stemLength = dot == kNpos || dot == 0 || name == ".." ? name.size() : dot;
    return {std::string(path.substr(0, nameStart)), std::string(name.substr(0, stemLength)),
            std::string(name.substr(stemLength))};
}

std::string GetDirPart(std::string_view path) {
    const std::size_t nameStart = NameStart(path);
    return std::string(nameStart == 0 ? path : path.substr(0, nameStart));
}

std::string GetFileName(std::string_view path) { return std::string(path.substr(NameStart(path))); }

std::string ExtractExt(std::string_view path) {
    const std::string_view name = path.substr(NameStart(path));
    const std::size_t dot = name.rfind('.');
    return std::string(dot == kNpos ? "." : name.substr(dot));
}

std::string StripExt(std::string_view path) {
    if (path.ends_with('.')) return std::string(path);
    const std::size_t nameStart = NameStart(path);
    // Dropping the directory first keeps a dot in it from being taken for the extension's: "a.b\c"
    // gives "\c".
    if (nameStart > 0) path.remove_prefix(nameStart - 1);
    return std::string(path.substr(0, path.rfind('.')));
}

std::string GetRootPath(std::string_view path) {
    const std::size_t share = ShareLength(path);
    // Without a share the first three characters are taken unread, so the path must begin with a
    // drive and its separator.
    return std::string(path.substr(0, share > 0 ? share : kRootLength));
}

std::string MakePath(std::string_view dir, std::string_view name) {
    dir = WithoutTrailingBlanks(dir);
    if (dir.empty()) return std::string(name);
    return WithSeparator(dir) += WithoutTrailingBlanks(name);
}

std::string WithSeparator(std::string_view dir) {
    std::string path(dir);
    if (!path.empty() && !IsSeparator(path.back())) path += '\\';
    return path;
}

std::string WithoutSeparator(std::string_view dir) {
    // In "C:\" and "\" the separator belongs to the root, so the loop below stops there.
    const std::size_t rootLength = HasDrive(dir) ? kRootLength : 1;
    while (dir.size() > rootLength && IsSeparator(dir.back())) dir.remove_suffix(1);
    return std::string(dir);
}

bool HasWildcards(std::string_view name) { return name.find_first_of("*?") != kNpos; }

bool ValidNameChars(std::string_view name) { return name.find_first_of(kBadNameChars) == kNpos; }

// The search starts behind the drive's own colon, which is at index 1.
bool HasColonAfterDrive(std::string_view path) { return path.find(':', 2) != kNpos; }

bool IsMixedCaseName(std::string_view name) {
    const PathParts parts = SplitPath(name);
    // Each part is judged alone, so "README.txt" is not mixed.
    return IsMixedCase(parts.name) || IsMixedCase(parts.ext);
}

std::string ShortNameOf(std::string_view path) {
    const PathParts parts = SplitPath(path);
    // The extension still has its dot, hence one character more: "longfilename.html" gives
    // "longfile.htm".
    return parts.name.substr(0, kStemLength) + (parts.ext.empty() ? "." : parts.ext.substr(0, 1 + kExtLength));
}

std::string ShortPathOf(std::string_view path) { return SplitPath(path).dir + ShortNameOf(path); }

std::string FormatName12(std::string_view name) {
    // Names such as ".." or ".profile" are not split at their dot, only padded or cut to 12
    // characters.
    if (name.starts_with('.')) {
        std::string field(name);
        field.resize(kFieldLength, ' ');
        return field;
    }
    const std::size_t dot = name.rfind('.');
    // The dot lands in the ninth place: "readme.txt" becomes "readme  .txt", and "makefile"
    // becomes "makefile.   ".
    return FieldPart(name.substr(0, dot), kStemLength) + '.' +
           FieldPart(dot == kNpos ? "" : name.substr(dot + 1), kExtLength);
}

std::string FormatShortName(std::string_view field) {
    std::string name(WithoutTrailingBlanks(field.substr(0, kStemLength)));
    if (field.size() > kStemLength) name += WithoutTrailingBlanks(field.substr(kStemLength));
    // Drops the dot that a field has even without an extension: "makefile.   " gives "makefile".
    if (name.ends_with('.') && !IsDotName(name)) name.pop_back();
    return name;
}

std::string QuoteName(std::string_view name) {
    return name.find_first_of(" +;,[]") == kNpos ? std::string(name) : '"' + std::string(name) + '"';
}

std::string UnquoteName(std::string_view name) {
    std::string bare(name);
    std::erase(bare, '"');
    return bare;
}

std::string AttrLetters(host::FileAttrs attr) {
    std::string letters = "RHSVDA";
    for (std::size_t bit = 0; bit < letters.size(); ++bit) {
        // The letters stand in bit order from bit 0, so moving one would mislabel an attribute.
        // Bits 0x21 give "R----A".
        if ((attr.Bits() >> bit & 1) == 0) letters[bit] = '-';
    }
    return letters;
}

std::string WildRenameTarget(std::string_view source, std::string_view pattern) {
    PathParts from = SplitPath(source);
    const PathParts to = SplitPath(pattern);

    std::string target = ApplyPattern(from.name, to.name);
    // A second star in the name draws the extension into it.
    if (const std::size_t star = target.find('*'); star != kNpos) {
        // With the pattern "*_*", "report.txt" has given "report_*" so far, and this makes it
        // "report_txt".
        target.replace(star, 1, from.ext.empty() ? "" : from.ext.substr(1));
        // Keeps a star in the pattern's extension from adding the same text again.
        from.ext.clear();
    }
    target += ApplyPattern(from.ext, to.ext);
    // What was copied after a star may still hold wildcards: "*?" has given "report?" by now.
    std::erase_if(target, [](char c) { return c == '*' || c == '?'; });
    // The pattern "*.*" leaves such a dot on a name that has no extension.
    if (target.ends_with('.') && !IsDotName(target)) target.pop_back();
    return target;
}

}  // namespace core
