/*
 * Turns a copy request into a plan: it works out a proposed target and options, lets the user
 * change them in the dialog, and hands the result to PlanCopyTarget. A one-time preset can supply
 * the target or skip the dialog, and the mode and options last confirmed are kept in a static for
 * the next call. Archive, tape, TEMP: and LINK: targets are offered to their tools first, and then
 * no plan comes back.
 */
#include "fileops/copy/copy_dialog.h"

#include "app/settings/panel_settings.h"
#include "core/files/drive_settings.h"
#include "core/files/file_utils.h"
#include "core/files/paths.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"
#include "fileops/copy/copy_target.h"
#include "fileops/copy/special_targets.h"
#include "panels/drives/temp_drive.h"
#include "panels/panel/panel_messages.h"
#include "resources/fileops/copy.h"
#include "resources/panels/drives.h"
#include "tui/dialogs/label.h"
#include "tui/program/all_views.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"
#include "tui/text/format.h"
#include "tui/text/hot_text.h"

using namespace core;
using namespace tui;

namespace fileops {
namespace {

using Data = Dlg::CopyData;

constexpr std::string_view kTempTarget = "TEMP:";
constexpr std::string_view kLinkTarget = "LINK:";

// "file readme.txt", "3 files", "2 files, 1 directories".
std::string ObjectText(const panels::TFileRecList& files) {
    if (files.Count() == 1) {
        const panels::TFileRec& rec = *files.At(0);
        return GetString(rec.IsDirectory() ? Text::DirectoryNoun : Text::File) + " " + rec.longName;
    }
    int directories = 0;
    for (const panels::FileRecPtr& rec : files) directories += rec->IsDirectory() ? 1 : 0;
    const int plain = files.Count() - directories;
    if (directories == 0) return std::to_string(plain) + " " + GetString(Text::Files);
    if (plain == 0) return std::to_string(directories) + " " + GetString(Text::Directories);
    return Format(Text::FilesAndDirectories, plain, directories);
}

// The preset comes before the other panel's directory and is cleared once read, so it serves a
// single copy. With neither at hand, a single file or directory is proposed under its own name,
// and several get an empty target.
std::string DefaultTarget(const panels::CopyRequest& request) {
    panels::CopyPreset& preset = panels::GetCopyPreset();
    std::string target = preset.target.empty() ? panels::OtherPanelDirectory(request.panel) : preset.target;
    preset.target.clear();
    if (target.empty() && request.files.Count() == 1) return request.files.At(0)->longName;
    // One plain file going to "D:\WORK" is proposed as that directory with the file's name behind
    // it, ready for editing. A bare "D:" has size 2 and stays as it is, as do the targets of
    // directories and of several files.
    if (!target.empty() && request.files.Count() == 1 && !request.files.At(0)->IsDirectory() && HasDrive(target) &&
        !HasColonAfterDrive(target) && target.size() > 2) {
        target = MakePath(target, request.files.At(0)->longName);
    }
    return target;
}

// A target without a drive letter takes the options of the current drive. Both flags are
// overwritten, whether set or not, so the remembered values of these two never reach the dialog.
void TakeDriveOptions(std::string_view target, CopyFlags& flags) {
    const char letter = HasDrive(target) ? target.front() : GetDriveLetter();
    const DriveOptionSet options = GetDriveSettings().DriveOptions(letter);
    flags.Set(CopyFlag::Verify, options.Has(DriveOption::VerifyCopies));
    flags.Set(CopyFlag::CheckSpace, options.Has(DriveOption::CheckFreeSpace));
}

host::Flags<Data::Options> ToBox(CopyFlags flags) {
    host::Flags<Data::Options> box;
    box.Set(Data::Options::CheckSpace, flags.Has(CopyFlag::CheckSpace));
    box.Set(Data::Options::Verify, flags.Has(CopyFlag::Verify));
    box.Set(Data::Options::Descriptions, flags.Has(CopyFlag::Descriptions));
    box.Set(Data::Options::Move, flags.Has(CopyFlag::Move));
    return box;
}

// Starts from no flags, so only these four survive the way through the dialog. A new option needs
// its line both here and in ToBox.
CopyFlags FromBox(host::Flags<Data::Options> box) {
    CopyFlags flags;
    flags.Set(CopyFlag::CheckSpace, box.Has(Data::Options::CheckSpace));
    flags.Set(CopyFlag::Verify, box.Has(Data::Options::Verify));
    flags.Set(CopyFlag::Descriptions, box.Has(Data::Options::Descriptions));
    flags.Set(CopyFlag::Move, box.Has(Data::Options::Move));
    return flags;
}

// True when another tool took the target.
bool ServedElsewhere(const std::string& target, const panels::CopyRequest& request, CopyMode mode) {
    // The tools are asked in turn and the first that takes the target ends the search; a tool that
    // is not wired is passed over.
    if (auto* archive = panels::Wired<ArchiveTargetTool>(); archive && archive->CopyToArchive(target, request))
        return true;
    if (auto* tape = panels::Wired<TapeTargetTool>(); tape && tape->CopyToTapeCatalog(target, request)) return true;
    // "temp:" becomes "TEMP:". Without a colon, find gives npos, which wraps to 0 when 1 is added,
    // so the head is empty and matches neither name.
    const std::string head = UpStrCopy(target.substr(0, target.find(':') + 1));
    if (head == kTempTarget) {
        panels::AddToTempPanel(request.files);
        return true;
    }
    if (head != kLinkTarget) return false;
    if (auto* link = panels::Wired<LinkTargetTool>()) {
        const std::string rest = target.substr(kLinkTarget.size());
        std::string dir = GetDirPart(rest);
        std::string mask = GetFileName(rest);
        // A last part without wildcards is a directory: "LINK:C:\OUT" gives the directory "C:\OUT"
        // and no mask, while "LINK:C:\OUT\*.TXT" keeps "*.TXT" as its mask.
        if (!HasWildcards(mask)) {
            dir += mask;
            mask.clear();
        }
        link->CopyFilesOverLink(request, dir, mask, mode);
    }
    return true;
}

}  // namespace

CopyChoices& RememberedCopyChoices() {
    static CopyChoices choices;
    return choices;
}

std::optional<CopyPlan> CopyDialog(const panels::CopyRequest& request, SpecialTargets special) {
    CopyChoices& remembered = RememberedCopyChoices();
    // The remembered flags may hold the Move of an earlier job, so it is taken out and set again
    // from this request alone.
    CopyFlags flags = remembered.flags.Without(CopyFlag::Move);
    if (request.move && request.source != panels::CopySource::ListCopy) flags.Set(CopyFlag::Move);
    if (app::GetPanelSettings().fileManager.Has(app::FileManagerOption::AlwaysReadDescriptions))
        flags.Set(CopyFlag::Descriptions);

    // The panels' directories are at hand in the target's history.
    if (!request.move || request.files.Count() > 1)
        MessageAllViews(EventKind::Broadcast, Cmd::OfferDirectory, Data::kTargetHistory);
    Data data{.target = DefaultTarget(request), .mode = static_cast<Data::Mode>(remembered.mode)};
    // Looks at the proposed target only; when the user types another drive, the options in the
    // dialog stay as they are.
    TakeDriveOptions(data.target, flags);
    data.options = ToBox(flags);

    auto dialog = LoadDialog(request.move ? Dlg::Move : Dlg::Copy);
    if (!dialog) return std::nullopt;
    const bool move = request.move;
    // The label tells what goes, as wide as the dialog lets it be.
    TLabel& label = dialog.Find(Data::kTargetLabel);
    label.GrowTo(dialog->size.x - label.origin.x - 2, label.size.y);
    label.SetText(GetString(move ? Text::MoveVerb : Text::CopyVerb) + Literal(ObjectText(request.files)) +
                  GetString(move ? Text::MoveTo : Text::CopyTo));

    panels::CopyPreset& preset = panels::GetCopyPreset();
    const bool ask = !preset.skipDialog;
    // Reset before the dialog runs, so that a cancelled copy does not leave the next one without
    // its dialog.
    preset.skipDialog = false;
    if (ask) {
        if (dialog.Exec(data) == Cmd::Cancel) return std::nullopt;
    }

    const CopyMode mode = static_cast<CopyMode>(data.mode);
    flags = FromBox(data.options);
    // Stored ahead of the checks below, so the choices are also remembered when the target is
    // empty or a tool serves it.
    remembered = {mode, flags};

    const std::string target = TrimCopy(data.target);
    if (target.empty()) return std::nullopt;
    if (special == SpecialTargets::Served && ServedElsewhere(target, request, mode)) return std::nullopt;
    return PlanCopyTarget(target, request.files, mode, flags);
}

}  // namespace fileops
