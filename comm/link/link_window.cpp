/*
 * Runs the file link inside a desktop window and carries the requests this computer makes over it.
 * The window's view owns the line and the session, and its periodic update keeps the session
 * serving the peer. A file-local pointer to that view is how the other functions here reach the
 * session. A requesting operation borrows the session, pumps it from its own Idle, and shows
 * stages, progress and errors in a box that it opens when first needed. So the link window must be
 * open before an operation is made, and must outlive it.
 */
#include "comm/link/link_window.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "comm/modem/modem.h"
#include "comm/port/interrupts.h"
#include "comm/port/port.h"
#include "core/objects/registry.h"
#include "core/system/memory.h"
#include "core/text/numbers.h"
#include "fileops/job/failure_text.h"
#include "host/clock.h"
#include "resources/app/commands.h"
#include "resources/comm/link.h"
#include "resources/comm/transfer.h"
#include "resources/fileops/copy.h"
#include "resources/panels/commands.h"
#include "resources/tui/commands.h"
#include "tui/dialogs/dialog.h"
#include "tui/program/all_views.h"
#include "tui/program/desktop.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/progress/progress_box.h"
#include "tui/resources/strings.h"
#include "tui/text/format.h"
#include "tui/views/draw_buffer.h"
#include "tui/views/updates.h"

namespace comm {

using namespace core;
using namespace tui;

namespace {

constexpr std::uint32_t kRedrawTicks = 5;
constexpr std::uint32_t kInactivitySeconds = 60;
// The link has to stay up this long without a drop before a wait counts it as established, a
// little over a second.
constexpr std::uint32_t kSteadyTicks = 20;
constexpr std::uint32_t kDisplayTicks = 6;
constexpr std::uint32_t kQuietTicks = 50;
constexpr std::uint64_t kTicksPerSecond = 18;
constexpr std::size_t kStatusWidth = 36;
constexpr int kShownNameWidth = 40;
constexpr int kBarMargin = 6;
// 39 - 1 = 38 columns by 9 - 2 = 7 rows. Less the frame on every side this leaves 36 by 5 for the
// view, which is where kStatusWidth and the five lines of Draw come from.
constexpr TRect kWindowBounds{1, 2, 39, 9};
constexpr TRect kProgressBounds{0, 0, 40, 9};

// The lines of the progress box.
enum ProgressLine : int { StageLine = 1, BarLine = 2, BytesLine = 3 };

class TLinkStatusView;
// Start sets this as its last step, when the session already exists, and the destructor clears it.
// A caller that finds it set can therefore use Session() without a test of its own.
TLinkStatusView* theView = nullptr;

// Whether an Esc waits, looked for once a tick. Every other event stays, in its order, for what follows.
bool EscWaiting(TCommTimer& next) {
    if (!CommTimerExpired(next) || !Application()) return false;
    CommTimerStart(next, 1);
    bool esc = false;
    std::vector<TEvent> kept;
    for (;;) {
        TEvent event;
        Application()->PollEvent(event);
        if (event.Empty()) break;
        // A key that the status line made a command goes back as the key, to be bound again where it lands.
        if (event.what == EventKind::Command && event.keyCode != Key::None && event.command != Cmd::Resize)
            event = TEvent::OfKey(event.keyCode);
        // One Esc is consumed; a second one in the same pass is kept like any other key.
        if (!esc && event.IsKey(Key::Esc))
            esc = true;
        else
            kept.push_back(std::move(event));
    }
    // The events go back after the queue has run empty. Put back inside the loop, they would be
    // polled again and the loop would not end.
    for (const TEvent& event : kept) Application()->PutEvent(event);
    return esc;
}

// Adds a space on both sides at a time, so the parity of the length stays: 34 characters become
// 36, but 35 become 37, and the last blank falls outside the 36 columns that are drawn.
std::string Centred(std::string text) {
    if (text.empty()) return text;
    while (text.size() < kStatusWidth) text = " " + text + " ";
    return text;
}

std::string Cut(std::string text) {
    if (text.size() > kStatusWidth) text.resize(kStatusWidth);
    return text;
}

// The arguments are taken in order, each replacing the first marker still in the text; the loop
// ends early when no marker is left.
std::string Formatted(TextId id, std::string_view a, std::string_view b = {}) {
    std::string s = GetString(id);
    for (std::string_view arg : {a, b}) {
        const auto at = s.find("%s");
        if (at == std::string::npos) break;
        s.replace(at, 2, arg);
    }
    return s;
}

// The view inside the link window. It owns the link: while it exists this computer serves the other one's requests,
// and it comes back with the desktop with the link started again.
class TLinkStatusView final : public TView {
public:
    // The type number under which the class is registered for streams. It must stay unique and
    // unchanged, or a saved desktop could not find the class again.
    static constexpr std::uint16_t kObjType = 20301;

