#pragma once

#include <string>
#include <string_view>

#include "core/text/code_pages.h"

namespace editor {

// How a view turns the bytes of a file into the screen's characters: by a code page, or by a table file.
//
// A table file lies in XLT\ of the start directory. It holds up to 256 pairs of a byte and its character.
struct Translation {
    // Drops a loaded table.
    void SetCodePage(core::CodePage page);
    // A name without a directory stands for XLT\<name>.xlt. False, with nothing changed, when that is no table.
    bool LoadXltTable(std::string_view name);
    // Lets the user choose a table, or none; true when the view must be drawn anew.
    bool ChooseXltTable();

    bool ChangesBytes() const { return xltLoaded || codePage != core::CodePage::Dos; }
    std::string ToScreen(std::string_view bytes) const { return core::XlatStr(bytes, xltTable); }
    // The first byte that shows as this character, else the character itself.
    char FromScreen(char shown) const;
    // "DOS", "WIN" or "KOI".
    std::string_view CodePageName() const;

    core::CodePage codePage = core::CodePage::Dos;
    core::XlatTable xltTable = core::MakeIdentityTable();  // the one in force, of the file or of the code page
    bool xltLoaded = false;
    std::string xltName;  // without directory and extension
};

}  // namespace editor
