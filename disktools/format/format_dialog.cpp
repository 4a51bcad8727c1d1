#include "disktools/format/format_dialog.h"

#include <algorithm>

#include "app/settings/confirmations.h"
#include "core/system/system_info.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "core/time/tick_timer.h"
#include "disktools/format/disk_formatter.h"
#include "disktools/format/drive_kind.h"
#include "disktools/format/format_status.h"
#include "disktools/format/format_windows.h"
#include "disktools/format/user_type_dialog.h"
#include "disktools/notices/changed_disk.h"
#include "fileops/job/failure_text.h"
#include "host/files/drives.h"
#include "resources/app/commands.h"
#include "resources/disktools/format.h"
#include "tui/dialogs/cluster.h"
#include "tui/dialogs/label.h"
#include "tui/history/history_list.h"
#include "tui/lists/list_box.h"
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

constexpr int kSectorBytes = 512;
constexpr std::int64_t kKilobyte = 1024;
constexpr std::size_t kLabelLength = 11;
constexpr std::size_t kDriveCount = 2;

using Data = Dlg::FormatDiskData;

// What the format dialogs keep for the program's run.
struct FormatSettings {
    // The label starts as the one given last, in this run or an earlier one.
    Data dialog{.label = HistoryStr(Data::kLabelHistory, 0).substr(0, kLabelLength), .mode = Data::Mode::Dos};
    // The type that the user-defined dialog shapes is chosen, and stands last in the type list.
    bool userTypeActive = false;
    // Until the user-defined dialog has been run, its lists offer the shape of a 1.44M diskette, which every image
    // can hold.
    UserValues user{{0, 0, 0, 0, 0, 80, 2, 18, 0, 1, 0, 0, 0, 512}};
    // Found once for each mapping of A: and B:, and told otherwise by the user-defined dialog.
    std::array<DriveKind, kDriveCount> floppyKind{};
    std::array<std::weak_ptr<host::Volume>, kDriveCount> kindFoundFor;
};

FormatSettings& Settings() {
    static FormatSettings settings;
    return settings;
}

std::size_t DriveIndex(char letter) { return letter == 'B' ? 1 : 0; }
char LetterOf(std::uint32_t driveButton) { return driveButton == 1 ? 'B' : 'A'; }
char LetterOf(const Data& dialog) { return LetterOf(static_cast<std::uint32_t>(dialog.drive)); }

// The kind of each diskette drive is found when its mapping is first seen; a user-defined kind holds until then.
void DetectDriveKinds() {
    FormatSettings& settings = Settings();
    for (const char letter : {'A', 'B'}) {
        const std::size_t index = DriveIndex(letter);
        const auto volume = host::TheDrives().VolumeOf(letter);
        if (volume && volume == settings.kindFoundFor[index].lock()) continue;
        settings.kindFoundFor[index] = volume;
        settings.floppyKind[index] = DetectDriveType(letter);
    }
}

DriveKind KindOf(char letter) { return Settings().floppyKind[DriveIndex(letter)]; }

