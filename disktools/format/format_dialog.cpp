#include "disktools/format/format_dialog.h"

#include <algorithm>

#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "core/time/tick_timer.h"
#include "disktools/format/disk_formatter.h"
#include "disktools/format/drive_kind.h"
#include "disktools/format/format_status.h"
#include "disktools/format/format_windows.h"
#include "disktools/format/user_type_dialog.h"
#include "editor/viewer/file_viewer.h"
#include "host/files/drives.h"
#include "resources/app/commands.h"
#include "resources/disktools/format.h"
#include "tui/dialogs/cluster.h"
#include "tui/dialogs/label.h"
#include "tui/history/history_list.h"
#include "tui/program/all_views.h"
#include "tui/program/desktop.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"
#include "tui/text/format.h"

namespace disktools {

using namespace core;
using namespace tui;

namespace {

constexpr int kDefaultType = 9;  // 1.44M, counted from 0
constexpr int kSectorBytes = 512;
constexpr std::int64_t kKilobyte = 1024;
constexpr std::size_t kLabelLength = 11;

// The settings of the dialog, kept for the program's run.
Dlg::FormatDiskData& LastSettings() {
    // The label starts as the one given last, in this run or an earlier one.
    static Dlg::FormatDiskData data{
        .mode = Dlg::FormatDiskData::Mode::Dos,
        .type = static_cast<Dlg::FormatDiskData::Type>(kDefaultType),
        .label = HistoryStr(Dlg::FormatDiskData::kLabelHistory, 0).substr(0, kLabelLength),
    };
    return data;
}

// Until the user-defined dialog has been run, the type is the shape of a 1.44M diskette.
UserValues& UserType() {
    static UserValues values{{0, 0, 0, 0, 0, 80, 2, 18, 0, 1, 0, 0, 0, 512}};
    return values;
}

// The kinds that the user-defined dialog gave drives A: and B:; `None` keeps the one found.
std::array<DriveKind, 2>& ChosenKinds() {
    static std::array<DriveKind, 2> kinds{};
    return kinds;
}

DriveKind KindOf(char letter) {
    const DriveKind chosen = ChosenKinds()[letter == 'B' ? 1 : 0];
    return chosen != DriveKind::None ? chosen : DetectDriveType(letter);
}

// The shape chosen in the user-defined dialog, with its cylinders cut to what the drive reaches.
FormatGeometry UserGeometry(char letter) {
    const UserValues& user = UserType();
    const DriveKindInfo& kind = KindInfo(KindOf(letter));
    int cylinders = user[UserList::Cylinders];
    if (kind.highestCylinder > 0) cylinders = std::min(cylinders, kind.highestCylinder - user[UserList::FirstCylinder]);
    return {.cylinders = cylinders,
            .sectorsPerTrack = user[UserList::SectorsPerTrack],
            .heads = user[UserList::Heads],
            .clusterSize = user[UserList::ClusterSize],
            .rootEntries = user[UserList::RootEntries],
            .skew = user[UserList::StartSkew],
            .headSkew = user[UserList::HeadSkew],
            .cylinderSkew = user[UserList::CylinderSkew],
            .interleave = user[UserList::Interleave]};
}

constexpr int kUserDefaultBytes = 512;

// An image holds 512-byte sectors from cylinder 0 on: a format of another kind would leave a disk that nothing reads.
bool UserShapeFits(char letter) {
    const UserValues& user = UserType();
    const std::string drive(1, letter);
    if (user[UserList::BytesPerSector] != 0 && user[UserList::BytesPerSector] != kUserDefaultBytes) {
        ShowError(Text::FormatSectorSize, drive, IntToStr(user[UserList::BytesPerSector]));
        return false;
    }
    if (user[UserList::FirstCylinder] != 0) {
        ShowError(Text::FormatFirstCylinder, drive);
        return false;
    }
    return true;
}

bool IsUserType(const Dlg::FormatDiskData& settings) { return settings.type == Dlg::FormatDiskData::Type::User; }

constexpr std::array<std::string_view, 4> kModeNames{"Fast", "DOS", "Safe", "Quick"};
constexpr std::string_view kUserModeName = "User";
constexpr std::string_view kSystemType = "MS-DOS";
constexpr std::string_view kNoVolumeLabel = "No volume label";
constexpr std::string_view kSummaryFormat =
    "   Drive : %c:                System type : %s\r    Size : %-8s          Format mode : %s\r"
    "  Volume : %-15s       Options : %s";

// By `FormatPhase`.
constexpr std::array<std::string_view, 4> kPhaseTexts{"", "Initialize", "Analyzing drive...",
                                                      "Writing system areas..."};

constexpr std::string_view kWithOptimize = " with optimize";
constexpr std::string_view kMarkFullTrack = "Mark full track";

using Option = Dlg::FormatDiskData::Options;

FormatOptions OptionsOf(const Dlg::FormatDiskData& settings) {
    FormatOptions options;
    if (settings.options.Has(Option::NoAnalysis)) options.Set(FormatOption::NoAnalysis);
    if (settings.options.Has(Option::FullTrack)) options.Set(FormatOption::MarkFullTrack);
    if (settings.options.Has(Option::Optimize)) options.Set(FormatOption::Optimize);
    return options;
}

// The three lines at the top of the status dialog. An optimised format says so once it is known to be a DOS one.
std::string Summary(const Dlg::FormatDiskData& settings, char letter, const FormatGeometry& geometry, bool dos) {
    const std::int64_t kilobytes =
        std::int64_t{geometry.cylinders} * geometry.heads * geometry.sectorsPerTrack * kSectorBytes / kKilobyte;
    std::string mode(IsUserType(settings) ? kUserModeName : kModeNames[static_cast<std::size_t>(settings.mode)]);
    if (settings.options.Has(Option::Optimize) && dos) mode += kWithOptimize;
    const std::string volume = settings.label.empty() ? std::string(kNoVolumeLabel) : settings.label;
    const std::string_view options = settings.options.Has(Option::FullTrack) ? kMarkFullTrack : "";
    return FormatStr(kSummaryFormat, {letter, kSystemType, FormatLongSize(kilobytes) + " K", mode, volume, options});
}

class TFormatSession final : public FormatCallbacks {
public:
    TFormatSession(const Dlg::FormatDiskData& settings, char letter, const FormatGeometry& geometry)
        : settings_(settings),
          letter_(letter),
          geometry_(geometry),
          status_(std::make_unique<TFormatProgressDialog>(
              Summary(settings, letter, geometry, settings.mode == Dlg::FormatDiskData::Mode::Dos),
              std::int64_t{geometry.cylinders} * geometry.heads)) {
        if (Desktop()) Desktop()->Attach(*status_);
    }

