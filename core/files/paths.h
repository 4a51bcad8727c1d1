#pragma once

#include <string>
#include <string_view>

#include "host/files/drives.h"
#include "host/files/file_info.h"

// The pieces and forms of a path, by its text alone. Both "\" and "/" separate names.

namespace core {

using host::HasDrive;
using host::IsSeparator;

// The characters that a typed name may not hold; where names are 8.3 names alone, those of the second set either.
constexpr std::string_view kBadNameChars = "<>|:";
constexpr std::string_view kBadShortNameChars = ";,=+<>|\"[]";

// Joined in this order, they give the path again.
struct PathParts {
    std::string dir;  // with its last separator or colon
    std::string name;
    std::string ext;  // with its dot; a dot that begins the name begins no extension
};
PathParts SplitPath(std::string_view path);

// Up to and including the last separator; the whole text when there is none.
std::string GetDirPart(std::string_view path);
// What follows the last separator.
std::string GetFileName(std::string_view path);
// From the name's last dot on, even a leading one; "." when it has none.
std::string ExtractExt(std::string_view path);
// The name without its extension, and of a directory part only the last separator.
std::string StripExt(std::string_view path);
// "C:\", or a network path's server and share.
std::string GetRootPath(std::string_view path);

// Joins the two with one separator, ignoring their trailing blanks.
std::string MakePath(std::string_view dir, std::string_view name);
// With a separator at the end, unless it is empty; and without one, unless it is a root.
std::string WithSeparator(std::string_view dir);
std::string WithoutSeparator(std::string_view dir);

constexpr bool IsDotName(std::string_view name) { return name == "." || name == ".."; }
bool HasWildcards(std::string_view name);
bool ValidNameChars(std::string_view name);
// True of a path into an archive or a list: "C:\a.zip:\dir".
bool HasColonAfterDrive(std::string_view path);
bool IsMixedCaseName(std::string_view name);

// The 8.3 forms are for display and sort order; they name no file. `ShortNameOf` always has a dot: "Makefile.".
std::string ShortNameOf(std::string_view path);
std::string ShortPathOf(std::string_view path);
// "a*.c" as the field "a???????.c  ", and a field back as a name.
std::string FormatName12(std::string_view name);
std::string FormatShortName(std::string_view field);

// In double quotes where a mask list or a list of names needs them. Never for a command: see `host::ShellText`.
std::string QuoteName(std::string_view name);
std::string UnquoteName(std::string_view name);

// "RHSVDA", with "-" for each bit that is clear.
std::string AttrLetters(host::FileAttrs attr);

// The name that a pattern such as "*.bak" gives a file. "?" takes the source's character, "*" all that remain, "<"
// skips one and ">" takes one again.
std::string WildRenameTarget(std::string_view source, std::string_view pattern);

}  // namespace core