    explicit TLinkStatusView(const TRect& bounds) : TView(bounds) {
        options.Set(Option::Selectable);
        eventMask = {EventKind::KeyDown, EventKind::Command};
        helpCtx = Help::LinkWindow;
        Start();
    }

    explicit TLinkStatusView(TStream& stream) : TView(stream) {
        // Without a port the view stays idle, and the desktop leaves its window out.
        if (ModemPort() || OpenModemPort() != OpenResult::Failed) Start();
    }

    ~TLinkStatusView() override {
        // Without a session Start registered nothing, so there is nothing to undo.
        if (!session_) return;
        UnregisterUpdateView(this);
        // The session was started on this line by reference, so it has to go before the line does.
        session_.reset();
        line_.reset();
        if (theView == this) theView = nullptr;
    }

    LinkSession& Session() { return *session_; }

    void PeriodicUpdate() override {
        ServicePorts();
        // The result is not needed here: the session must be pumped while it waits for a
        // connection as well as when it has one.
        session_->Idle();
        ReportNotCopied();
        if (CommTimerExpired(redraw_)) {
            CommTimerStart(redraw_, kRedrawTicks);
            DrawView();
        }
    }

    void HandleEvent(TEvent& event) override {
        if (event.IsCommand(Cmd::GetWindowTitle)) return event.Answer(GetString(Text::LinkTitle));
        // As a close command, Esc passes through the question in Valid.
        if (event.IsKey(Key::Esc)) event = TEvent::OfCommand(Cmd::Close);
        TView::HandleEvent(event);
    }

    bool Valid(CommandId command) override {
        // A failed Start shows here: the view then reports itself as not valid.
        if (command == Cmd::Valid) return session_ != nullptr;
        // A Yes is remembered, so that later checks during the same closing do not ask again. A No
        // leaves the flag false, and the next attempt asks anew.
        if (closeAnswer_ || !session_) return true;
        TextId question{};
        if (command == Cmd::Quit) {
            // Quitting asks only when a connection would be lost, while closing the window asks in
            // either case.
            if (!session_->Packets().IsConnected()) return true;
            question = Text::LinkQuitQuestion;
        } else if (command == Cmd::Close) {
            question = Text::LinkCloseQuestion;
        } else {
            return true;
        }
        closeAnswer_ = MessageBoxId(question, {}, kConfirmationBox) == Cmd::Yes;
        // The panels that show the other computer's drives go back to this one's.
        if (closeAnswer_) MessageAllViews(EventKind::Command, Cmd::LinkClosed);
        return closeAnswer_;
    }

