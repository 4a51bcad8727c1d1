/*
 * Runs the dialogs and progress box around cutting a file into volumes and joining them again;
 * SplitFile and JoinVolumes do the copying. SplitOrJoinFile chooses the route: a name without a
 * volume number goes to Split, a numbered file with a header to Join, and a numbered file without
 * one to the ordinary copy command. Split and Join turn a dialog's answers into a plan and pass it
 * on with a SplitBox, which answers the job's questions through message boxes. The box times the
 * work from the user's last answer, so that waiting at a question does not count towards the done
 * sound.
 */
#include "fileops/split/split_tool.h"

#include "core/files/directories.h"
#include "core/files/drive_settings.h"
#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "core/time/tick_timer.h"
#include "fileops/job/done_sound.h"
#include "fileops/job/failure_text.h"
#include "fileops/split/split_join.h"
#include "fileops/split/volume_header.h"
#include "panels/panel/panel_messages.h"
#include "resources/editor/common.h"
#include "resources/fileops/jobs.h"
#include "resources/fileops/split.h"
#include "resources/panels/commands.h"
#include "resources/panels/drives.h"
#include "resources/tui/commands.h"
#include "tui/dialogs/label.h"
#include "tui/history/history_list.h"
#include "tui/program/all_views.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/progress/progress_box.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"
#include "tui/text/format.h"
#include "tui/text/hot_text.h"

using namespace core;
using namespace tui;

namespace fileops {
namespace {

constexpr core::TRect kBoxBounds{0, 0, 44, 11};
constexpr std::int64_t kDoneSoundSeconds = 20;

class SplitBox final : public SplitObserver {
public:
    SplitBox(bool join, std::string_view source, std::string_view target)
        : box_(kBoxBounds, GetString(join ? Text::JoinTitle : Text::SplitTitle)) {
        box_.SetLine(0, ShownName(source));
        box_.SetLine(1, GetString(Text::SplitTo));
        box_.SetLine(2, ShownName(target));
        box_.OpenAfter(1);
    }

    const TTickTimer& SinceLastQuestion() const { return sinceQuestion_; }

    bool PollSplitCancel() override {
        // The order matters: an agreed quit stops the job without a second question, and only the
        // Confirm path restarts the timers.
        return box_.CheckCancel() && (QuitAgreed() || Asked(Confirm(Text::StopOperation)));
    }

    void ShowSplitProgress(std::string_view volume, std::int64_t read, std::int64_t written,
                           std::int64_t total) override {
        // Calls that come before the one-tick timer runs out draw nothing, so the job may report
        // often at little cost. The last figures of a job may therefore stay undrawn.
        if (!TimerExpired(nextDraw_)) return;
        nextDraw_ = NewTimer(1);
        box_.SetLine(2, ShownName(volume));
        box_.SetLine(4, GetString(Text::ReadBar));
        box_.SetBar(5, read, total);
        box_.SetLine(6, GetString(Text::WrittenBar));
        box_.SetBar(7, written, total);
    }

    bool AskReplace(std::string_view path) override {
        return Asked(MessageBoxId(Text::ReplaceFile, {ShownName(path)}, kConfirmationBox) == Cmd::Yes);
    }

    OldVolume AskEraseOldVolume(std::string_view path) override {
        const CommandId answer =
            MessageBoxId(Text::EraseOldVolume, {ShownName(path)}, {BoxKind::Confirmation, kYesNoCancel});
        // Called only to restart the timers; the answer has three outcomes and is judged below.
        Asked(true);
        if (answer == Cmd::Yes) return OldVolume::Erase;
        // Anything but Yes and Cancel keeps the old volume, so erasing takes an explicit Yes.
        return answer == Cmd::Cancel ? OldVolume::Stop : OldVolume::Keep;
    }

