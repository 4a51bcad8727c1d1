/*
 * Runs a copy or move from request to finish: the dialog yields a plan, the plan is checked and
 * completed from the settings, missing target directories are made, and a TCopyJob does the work.
 * The job speaks to the user through CopyBox, which draws the progress and turns dialog commands
 * into the job's answers. List panels are locked just before the job and released by TellPanels
 * after it, so every early return has to come before the lock.
 */
#include "fileops/copy/copy_files.h"

#include <algorithm>

#include "app/settings/file_op_settings.h"
#include "app/settings/system_settings.h"
#include "core/files/directories.h"
#include "core/files/paths.h"
#include "core/screen/window.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "core/time/date_text.h"
#include "core/time/tick_timer.h"
#include "fileops/copy/copy_dialog.h"
#include "fileops/copy/copy_job.h"
#include "fileops/copy/device_target.h"
#include "fileops/job/done_sound.h"
#include "fileops/job/failure_text.h"
#include "fileops/job/job_scope.h"
#include "host/files/drives.h"
#include "panels/descriptions/descriptions.h"
#include "panels/tree/make_directories.h"
#include "resources/app/environment.h"
#include "resources/fileops/copy.h"
#include "resources/fileops/erase.h"
#include "resources/fileops/jobs.h"
#include "resources/fileops/rename.h"
#include "resources/panels/commands.h"
#include "resources/panels/drives.h"
#include "resources/panels/file_panel.h"
#include "resources/panels/panel_operations.h"
#include "resources/tui/controls.h"
#include "resources/tui/file_dialog.h"
#include "resources/tui/message_box.h"
#include "tui/program/input_box.h"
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

constexpr std::int64_t kDoneSoundSeconds = 30;
constexpr core::TRect kBoxBounds{0, 0, 60, 13};

// The rows of the progress box, passed as plain numbers to SetLine and SetBar.
enum Line { kSource, kTo, kTarget, kFileBar, kTotal, kTotalBar, kStatus, kTimes };

constexpr std::int64_t kKilo = 1024;

// 3725 seconds are split into 1 hour, 2 minutes and 5 seconds.
std::string Clock(std::int64_t seconds) {
    return TimeToStr(static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                     static_cast<int>(seconds % 60));
}

// Rounds down, so 2 of 3 bytes give 66%. An empty job counts as complete instead of dividing by
// zero, and the cap holds when more was copied than the total foretold, as when a file has grown.
std::string Percent(std::int64_t done, std::int64_t total) {
    const std::int64_t percent = total <= 0 ? 100 : std::min<std::int64_t>(100, done * 100 / total);
    return std::to_string(percent) + "%";
}

// "12-03-24 18:30" of a file's time.
std::string ShownTime(host::FileTime time) { return FormatDateTime(host::ToLocalTime(time.seconds)); }

}  // namespace

// Asks with one of two dialogs, depending on whether this same job wrote the target, and
// translates the closing command into a choice. It touches no progress box, so it can be used
// outside a running job.
OverwriteAnswer AskOverwriteQuestion(const ExistingTarget& existing) {
    const std::string newSize = FormatSize(existing.sourceSize);
    const std::string oldSize = FormatSize(existing.targetSize);
    // The shorter size is padded on the left to the width of the longer, so that the two line up:
    // sizes of 3 and 6 characters put 3 spaces before the first.
    const std::size_t width = std::max(newSize.size(), oldSize.size());
    const std::string question =
        std::string(kCentred) + GetString(Text::FileNoun) + " " + ShownName(existing.target) +
        Format(existing.writtenByJob ? Text::WrittenByJob : Text::AlreadyExists, ShownTime(existing.sourceTime),
               std::string(width - newSize.size(), ' ') + newSize, ShownTime(existing.targetTime),
               std::string(width - oldSize.size(), ' ') + oldSize);
    CommandId answer = Cmd::Cancel;
    bool forAll = false;
    if (existing.writtenByJob) {
        Dlg::OverwriteOwnData data{.question = question};
        answer = ExecResource(Dlg::OverwriteOwn, data);
        forAll = data.scope.Has(Dlg::OverwriteOwnData::Scope::All);
    } else {
        Dlg::OverwriteData data{.question = question};
        answer = ExecResource(Dlg::Overwrite, data);
        forAll = data.scope.Has(Dlg::OverwriteData::Scope::All);
    }
    using Choice = OverwriteAnswer::Choice;
    // The commands are those of the dialogs' buttons, not their plain meaning: Ok renames and No
    // appends. Any other way of closing cancels, and then the "all" mark is left out of the
    // answer.
    switch (answer) {
        case Cmd::Yes: return {Choice::Overwrite, forAll};
        case Cmd::Skip: return {Choice::Skip, forAll};
        case Cmd::Ok: return {Choice::Rename, forAll};
        case Cmd::No: return {Choice::Append, forAll};
        default: return {Choice::Cancel};
    }
}

