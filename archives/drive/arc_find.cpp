// Finding entries in the listing of the archive that a panel shows.

#include <set>
#include <unordered_map>

#include "app/settings/file_op_settings.h"
#include "archives/drive/arc_drive.h"
#include "core/files/masks.h"
#include "core/system/memory.h"
#include "core/text/letter_case.h"
#include "fileops/find/find_settings.h"
#include "panels/drives/list_drive.h"
#include "panels/panel/file_panel.h"
#include "panels/panel/navigation.h"
#include "resources/archives/archive_drive.h"
#include "resources/panels/drives.h"
#include "tui/program/message_window.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"

namespace archives {
namespace {

using namespace core;
using namespace panels;
using namespace tui;
using Data = Dlg::FindInArchiveData;
using app::FindOption;

constexpr std::uint32_t kPollEvery = 4096;

}  // namespace

void TArcDrive::FindInArchive() {
    if (!listing_) return;
    fileops::FindTexts& texts = fileops::GetFindTexts();
    host::Flags<FindOption>& options = app::GetFileOpSettings().findOptions;
    Data data{.mask = texts.mask};
    data.options.Set(Data::Options::AdvancedLimits, options.Has(FindOption::AdvancedLimits));
    data.options.Set(Data::Options::Subdirectories, options.Has(FindOption::Subdirectories));
    if (ExecResource(Dlg::FindInArchive, data) != Cmd::Ok) return;
    texts.mask = fileops::TidyFindMask(data.mask);
    const bool limited = data.options.Has(Data::Options::AdvancedLimits);
    const bool everywhere = data.options.Has(Data::Options::Subdirectories);
    options.Set(FindOption::AdvancedLimits, limited);
    options.Set(FindOption::Subdirectories, everywhere);
    const std::string masks = fileops::WithMaskSuffix(texts.mask);
    const fileops::FindLimits limits = fileops::ParseFindLimits();

    const auto window = ShowMessageWindow(GetString(Text::Reading));
    const std::string below = UpStrCopy(directory + "\\");
    TFileRecList found;
    std::unordered_map<std::string, SharedPath> owners;
    std::set<std::string> directories;  // those found already, by their path
    const auto ownerOf = [&](const std::string& dir) -> SharedPath {
        SharedPath& owned = owners[dir];
        if (!owned) owned = SharePath(arcFileName_ + ":" + dir);
        return owned;
    };
    std::uint32_t count = 0;
    listing_->Rewind();
    while (!listing_->AtEnd() && listing_->ReadNext() && !LowMemory()) {
        if (++count % kPollEvery == 0 && EscPressed()) break;
        const ListingRecord& entry = listing_->Current();
        const std::string& dir = listing_->CurDir();
        if (dir.size() < below.size() || UpStrCopy(std::string_view(dir).substr(0, below.size())) != below) continue;
        const bool direct = dir.size() == below.size();
        const host::FileAttrs attr = EntryFileAttrs(entry.attr);
        const bool admitted = !limited || limits.Admits(entry.dateTime, static_cast<std::int64_t>(entry.size), attr);
        if ((everywhere || direct) && admitted && !entry.name.empty() && entry.name != ".." && !entry.isDirectory &&
            MatchFilterList(entry.name, masks)) {
            found.Append(NewFileRecFromSearch(entry.name, {}, static_cast<std::int64_t>(entry.size), entry.dateTime,
                                              attr, ownerOf(dir)));
        }
        if (limited) continue;
        // The directories on the way down whose names fit.
        for (std::size_t from = below.size(); from < dir.size();) {
            const std::size_t end = dir.find('\\', from);
            if (end == std::string::npos) break;
            const std::string name = dir.substr(from, end - from);
            const std::string parent = dir.substr(0, from);
            if ((everywhere || from == below.size()) && MatchFilterList(name, masks) &&
                directories.insert(dir.substr(0, end)).second) {
                found.Append(NewFileRecFromSearch(name, {}, 0, arcPackedTime_, EntryFileAttrs(ArcAttr::Directory),
                                                  ownerOf(parent)));
            }
            from = end + 1;
        }
    }

    auto list = std::make_unique<TListDrive>(texts.mask, std::move(found), initMode);
    list->findMask = texts.mask;
    list->SetArchivePath(PlacePath());
    auto* panel = owner ? dynamic_cast<TFilePanel*>(&owner->PanelView()) : nullptr;
    if (panel) InstallDrive(*panel, std::move(list));
}

}  // namespace archives
