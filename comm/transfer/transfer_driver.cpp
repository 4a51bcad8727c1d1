/*
 * Takes a transfer from the user's choices to the closing message. Download, Upload and
 * ZmodemAutoDownload collect the answers, build and set up a protocol object and hand it to Run,
 * which does not return until the protocol has finished. Meanwhile the protocol calls back on two
 * paths: the sink turns its figures into window text, and the port's abort function polls the user
 * and the carrier. Both paths share the sink's cancel flag. The text functions keep no state and
 * work from the values they are given, while running_ turns away a second request that comes in
 * during a transfer.
 */
#include "comm/transfer/transfer_driver.h"

#include <algorithm>

#include "comm/transfer/kermit.h"
#include "comm/transfer/xmodem.h"
#include "comm/transfer/ymodem.h"
#include "comm/transfer/zmodem.h"
#include "core/files/files.h"
#include "core/text/numbers.h"
#include "resources/comm/transfer.h"
#include "tui/resources/strings.h"
#include "tui/text/format.h"

namespace comm {
namespace {

using tui::GetString;

constexpr char kGaugeDone = '\xDB';
constexpr char kGaugeLeft = '\xB1';
// Two seconds at the 18 ticks a second that the CPS figure counts with. The abort function looks
// at the carrier only when this time has run out.
constexpr std::uint32_t kCarrierTestTicks = 36;
// A message box begins a new line at a CR, as the texts' own "\n" does.
constexpr char kLineBreak = '\r';
// Two breaks leave one blank line between the parts of a report. The parentheses matter: braces
// would make a string of the two characters 2 and CR.
const std::string kParagraph(2, kLineBreak);

// Pads to two places, so 7 gives "07". The callers pass remainders from 0 to 59.
std::string TwoDigits(std::int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Fills the first "%s" only. A text without one comes back unchanged, so a reason need not show
// the status number.
std::string Replace(std::string text, const std::string& value) {
    if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, value);
    return text;
}

}  // namespace

// The caller owns the result. A value without a case gives nullptr, and Download and Upload use
// the result untested, so a new choice needs its case here.
std::unique_ptr<TProtocol> MakeProtocol(ProtocolChoice choice, TPort& port) {
    switch (choice) {
        case ProtocolChoice::Zmodem: {
            auto zmodem = std::make_unique<TZmodemProtocol>(port);
            // This serves downloads: Upload turns resuming off again before it sends.
            zmodem->SetResume(true);
            return zmodem;
        }
        case ProtocolChoice::Ymodem: return std::make_unique<TYmodemProtocol>(port, true, false);
        case ProtocolChoice::YmodemG: return std::make_unique<TYmodemProtocol>(port, true, true);
        case ProtocolChoice::Xmodem: return std::make_unique<TXmodemProtocol>(port, false, false);
        case ProtocolChoice::Xmodem1K: return std::make_unique<TXmodemProtocol>(port, true, false);
        // The flags are use1K and gMode. Long blocks need not be asked for here, because the
        // constructor turns them on itself for gMode.
        case ProtocolChoice::XmodemG: return std::make_unique<TXmodemProtocol>(port, false, true);
        case ProtocolChoice::Kermit: return std::make_unique<TKermitProtocol>(port);
    }
    return nullptr;
}

TransferFigures FiguresOf(const TProtocol& protocol) {
    return {.kind = protocol.GetProtocolKind(),
            .fileName = protocol.GetFileName(),
            .done = protocol.GetBytesDone(),
            .total = protocol.GetFileSize(),
            .resumeOffset = protocol.GetResumeOffset(),
            .elapsedTicks = protocol.GetElapsedTicks(),
            .errors = protocol.GetTotalErrors()};
}

// Example with done 3000, total 10000, resumeOffset 1000, 180 ticks and a gauge of 36: 3000 * 36 /
// 10000 is cut to 10 filled and 26 empty places; 2000 fresh bytes * 18 / 180 ticks is 200 CPS; the
// 7000 bytes left take 35 seconds, shown as 00:35.
TransferStatusText FormatTransferStatus(const TransferFigures& figures, bool receiving, int gaugeWidth) {
    TransferStatusText text;
    const std::int64_t done = std::max<std::int64_t>(0, figures.done);
    // An unknown size counts as 1, which keeps the division below from dividing by zero. The gauge
    // is then empty at zero bytes and full from the first byte on.
    const std::int64_t total = figures.total > 0 ? figures.total : 1;
    text.protocol = GetString(Text::TransferProtocol) + std::string(ProtocolName(figures.kind));
    text.file = GetString(Text::TransferFile) + figures.fileName;
    text.bytes = GetString(receiving ? Text::TransferReceived : Text::TransferSent) + core::FormatSize(done) +
                 GetString(Text::TransferSizeOf) + core::FormatSize(figures.total);
    // A negative width would turn into a huge length when it is cast to size_t for the gauge
    // string.
    const int width = std::max(gaugeWidth, 0);
    // Long double, so that no size overflows the product.
    const auto filled = static_cast<int>(static_cast<long double>(std::min(done, total)) * width / total);
    // Because done was limited to total, filled is at most width, and width - filled cannot go
    // negative.
    text.gauge = std::string(static_cast<std::size_t>(filled), kGaugeDone) +
                 std::string(static_cast<std::size_t>(width - filled), kGaugeLeft);
    // Bytes that were there before a resume took no time in this transfer, so they would inflate
    // the rate.
    const std::int64_t fresh = done - figures.resumeOffset;
    const std::int64_t cps = figures.elapsedTicks > 0 && fresh > 0 ? fresh * 18 / figures.elapsedTicks : 0;
    text.errors = GetString(Text::TransferErrors) + std::to_string(figures.errors) + ",  CPS : " + std::to_string(cps);
    // Without a rate yet, or with all bytes done, this is 0 and the window shows 00:00.
    const std::int64_t left = cps > 0 && total > done ? (total - done) / cps : 0;
    std::string time = TwoDigits(left % 3600 / 60) + ":" + TwoDigits(left % 60);
    // Minutes were taken from the remainder of the hour, so the hours only go in front: 3725
    // seconds give 02:05 and then 1:02:05.
    if (left >= 3600) time = std::to_string(left / 3600) + ":" + time;
    text.timeLeft = GetString(Text::TransferTimeLeft) + time;
    return text;
}

std::optional<std::string> TransferResultText(std::uint16_t status) {
    if (status == Status::Ok || status == Status::TransferCancelled || status == Status::UserAbort) return std::nullopt;
    // Stays as it is for codes of 1000 and more that have no case below.
    tui::TextId reason = Text::TransferOtherError;
    switch (status) {
        case Status::TimedOut:
        case Status::NoResponse: reason = Text::TransferNoAnswer; break;
        case Status::ReceiverCancelled: reason = Text::TransferRemoteCancelled; break;
        case Status::BufferFull: reason = Text::TransferLineStuck; break;
        case Status::FileExists: reason = Text::TransferFileExists; break;
        case Status::FileTooLarge: reason = Text::TransferFileTooLarge; break;
        case Status::UnsafeName: reason = Text::TransferUnsafeName; break;
        // DOS error codes arrive in the same 16-bit status as the protocol's own codes, so both
        // kinds stand here as case labels.
        case static_cast<std::uint16_t>(host::DosError::DiskFull): reason = Text::TransferDiskFull; break;
        case static_cast<std::uint16_t>(host::DosError::NameTooLong): reason = Text::TransferNameTooLong; break;
        case Status::WrongLength: reason = Text::TransferWrongLength; break;
        case Status::TooManyErrors:
        case Status::TooManyDataErrors:
        case Status::SubpacketTooLong:
        case Status::BlockOutOfSequence: reason = Text::TransferTooManyErrors; break;
        case Status::NothingToSend:
        case Status::NoFileMask: reason = Text::TransferNothingSent; break;
        default:
            // Low codes without a case of their own read as disk errors: 103, NotOpen, gets the
            // disk text, while 9903, DuplicateBlock, keeps the general one.
            if (status < 1000) reason = Text::TransferDiskError;
    }
    return GetString(Text::TransferFailed) + Replace(GetString(reason), std::to_string(status));
}

std::optional<std::string> SkippedFilesText(const std::vector<SkippedFile>& skipped, std::size_t shown) {
    if (skipped.empty()) return std::nullopt;
    std::string text = GetString(Text::TransferPassedOver);
    for (std::size_t i = 0; i < skipped.size() && i < shown; ++i) {
        const SkippedFile& file = skipped[i];
        text += kLineBreak;
        switch (file.reason) {
            case Status::FileExists:
            case Status::SkippedByRules: text += tui::Format(Text::SkipFileExists, file.name); break;
            case Status::UnsafeName: text += tui::Format(Text::SkipUnsafeName, file.name); break;
            case static_cast<std::uint16_t>(host::DosError::InvalidName):
            case static_cast<std::uint16_t>(host::DosError::NameTooLong):
                text += tui::Format(Text::SkipNameTooLong, file.name);
                break;
            case Status::FileRefused: text += tui::Format(Text::SkipRefused, file.name); break;
            case Status::FileSkipped: text += tui::Format(Text::SkipByOtherSide, file.name); break;
            default: text += tui::Format(Text::SkipOther, file.name, std::to_string(file.reason));
        }
    }
    // With 10 files and `shown` at 8, eight lines are followed by one that counts the other 2.
    if (skipped.size() > shown) text += kLineBreak + tui::Format(Text::TransferPassedOverMore, skipped.size() - shown);
    return text;
}

// Shows the protocol's figures, and hears the user's Cancel even while the protocol only reports.
class TTransferDriver::Sink : public TTransferSink {
public:
    Sink(TTransferUi& ui, bool receiving) : ui_(ui), receiving_(receiving) {}