    // A file that the other computer stopped copying is named, once; while the box is up the link goes on, and
    // what else it gives up waits for the next box.
    void ReportNotCopied() {
        for (std::string& name : session_->TakeNotCopied()) notCopied_.push_back(std::move(name));
        // The message box runs its own event loop, in which PeriodicUpdate comes back here. Such a
        // nested call just adds its names to the queue and leaves; the outer loop shows them after
        // the current box.
        if (reporting_ || notCopied_.empty()) return;
        reporting_ = true;
        while (!notCopied_.empty()) {
            const std::string name = std::move(notCopied_.front());
            notCopied_.pop_front();
            MessageBoxId(Text::LinkPeerSilent, {fileops::ShownName(name)}, kErrorBox);
            if (!session_) break;
            for (std::string& more : session_->TakeNotCopied()) notCopied_.push_back(std::move(more));
        }
        reporting_ = false;
    }

    void Draw() override {
        // The first and the last row stay empty and are drawn as blanks.
        std::array<std::string, 5> lines;
        const bool up = session_ && session_->Packets().IsConnected();
        if (TPort* port = ModemPort()) {
            std::uint32_t baud = 0;
            std::uint8_t parity = 0, data = 0, stop = 0;
            port->GetLine(baud, parity, data, stop, false);
            // Port number 0 at 9600 baud with 8 data bits, parity 0 and 1 stop bit reads "COM1
            // 9600/8N1". The parity is an index into the letters, held to 4 so that it cannot run
            // past them.
            std::string line = "COM" + std::to_string(port->GetComNumber() + 1) + " " + std::to_string(baud) + "/" +
                               std::to_string(data) + std::string(1, "NOEMS"[std::min<int>(parity, 4)]) +
                               std::to_string(stop);
            if (up) {
                line += "/SREJ2." + std::to_string(session_->Packets().BlockSize());
                if (session_->LongNames()) line += "/LFN";
            }
            lines[1] = Cut(line);
        }
        if (session_) {
            const std::string job = session_->JobFile();
            if (!up)
                lines[2] = GetString(Text::LinkWaiting);
            else if (job.empty())
                lines[2] = GetString(Text::LinkIdleText);
            else {
                const TextId text = session_->JobWrites() ? Text::LinkReceiving : Text::LinkSending;
                // The text's size counts the two characters of "%s", which the name replaces,
                // hence the + 2. A text of 12 characters with its marker leaves 36 + 2 - 12 = 26
                // for the name, and 10 + 26 fill the row.
                const int room = static_cast<int>(kStatusWidth + 2 - GetString(text).size());
                // With no backslash in the path, rfind gives npos, and npos + 1 wraps to 0, which
                // takes the whole string.
                lines[2] = Formatted(text, FitName(job.substr(job.rfind('\\') + 1), std::max(room, 8)));
            }
            lines[3] = Cut(Formatted(Text::LinkCounts, std::to_string(session_->Packets().ErrorCount()),
                                     FormatLongSize(session_->Packets().BytesMoved() / 1024)));
        }
        const Attr color = GetColor(1);
        for (int y = 0; y < size.y && y < std::ssize(lines); ++y) {
            TDrawBuffer b;
            b.MoveChar(0, ' ', color, size.x);
            b.MoveStr(0, Centred(lines[static_cast<std::size_t>(y)]), color);
            WriteLine(0, y, size.x, 1, b);
        }
    }

private:
    void Start() {
        TPort* port = ModemPort();
        if (!port) return;
        auto line = PortLinkLine(*port);
        // Both are built as locals and moved into the members once the session has started, so a
        // failure leaves the view without either. Moving the pointer does not move the line
        // itself, and the session's reference stays good.
        auto session = LinkSession::Start(*line, true);
        if (!session) return;
        line_ = std::move(line);
        session_ = std::move(session);
        updateInterval = 1;
        RegisterUpdateView(this);
        // Zero ticks, so that the first periodic update draws at once.
        CommTimerStart(redraw_, 0);
        theView = this;
    }

