#include "disktools/format/format_dialog.h"

#include <algorithm>

#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "core/time/tick_timer.h"
#include "disktools/format/disk_formatter.h"
#include "editor/viewer/file_viewer.h"
#include "host/files/drives.h"
#include "resources/app/commands.h"
#include "resources/disktools/format.h"
#include "tui/program/all_views.h"
#include "tui/program/message_box.h"
#include "tui/progress/progress_box.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"

namespace disktools {

using namespace core;
using namespace tui;

namespace {

constexpr TRect kProgressBounds{0, 0, 56, 11};
constexpr std::size_t kFilesShown = 8;
constexpr int kDefaultType = 9;  // 1.44M, counted from 0
constexpr int kSectorBytes = 512;
constexpr std::int64_t kKilobyte = 1024;

std::string Kilobytes(std::int64_t bytes) { return FormatSize(bytes / kKilobyte) + "K"; }

std::string Clock(std::int64_t seconds) { return TwoDigitStr(seconds / 60) + ':' + TwoDigitStr(seconds % 60); }

// The settings of the dialog, kept for the program's run.
Dlg::FormatDiskData& LastSettings() {
    static Dlg::FormatDiskData data{.mode = Dlg::FormatDiskData::Mode::Dos,
                                    .type = static_cast<Dlg::FormatDiskData::Type>(kDefaultType)};
    return data;
}

Dlg::FormatUserTypeData& UserType() {
    static Dlg::FormatUserTypeData data{.cylinders = 80, .heads = 2, .sectors = 21};
    return data;
}

bool IsUserType(const Dlg::FormatDiskData& settings) { return settings.type == Dlg::FormatDiskData::Type::User; }

class TFormatSession final : public FormatCallbacks {
public:
    explicit TFormatSession(std::string letter)
        : letter_(std::move(letter)), box_(std::make_unique<TProgressBox>(kProgressBounds)) {
        box_->SetTitle(GetString(Text::FormatTitle));
        box_->Open();
    }

    void ShowProgress() override {
        if (!formatter || !box_) return;
        box_->SetLine(0, Format(Text::FormatTrack, std::string(formatter->operation),
                                IntToStr(formatter->currentCylinder), IntToStr(formatter->currentHead)));
        box_->SetBar(2, formatter->tracksDone, formatter->TotalTracks());
        const std::int64_t done = std::int64_t{formatter->tracksDone} * formatter->SectorsPerTrack() * kSectorBytes;
        const std::int64_t free = done - formatter->badBytes - formatter->systemBytes;
        box_->SetLine(4, Format(Text::FormatSizes, Kilobytes(formatter->totalBytes), Kilobytes(formatter->badBytes),
                                Kilobytes(std::max<std::int64_t>(free, 0))));
        // The time still to go, from the pace so far.
        const std::int64_t elapsed = ElapsedSecs(started_);
        const std::int64_t left =
            formatter->tracksDone > 0
                ? elapsed * (formatter->TotalTracks() - formatter->tracksDone) / formatter->tracksDone
                : 0;
        box_->SetLine(5, Format(Text::FormatTimes, Clock(elapsed), Clock(left)));
    }

    void Close() { box_.reset(); }

    core::TTickTimer started_ = core::NewTimer(0);

    TDiskFormatter* formatter = nullptr;

    bool StopRequested() override {
        if (!box_ || !box_->CheckCancel()) return false;
        return MessageBoxId(Text::FormatAskContinue, {}, {BoxKind::Confirmation, kYesNo}) != Cmd::Yes;
    }

    bool ConfirmOverwrite(const std::vector<std::string>& files) override {
        std::string shown;
        for (std::size_t i = 0; i < std::min(files.size(), kFilesShown); ++i) {
            if (!shown.empty()) shown += "  ";
            shown += TrimCopy(files[i]);
        }
        if (files.size() > kFilesShown)
            shown += ' ' + Format(Text::FormatMoreFiles, IntToStr(files.size() - kFilesShown));
        return MessageBoxId(Text::FormatFoundFiles, {letter_, shown}, {BoxKind::Warning, kYesNo}) != Cmd::Yes;
    }

    void NoteDosFallback() override {}

private:
    std::string letter_;
    std::unique_ptr<TProgressBox> box_;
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
            const Dlg::FormatUserTypeData& user = UserType();
            ShowError(Text::FormatTooLarge, IntToStr(user.cylinders), IntToStr(user.heads), IntToStr(user.sectors));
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
    const Dlg::FormatUserTypeData& user = UserType();
    const FormatGeometry geometry =
        IsUserType(settings) ? FormatGeometry{user.cylinders, user.sectors, user.heads, user.cluster, user.root}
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
    TFormatSession session(std::string(1, letter));
    const auto mode = static_cast<FormatMode>(settings.mode);
    TDiskFormatter formatter =
        IsUserType(settings)
            ? TDiskFormatter(session, letter, geometry, mode, settings.label)
            : TDiskFormatter(session, letter, static_cast<int>(settings.type) + 1, mode, settings.label);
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

}  // namespace

void FormatDisk() {
    Dlg::FormatDiskData& settings = LastSettings();
    for (;;) {
        const CommandId answer = ExecResource(Dlg::FormatDisk, settings);
        if (answer == Cmd::Ok) break;
        if (answer != Cmd::Yes) return;
        Dlg::FormatUserTypeData user = UserType();
        if (ExecResource(Dlg::FormatUserType, user) == Cmd::Ok) {
            UserType() = user;
            settings.type = Dlg::FormatDiskData::Type::User;
        }
    }
    const char letter = settings.drive == Dlg::FormatDiskData::Drive::A ? 'A' : 'B';
    while (FormatOne(settings, letter)) {
    }
}

}  // namespace disktools
