/*
 * Puts the transfer driver's questions and reports into the program's windows, and registers the
 * one driver that uses them. The driver opens the status box, fills its lines while the protocol
 * runs, asks it for a cancel and closes it again; status_ holds a box only between opening and
 * closing. The menu and the dialogs are separate from that box and run before it opens. At the
 * end, TTerminalTransfers joins these windows to the driver, supplies the current settings and
 * wraps each request in the busy state and the closing sound.
 */
#include "comm/transfer/transfer_windows.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include "app/settings/terminal_settings.h"
#include "comm/modem/modem_settings.h"
#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/text/strings.h"
#include "core/time/tick_timer.h"
#include "fileops/job/done_sound.h"
#include "fileops/job/failure_text.h"
#include "panels/drives/drive.h"
#include "resources/app/palettes.h"
#include "resources/comm/transfer.h"
#include "resources/tui/commands.h"
#include "tui/files/file_dialog.h"
#include "tui/menus/menu_box.h"
#include "tui/program/desktop.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/progress/progress_box.h"
#include "tui/resources/strings.h"

namespace comm {

using namespace core;
using namespace tui;

namespace {

// Both file dialogs pass this id, so uploads and downloads share one history of names.
constexpr HistoryId kFileHistory = 100;
constexpr TRect kStatusBounds{1, 1, 40, 13};
constexpr TRect kMenuBounds{1, 1, 20, 4};
constexpr std::int64_t kSoundAfterSeconds = 30;
constexpr int kBoxBorders = 4;  // the frame and a blank inside it, on both sides

// The lines of the status window.
enum StatusLine : int { ProtocolLine = 0, FileLine = 2, BytesLine = 3, GaugeLine = 4, ErrorsLine = 5 };

struct ProtocolItem {
    TextId text;
    ProtocolChoice choice;
};
// The position in this array is the menu answer less kFirstProtocolAnswer, so the order here is
// the order of the menu. Each choice stands beside its text, so entries can move without a change
// in ChooseProtocol.
constexpr std::array kProtocolItems{
    ProtocolItem{Text::ProtocolZmodem, ProtocolChoice::Zmodem},
    ProtocolItem{Text::ProtocolYmodem, ProtocolChoice::Ymodem},
    ProtocolItem{Text::ProtocolYmodemG, ProtocolChoice::YmodemG},
    ProtocolItem{Text::ProtocolXmodem, ProtocolChoice::Xmodem},
    ProtocolItem{Text::ProtocolXmodem1K, ProtocolChoice::Xmodem1K},
    ProtocolItem{Text::ProtocolXmodemG, ProtocolChoice::XmodemG},
    ProtocolItem{Text::ProtocolKermit, ProtocolChoice::Kermit},
};
// Menu answers start here, so that closing the menu (an answer below) chooses nothing.
constexpr std::size_t kFirstProtocolAnswer = 1001;

std::string MaskIn(const std::string& dir) {
    if (dir.empty()) return "*.*";
    return dir.back() == '\\' ? dir + "*.*" : dir + "\\*.*";
}

}  // namespace

TTransferWindows::TTransferWindows(std::function<std::string()> downloadDir) : downloadDir_(std::move(downloadDir)) {}

// Defined here because the header only declares TProgressBox, and unique_ptr needs the whole type
// to delete it.
TTransferWindows::~TTransferWindows() = default;

std::optional<ProtocolChoice> TTransferWindows::ChooseProtocol() {
    TMenu menu;
    for (std::size_t i = 0; i < kProtocolItems.size(); ++i)
        menu.NewItem(GetString(kProtocolItems[i].text), static_cast<CommandId>(kFirstProtocolAnswer + i),
                     Help::Transfers);
    TMenuBox box(kMenuBounds, menu);
    // Must come before the move, which centres the box by its final size.
    box.SizeToItems();
    if (TProgram* program = Application())
        box.MoveTo((program->size.x - box.size.x) / 2, (program->size.y - box.size.y) / 2);
    // Subtracted as signed numbers: an answer below 1001 becomes negative, where an unsigned
    // difference would wrap to a large index. The answer 1003 gives index 2, YmodemG.
    const int answer = static_cast<int>(Application()->ExecView(box)) - static_cast<int>(kFirstProtocolAnswer);
    if (answer < 0 || answer >= std::ssize(kProtocolItems)) return std::nullopt;
    return kProtocolItems[static_cast<std::size_t>(answer)].choice;
}

// The directory is asked for at each call, so the dialog starts from the current setting.
std::string TTransferWindows::AskReceiveName() {
    return ExecFileDialog(MaskIn(downloadDir_()), GetString(Text::ReceiveAsTitle), GetString(Text::FileNameLabel),
                          kSaveFileButtons, kFileHistory);
}

std::string TTransferWindows::AskSendFile() {
    return ExecFileDialog("*.*", GetString(Text::UploadFileTitle), GetString(Text::FileNameLabel), kOpenFileButtons,
                          kFileHistory);
}

void TTransferWindows::OpenStatus(bool receiving) {
    status_ =
        std::make_unique<TProgressBox>(kStatusBounds, GetString(receiving ? Text::DownloadTitle : Text::UploadTitle));
    status_->helpCtx = Help::Transfers;
    // Stands on the file's line until the first ShowStatus puts the name there.
    status_->SetLine(FileLine, GetString(Text::TransferEscToStop));
    status_->Open();
    // Selected, so that F1 meanwhile explains the transfer and not the terminal behind it.
    status_->options.Set(Option::Selectable);
    // Comes after the option is set, since a view that is not selectable does not take the focus.
    status_->Focus();
}

// The box centres each line, so lines of one width start in one column: the labels, their colons and the values
// line up, and the gauge below them. A line that the screen cannot hold is not padded further.
void TTransferWindows::ShowStatus(const TransferStatusText& text) {
    // Without an open box there is nothing to write to.
    if (!status_) return;
    const std::array<std::pair<int, const std::string*>, 5> lines{{{ProtocolLine, &text.protocol},
                                                                   {FileLine, &text.file},
                                                                   {BytesLine, &text.bytes},
                                                                   {GaugeLine, &text.gauge},
                                                                   {ErrorsLine, &text.errors}}};
    // The longest of the five lines sets the width: with lines of 30 and 22 characters both are
    // padded to 30.
    std::size_t width = 0;
    for (const auto& [index, line] : lines) width = std::max(width, line->size());
    // A desktop narrower than the borders would give a negative number, which becomes huge as a
    // size_t, so it is raised to 0 first.
    if (const TGroup* desktop = Desktop())
        width = std::min<std::size_t>(width, std::max(desktop->size.x - kBoxBorders, 0));
    for (const auto& [index, line] : lines) status_->SetLine(index, PadRight(*line, static_cast<int>(width)));
    // The time stands in the frame, so it takes no part in the common width.
    status_->SetBottomTitle(text.timeLeft);
}

// Answers false when no box is open.
bool TTransferWindows::CancelRequested() { return status_ && status_->CheckCancel(); }

void TTransferWindows::CloseStatus() { status_.reset(); }

// The message goes in as an argument and not as the format, because it may hold file names, in
// which a percent sign is an ordinary character.
void TTransferWindows::ShowResult(const std::string& message) { MessageBoxStr("%s", {message}, kErrorBox); }

// Only Yes permits the replacement; closing the box counts as no.
bool TTransferWindows::ConfirmReplace(const std::string& path) {
    return MessageBoxId(Text::ReceiveReplaceQuestion, {fileops::ShownName(path)}, kConfirmationBox) == Cmd::Yes;
}

void TTransferWindows::ShowNotice(const std::string& message) { MessageBoxStr("%s", {message}, kInformationBox); }

// Paths are expanded before their directories are taken, so a relative and a full path to one
// place match. The set then has each directory reread once, however many files went there.
void TTransferWindows::FilesReceived(const std::vector<std::string>& paths) {
    std::set<std::string> directories;
    for (const std::string& path : paths) directories.insert(core::GetDirPart(core::FExpandEx(path)));
    for (const std::string& directory : directories) panels::RereadPanelsForPath(directory);
}

namespace {

// The one driver of the program, from the first registration to the exit.
class TTerminalTransfers : public TTransferDriver {
public:
    // The base is built before windows_ and may only keep the reference. Settings is static, so it
    // can be passed before the object is complete.
    TTerminalTransfers() : TTransferDriver(windows_, Settings) {}