// The shape chosen in the user-defined dialog, with its cylinders cut to what the drive reaches.
FormatGeometry UserGeometry(char letter) {
    const UserValues& user = Settings().user;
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
    const UserValues& user = Settings().user;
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

// The chosen entry of the type list is the user-defined one, which stands last.
bool IsUserType(const Data& dialog) {
    return Settings().userTypeActive && !dialog.type.items.empty() &&
           dialog.type.selection == std::ssize(dialog.type.items) - 1;
}

std::string RightAligned(int number) {
    std::string text = IntToStr(number);
    return text.size() < 2 ? ' ' + text : text;
}

std::int64_t UserKilobytes() {
    const UserValues& user = Settings().user;
    return std::int64_t{user[UserList::Cylinders]} * user[UserList::SectorsPerTrack] * user[UserList::Heads] *
           user[UserList::BytesPerSector] / kKilobyte;
}

constexpr std::string_view kUserTypeEntry = "%5sK * User defined type *";

// One line for each type that the kind of drive offers, and the user-defined type last while it is chosen.
std::vector<std::string> BuildTypeList(DriveKind kind) {
    const DriveKindInfo& info = KindInfo(kind);
    std::vector<std::string> items;
    for (int type = info.firstType; info.firstType != 0 && type <= info.lastType; ++type) {
        const FormatType& shape = kFormatTypes[static_cast<std::size_t>(type - 1)];
        items.push_back("  " + std::string(shape.sizeText) + "   " + RightAligned(shape.cylinders) + "  " +
                        RightAligned(shape.sectorsPerTrack) + "  " + RightAligned(shape.heads) + " " +
                        std::string(shape.density));
    }
    if (Settings().userTypeActive) items.push_back(FormatStr(kUserTypeEntry, {FormatLongSize(UserKilobytes())}));
    return items;
}

// The standard type (1 to 12) that an entry of the type list stands for, 0 for none.
int TypeOf(const Data& dialog, char letter) {
    const DriveKindInfo& kind = KindInfo(KindOf(letter));
    if (kind.firstType == 0 || IsUserType(dialog)) return 0;
    const int type = kind.firstType + dialog.type.selection;
    return kind.Offers(type) ? type : 0;
}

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

using Option = Data::Options;

FormatOptions OptionsOf(const Data& settings) {
    FormatOptions options;
    if (settings.options.Has(Option::NoAnalysis)) options.Set(FormatOption::NoAnalysis);
    if (settings.options.Has(Option::FullTrack)) options.Set(FormatOption::MarkFullTrack);
    if (settings.options.Has(Option::Optimize)) options.Set(FormatOption::Optimize);
    return options;
}

// The three lines at the top of the status dialog. An optimised format says so once it is known to be a DOS one.
std::string Summary(const Data& settings, char letter, const FormatGeometry& geometry, bool dos) {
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
    TFormatSession(const Data& settings, char letter, const FormatGeometry& geometry)
        : settings_(settings),
          letter_(letter),
          geometry_(geometry),
          status_(std::make_unique<TFormatProgressDialog>(
              Summary(settings, letter, geometry, settings.mode == Data::Mode::Dos),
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
    const Data& settings_;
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
        case FormatFailure::TrackFailsAsAWhole:
            ShowError(Text::FormatTrackFails, drive, IntToStr(formatter.currentCylinder),
                      IntToStr(formatter.currentHead));
            break;
        case FormatFailure::TooLarge: {
            const FormatGeometry user = UserGeometry(letter);
            ShowError(Text::FormatTooLarge, IntToStr(user.cylinders), IntToStr(user.heads),
                      IntToStr(user.sectorsPerTrack));
            break;
        }
        case FormatFailure::WriteFailed:
            ShowError(Text::FormatWriteError, drive, fileops::ReasonText(formatter.lastError));
            break;
        case FormatFailure::None:
        case FormatFailure::Stopped:
        case FormatFailure::Kept: break;
    }
}

// The density named when the diskette is asked for; a user-defined type has none.
std::string DensityOf(int type) {
    return type == 0 ? std::string() : std::string(kFormatTypes[static_cast<std::size_t>(type - 1)].density) + ' ';
}

// True when the user wants another diskette.
bool FormatOne(const Data& settings, char letter) {
    const bool user = IsUserType(settings);
    const int type = TypeOf(settings, letter);
    if (!user && type == 0) {
        ShowError(Text::FormatNoDiskette, std::string(1, letter));
        return false;
    }
    if (user && !UserShapeFits(letter)) return false;
    const FormatType* standard = user ? nullptr : &kFormatTypes[static_cast<std::size_t>(type - 1)];
    const FormatGeometry geometry =
        user ? UserGeometry(letter) : FormatGeometry{standard->cylinders, standard->sectorsPerTrack, standard->heads};
    if (MessageBoxId(Text::FormatAskStart, {DensityOf(type), std::string(1, letter)},
                     {BoxKind::Confirmation, kOkCancel}) != Cmd::Ok) {
        return false;
    }
    TFormatSession session(settings, letter, geometry);
    const auto mode = static_cast<FormatMode>(settings.mode);
    TDiskFormatter formatter = user ? TDiskFormatter(session, letter, geometry, mode, settings.label)
                                    : TDiskFormatter(session, letter, type, mode, settings.label);
    formatter.options = OptionsOf(settings);
    session.formatter = &formatter;
    const bool formatted = formatter.Run();
    session.Close();
    TellViewsOfChangedDisk(letter, DiskChange::Directories);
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

// Gives the type list the types of the drive's kind, with the kind's usual type chosen, or the user-defined one
// while it is.
void FillTypeList(TListBox& types, char letter) {
    const DriveKindInfo& kind = KindInfo(KindOf(letter));
    std::vector<std::string> items = BuildTypeList(KindOf(letter));
    int selection = kind.defaultType != 0 ? kind.defaultType - kind.firstType : 0;
    if (Settings().userTypeActive) selection = static_cast<int>(items.size()) - 1;
    types.NewList(std::move(items), selection);
    types.DrawView();
}

std::string DriveCaption(char letter) {
    const DriveKind kind = KindOf(letter);
    const std::string name =
        kind == DriveKind::None ? GetString(Text::FormatKeptKind) : std::string(KindInfo(kind).name);
    return std::string{'~', letter, '~', ':', ' '} + name;
}

// The drive buttons of the format dialog, each with its kind of drive. Choosing the other drive drops the
// user-defined type and shows the types that the drive offers.
class TFormatDriveButtons final : public TRadioButtons {
public:
    TFormatDriveButtons(const TRadioButtons& shape, std::vector<std::string> captions, TListBox& types)
        : TRadioButtons(shape.GetBounds(), std::move(captions)), types_(types) {
        options = shape.options;
        helpCtx = shape.helpCtx;
    }

    void Press(int item) override {
        const std::uint32_t before = value;
        TRadioButtons::Press(item);
        if (value != before) ChangeDrive();
    }
    void MovedTo(int item) override {
        const std::uint32_t before = value;
        TRadioButtons::MovedTo(item);
        if (value != before) ChangeDrive();
    }

private:
    void ChangeDrive() {
        Settings().userTypeActive = false;
        FillTypeList(types_, LetterOf(value));
    }

    TListBox& types_;
};

CommandId RunFormatDialog(Data& settings) {
    const int floppies = core::SystemInfo().floppyCount;
    if (floppies == 0) {
        ErrorBoxId(Text::FormatNoDrives);
        return Cmd::Cancel;
    }
    auto dialog = LoadDialog(Dlg::FormatDisk);
    if (!dialog) return Cmd::Cancel;
    TListBox& types = dialog.Find(Data::kType);
    TRadioButtons& shape = dialog.Find(Data::kDrive);
    TLabel& label = dialog.Find(Data::kDriveLabel);
    // With a single diskette drive, there is no B: to choose.
    std::vector<std::string> captions{DriveCaption('A')};
    if (floppies > 1) captions.push_back(DriveCaption('B'));
    if (floppies == 1) settings.drive = Data::Drive::A;
    // In the place of the loaded buttons, so that the controls keep their order.
    label.link = dialog->InsertBefore(std::make_unique<TFormatDriveButtons>(shape, std::move(captions), types), &shape);
    dialog->Delete(&shape);
    label.link->Select();
    SetRecord(*dialog, settings);
    FillTypeList(types, LetterOf(settings));
    const CommandId answer = dialog.Exec();
    if (answer != Cmd::Cancel) GetRecord(*dialog, settings);
    return answer;
}

// Takes the kinds of drive that the user-defined dialog gave, while its type is chosen; 0 keeps the kind found.
void CollectUserKinds() {
    FormatSettings& settings = Settings();
    if (!settings.userTypeActive) return;
    const std::array<int, kDriveCount> chosen{settings.user[UserList::KindA], settings.user[UserList::KindB]};
    for (std::size_t index = 0; index < kDriveCount; ++index) {
        if (chosen[index] != 0) settings.floppyKind[index] = static_cast<DriveKind>(chosen[index]);
    }
}

// Under OS/2 the drive may be held by the system while it is formatted.
void WarnUnderOs2() {
    if (core::OsFlags().Has(core::OsFlag::Os2) && app::ConfirmOptions().Has(app::ConfirmOption::FormatUnderOs2))
        MessageBoxId(Text::FormatUnderOs2, {}, kWarningBox);
}

}  // namespace

void FormatDisk() {
    FormatSettings& settings = Settings();
    DetectDriveKinds();
    WarnUnderOs2();
    settings.userTypeActive = false;
    for (;;) {
        const CommandId answer = RunFormatDialog(settings.dialog);
        if (answer == Cmd::Ok) break;
        if (answer != Cmd::Yes) return;
        const char letter = LetterOf(settings.dialog);
        if (RunUserTypeDialog(letter, KindOf(letter), settings.user)) {
            settings.userTypeActive = true;
            MessageBoxId(Text::FormatUserChosen, {}, kWarningBox);
        }
        CollectUserKinds();
    }
    const char letter = LetterOf(settings.dialog);
    while (FormatOne(settings.dialog, letter)) {
    }
}

}  // namespace disktools
