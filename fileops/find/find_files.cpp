/*
 * Asks for a search in a dialog, runs it over one or more start directories, and shows the entries
 * in a panel while they are being found. FindFiles stores the answers, builds the query and hands
 * a list drive to a FindBox, the observer that a TFindJob calls for cancelling, progress and
 * finds. The drive moves into the active panel with the first find that can install it; Finish
 * then marks the list as ready and has the panel reread it. Box and job share one inner scope, so
 * the closing messages come only after both are gone.
 */
#include "fileops/find/find_files.h"

#include <memory>
#include <new>

#include "app/settings/file_op_settings.h"
#include "app/settings/system_settings.h"
#include "core/files/directories.h"
#include "core/files/drive_settings.h"
#include "core/files/file_utils.h"
#include "core/files/paths.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"
#include "editor/search/search_progress.h"
#include "editor/text/text_search.h"
#include "editor/viewer/file_viewer.h"
#include "fileops/find/find_job.h"
#include "fileops/job/failure_text.h"
#include "fileops/job/job_scope.h"
#include "panels/drives/list_drive.h"
#include "panels/panel/file_panel.h"
#include "panels/panel/panel_messages.h"
#include "resources/fileops/find.h"
#include "resources/panels/commands.h"
#include "resources/panels/drives.h"
#include "resources/tui/commands.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/progress/progress_box.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"
#include "tui/text/format.h"

using namespace core;
using namespace tui;

namespace fileops {
namespace {

using app::FindOption;
using app::FindScope;
using Options = Dlg::FindData::Options;

constexpr core::TRect kBoxBounds{0, 0, 60, 9};
constexpr int kMaskWidth = 50;
constexpr int kShortMaskWidth = 30;
constexpr int kTextWidth = 17;

// ToBox and FromBox both walk this table. An option without a pair would neither be shown in the
// dialog nor survive it.
constexpr std::array kOptionPairs{
    std::pair{Options::AdvancedLimits, FindOption::AdvancedLimits},
    std::pair{Options::CaseSensitive, FindOption::CaseSensitive},
    std::pair{Options::Subdirectories, FindOption::Subdirectories},
    std::pair{Options::WholeWords, FindOption::WholeWords},
    std::pair{Options::AllCodePages, FindOption::AllCodePages},
    std::pair{Options::InsideArchives, FindOption::InsideArchives},
};

host::Flags<Options> ToBox(host::Flags<FindOption> options) {
    host::Flags<Options> box;
    for (const auto& [shown, kept] : kOptionPairs) box.Set(shown, options.Has(kept));
    return box;
}

// Starts from no options at all, so what is stored afterwards holds just the paired options that
// were ticked.
host::Flags<FindOption> FromBox(host::Flags<Options> box) {
    host::Flags<FindOption> options;
    for (const auto& [shown, kept] : kOptionPairs) options.Set(kept, box.Has(shown));
    return options;
}

// Where each search of the scope begins.
std::vector<std::string> StartDirs(FindScope scope, const std::string& start) {
    if (scope == FindScope::Directory) return {start};
    // Scopes other than Directory and AllDrives make one search, from the root of the start path.
    if (scope != FindScope::AllDrives) return {GetRootPath(start)};
    std::vector<std::string> roots;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        // The start directory's own drive is taken whenever it is valid, even A:, B: or a CD-ROM;
        // the others count from C: on and must not be CD-ROMs. Started on A:, with a hard disk C:
        // and a CD-ROM D:, this gives "A:\" and "C:\".
        const bool own = HasDrive(start) && UpCase(start.front()) == letter;
        if (ValidDrive(letter) && (own || (letter >= 'C' && !IsCdRomDrive(letter))))
            roots.push_back(std::string{letter, ':', '\\'});
    }
    return roots;
}

// The search as the user sees it, and the panel that fills while it runs.
class FindBox final : public FindObserver {
public:
    FindBox(std::unique_ptr<panels::TListDrive> drive, std::string_view heading)
        : drive_(std::move(drive)), list_(drive_.get()), box_(kBoxBounds, heading) {
        box_.SetLine(0, GetString(Text::SearchingIn));
        box_.Open();
    }

    // The question appears only after the box has noticed a cancel, and is skipped when
    // QuitAgreed() already holds.
    bool PollFindCancel() override { return box_.CheckCancel() && (QuitAgreed() || Confirm(Text::StopSearch)); }
    editor::SearchVerdict PollTextSearch() override { return editor::PollSearchInJob(box_); }

    void ShowSearching(std::string_view path, std::int64_t count, bool files) override {
        // Draws at most once per timer period. The count comes from the caller, so a skipped call
        // loses nothing.
        if (!TimerExpired(nextDraw_)) return;
        nextDraw_ = NewTimer(1);
        box_.SetLine(1, ShownName(path));
        box_.SetLine(2, GetString(files ? Text::FilesSearched : Text::DirectoriesSearched) + std::to_string(count));
    }

    void Found(const panels::FileRecPtr& rec) override {
        // Runs again at each find until a panel takes the drive. If none does, the drive goes back
        // to drive_, which keeps the object behind list_ alive; the downcast holds because the
        // object came from drive_ as a TListDrive.
        if (!panel_ && drive_) {
            std::unique_ptr<panels::TDrive> drive = std::move(drive_);
            panel_ = panels::InstallInActivePanel(drive);
            if (!panel_) drive_.reset(static_cast<panels::TListDrive*>(drive.release()));
        }
        // The record must be in the list before the panel is told about it.
        list_->Files().Append(rec);
        if (panel_) Message(panel_, EventKind::Command, Cmd::AppendFile, EventInfo::Of(rec));
        box_.SetLine(3, std::to_string(list_->Files().Count()) + GetString(Text::FoundCount));
    }