    bool AskNextDisk(int volume) override {
        // The prompt sounds only when 20 seconds have passed since the box was made or the last
        // question was answered; disks that fill faster bring it up silently.
        if (TimerExpired(promptTimer_)) PlayDoneSoundAfter(sinceQuestion_, 0);
        // Volume 7 shows as 07 and volume 12 as 12, the same digits that VolumeName puts in the
        // extension.
        const std::string number = volume < 10 ? "0" + std::to_string(volume) : std::to_string(volume);
        return Asked(MessageBoxStr("%s%s", {GetString(Text::InsertNextDisk), number},
                                   {BoxKind::Information, kOkCancel}) == Cmd::Ok);
    }

    bool AskForRoom() override {
        return Asked(MessageBoxId(Text::DiskAlmostFull, {}, {BoxKind::Warning, kOkCancel}) == Cmd::Ok);
    }

    std::optional<std::string> AskVolumeDirectory(int volume, std::string_view dir) override {
        Dlg::VolumeDirectoryData data{.volume = std::to_string(volume), .directory = std::string(dir)};
        const CommandId answer = ExecResource(Dlg::VolumeDirectory, data);
        Asked(true);
        if (answer == Cmd::Cancel) return std::nullopt;
        // Returned as the dialog left it, neither expanded nor checked; SplitOrJoinFile expands it
        // before use.
        return data.directory;
    }

    void Report(const SplitFailure& failure) override {
        using Kind = SplitFailure::Kind;
        const std::string name = ShownName(failure.path);
        const std::string reason = ReasonText(failure.error);
        // The system's reason appears only for the four kinds that come from a failed file
        // operation. DiskFull puts the volume's name in that place, and the two limits on the
        // whole split name no path.
        switch (failure.kind) {
            case Kind::CannotOpen: ShowFailure(GetString(Text::CannotOpenFile) + name, reason); break;
            case Kind::CannotRead: ShowFailure(GetString(Text::CannotReadFile) + name, reason); break;
            case Kind::CannotWrite:
                ShowFailure(std::string(kCentred) + GetString(Text::CannotWriteTo) + name, reason);
                break;
            case Kind::CannotMakeVolume: ShowFailure(GetString(Text::CannotMakeVolume) + name, reason); break;
            case Kind::TooManyVolumes: ShowFailure(GetString(Text::TooManyVolumes)); break;
            case Kind::TooLargeForHeader: ShowFailure(GetString(Text::TooLargeForHeader)); break;
            case Kind::ForeignVolume: ShowFailure(GetString(Text::ForeignVolume) + name); break;
            case Kind::BadExtension: ShowFailure(GetString(Text::BadStoredExtension) + name); break;
            case Kind::DiskFull: ShowFailure(GetString(Text::VolumeFull), name); break;
        }
        Asked(true);
    }

private:
    // The argument is evaluated before the call, so both timers start when the user has answered,
    // not when the question appears.
    bool Asked(bool answer) {
        sinceQuestion_ = NewTimer(0);
        promptTimer_ = NewTimerSecs(kDoneSoundSeconds);
        return answer;
    }

