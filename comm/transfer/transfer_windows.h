#pragma once

#include <memory>
#include <string>

#include "comm/transfer/transfer_driver.h"

namespace tui {
class TProgressBox;
}

namespace comm {

// The terminal's windows of a transfer: the protocol menu, the file dialogs, the status window with its gauge and
// Cancel button, and the box that says why a transfer failed.
class TTransferWindows : public TTransferUi {
public:
    // `downloadDir` is where the Xmodem name dialog starts.
    explicit TTransferWindows(std::function<std::string()> downloadDir);
    ~TTransferWindows() override;

    std::optional<ProtocolChoice> ChooseProtocol() override;
    std::string AskReceiveName() override;
    std::string AskSendFile() override;
    void OpenStatus(bool receiving) override;
    void ShowStatus(const TransferStatusText& text) override;
    bool CancelRequested() override;
    void CloseStatus() override;
    void ShowResult(const std::string& message) override;
    void ShowNotice(const std::string& message) override;
    bool ConfirmReplace(const std::string& path) override;
    void FilesReceived(const std::vector<std::string>& paths) override;

private:
    std::function<std::string()> downloadDir_;
    std::unique_ptr<tui::TProgressBox> status_;
};

// The driver with these windows, registered for the terminal, and taking the modem and terminal settings.
void RegisterTransfers();

}  // namespace comm
