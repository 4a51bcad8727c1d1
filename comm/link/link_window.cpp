#include "comm/link/link_window.h"

#include <string>

#include "comm/modem/modem.h"
#include "comm/port/interrupts.h"
#include "comm/port/port.h"
#include "core/text/numbers.h"
#include "host/clock.h"
#include "resources/app/commands.h"
#include "resources/comm/link.h"
#include "resources/comm/transfer.h"
#include "resources/tui/commands.h"
#include "tui/dialogs/dialog.h"
#include "tui/dialogs/static_text.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/progress/progress_box.h"
#include "tui/resources/strings.h"
#include "tui/views/updates.h"

namespace comm {

using namespace core;
using namespace tui;

namespace {

constexpr std::uint32_t kRedrawTicks = 5;
constexpr std::uint32_t kInactivitySeconds = 60;
constexpr std::uint32_t kSteadyTicks = 20;
constexpr std::uint32_t kDisplayTicks = 6;
constexpr std::size_t kStatusWidth = 36;

class TLinkWindow;
TLinkWindow* theWindow = nullptr;

std::string Centred(std::string text) {
    if (text.size() > kStatusWidth) text.resize(kStatusWidth);
    const std::size_t left = (kStatusWidth - text.size()) / 2;
    return std::string(left, ' ') + text;
}

std::string Formatted(TextId id, std::string_view a, std::string_view b = {}) {
    std::string s = GetString(id);
    for (std::string_view arg : {a, b}) {
        const auto at = s.find("%s");
        if (at == std::string::npos) break;
        s.replace(at, 2, arg);
    }
    return s;
}

// The window that keeps the link running: while it is open this computer serves the other one's requests.
class TLinkWindow final : public TDialog {
public:
    TLinkWindow(std::unique_ptr<LinkLine> line, std::unique_ptr<LinkSession> session)
        : TDialog(TRect(1, 2, 39, 9), GetString(Text::LinkTitle)),
          line_(std::move(line)),
          session_(std::move(session)) {
        helpCtx = Help::LinkWindow;
        status_ = Insert(std::make_unique<TStaticText>(TRect(1, 1, 37, 6), ""));
        updateInterval = 1;
        RegisterUpdateView(this);
        theWindow = this;
        Refresh();
    }
    ~TLinkWindow() override {
        UnregisterUpdateView(this);
        session_.reset();
        if (theWindow == this) theWindow = nullptr;
    }

    LinkSession& Session() { return *session_; }

    void PeriodicUpdate() override {
        ServicePorts();
        const bool up = session_->Idle();
        if (up && !wasUp_) established_ = true;
        wasUp_ = up;
        if (CommTimerExpired(redraw_)) Refresh();
    }

    bool Valid(CommandId command) override {
        if (confirmed_) return true;
        const bool asks = (command == Cmd::Close || command == Cmd::Cancel) ||
                          (command == Cmd::Quit && session_->Packets().IsConnected());
        if (!asks) return TDialog::Valid(command);
        confirmed_ = MessageBoxId(Text::LinkCloseQuestion, {}, kConfirmationBox) == Cmd::Yes;
        return confirmed_;
    }

private:
    void Refresh() {
        CommTimerStart(redraw_, kRedrawTicks);
        std::string line;
        if (TPort* port = ModemPort()) {
            std::uint32_t baud = 0;
            std::uint8_t parity = 0, data = 0, stop = 0;
            port->GetLine(baud, parity, data, stop, false);
            line = "COM" + std::to_string(port->GetComNumber() + 1) + " " + std::to_string(baud) + "/" +
                   std::to_string(data) + std::string(1, "NOEMS"[parity % 5]) + std::to_string(stop);
        }
        const bool up = session_->Packets().IsConnected();
        if (up) {
            line += "/SREJ2." + std::to_string(session_->Packets().BlockSize());
            if (session_->LongNames()) line += "/LFN";
        }
        const std::string job = session_->JobFile();
        const std::string name = job.substr(job.rfind('\\') + 1);
        std::string state = !up ? GetString(Text::LinkWaiting)
                            : job.empty()
                                ? GetString(Text::LinkIdleText)
                                : Formatted(session_->JobWrites() ? Text::LinkReceiving : Text::LinkSending, name);
        std::string counts = Formatted(Text::LinkCounts, std::to_string(session_->Packets().ErrorCount()),
                                       FormatLongSize(session_->Packets().BytesMoved() / 1024));
        status_->SetText(Centred(line) + "\r" + Centred(state) + "\r" + Centred(counts));
    }

    std::unique_ptr<LinkLine> line_;
    std::unique_ptr<LinkSession> session_;
    TStaticText* status_ = nullptr;
    TCommTimer redraw_;
    bool wasUp_ = false;
    bool established_ = false;
    bool confirmed_ = false;
};

}  // namespace

void OpenLinkWindow() {
    if (theWindow) {
        theWindow->Select();
        return;
    }
    if (!ModemPort() && OpenModemPort() == OpenResult::Failed) return;
    TPort* port = ModemPort();
    if (!port) return;
    auto line = PortLinkLine(*port);
    auto session = LinkSession::Start(*line, true);
    if (!session) return;
    Application()->InsertWindow(std::make_unique<TLinkWindow>(std::move(line), std::move(session)));
}

LinkSession* ActiveLinkSession() { return theWindow ? &theWindow->Session() : nullptr; }

LinkOperation::LinkOperation(std::string_view title) : session_(*ActiveLinkSession()), client_(session_, *this) {
    box_ = std::make_unique<TProgressBox>(TRect(0, 0, 40, 9), title);
    box_->Open();
    Active();
}

LinkOperation::~LinkOperation() = default;

bool LinkOperation::Idle() {
    ServicePorts();
    const bool up = session_.Idle();
    host::TheClock().Sleep(host::kMillisecond);
    return up;
}

void LinkOperation::Active() { CommTimerStart(inactivity_, CommSecsToTicks(kInactivitySeconds)); }

bool LinkOperation::TimedOutOrAborted() {
    if (aborted_) return true;
    bool stop = CommTimerExpired(inactivity_);
    if (!stop && box_->CheckCancel()) stop = MessageBoxId(Text::LinkAbortQuestion, {}, kConfirmationBox) == Cmd::Yes;
    if (stop) {
        session_.Restart();
        aborted_ = true;
    }
    return stop;
}

bool LinkOperation::WaitForConnection() {
    if (session_.Packets().IsConnected()) return true;
    box_->SetLine(1, GetString(Text::LinkWaitTitle));
    TCommTimer steady;
    CommTimerStart(steady, kSteadyTicks);
    for (;;) {
        if (!Idle())
            CommTimerStart(steady, kSteadyTicks);
        else if (CommTimerExpired(steady))
            return true;
        if (box_->CheckCancel()) return false;
    }
}

void LinkOperation::Progress(std::string_view line, std::uint64_t done, std::uint64_t total) {
    if (done != 0 && !CommTimerExpired(display_)) return;
    CommTimerStart(display_, kDisplayTicks);
    box_->SetLine(1, line);
    if (total > 0) {
        box_->SetBar(2, static_cast<std::int64_t>(done), static_cast<std::int64_t>(total));
        box_->SetLine(3, FormatLongSize(static_cast<std::int64_t>(done)) + GetString(Text::TransferSizeOf) +
                             FormatLongSize(static_cast<std::int64_t>(total)));
    }
}

void LinkOperation::PeerError(std::uint16_t status) {
    MessageBoxId(Text::LinkError, {std::to_string(status)}, kErrorBox);
    Active();
}

}  // namespace comm