    TProgressBox box_;
    TTickTimer nextDraw_;
    TTickTimer sinceQuestion_ = NewTimer(0);
    TTickTimer promptTimer_ = NewTimerSecs(kDoneSoundSeconds);
};

// "C:\dir\" or "C:\dir\*.x" and the source "C:\a\name.txt" give the target's directory and name.
std::string TargetName(std::string typed, std::string_view source, bool dropExtension) {
    typed = TrimCopy(typed);
    // An empty field means the current directory, and gives ExpandPath something to expand before
    // path.back() is read.
    if (typed.empty()) typed = ".";
    std::string path = ExpandPath(typed);
    // An existing directory may be typed without its last separator: "C:\dir" becomes "C:\dir\"
    // and receives the source's name. If there is no such directory, "dir" is taken as the file
    // name instead.
    if (!IsSeparator(path.back()) && IsDirectory(path)) path += '\\';
    const std::string dir = GetDirPart(path);
    std::string pattern = GetFileName(path);
    const std::string name = GetFileName(source);
    if (pattern.empty()) return dir + (dropExtension ? WithoutExtension(name) : name);
    // Wildcards are matched against the source's full name, extension included; dropExtension
    // affects only a target that is a bare directory.
    return dir + (HasWildcards(pattern) ? WildRenameTarget(name, pattern) : pattern);
}

// The dialog, whose target's label names the file, as wide as the dialog lets it be.
template <class Data>
CommandId RunNamed(DialogFor<Data> id, TextId label, std::string_view path, Data& data) {
    // The source's own directory goes into the target field's history before the dialog is loaded,
    // so it is there to pick.
    HistoryAdd(Data::kTargetHistory, GetDirPart(path));
    MessageAllViews(EventKind::Broadcast, Cmd::OfferDirectory, Data::kTargetHistory);
    LoadedDialog dialog(id);
    // A dialog that fails to load counts as cancelled, which leaves the callers a single way out.
    if (!dialog) return Cmd::Cancel;
    TLabel& shown = dialog.Find(Data::kTargetLabel);
    // Two columns stay free at the right: in a dialog 60 wide, a label starting at column 3 is
    // given 55.
    shown.GrowTo(dialog->size.x - shown.origin.x - 2, shown.size.y);
    shown.SetText(FormatStr(GetString(label), {Literal(ShownName(LowStrCopy(GetFileName(path))))}));
    return dialog.Exec(data);
}

std::string DefaultTarget() {
    std::string target = panels::OtherPanelDirectory();
    // The other panel may have no directory on a drive to offer; the active directory then stands
    // in.
    return HasDrive(target) ? target : WithSeparator(GetActiveDir());
}

bool Split(const std::string& source, std::int64_t size) {
    using Options = Dlg::SplitData::Options;
    Dlg::SplitData data{.target = DefaultTarget(), .options = Options::Version2};
    const char letter = HasDrive(data.target) ? data.target.front() : GetDriveLetter();
    // The drive's own setting only preselects the box; the user can still clear it in the dialog.
    if (GetDriveSettings().DriveOptions(letter).Has(DriveOption::VerifyCopies)) data.options.Set(Options::Verify);
    int version = 0;
    std::int64_t perVolume = 0;
    // The data lives outside the loop, so a refused volume size brings the dialog back with the
    // other entries kept.
    for (;;) {
        if (RunNamed(Dlg::Split, Text::SplitWhatInto, source, data) == Cmd::Cancel) return false;
        // NoHeader wins over Version2 when both are set; with neither, version 1 is written.
        version = data.options.Has(Options::NoHeader) ? 0 : data.options.Has(Options::Version2) ? 2 : 1;
        // The header holds the extension without its dot.
        const std::string ext = SplitPath(source).ext.substr(std::min<std::size_t>(1, SplitPath(source).ext.size()));
        // The size field has a fixed width, so totalSize can stay 0 here. For "txt" the header
        // takes 30 bytes in version 1 and 32 in version 2.
        const std::int64_t headerSize =
            version == 0 ? 0
                         : static_cast<std::int64_t>(EncodeVolumeHeader({.version = version, .extension = ext}).size());
        perVolume = 0;
        // A positive volume size takes precedence over a volume count. With neither, perVolume
        // stays 0 and each disk is filled.
        if (const auto volumeSize = ParseInt(TrimCopy(data.volumeSize)); volumeSize && *volumeSize > 0) {
            // A volume that holds only its header would carry nothing; ask again rather than make one volume.
            if (*volumeSize <= headerSize) {
                ShowFailure(FormatStr(GetString(Text::VolumeTooSmall), {std::to_string(headerSize + 1)}));
                continue;
            }
            // The typed size includes the header: 1000 with a 32-byte header leaves 968 bytes of
            // data.
            perVolume = *volumeSize - headerSize;
        } else if (const auto count = ParseInt(TrimCopy(data.volumeCount)); count && *count > 0) {
            // Rounded up so the count is not exceeded: 1000 bytes in 3 volumes give 334, 334 and
            // 332, headers not included. An empty file would give 0, which means filling the disk,
            // hence the minimum of 1.
            perVolume = std::max<std::int64_t>(1, (size + *count - 1) / *count);
        }
        break;
    }

    const std::string target = WithoutExtension(TargetName(data.target, source, true));
    BusyScope busy;
    SplitBox shown(false, source, target);
    const bool done = SplitFile({.source = source,
                                 .target = target,
                                 .dataPerVolume = perVolume,
                                 .headerVersion = version,
                                 .verify = data.options.Has(Options::Verify)},
                                shown);
    if (done) PlayDoneSoundAfter(shown.SinceLastQuestion(), kDoneSoundSeconds);
    // Told to the panels even after a failure, since a stopped split keeps its whole volumes.
    NotifyDirChanged(target);
    return done;
}

bool Join(std::string first, const VolumeHeader& header) {
    Dlg::JoinData data{.target = DefaultTarget()};
    if (RunNamed(Dlg::Join, Text::JoinWhatInto, first, data) == Cmd::Cancel) return false;
    std::string target = TargetName(data.target, WithoutExtension(first), false);
    // A target with no extension or a volume's extension gets the one from the header: "D:\out\"
    // with first volume "name.d01" and header "txt" gives "D:\out\name.txt". Another extension, as
    // in "all.bin", is kept as typed.
    if (VolumeNumberOf(SplitPath(target).ext) || SplitPath(target).ext.empty()) {
        target = WithoutExtension(target);
        if (!header.extension.empty()) target += "." + header.extension;
    }
    // The joined file would otherwise take the place of the volume it is read from.
    if (IsSameFile(target, first)) return false;
    BusyScope busy;
    SplitBox shown(true, first, target);
    const bool done = JoinVolumes(
        {.firstVolume = first, .target = target, .verify = data.options.Has(Dlg::JoinData::Options::Verify)}, shown);
    if (done) PlayDoneSoundAfter(shown.SinceLastQuestion(), kDoneSoundSeconds);
    NotifyDirChanged(target);
    return done;
}

}  // namespace

void SplitOrJoinFile(std::string_view path) {
    const std::string source = ExpandPath(path);
    auto file = OpenFile(source, OpenMode::Read);
    // A failure to open and a failure to query the file end in the same message.
    const auto info = file ? (*file)->Info() : host::Result<host::FileInfo>(file.Error());
    if (!info) {
        ShowFailure(GetString(Text::CannotOpenFile) + ShownName(source), ReasonText(info.Error()));
        return;
    }
    std::int64_t offset = 0;
    const auto number = VolumeNumberOf(SplitPath(source).ext);
    // Only a numbered name is searched for a header, so a file with another extension is split
    // whatever its contents.
    auto header = number ? ReadVolumeHeader(**file, offset) : std::nullopt;
    // Closed before any dialog or job starts, as these open the file again by name; info keeps the
    // size.
    file->reset();
    if (!number || !header) {
        if (number) {
            // A volume without a header is just a file.
            if (TView* desktop = Desktop()) SendCommand(desktop, Cmd::CopyCurrent);
            return;
        }
        (void)Split(source, info->size);
        return;
    }

    // Any volume may be picked: "name.d03" leads to "name.d01" in the same directory.
    std::string first = VolumeName(WithoutExtension(source), 1);
    // Skipped when the source is already the first volume, whose header has been read. Once
    // entered, the loop ends only with a header read from the first volume or a cancelled dialog,
    // because the name it seeks never equals the source's.
    while (*number != 1 || first != source) {
        auto volume = OpenFile(first, OpenMode::Read);
        if (volume && (header = ReadVolumeHeader(**volume, offset))) break;
        SplitBox asking(true, first, {});
        const auto dir = asking.AskVolumeDirectory(1, GetDirPart(first));
        if (!dir) return;
        // Only the directory changes between attempts; the file name stays that of volume 1.
        first = MakePath(ExpandPath(*dir), GetFileName(first));
    }
    (void)Join(first, *header);
}

}  // namespace fileops
