#pragma once

#include <string>
#include <string_view>

#include "core/text/xlat_table.h"

// Upper and lower case by the country's case map. Until another is set, that is the map of cp866.

namespace core {

const XlatTable& UpCaseTable();
const XlatTable& LowCaseTable();

// Rebuilds the case tables; called whenever the country settings have changed.
void InitXlatTables();

char UpCase(char c);
char LowCase(char c);
void UpStr(std::string& text);
void LowStr(std::string& text);
[[nodiscard]] std::string UpStrCopy(std::string_view text);
[[nodiscard]] std::string LowStrCopy(std::string_view text);

// The first letter of each word in upper case, the others in lower case.
void Capitalize(std::string& text);
[[nodiscard]] std::string CapitalizeCopy(std::string_view text);

// These compare the upper-case forms, and the ones that order give -1, 0 or 1.
bool EqualsNoCase(std::string_view left, std::string_view right);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
bool EndsWithNoCase(std::string_view text, std::string_view suffix);
int CompareNames(std::string_view left, std::string_view right);
// By extension, then by name. A name without one comes first, and a leading dot begins none.
int CompareNamesByExt(std::string_view left, std::string_view right);

}  // namespace core
