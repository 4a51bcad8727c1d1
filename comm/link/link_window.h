#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "comm/link/link_client.h"
#include "comm/port/comm_timers.h"

namespace tui {
class TProgressBox;
}

namespace comm {

// Opens the link window on the modem's port, or brings it forward.
void OpenLinkWindow();
// The session of the open link window; null while there is none.
LinkSession* ActiveLinkSession();
void RegisterLinkWindow();

// The rate shown during a transfer: none in its first 50 ticks, when it would say little.
std::string LinkCpsText(std::uint64_t done, std::uint64_t elapsedTicks);

// The window side of a requesting operation: a progress box, the inactivity time-out of 60 seconds, the abort
// question and the peer's errors.
class LinkOperation final : public LinkWaiter {
public:
    // A short request (a listing, the drive information) shows no box: it looks only for an Esc, and keys typed
    // meanwhile are kept for what follows. The box still comes when the link must first be waited for.
    enum class Shown : std::uint8_t { Box, Quiet };

    explicit LinkOperation(std::string_view title, Shown shown = Shown::Box);
    ~LinkOperation() override;

    // Offers to wait until the link is established; false when the user gave up.
    bool WaitForConnection();
    bool Idle() override;
    void Active() override;
    bool TimedOutOrAborted() override;
    void Stage(LinkStage stage, std::string_view name) override;
    void Progress(std::uint64_t done, std::uint64_t total) override;
    void Skipped(LinkSkip why, std::string_view name) override;
    void PeerError(std::uint16_t status) override;

    LinkClient& Client() { return client_; }
    // Whether the operation ended because the other computer stopped answering, not at the user's word.
    bool TimedOut() const { return timedOut_; }

private:
    tui::TProgressBox& Box();

    LinkSession& session_;
    LinkClient client_;
    std::string title_;
    std::unique_ptr<tui::TProgressBox> box_;
    TCommTimer nextEscCheck_;
    TCommTimer inactivity_;
    TCommTimer display_;
    TCommTimer transfer_;
    bool aborted_ = false;
    bool timedOut_ = false;
};

}  // namespace comm
