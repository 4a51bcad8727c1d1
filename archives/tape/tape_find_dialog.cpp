/*
 * Runs one search from question to answer: the dialog's fields become criteria, the search fills a
 * flat vector of lines, a list shows them, and the line picked is turned back into a place. The
 * order of that vector carries meaning, since the catalogue and directory of a line are found by
 * walking up from it. The list shows the vector one to one, so an index into either fits both.
 * Cancelling a dialog or finding nothing gives an empty answer.
 */
#include "archives/tape/tape_find_dialog.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "app/settings/system_settings.h"
#include "archives/tape/tape_catalog.h"
#include "archives/tape/tape_search.h"
#include "core/files/paths.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "core/time/date_text.h"
#include "fileops/find/find_settings.h"
#include "panels/records/file_rec.h"
#include "resources/archives/tape.h"
#include "resources/panels/drives.h"
#include "resources/tui/file_dialog.h"
#include "tui/lists/list_viewer.h"
#include "tui/program/message_box.h"
#include "tui/program/message_window.h"
#include "tui/program/program.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"
#include "tui/text/format.h"
#include "tui/views/scroll_bar.h"

using namespace core;
using namespace tui;

namespace archives {
namespace {

constexpr int kNameColumn = 13;
constexpr int kSizeColumn = 13;
constexpr int kNameWidth = 40;
constexpr std::uint32_t kNoUpperLimit = std::numeric_limits<std::int32_t>::max();

// The found lines; catalogue headings are drawn as selected ones are.
class TTapeFindList : public TListViewer {
public:
    // Keeps a reference, so the vector must outlive the view and keep its length: the range is set
    // once, here.
    TTapeFindList(const TRect& bounds, TScrollBar* bar, const std::vector<TTapeFindItem>& items)
        : TListViewer(bounds, 1, nullptr, bar), items_(items) {
        SetRange(static_cast<int>(items_.size()));
    }

    std::string GetText(int item) const override {
        if (item < 0 || item >= static_cast<int>(items_.size())) return {};
        const TTapeFindItem& found = items_[static_cast<std::size_t>(item)];
        switch (found.kind) {
            case TapeFindKind::Catalog: return GetString(Text::CatalogHeading) + found.text;
            case TapeFindKind::Directory: return GetString(Text::Directory) + " " + found.text;
            case TapeFindKind::File: break;
        }
        // The size is set flush right: a text of 5 characters gets 8 blanks before it to fill 13
        // columns. A longer one than the column gets none, as max keeps the count from going
        // negative, and it pushes the date to the right.
        const std::string size = FormatSize(found.size);
        return "  " + PadRight(found.name, kNameColumn) +
               FillStr(std::max(0, kSizeColumn - static_cast<int>(size.size())), ' ') + size + " " +
               FormatDateTime(panels::TFileRecTime::FromPacked(found.time).Clamped());
    }

