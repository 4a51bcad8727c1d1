/*
 * Carries an erase from the first question to the notice that the panels get. Once the user
 * agrees, a progress box acts as the observer of an erase job and turns its questions and failures
 * into message boxes. A FAT-level tool may take the whole list; otherwise the job works through
 * it. Only then are the erased entries' description lines dropped and the directories announced.
 * The confirmation options decide which of the questions appear.
 */
#include "fileops/erase/erase_files.h"

#include <set>

#include "app/settings/confirmations.h"
#include "core/files/directories.h"
#include "core/files/paths.h"
#include "fileops/erase/erase_job.h"
#include "fileops/job/failure_text.h"
#include "panels/descriptions/descriptions.h"
#include "resources/fileops/erase.h"
#include "resources/panels/drives.h"
#include "resources/panels/file_panel.h"
#include "resources/tui/commands.h"
#include "resources/tui/file_dialog.h"
#include "resources/tui/message_box.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/progress/progress_box.h"
#include "tui/resources/strings.h"
#include "tui/text/format.h"
#include "tui/views/view.h"

using namespace core;
using namespace tui;

namespace fileops {
namespace {

using app::ConfirmOption;

constexpr core::TRect kBoxBounds{0, 0, 44, 8};
constexpr BoxStyle kEraseQuestion{BoxKind::Confirmation, kYesNoAllCancel};

std::string Quoted(std::string_view name) { return "\"" + ShownName(name) + "\""; }

// The answer for all comes back as Ok. A command not listed here counts as Cancel, which ends the
// whole job and not just the one entry.
EraseAnswer AnswerOf(CommandId command) {
    switch (command) {
        case Cmd::Yes: return EraseAnswer::Yes;
        case Cmd::Ok: return EraseAnswer::All;
        case Cmd::No: return EraseAnswer::No;
        default: return EraseAnswer::Cancel;
    }
}

// The erase as the user sees it.
class EraseBox final : public EraseObserver {
public:
    EraseBox() : box_(kBoxBounds, GetString(Text::EraseTitle)) { box_.OpenAfter(1); }

    bool PollEraseCancel(std::string_view name, bool isDirectory) override {
        box_.SetLine(0, GetString(isDirectory ? Text::ErasingDirectory : Text::ErasingFile));
        box_.SetLine(1, ShownName(name));
        // Nothing is asked until the box reports a cancel; if quitting is agreed, the stop
        // question is left out.
        return box_.CheckCancel() && (QuitAgreed() || Confirm(Text::StopOperation));
    }

    EraseAnswer AskReadOnly(std::string_view name) override {
        // With the option off the answer is Yes, not All: All would also silence the question
        // about directories that are not empty, which has an option of its own.
        if (!app::ConfirmOptions().Has(ConfirmOption::EraseReadOnly)) return EraseAnswer::Yes;
        return AnswerOf(MessageBoxStr("%s",
                                      {std::string(kCentred) + GetString(Text::FileNoun) + " " + Quoted(name) +
                                       GetString(Text::IsReadOnlyQuestion)},
                                      kEraseQuestion));
    }

    EraseAnswer AskNotEmpty(std::string_view path) override {
        if (!app::ConfirmOptions().Has(ConfirmOption::EraseNonEmptyDirectory)) return EraseAnswer::Yes;
        return AnswerOf(MessageBoxStr("%s",
                                      {std::string(kCentred) + GetString(Text::Directory) + " " + ShownName(path) +
                                       GetString(Text::NotEmptyQuestion)},
                                      kEraseQuestion));
    }

    void ReleaseFile(std::string_view path) override {
        if (TView* desktop = Desktop()) Broadcast(desktop, Cmd::ReleaseFile, std::string(path));
    }

    void Report(const EraseFailure& failure) override {
        switch (failure.kind) {
            case EraseFailure::Kind::File:
                ShowFailure(GetString(Text::CannotEraseFile) + ShownName(failure.path), ReasonText(failure.error));
                break;
            case EraseFailure::Kind::Directory:
                ShowFailure(GetString(Text::CannotEraseDirectory) + ShownName(failure.path) +
                                (failure.culprit.empty() ? "" : std::string(kNextLine) + ShownName(failure.culprit)),
                            ReasonText(failure.error));
                break;
            case EraseFailure::Kind::MountPoint:
                ShowFailure(GetString(Text::CannotEraseDirectory) + ShownName(failure.path),
                            GetString(Text::MountPoint));
                break;
        }
    }

private:
    TProgressBox box_;
};

}  // namespace

bool ConfirmErase(const panels::TFileRecList& files) {
    if (files.Empty()) return false;
    const host::Flags<ConfirmOption> options = app::ConfirmOptions();
    if (files.Count() == 1) {
        const panels::TFileRec& rec = *files.At(0);
        if (!options.Has(ConfirmOption::EraseOne)) return true;
        return MessageBoxStr("%s%s ?",
                             {GetString(rec.IsSubdirectory() ? Text::EraseDirectoryQuestion : Text::EraseFileQuestion),
                              Quoted(rec.longName)},
                             {BoxKind::Confirmation, kYesNoCancel}) == Cmd::Yes;
    }
    // Several entries are asked about here whatever the options say; EraseSeveral only adds the
    // second question, with the count. Three entries need two Yes answers with that option on, and
    // one with it off.
    if (MessageBoxId(Text::EraseSelectedQuestion, {}, {BoxKind::Confirmation, kYesNoCancel}) != Cmd::Yes) return false;
    if (!options.Has(ConfirmOption::EraseSeveral)) return true;
    return MessageBoxStr("%s%d %s ?", {GetString(Text::ReallyEraseQuestion), files.Count(), GetString(Text::Files)},
                         {BoxKind::Confirmation, kYesNoCancel}) == Cmd::Yes;
}

void EraseFileCollection(const panels::TFileRecList& files) {
    if (!ConfirmErase(files)) return;
    std::vector<panels::FileRecPtr> erased;
    {
        // The busy scope, the box and the job end with this block, before description failures are
        // shown, so the erased list is copied out first.
        BusyScope busy;
        EraseBox box;
        TEraseJob job(box);
        // False from the tool means that it did nothing, so Run starts on the full list; after
        // true, Run must not follow. The tool gets the same job, so what it notes there comes out
        // of Erased() too.
        if (auto* fat = panels::Wired<FatEraseTool>(); !fat || !fat->EraseAtFatLevel(files, job)) job.Run(files);
        erased = job.Erased();
    }
    for (const auto& [file, error] : DropDescriptionsOf(erased))
        ShowFailure(Format(Text::CannotWriteFile, ShownName(file)), ReasonText(error));

    // Entries that were not erased count as well: a tree that stopped halfway is missing from the
    // erased list, although its contents may have changed. The set gives one notice per directory,
    // so fifty files from one directory cause one.
    std::set<std::string> dirs;
    for (const panels::FileRecPtr& rec : files) {
        if (rec) dirs.insert(WithSeparator(rec->Directory()));
    }
    for (const std::string& dir : dirs) NotifyDirChanged(dir);
}

}  // namespace fileops
