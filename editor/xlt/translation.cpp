/*
 * Fills a 256-entry table, from a code page or a file of byte pairs, and reads it backwards to
 * turn a shown character into a byte. The menu of tables ends in one of the two loaders, so the
 * table, its name and the loaded mark change together.
 */
#include "editor/xlt/translation.h"

#include <algorithm>
#include <array>

#include "app/directories.h"
#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/streams/file_stream.h"
#include "core/text/letter_case.h"
#include "resources/editor/common.h"
#include "tui/files/file_dialog.h"
#include "tui/files/file_menu.h"
#include "tui/program/message_box.h"
#include "tui/resources/strings.h"

using namespace core;
using namespace tui;

namespace editor {
namespace {

constexpr char kMask[] = "*.XLT";
constexpr char kExtension[] = ".xlt";
constexpr HistoryId kTableHistory = 145;

std::string TableDirectory() { return MatchCase(app::StartDirectory() + "XLT") + '\\'; }

std::string AskOtherTable() {
    return ExecFileDialog(TableDirectory() + kMask, GetString(Text::LoadXltTitle), GetString(Text::OpenNameLabel),
                          kSaveFileButtons, kTableHistory);
}

}  // namespace

// Assigning a whole new value puts the members not named here back to their defaults, which is
// what forgets a loaded table and its name. A page without an inverse table shows bytes unchanged.
void Translation::SetCodePage(CodePage page) {
    *this = {.codePage = page, .xltTable = MakeInverseXlat(page).value_or(MakeIdentityTable())};
}

bool Translation::LoadXltTable(std::string_view name) {
    // The name of a table in XLT\ may hold dots of its own.
    const PathParts parts = SplitPath(name);
    // "KOI.XLT" gives the bare name "KOI", but "KOI8.R" keeps its ".R" and is looked up as
    // "KOI8.R.xlt". A name with a directory is opened exactly as given.
    const bool keepsDots = parts.dir.empty() && !EqualsNoCase(parts.ext, kExtension);
    const std::string bareName = keepsDots ? parts.name + parts.ext : parts.name;
    TDosStream file(parts.dir.empty() ? MatchCase(TableDirectory() + bareName + kExtension) : name, StreamMode::Read);

    std::array<std::uint8_t, 2 * std::tuple_size_v<XlatTable>> pairs;
    // The division drops an odd last byte: 5 bytes make 2 pairs. The members are touched only
    // after the check below, so a failed load keeps the old table.
    const std::size_t count = file.ReadSome(pairs) / 2;
    if (!file.Ok() || count == 0) return false;
    xltTable = MakeIdentityTable();
    // Bytes without a pair keep their identity entry, and of two pairs for one byte the later
    // wins.
    for (std::size_t pair = 0; pair < count; ++pair) xltTable[pairs[2 * pair]] = pairs[2 * pair + 1];
    xltLoaded = true;
    xltName = bareName;
    return true;
}

bool Translation::ChooseXltTable() {
    const FileMenuChoice choice = SelectFileFromMenu({.directory = TableDirectory(),
                                                      .masks = kMask,
                                                      .current = xltLoaded ? xltName + kExtension : "",
                                                      .offerOther = true,
                                                      .offerNone = xltLoaded});
    if (choice.kind == FileMenuChoice::Kind::None) {
        SetCodePage(CodePage::Dos);
        return true;
    }
    const std::string path = choice.kind == FileMenuChoice::Kind::Other ? AskOtherTable() : choice.path;
    // An empty path means that nothing was chosen, so no error is shown.
    if (path.empty()) return false;
    if (LoadXltTable(path)) return true;
    ShowError(Text::NotAnXltTable, path);
    return false;
}

char Translation::FromScreen(char shown) const {
    // The cast matters where char is signed: without it, characters from 128 up would be negative
    // and match no entry.
    const auto found = std::ranges::find(xltTable, static_cast<std::uint8_t>(shown));
    return found == xltTable.end() ? shown : static_cast<char>(found - xltTable.begin());
}

std::string_view Translation::CodePageName() const {
    switch (codePage) {
        case CodePage::Dos: return "DOS";
        case CodePage::Windows: return "WIN";
        case CodePage::Koi8: return "KOI";
    }
    return "XXX";
}

}  // namespace editor