    // Runs inside the protocol's Receive or Transmit. It stops nothing itself: it sets the flag
    // that Run's abort function returns.
    void UpdateStatus(const TProtocol& protocol, bool /*starting*/, bool /*ending*/) override {
        ui_.ShowStatus(FormatTransferStatus(FiguresOf(protocol), receiving_, kGaugeWidth));
        // The flag is set and not cleared again, so a later poll that answers false cannot undo a
        // cancel.
        if (ui_.CancelRequested()) cancelled = true;
    }

    static constexpr int kGaugeWidth = 36;
    bool cancelled = false;

private:
    TTransferUi& ui_;
    bool receiving_;
};

// Only stores its arguments, and must not call `ui` here: TTerminalTransfers passes a member that
// is constructed after this base. The settings come as a function so that each transfer reads
// their current values.
TTransferDriver::TTransferDriver(TTransferUi& ui, std::function<TransferSettings()> settings)
    : ui_(ui), settings_(std::move(settings)) {}

// Expects a protocol that already has its files, directory and rules. What is lent to the port and
// the protocol here points at locals of this call, so both must be taken back before it returns.
void TTransferDriver::Run(TPort& port, TProtocol& protocol, bool receiving) {
    running_ = true;
    // Read once, so the carrier rule stays the same for this whole transfer even if the setting
    // changes meanwhile.
    const TransferSettings settings = settings_();
    Sink sink(ui_, receiving);
    protocol.SetSink(&sink);
    ui_.OpenStatus(receiving);
    auto savedAbort = port.Rec()->AbortFunc;
    TCommTimer carrierTimer;
    CommTimerStart(carrierTimer, kCarrierTestTicks);
    bool carrierLost = false;
    // Captures the sink, the timer and carrierLost by reference. Between two carrier tests the
    // last result stands.
    port.SetAbortFunc([&] {
        if (CommTimerExpired(carrierTimer)) {
            carrierLost = settings.abortOnCarrierLoss && !port.CarrierDetected();
            CommTimerStart(carrierTimer, kCarrierTestTicks);
        }
        // Once the user has cancelled, the windows are not asked again.
        if (!sink.cancelled && ui_.CancelRequested()) sink.cancelled = true;
        return sink.cancelled || carrierLost;
    });
    if (receiving) {
        protocol.Receive();
    } else {
        protocol.Transmit();
    }
    // The status is shared with the port code, so it is taken before any other call can overwrite
    // it.
    lastStatus_ = CommStatus();
    port.SetAbortFunc(std::move(savedAbort));
    ui_.CloseStatus();
    protocol.SetSink(nullptr);
    // From here on Running() answers false, although the messages below are still to be shown.
    running_ = false;
    // Does not depend on the status: a batch that failed or was cancelled may have stored some
    // files before that.
    if (receiving && !protocol.ReceivedFiles().empty()) ui_.FilesReceived(protocol.ReceivedFiles());
    // The report joins three lists, of files passed over, stored under another name and kept in
    // part. The separator goes in only when there is text before it, so a report does not start
    // with blank lines.
    std::optional<std::string> report = SkippedFilesText(protocol.SkippedFiles());
    for (const TProtocol::StoredAside& file : protocol.StoredAsideFiles()) {
        const std::string line = tui::Format(Text::TransferStoredAside, file.name, file.storedAs);
        report = report ? *report + kParagraph + line : line;
    }
    for (const TProtocol::KeptPartial& part : protocol.KeptPartials()) {
        const std::string line = tui::Format(Text::TransferPartKept, part.name, part.partName);
        report = report ? *report + kParagraph + line : line;
    }
    // A cancel by the user needs no failure text. A lost carrier comes first, though: it is
    // reported as NoResponse even if the user cancelled as well, while lastStatus_ keeps the
    // protocol's own code.
    const std::optional<std::string> failure = sink.cancelled && !carrierLost
                                                   ? std::nullopt
                                                   : TransferResultText(carrierLost ? Status::NoResponse : lastStatus_);
    // Failure and report share one box, the failure first. ShowNotice is for a report without a
    // failure.
    if (failure) {
        ui_.ShowResult(report ? *failure + kParagraph + *report : *failure);
    } else if (report) {
        ui_.ShowNotice(*report);
    }
}

// Any question the user declines ends the call before Run, so the protocol has not started yet.
void TTransferDriver::Download(TPort& port) {
    if (running_) return;
    const std::optional<ProtocolChoice> choice = ui_.ChooseProtocol();
    if (!choice) return;
    auto protocol = MakeProtocol(*choice, port);
    const TransferSettings settings = settings_();
    if (!settings.downloadDir.empty()) protocol->SetDestDir(settings.downloadDir);
    if (*choice == ProtocolChoice::Xmodem || *choice == ProtocolChoice::Xmodem1K ||
        *choice == ProtocolChoice::XmodemG) {
        // Xmodem carries no name: the user gives the one to write, which is written as given.
        const std::string name = ui_.AskReceiveName();
        // An empty name means that the user declined. Passed on, it would make the receiver end
        // with NoFileName.
        if (name.empty()) return;
        protocol->SetFileName(name);
        // The old file stays until the new one is whole, and no other kind of entry is ever replaced.
        if (auto there = core::GetFileInfo(protocol->GetFilePath(), host::Links::Keep);
            there && there->kind == host::FileKind::Regular) {
            // A UI that does not override ConfirmReplace answers no, so the download is dropped.
            // The Overwrite rule is set only after a yes for a regular file; in other cases the
            // protocol's own rule stays.
            if (!ui_.ConfirmReplace(protocol->GetFilePath())) return;
            protocol->SetExistingFileRule(ExistingFileRule::Overwrite);
        }
    } else if (*choice == ProtocolChoice::Zmodem) {
        static_cast<TZmodemProtocol&>(*protocol).SetFileOptions(true, false, 2);
    }
    Run(port, *protocol, true);
}

void TTransferDriver::Upload(TPort& port) {
    if (running_) return;
    const std::string file = ui_.AskSendFile();
    if (file.empty()) return;
    const std::optional<ProtocolChoice> choice = ui_.ChooseProtocol();
    if (!choice) return;
    auto protocol = MakeProtocol(*choice, port);
    // Asking a peer to resume would make it append to any shorter file of that name that it has.
    if (*choice == ProtocolChoice::Zmodem) static_cast<TZmodemProtocol&>(*protocol).SetResume(false);
    protocol->AddFileToSend(file);
    Run(port, *protocol, false);
}

// Asks the user nothing. Unlike Download, it turns long blocks on and leaves the file options as
// the protocol has them.
void TTransferDriver::ZmodemAutoDownload(TPort& port) {
    if (running_) return;
    auto zmodem = std::make_unique<TZmodemProtocol>(port);
    zmodem->SetResume(true);
    zmodem->SetLongBlocks(true);
    const TransferSettings settings = settings_();
    if (!settings.downloadDir.empty()) zmodem->SetDestDir(settings.downloadDir);
    Run(port, *zmodem, true);
}

}  // namespace comm