    void Download(TPort& port) override {
        // The qualified name is needed: a plain Download would call this override again without
        // end.
        Timed([&] { TTransferDriver::Download(port); });
    }
    void Upload(TPort& port) override {
        Timed([&] { TTransferDriver::Upload(port); });
    }
    void ZmodemAutoDownload(TPort& port) override {
        Timed([&] { TTransferDriver::ZmodemAutoDownload(port); });
    }

private:
    static TransferSettings Settings() {
        return {.downloadDir = GetModemSettings().downloadDir,
                .abortOnCarrierLoss = app::GetTerminalSettings().termFlags.Has(app::TermFlag::AbortOnLostCarrier)};
    }

    // No screen saver starts during a transfer, and a long one ends with the sound of a finished job.
    template <class Work>
    void Timed(Work work) {
        // Declared first, so it is released last, after the sound.
        const BusyScope busy;
        // Starts before the work, which includes the menu and the dialogs, so the time the user
        // spends there counts too.
        const TTickTimer since = NewTimer(0);
        work();
        fileops::PlayDoneSoundAfter(since, kSoundAfterSeconds);
    }

    TTransferWindows windows_{[] { return GetModemSettings().downloadDir; }};
};

}  // namespace

void RegisterTransfers() {
    // Created at the first call and not deleted, so the registered pointer stays good until the
    // program ends. Later calls register the same object again.
    static TTerminalTransfers& transfers = *new TTerminalTransfers;
    RegisterTransferService(&transfers);
}

}  // namespace comm
