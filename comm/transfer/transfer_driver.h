#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comm/terminal/transfers.h"
#include "comm/transfer/protocol.h"

namespace comm {

// The protocols that the terminal offers, in the order of its menu.
enum class ProtocolChoice : std::uint8_t { Zmodem, Ymodem, YmodemG, Xmodem, Xmodem1K, XmodemG, Kermit };

std::unique_ptr<TProtocol> MakeProtocol(ProtocolChoice choice, TPort& port);

// What the status window shows of a transfer.
struct TransferFigures {
    ProtocolKind kind = ProtocolKind::Xmodem;
    std::string fileName;
    std::int64_t done = 0;
    std::int64_t total = 0;
    std::int64_t resumeOffset = 0;
    std::uint32_t elapsedTicks = 0;
    std::uint16_t errors = 0;
};
TransferFigures FiguresOf(const TProtocol& protocol);

struct TransferStatusText {
    std::string protocol;
    std::string file;
    std::string bytes;
    std::string gauge;
    std::string errors;
    std::string timeLeft;
};
TransferStatusText FormatTransferStatus(const TransferFigures& figures, bool receiving, int gaugeWidth);

// What a transfer that ended with `status` tells the user; none for success and for a cancel of their own.
std::optional<std::string> TransferResultText(std::uint16_t status);

// The report of the files that a transfer passed over, one a line, with the reason for each; none when there are
// none. The list is long only up to `shown` files, and then says how many more there were.
std::optional<std::string> SkippedFilesText(const std::vector<SkippedFile>& skipped, std::size_t shown = 8);

// How the driver asks and shows: the terminal's windows, or a test's script.
class TTransferUi {
public:
    virtual ~TTransferUi() = default;
    virtual std::optional<ProtocolChoice> ChooseProtocol() = 0;
    // The DOS path that an Xmodem download goes to, or the file to send; empty when the user declined.
    virtual std::string AskReceiveName() = 0;
    virtual std::string AskSendFile() = 0;
    // Whether an Xmodem download may replace the file that the user named, which exists.
    virtual bool ConfirmReplace(const std::string& /*path*/) { return false; }
    virtual void OpenStatus(bool receiving) = 0;
    virtual void ShowStatus(const TransferStatusText& text) = 0;
    // Handles what the user did meanwhile; true when they asked to stop.
    virtual bool CancelRequested() = 0;
    virtual void CloseStatus() = 0;
    virtual void ShowResult(const std::string& message) = 0;
    // What is worth knowing about a transfer that did not fail.
    virtual void ShowNotice(const std::string& message) { ShowResult(message); }
    // After a download, the paths of the files that it wrote, so that what shows their directories can show them.
    virtual void FilesReceived(const std::vector<std::string>& /*paths*/) {}
};

struct TransferSettings {
    std::string downloadDir;  // empty: the current directory
    bool abortOnCarrierLoss = false;
};

// Runs the terminal's downloads and uploads: chooses the protocol, puts its abort test in the port, shows the
// status, and tells the user how a transfer failed. One transfer runs at a time.
class TTransferDriver : public TransferService {
public:
    TTransferDriver(TTransferUi& ui, std::function<TransferSettings()> settings);

    void Download(TPort& port) override;
    void Upload(TPort& port) override;
    void ZmodemAutoDownload(TPort& port) override;
    bool Running() const override { return running_; }

    // The status of the last transfer.
    std::uint16_t LastStatus() const { return lastStatus_; }

private:
    class Sink;
    void Run(TPort& port, TProtocol& protocol, bool receiving);

    TTransferUi& ui_;
    std::function<TransferSettings()> settings_;
    bool running_ = false;
    std::uint16_t lastStatus_ = Status::Ok;
};

}  // namespace comm