namespace {

// The job as the user sees it: a progress box, and boxes for its questions.
class CopyBox final : public CopyObserver {
public:
    // The request is held by reference and must outlive the box.
    explicit CopyBox(const panels::CopyRequest& request)
        : request_(request), box_(kBoxBounds, GetString(request.move ? Text::MoveTitle : Text::CopyTitle)) {
        box_.barsFromRight = request.reflect;
        box_.OpenAfter(1);
    }

    const core::TTickTimer& SinceLastQuestion() const { return sinceQuestion_; }

    bool PollCopyCancel() override {
        if (!box_.CheckCancel()) return false;
        // Once the program's end is agreed, no second question follows. Otherwise the timer
        // restarts whichever way the user answers.
        return QuitAgreed() || Asked(Confirm(Text::StopOperation));
    }

    void ShowCopyProgress(const CopyProgress& progress) override {
        // Calls that come before the timer has run out are dropped whole, so the job may report as
        // often as it likes without being slowed by drawing.
        if (!TimerExpired(nextDraw_)) return;
        nextDraw_ = NewTimer(1);
        box_.SetLine(kSource, GetString(Text::ReadingPrefix) + ShownName(progress.source));
        box_.SetLine(kTo, GetString(Text::To));
        box_.SetLine(kTarget, ShownName(progress.target));
        box_.SetBar(kFileBar, progress.fileDone, progress.fileSize);
        box_.SetLine(kTotal, GetString(Text::TotalPrefix) + FormatSize(progress.totalDone) +
                                 GetString(Text::BytesSuffix) + " (" + Percent(progress.totalDone, progress.total) +
                                 ")");
        box_.SetBar(kTotalBar, progress.totalDone, progress.total);
        if (app::GetFileOpSettings().showCopyTime) ShowTimes(progress);
        const std::string title = Percent(progress.totalDone, progress.total) + " " + GetString(Text::CopiedSuffix);
        // The title is set only when its text changes, which is at most once for each percent, and
        // the assignment remembers it for the next comparison.
        if (title != lastTitle_) SetAppTitle(lastTitle_ = title);
    }

    void ShowCopyStatus(CopyStatus status) override {
        // In the order of CopyStatus without None, which must be 0 for the index below: status 1
        // picks the first text. A new status needs its text at the same place.
        constexpr std::array kTexts{Text::Scanning, Text::SkippedNotNewer, Text::SkippedExisting};
        box_.SetLine(kStatus, status == CopyStatus::None ? std::string()
                                                         : GetString(kTexts[static_cast<std::size_t>(status) - 1]));
    }

    OverwriteAnswer AskOverwrite(const ExistingTarget& existing) override {
        const OverwriteAnswer answer = AskOverwriteQuestion(existing);
        // Called after the answer, so the time the user took over it does not count towards the
        // done sound.
        Asked(true);
        return answer;
    }

    std::optional<std::string> AskNewName(std::string_view target) override {
        std::string name(target);
        const CommandId answer =
            InputBox(GetString(Text::NewNameTitle), GetString(Text::NewNameLabel), name, host::kMaxPathLength);
        Asked(true);
        if (answer == Cmd::Cancel) return std::nullopt;
        return name;
    }

    UnreadableAnswer AskUnreadable(std::string_view source, host::DosError error) override {
        // No error code here means that the source is a special file and not that reading failed.
        const std::string reason = error == host::DosError::None ? GetString(Text::SpecialFile) : ReasonText(error);
        Dlg::UnreadableData data{.problem =
                                     std::string(kCentred) + ShownName(source) + std::string(kNextLine) + reason};
        const CommandId answer = ExecResource(Dlg::Unreadable, data);
        Asked(true);
        // Here Ok stands for another try, No for skipping this file and Yes for skipping all such
        // files; closing the dialog in another way ends the job.
        switch (answer) {
            case Cmd::Ok: return UnreadableAnswer::Retry;
            case Cmd::No: return UnreadableAnswer::Skip;
            case Cmd::Yes: return UnreadableAnswer::SkipAll;
            default: return UnreadableAnswer::Cancel;
        }
    }