    // Marking only: the answer is taken from `focused`, so a heading can be chosen too.
    bool IsSelected(int item) const override {
        return item >= 0 && item < static_cast<int>(items_.size()) &&
               items_[static_cast<std::size_t>(item)].kind == TapeFindKind::Catalog;
    }

private:
    const std::vector<TTapeFindItem>& items_;
};

TapeFindCriteria CriteriaOf(const Dlg::TapeFindData& data) {
    TapeFindCriteria criteria;
    criteria.mask = TrimCopy(data.mask);
    if (criteria.mask.empty()) criteria.mask = "*.*";
    criteria.text = data.text;
    // Without the advanced option the ranges keep their defaults and the find limits are not
    // parsed.
    if (!data.options.Has(Dlg::TapeFindData::Options::AdvancedLimits)) return criteria;
    const fileops::FindLimits limits = fileops::ParseFindLimits();
    criteria.ranges = true;
    criteria.newerThan = limits.newerThan;
    // Both upper bounds are cut to one ceiling: a maximum size of 3000000000 becomes 2147483647, a
    // smaller one stays.
    criteria.olderThan = std::min<std::uint32_t>(limits.olderThan, kNoUpperLimit);
    criteria.minSize = limits.minSize;
    criteria.maxSize = std::min<std::int64_t>(limits.maxSize, kNoUpperLimit);
    criteria.attrMask = limits.attributes.Bits();
    return criteria;
}

// The line chosen, or none.
std::optional<std::size_t> ShowResults(const std::vector<TTapeFindItem>& results, std::size_t fileCount) {
    auto dialog = LoadDialog(Dlg::TapeFound);
    if (!dialog) return std::nullopt;
    const TRect bounds = Dlg::TapeFoundData::kResults;
    auto* bar = dialog->Insert(std::make_unique<TScrollBar>(TRect(bounds.b.x, bounds.a.y, bounds.b.x + 1, bounds.b.y)));
    auto* list = dialog->Insert(std::make_unique<TTapeFindList>(bounds, bar, results));
    list->Select();
    Dlg::TapeFoundData data{.found = FormatSize(static_cast<std::int64_t>(fileCount)) + GetString(Text::FoundCount)};
    // The dialog still owns the list here, so `focused` can be read after it has closed.
    if (dialog.Exec(data) != Cmd::Ok || list->focused < 0 || list->focused >= static_cast<int>(results.size())) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(list->focused);
}

std::optional<TapeFindChoice> ChoiceOf(const std::vector<TTapeFindItem>& results, std::size_t chosen) {
    std::string dir;
    std::string catalog;
    for (std::size_t i = chosen + 1; i-- > 0;) {
        const TTapeFindItem& item = results[i];
        if (item.kind == TapeFindKind::Directory && dir.empty()) dir = item.text;
        if (item.kind == TapeFindKind::Catalog) {
            catalog = item.text;
            break;
        }
    }
    if (catalog.empty()) return std::nullopt;
    const TTapeFindItem& item = results[chosen];
    const std::string inside = dir.starts_with('\\') ? dir.substr(1) : dir;
    if (item.kind == TapeFindKind::File) return TapeFindChoice{catalog, inside, item.name};
    if (item.kind == TapeFindKind::Directory) return TapeFindChoice{catalog, inside, ".."};
    return TapeFindChoice{catalog, {}, ".."};
}

}  // namespace

std::optional<TapeFindChoice> FindInTapeCatalogs(std::string_view catalogName, TTapeCatalog& catalog,
                                                 std::string_view directory) {
    Dlg::TapeFindData data;
    if (ExecResource(Dlg::TapeFind, data) != Cmd::Ok) return std::nullopt;
    TTapeSearch search(CriteriaOf(data));
    {
        // The block ends the busy state and takes the window away before the message boxes below.
        const BusyScope busy;
        const auto window = ShowMessageWindow(GetString(Text::Working));
        if (data.options.Has(Dlg::TapeFindData::Options::AllCatalogs)) {
            search.SearchDirectory(WithoutSeparator(GetDirPart(catalogName)),
                                   app::GetSystemSettings().flags.Has(app::SystemFlag::ShowHidden));
        } else {
            search.SearchCatalog(catalog.Stream(), GetFileName(catalogName));
            // The search reads through the panel's own stream, so the catalogue is put back on the
            // directory shown.
            catalog.SeekDirectory(directory);
        }
    }
    // Damage does not end the command: what was found is still listed afterwards.
    for (const std::string& damaged : search.DamagedCatalogs()) {
        const std::string path = MakePath(GetDirPart(catalogName), damaged);
        MessageBoxStr("%s%s", {GetString(Text::CatalogDamaged), FitName(path, kNameWidth)}, kErrorBox);
    }
    if (search.Results().empty()) {
        MessageBoxStr("\x03%s", {GetString(Text::NoFilesFound)}, kInformationBox);
        return std::nullopt;
    }
    const std::vector<TTapeFindItem> results = search.Results();
    const auto chosen = ShowResults(results, search.FileCount());
    return chosen ? ChoiceOf(results, *chosen) : std::nullopt;
}

}  // namespace archives