    std::unique_ptr<LinkLine> line_;
    std::unique_ptr<LinkSession> session_;
    TCommTimer redraw_;
    bool closeAnswer_ = false;
    std::deque<std::string> notCopied_;
    bool reporting_ = false;
    // No screen saver and no idle program while the other computer may be asking.
    BusyScope busy_;
};

}  // namespace

// The whole part and the remainder are scaled apart and give the same result as done x 18 / ticks.
// For 100000 bytes in 60 ticks: 1666 x 18 = 29988, and the remainder 40 x 18 / 60 = 12, together
// 30000.
std::string LinkCpsText(std::uint64_t done, std::uint64_t elapsedTicks) {
    // This test also keeps a zero out of the divisions below.
    if (elapsedTicks <= kQuietTicks || done == 0) return {};
    // done x 18 in two parts, which cannot overflow
    const std::uint64_t rate =
        done / elapsedTicks * kTicksPerSecond + done % elapsedTicks * kTicksPerSecond / elapsedTicks;
    return "CPS: " + std::to_string(rate);
}

void OpenLinkWindow() {
    if (!ModemPort() && OpenModemPort() == OpenResult::Failed) return;
    if (!ModemPort()) return;
    // There is one link window at a time; an open one is brought forward, without waiting for the
    // connection again.
    if (theView) {
        theView->owner->Select();
        return;
    }
    if (LowMemory()) return Application()->OutOfMemory();
    auto dialog = std::make_unique<TDialog>(kWindowBounds, GetString(Text::LinkTitle));
    dialog->helpCtx = Help::LinkWindow;
    TRect inner = dialog->GetExtent();
    inner.Grow(-1, -1);
    dialog->Insert(std::make_unique<TLinkStatusView>(inner));
    // The view's constructor starts the session. If that failed, the pointer is still null and the
    // dialog is dropped here before the desktop gets it.
    if (!theView) return;
    // Behind the other windows: the link serves in the background while the panels keep the focus.
    dialog->Hide();
    TDialog* window = Desktop()->InsertBefore(std::move(dialog), Desktop()->Last());
    window->Show();
    // The inner block ends the operation, and with it the progress box, before the message
    // appears. Giving up the wait leaves the window open and the session still listening.
    bool connected = false;
    {
        LinkOperation wait(GetString(Text::LinkTitle));
        connected = wait.WaitForConnection();
    }
    if (connected) MessageBoxId(Text::LinkEstablished, {}, kInformationBox);
}

LinkSession* ActiveLinkSession() { return theView ? &theView->Session() : nullptr; }

void RegisterLinkWindow() { RegisterType<TLinkStatusView>(TLinkStatusView::kObjType); }

// Needs an open link window: the session pointer is dereferenced without a test.
LinkOperation::LinkOperation(std::string_view title, Shown shown)
    : session_(*ActiveLinkSession()), client_(session_, *this), title_(title) {
    if (shown == Shown::Box) Box();
    CommTimerStart(nextEscCheck_, 0);
    Active();
}

// Creates the box on first use, so even a quiet operation gets one as soon as it has a stage or a
// wait to show.
TProgressBox& LinkOperation::Box() {
    if (!box_) {
        box_ = std::make_unique<TProgressBox>(kProgressBounds, title_);
        box_->helpCtx = Help::LinkWindow;
        box_->Open();
    }
    return *box_;
}

// Defined here because the header only declares TProgressBox, and unique_ptr needs the complete
// type to delete it.
LinkOperation::~LinkOperation() = default;

bool LinkOperation::Idle() {
    ServicePorts();
    const bool up = session_.Idle();
    // The callers loop on this function; the pause keeps a wait from taking a whole processor.
    host::TheClock().Sleep(host::kMillisecond);
    return up;
}

void LinkOperation::Active() { CommTimerStart(inactivity_, CommSecsToTicks(kInactivitySeconds)); }

bool LinkOperation::TimedOutOrAborted() {
    // Once stopped, the operation stays stopped, and the question is not asked a second time.
    if (aborted_) return true;
    bool stop = CommTimerExpired(inactivity_);
    timedOut_ = stop;
    // An expired time-out ends the operation without a question. Otherwise the box looks for a
    // cancel itself, and without a box the event queue is searched for an Esc.
    if (!stop && (box_ ? box_->CheckCancel() : EscWaiting(nextEscCheck_)))
        stop = MessageBoxId(Text::LinkQuitQuestion, {}, kConfirmationBox) == Cmd::Yes;
    if (stop) {
        // Empties the queues, so that late replies to this operation are not taken for answers to
        // the next one.
        session_.Restart();
        aborted_ = true;
    }
    return stop;
}

bool LinkOperation::WaitForConnection() {
    if (session_.Packets().IsConnected()) return true;
    Box().SetLine(StageLine, GetString(Text::LinkWaitTitle));
    TCommTimer steady;
    // Every pass with the link down starts the count again: if it was last down at tick 110, the
    // wait succeeds at about tick 130.
    CommTimerStart(steady, kSteadyTicks);
    for (;;) {
        if (!Idle())
            CommTimerStart(steady, kSteadyTicks);
        else if (CommTimerExpired(steady))
            return true;
        if (Box().CheckCancel()) return false;
    }
}

void LinkOperation::Stage(LinkStage stage, std::string_view name) {
    // Indexed by the value of the stage, so the order must follow LinkStage.
    constexpr std::array kTexts{Text::LinkOpening, Text::LinkCreating, Text::LinkReceiving, Text::LinkSending,
                                Text::LinkErasing};
    const TextId text = kTexts[static_cast<std::size_t>(stage)];
    const int room = kShownNameWidth - static_cast<int>(GetString(text).size()) + 2;
    Box().SetLine(StageLine, Formatted(text, FitName(name, std::max(room, 8))));
    box_->SetLine(BarLine, {});
    box_->SetLine(BytesLine, {});
    if (stage == LinkStage::Receiving || stage == LinkStage::Sending) {
        // Marks the start from which Progress measures the rate; the display timer is set to
        // expire at once, so the first report is drawn without delay.
        CommTimerStart(transfer_, 0);
        CommTimerStart(display_, 0);
        box_->SetBottomTitle({});
    }
}

void LinkOperation::Progress(std::uint64_t done, std::uint64_t total) {
    // Reports that come sooner than 6 ticks after the last drawn one are dropped, which keeps
    // drawing from slowing the transfer.
    if (!CommTimerExpired(display_)) return;
    CommTimerStart(display_, kDisplayTicks);
    // The box takes signed numbers; a larger unsigned count would turn negative.
    const auto clamp = [](std::uint64_t n) { return static_cast<std::int64_t>(std::min<std::uint64_t>(n, INT64_MAX)); };
    TProgressBox& box = Box();
    box.SetBar(BarLine, clamp(done), clamp(total), std::max(box.size.x - kBarMargin, 1));
    box.SetLine(BytesLine,
                FormatLongSize(clamp(done)) + GetString(Text::TransferSizeOf) + FormatLongSize(clamp(total)));
    if (std::string cps = LinkCpsText(done, CommTimerElapsed(transfer_)); !cps.empty()) box.SetBottomTitle(cps);
}

void LinkOperation::Skipped(LinkSkip why, std::string_view name) {
    // Indexed by the reason, so the order must follow LinkSkip.
    constexpr std::array kTexts{Text::SkippedExisting, Text::SkippedNotNewer, Text::LinkSkippedDirectoryLink};
    Box().SetLine(StageLine, FitName(name, kShownNameWidth));
    box_->SetBottomTitle(GetString(kTexts[static_cast<std::size_t>(why)]));
}

void LinkOperation::PeerError(std::uint16_t status) {
    MessageBoxId(Text::LinkError, {std::to_string(status), fileops::ReasonText(static_cast<host::DosError>(status))},
                 kErrorBox);
    // The box may have stood for minutes; that time must not count as silence of the peer.
    Active();
}

}  // namespace comm