    bool AskNoRoomForJob(char drive) override {
        return Asked(MessageBoxId(Text::NoRoomForJob, {drive}, kConfirmationBox) == Cmd::Yes);
    }

    RoomAnswer AskNoRoomForFile(char drive, std::string_view source) override {
        // The All button closes the box with Cmd::Ok, which is why Ok means SkipAll below.
        const CommandId answer =
            MessageBoxId(Text::NoRoomForFile, {drive, ShownName(source)},
                         {BoxKind::Confirmation, BoxButtons{BoxButton::Yes, BoxButton::All, BoxButton::Cancel}});
        Asked(true);
        if (answer == Cmd::Yes) return RoomAnswer::Skip;
        return answer == Cmd::Ok ? RoomAnswer::SkipAll : RoomAnswer::Cancel;
    }

    // Builds a message for each kind of failure, mostly the name with the system's reason. There
    // is no default case, so a compiler that checks enum switches can point out a new kind without
    // a message.
    void Report(const CopyFailure& failure) override {
        using Kind = CopyFailure::Kind;
        const std::string name = ShownName(failure.path);
        const std::string reason = ReasonText(failure.error);
        switch (failure.kind) {
            case Kind::SeveralOntoOneName: ShowFailure(Format(Text::SeveralOntoOneName, name)); break;
            case Kind::OntoItself:
                ShowFailure(std::string(kCentred) + GetString(Text::FileNoun) + " " + name +
                            GetString(Text::OntoItself));
                break;
            case Kind::IntoItself:
                ShowFailure(std::string(kCentred) + GetString(Text::Directory) + " " + name +
                            GetString(Text::IntoItself));
                break;
            case Kind::CannotWrite:
                // A full disk has a text of its own that takes the place of the general reason.
                if (failure.error == host::DosError::DiskFull) {
                    ShowFailure(GetString(Text::DiskFull), name);
                } else {
                    ShowFailure(Format(Text::CannotWriteFile, name), reason);
                }
                break;
            case Kind::NotReadToEnd:
                ShowFailure(std::string(kCentred) + GetString(Text::SourceNotRead) + std::string(kNextLine) + name,
                            reason);
                break;
            case Kind::VerifyFailed: ShowFailure(GetString(Text::VerifyFailed), name); break;
            case Kind::CannotMakeTarget: ShowFailure(Format(Text::CannotMakeTarget, name), reason); break;
            case Kind::CannotRename:
                ShowFailure(std::string(kCentred) + GetString(Text::CannotRename) + std::string(kNextLine) + name +
                                std::string(kNextLine) + TrimCopy(GetString(Text::RenameTo)) + std::string(kNextLine) +
                                ShownName(failure.other),
                            reason);
                break;
            case Kind::TargetIsDirectory: ShowFailure(GetString(Text::TargetIsDirectory) + name); break;
            case Kind::CannotAppendLink: ShowFailure(Format(Text::CannotAppendLink, name)); break;
            case Kind::SourceChanged: ShowFailure(Format(Text::SourceChanged, name)); break;
            case Kind::CannotEraseSource: ShowFailure(GetString(Text::CannotEraseFile) + name, reason); break;
            case Kind::DescriptionsNotWritten: ShowFailure(Format(Text::CannotWriteFile, name), reason); break;
        }
        // Counts as a question, because the user had to close the box.
        Asked(true);
    }

    // Tells the panel about each finished entry while the job still runs. A request need not have
    // a panel, and the panel gets a plain pointer that it does not own.
    void EntryDone(const panels::FileRecPtr& rec) override {
        if (request_.panel) Message(request_.panel, EventKind::Command, Cmd::FileDone, rec.get());
    }

private:
    // Hands the answer through, so that it can be wrapped around a question in a return statement.
    bool Asked(bool answer) {
        sinceQuestion_ = NewTimer(0);
        return answer;
    }

    // "Elapsed 00:01:10, left 00:02:20, 35 KB/s".
    void ShowTimes(const CopyProgress& progress) {
        const std::int64_t seconds = ElapsedSecs(started_);
        // Both values are divisors below, so nothing is shown until a byte has been copied and a
        // full second has passed.
        if (progress.totalDone <= 0 || seconds <= 0) return;
        // Assumes that the rest goes at the average speed so far. With 2508800 of 7526400 bytes
        // done in 70 seconds, 5017600 are left, which gives 140 seconds at 35840 bytes a second,
        // shown as 35 K.
        const std::int64_t left = (progress.total - progress.totalDone) * seconds / progress.totalDone;
        const std::int64_t speed = progress.totalDone / seconds;
        // Exactly 1024 is still shown in bytes; from 1025 on the rate is divided and rounded down,
        // so 2047 gives "1 K".
        const std::string rate = speed > kKilo ? std::to_string(speed / kKilo) + " K" : std::to_string(speed) + " ";
        // The time left would be negative if more was copied than the total foretold, so it stops
        // at 0.
        box_.SetLine(kTimes, Format(Text::CopyTimes, Clock(seconds), Clock(std::max<std::int64_t>(0, left)), rate));
    }