    void ShowProgress() override {
        if (!formatter || !status_) return;
        FormatStatus status{
            .operation = std::string(formatter->operation),
            .cylinder = formatter->currentCylinder,
            .head = formatter->currentHead,
            .tracksDone = formatter->tracksDone,
            .totalBytes = formatter->totalBytes,
            .systemBytes = formatter->systemBytes,
            .badBytes = formatter->badBytes,
            .bytesSoFar = std::int64_t{formatter->tracksDone} * formatter->SectorsPerTrack() * kSectorBytes,
            .elapsedTicks = ElapsedTicks(started_),
        };
        // The time the whole will take, from the pace so far.
        if (formatter->tracksDone > 0)
            status.estimatedTicks = status.elapsedTicks * formatter->TotalTracks() / formatter->tracksDone;
        status_->Show(status);
    }

    void Close() {
        phase_.reset();
        status_.reset();
    }

    void ShowPhase(FormatPhase phase) override {
        phase_.reset();
        const std::string_view text = kPhaseTexts[static_cast<std::size_t>(phase)];
        if (text.empty() || !Desktop()) return;
        phase_ = MakePhaseWindow(std::string(text));
        Desktop()->Attach(*phase_);
        phase_->DrawView();
    }

    TDiskFormatter* formatter = nullptr;