    // The panel reads its list again now that it is whole.
    bool Finish() {
        // Only Found sets panel_, so a search without finds ends here with false.
        if (!panel_) return false;
        // Set before the message, so that it already holds while the panel rereads.
        list_->ready = true;
        Message(panel_, EventKind::Command, Cmd::Reread);
        return true;
    }

private:
    std::unique_ptr<panels::TListDrive> drive_;  // until a panel takes it
    // The constructor reads this from drive_, so it has to be declared after it. It stays in use
    // once drive_ has been moved into the panel.
    panels::TListDrive* list_;
    panels::TFilePanel* panel_ = nullptr;
    TProgressBox box_;
    TTickTimer nextDraw_;
};

// With a text, the mask gets 30 characters, the divider 3 and the text 17. That makes 50, the same
// width as a mask alone.
std::string Heading(const FindQuery& query) {
    if (query.text.empty()) return GetString(Text::SearchingFor) + FitName(query.mask, kMaskWidth);
    return GetString(Text::SearchingFor) + FitName(query.mask, kShortMaskWidth) + " | " +
           FitName(query.text, kTextWidth);
}

// A file opened from the results is searched again at once, in the viewer and in the editor, for what was found.
void PassOnSearch(const std::string& text, host::Flags<FindOption> options) {
    editor::ViewerSearchState& viewer = editor::ViewerSearch();
    viewer.text = text;
    viewer.caseSensitive = options.Has(FindOption::CaseSensitive);
    viewer.wholeWords = options.Has(FindOption::WholeWords);
    viewer.allCodePages = options.Has(FindOption::AllCodePages);
    editor::EditorSearch& edit = editor::TheEditorSearch();
    edit.text = text;
    // Drops a replacement left from an earlier search in the editor, which belonged to another
    // text.
    edit.replacement.reset();
    edit.caseSensitive = viewer.caseSensitive;
    edit.wholeWords = viewer.wholeWords;
    edit.allCodePages = viewer.allCodePages;
}

}  // namespace

void FindFiles() {
    app::FileOpSettings& settings = app::GetFileOpSettings();
    FindTexts& texts = GetFindTexts();
    // Remembered before the dialog, because the confirmation is asked only when the archive option
    // is newly switched on.
    const bool archivesBefore = settings.findOptions.Has(FindOption::InsideArchives);
    Dlg::FindData data{.mask = texts.mask,
                       .text = texts.text,
                       .options = ToBox(settings.findOptions),
                       .scope = static_cast<Dlg::FindData::Scope>(settings.findScope)};
    if (ExecResource(Dlg::Find, data) == Cmd::Cancel) return;
    const host::Flags<FindOption> options = FromBox(data.options);
    if (!archivesBefore && options.Has(FindOption::InsideArchives) &&
        MessageBoxId(Text::ConfirmArchiveSearch, {}, kConfirmationBox) != Cmd::Yes) {
        return;
    }
    // Options, scope, mask and text are stored only now, so a cancelled dialog or a refused
    // confirmation leaves them as they were.
    settings.findOptions = options;
    settings.findScope = static_cast<FindScope>(data.scope);
    texts.mask = TidyFindMask(data.mask);
    texts.text = data.text;
    // Without a text, the viewer and the editor keep the search they had.
    if (!texts.text.empty()) PassOnSearch(texts.text, options);

    // The query has its own copy of the mask. When a directory is split off below, texts.mask
    // keeps the full form for the next dialog.
    FindQuery query{.mask = texts.mask,
                    .text = texts.text,
                    .options = options,
                    .limits = ParseFindLimits(),
                    .showHidden = GetDriveSettings().showHidden};
    std::string start = WithSeparator(GetActiveDir());
    // "src\*.c" starts in that subdirectory, if it is there.
    if (const std::size_t slash = query.mask.rfind('\\'); slash != std::string::npos) {
        // With start "C:\work\" and mask "src\*.c" this is "C:\work\src"; the search then starts
        // in "C:\work\src\" with the mask "*.c". If nothing follows the last backslash, the mask
        // becomes "*.*".
        const std::string below = start + query.mask.substr(0, slash);
        if (IsDirectory(below)) {
            start = WithSeparator(below);
            query.mask = TidyFindMask(query.mask.substr(slash + 1));
        }
    }

    auto drive = std::make_unique<panels::TListDrive>(GetString(Text::FoundTitle) + query.mask,
                                                      panels::TFileRecList(panels::SortMode::Group), 0);
    drive->findMask = query.mask;
    drive->findText = query.text;
    drive->ready = false;

    bool tooLong = false;
    bool outOfMemory = false;
    bool shown = false;
    {
        JobScope scope(app::MultitaskOption::IdleWhileSearching);
        // The order matters: the job keeps a reference to the box, so the box must be built first
        // and destroyed last.
        FindBox box(std::move(drive), Heading(query));
        TFindJob job(query, box);
        try {
            for (const std::string& dir : StartDirs(settings.findScope, start)) {
                // A cancelled job stays cancelled, so the remaining drives are left out too.
                if (job.Cancelled()) break;
                job.Search(dir);
            }
        } catch (const std::bad_alloc&) {
            // What was found before memory ran out stays in the list, and Finish still shows it.
            job.StopForMemory();
        }
        // Copied out because the job ends with this scope.
        tooLong = job.PathTooLong();
        outOfMemory = job.OutOfMemory();
        shown = box.Finish();
    }
    if (outOfMemory) ShowWarning(Text::FoundTooManyForMemory);
    if (tooLong) ShowWarning(Text::SearchPathTooLong);
    if (!shown) ShowInformation(Text::NoFilesFound);
}

}  // namespace fileops