    const panels::CopyRequest& request_;
    TProgressBox box_;
    core::TTickTimer nextDraw_;
    core::TTickTimer sinceQuestion_ = NewTimer(0);
    // Never restarted, so the elapsed time includes the time spent on questions.
    core::TTickTimer started_ = NewTimer(0);
    std::string lastTitle_;
};

// Runs whatever the outcome, since a cancelled job may have changed directories too. The list
// panels are unlocked before they are told to refresh, and the panel that made the request hears
// of the end last.
void TellPanels(const panels::CopyRequest& request, const TCopyJob& job) {
    for (const std::string& dir : job.ChangedDirs()) NotifyDirChanged(dir + "\\");
    if (TView* desktop = Desktop()) {
        Broadcast(desktop, Cmd::UnlockListPanel);
        Broadcast(desktop, Cmd::RefreshListPanel);
    }
    if (request.panel) Message(request.panel, EventKind::Command, Cmd::CopyJobEnded);
}

}  // namespace

void CopyFileCollection(const panels::CopyRequest& request) {
    if (request.files.Empty()) return;
    auto plan = CopyDialog(request, SpecialTargets::Served);
    if (!plan) return;
    // With the directory emptied, CarryOutCopy makes no directories for this move.
    if (request.source != panels::CopySource::Directory && request.move && plan->flags.Has(CopyFlag::NoTargetDir))
        plan->targetDir.clear();
    CarryOutCopy(request, std::move(plan));
}

void CarryOutCopy(const panels::CopyRequest& request, std::optional<CopyPlan> plan) {
    if (request.files.Empty() || !plan) return;
    // Before any directory of the target is made.
    if (MovesSeveralOntoOneName(*plan, request.files)) {
        ShowFailure(Format(Text::SeveralOntoOneName, ShownName(plan->targetDir + plan->mask)));
        return;
    }
    const host::Flags<app::SystemFlag> system = app::GetSystemSettings().flags;
    // These two flags follow the system settings on every job and overwrite what the caller's plan
    // held.
    plan->flags.Set(CopyFlag::SyncTargets, system.Has(app::SystemFlag::FlushDisks));
    plan->flags.Set(CopyFlag::ClearCdReadOnly, system.Has(app::SystemFlag::ClearCdReadOnly));
    // The setting is in units of 1024 bytes, so 64 gives 65536. It is widened before the
    // multiplication, so that a large setting does not overflow an int.
    plan->stepLimit = std::int64_t{app::GetFileOpSettings().copyLimit} * kKilo;
    if (plan->flags.Has(CopyFlag::Descriptions)) panels::AttachDescriptions(request.files);

    // The target directory and the levels above it that are missing, asking first if the confirmations say so.
    if (plan->kind == TargetKind::Directory && !plan->targetDir.empty() &&
        !panels::MakeDirPath(WithoutSeparator(plan->targetDir), true))
        return;

    // Declared ahead of the job, which gets only a plain pointer: locals are destroyed in reverse
    // order, so the device is still there when the job goes.
    std::unique_ptr<DeviceTarget> device;
    if (plan->kind == TargetKind::Device) {
        auto* devices = panels::Wired<DeviceTargetTool>();
        device = devices ? devices->OpenDevice(plan->targetDir) : nullptr;
        // Without a device tool, or when the device cannot be opened, the copy ends here with
        // nothing locked.
        if (!device) return;
    }

    JobScope scope(app::MultitaskOption::IdleWhileCopying);
    if (TView* desktop = Desktop()) Broadcast(desktop, Cmd::LockListPanel);
    CopyBox box(request);
    TCopyJob job(*plan, box);
    job.SetDevice(device.get());
    // Only a job that ran to its end may sound. The 30 seconds are measured from the last
    // question, or from the opening of the box if there was none, since a user who has just
    // answered is still at the screen.
    if (job.Run(request.files) == TCopyJob::Outcome::Done)
        PlayDoneSoundAfter(box.SinceLastQuestion(), kDoneSoundSeconds);
    TellPanels(request, job);
}

}  // namespace fileops