    // Looks at the events that came meanwhile, once a tick. Only the status dialog takes them: the rest of the
    // desktop waits, so that nothing else reaches the diskette while its tracks are being written.
    bool StopRequested() override {
        if (!status_ || !Application() || !TimerExpired(nextCheck_)) return false;
        nextCheck_ = NewTimer(1);
        bool stop = false;
        for (;;) {
            TEvent event;
            Application()->PollEvent(event);
            if (event.Empty()) break;
            if (status_->IsStopRequest(event)) {
                stop = true;
                continue;
            }
            status_->HandleEvent(event);
        }
        if (!stop) return false;
        const std::int64_t worked = ElapsedTicks(started_);
        const bool stopped = MessageBoxId(Text::FormatAskContinue, {}, {BoxKind::Confirmation, kYesNo}) != Cmd::Yes;
        // The time spent on the question is no formatting time.
        started_ = NewTimer(0);
        started_.start -= worked;
        return stopped;
    }

    bool ConfirmOverwrite(const std::vector<std::string>& files) override { return KeepFoundFiles(letter_, files); }

    void NoteDosFallback() override {
        if (status_) status_->SetSummary(Summary(settings_, letter_, geometry_, true));
    }

private:
    const Dlg::FormatDiskData& settings_;
    char letter_;
    FormatGeometry geometry_;
    std::unique_ptr<TFormatProgressDialog> status_;
    std::unique_ptr<TWindow> phase_;
    core::TTickTimer started_ = core::NewTimer(0);
    core::TTickTimer nextCheck_;  // the first call looks at once
};

std::string Bytes(std::int64_t count) { return FormatSize(std::max<std::int64_t>(count, 0)); }

void TellFailure(const TDiskFormatter& formatter, char letter) {
    const std::string drive(1, letter);
    switch (formatter.failure) {
        case FormatFailure::WriteProtected: ShowError(Text::FormatWriteProtected, drive); break;
        case FormatFailure::NotADiskette: ShowError(Text::FormatNoDiskette, drive); break;
        case FormatFailure::TrackZeroBad: ShowError(Text::FormatTrackZeroBad, drive); break;
        case FormatFailure::QuickNotAllowed: ShowError(Text::FormatQuickRefused, drive); break;
        case FormatFailure::TooLarge: {
            const FormatGeometry user = UserGeometry(letter);
            ShowError(Text::FormatTooLarge, IntToStr(user.cylinders), IntToStr(user.heads),
                      IntToStr(user.sectorsPerTrack));
            break;
        }
        case FormatFailure::WriteFailed:
            ShowError(Text::FormatWriteError, drive, IntToStr(static_cast<int>(formatter.lastError)));
            break;
        case FormatFailure::None:
        case FormatFailure::Stopped:
        case FormatFailure::Kept: break;
    }
}

// True when the user wants another diskette.
bool FormatOne(const Dlg::FormatDiskData& settings, char letter) {
    if (IsUserType(settings) && !UserShapeFits(letter)) return false;
    const FormatGeometry geometry =
        IsUserType(settings) ? UserGeometry(letter)
                             : FormatGeometry{kFormatTypes[static_cast<std::size_t>(settings.type)].cylinders,
                                              kFormatTypes[static_cast<std::size_t>(settings.type)].sectorsPerTrack,
                                              kFormatTypes[static_cast<std::size_t>(settings.type)].heads};
    const std::string size = FormatSize(std::int64_t{geometry.cylinders} * geometry.heads * geometry.sectorsPerTrack *
                                        kSectorBytes / kKilobyte) +
                             "K";
    if (MessageBoxId(Text::FormatAskStart, {size, std::string(1, letter)}, {BoxKind::Confirmation, kYesNo}) !=
        Cmd::Yes) {
        return false;
    }
    TFormatSession session(settings, letter, geometry);
    const auto mode = static_cast<FormatMode>(settings.mode);
    TDiskFormatter formatter =
        IsUserType(settings)
            ? TDiskFormatter(session, letter, geometry, mode, settings.label)
            : TDiskFormatter(session, letter, static_cast<int>(settings.type) + 1, mode, settings.label);
    formatter.options = OptionsOf(settings);
    session.formatter = &formatter;
    const bool formatted = formatter.Run();
    session.Close();
    const std::string root{letter, ':', '\\'};
    editor::TellPanelsOfChange(root);
    MessageAllViews(EventKind::Broadcast, Cmd::CurrentDirChanged, {});
    if (!formatted) {
        TellFailure(formatter, letter);
        return false;
    }
    const std::string label =
        formatter.Label().empty() ? GetString(Text::FormatNoLabel) : std::string(formatter.Label());
    const std::int64_t free = formatter.totalBytes - formatter.systemBytes - formatter.badBytes;
    return MessageBoxId(Text::FormatDone,
                        {std::string(1, letter), label, HexStr(formatter.serialNumber, 8), Bytes(formatter.totalBytes),
                         Bytes(formatter.badBytes), Bytes(formatter.systemBytes), Bytes(free)},
                        {BoxKind::Information, kYesNo}) == Cmd::Yes;
}

char LetterOf(std::uint32_t driveButton) { return driveButton == 1 ? 'B' : 'A'; }

// Enables the types that the drive's kind can format. Unless `keep`, and always when the type chosen is not one of
// them, the kind's usual type is chosen; the user-defined type is kept only with `keep`.
void FillTypeList(TRadioButtons& types, char letter, bool keep) {
    const DriveKindInfo& kind = KindInfo(KindOf(letter));
    for (std::size_t type = 0; type < kFormatTypes.size(); ++type)
        types.SetButtonState(static_cast<int>(type), kind.Offers(static_cast<int>(type) + 1));
    const auto user = static_cast<std::uint32_t>(Dlg::FormatDiskData::Type::User);
    const bool offered = types.value == user || kind.Offers(static_cast<int>(types.value) + 1);
    if ((!keep || !offered) && kind.defaultType != 0) types.SetValue(static_cast<std::uint32_t>(kind.defaultType - 1));
    types.DrawView();
}

// The drive buttons of the format dialog: choosing the other drive shows the types that it offers.
class TFormatDriveButtons final : public TRadioButtons {
public:
    TFormatDriveButtons(const TRadioButtons& shape, TRadioButtons& types)
        : TRadioButtons(shape.GetBounds(), shape.strings), types_(types) {
        options = shape.options;
        helpCtx = shape.helpCtx;
    }

    void Press(int item) override {
        const std::uint32_t before = value;
        TRadioButtons::Press(item);
        if (value != before) FillTypeList(types_, LetterOf(value), false);
    }
    void MovedTo(int item) override {
        const std::uint32_t before = value;
        TRadioButtons::MovedTo(item);
        if (value != before) FillTypeList(types_, LetterOf(value), false);
    }

private:
    TRadioButtons& types_;
};

CommandId RunFormatDialog(Dlg::FormatDiskData& settings) {
    using Data = Dlg::FormatDiskData;
    auto dialog = LoadDialog(Dlg::FormatDisk);
    if (!dialog) return Cmd::Cancel;
    TRadioButtons& types = dialog.Find(Data::kType);
    TRadioButtons& shape = dialog.Find(Data::kDrive);
    TLabel& label = dialog.Find(Data::kDriveLabel);
    // In the place of the loaded buttons, so that the controls keep their order.
    label.link = dialog->InsertBefore(std::make_unique<TFormatDriveButtons>(shape, types), &shape);
    dialog->Delete(&shape);
    label.link->Select();
    SetRecord(*dialog, settings);
    FillTypeList(types, LetterOf(static_cast<std::uint32_t>(settings.drive)), true);
    const CommandId answer = dialog.Exec();
    if (answer != Cmd::Cancel) GetRecord(*dialog, settings);
    return answer;
}

}  // namespace

void FormatDisk() {
    Dlg::FormatDiskData& settings = LastSettings();
    for (;;) {
        const CommandId answer = RunFormatDialog(settings);
        if (answer == Cmd::Ok) break;
        if (answer != Cmd::Yes) return;
        const char letter = settings.drive == Dlg::FormatDiskData::Drive::B ? 'B' : 'A';
        if (RunUserTypeDialog(letter, KindOf(letter), UserType())) {
            settings.type = Dlg::FormatDiskData::Type::User;
            ChosenKinds() = {static_cast<DriveKind>(UserType()[UserList::KindA]),
                             static_cast<DriveKind>(UserType()[UserList::KindB])};
        }
    }
    const char letter = settings.drive == Dlg::FormatDiskData::Drive::A ? 'A' : 'B';
    while (FormatOne(settings, letter)) {
    }
}

}  // namespace disktools
