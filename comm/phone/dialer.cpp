/*
 * Runs a redial queue as a dialog that doubles as a small state machine: an idle update waits out
 * a pause, watches the carrier of a call, or collects the modem's answer and acts on it. The front
 * of the list is the number being dialled; a failed call sends it to the end and a connected one
 * removes it. A pointer to the running dialler lets a new request join the open list. The controls
 * must exist before the dialler registers for updates, because the updates use them, and closing
 * goes through a broadcast so that the dialog is not destroyed inside its own update.
 */
#include "comm/phone/dialer.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "app/settings/terminal_settings.h"
#include "comm/modem/modem.h"
#include "comm/modem/modem_settings.h"
#include "comm/phone/phone_book.h"
#include "comm/port/port.h"
#include "comm/terminal/port_watch.h"
#include "comm/terminal/terminal_view.h"
#include "core/objects/registry.h"
#include "core/time/tick_timer.h"
#include "host/clock.h"
#include "host/terminal/terminal.h"
#include "resources/app/commands.h"
#include "resources/comm/dialer.h"
#include "resources/tui/commands.h"
#include "tui/dialogs/button.h"
#include "tui/dialogs/dialog.h"
#include "tui/dialogs/label.h"
#include "tui/dialogs/static_text.h"
#include "tui/lists/list_box.h"
#include "tui/program/message_box.h"
#include "tui/program/message_window.h"
#include "tui/program/program.h"
#include "tui/resources/strings.h"
#include "tui/views/scroll_bar.h"
#include "tui/views/updates.h"

namespace comm {

using namespace core;
using namespace tui;

namespace {

// Bounds the bytes taken in one update, so that a steady stream cannot hold up the idle loop.
constexpr int kMostCharsAtOnce = 100;
// Past this length the answer line loses its first `kLineDrop` characters, so a sender that never
// ends its line cannot make it grow without bound.
constexpr std::size_t kLongestLine = 230;
constexpr std::size_t kLineDrop = 50;
constexpr std::size_t kShownRoom = 50;
constexpr std::uint32_t kEvaluateTicks = 18;
constexpr std::uint32_t kConnectWaitTicks = 36;
constexpr int kLeastPause = 2;
constexpr int kNameColumns = 30;
constexpr int kNumberColumns = 23;

// Widens but never cuts: a text longer than the width keeps its length and pushes the next column
// to the right.
std::string Padded(std::string text, std::size_t width) {
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

bool CarrierPresent() {
    TPort* port = ModemPort();
    return port && port->CarrierDetected();
}

// The setting is free text. "10" gives 10; an empty text, one without leading digits or a number
// too large for int leaves 0, which the minimum raises to 2, as it does "1".
int RedialPauseSeconds() {
    const std::string& text = GetModemSettings().redialPause;
    int seconds = 0;
    std::from_chars(text.data(), text.data() + text.size(), seconds);
    return std::max(kLeastPause, seconds);
}

// Two alarms of five high and low beeps; the terminal has only its bell.
void SoundAlarm() {
    for (int i = 0; i < 2; ++i) {
        host::TheTerminal().Bell();
        DelayTicks(2);
    }
}

class TDialerDialog;
// The running dialler, or null. `StartRunning` sets it and the destructor clears it, so it stays
// null when the port could not be opened.
TDialerDialog* activeDialer = nullptr;

// Dials the numbers of its list one after the other until a modem connects. It runs from the idle loop.
// It is stored with the desktop, so that a command run meanwhile does not end the dialling.
class TDialerDialog : public TDialog {
public:
    // Identifies the class in a stored desktop; changing it makes dialogs stored earlier
    // unreadable.
    static constexpr std::uint16_t kObjType = 7331;

    TDialerDialog();
    explicit TDialerDialog(TStream& stream);
    ~TDialerDialog() override;
    void Store(TStream& stream) const override;

    bool Usable() const { return portOpened_; }
    void DialNumber(const std::string& name, const std::string& number);
    void HandleEvent(TEvent& event) override;
    void PeriodicUpdate() override;
    // Without its port a dialler is not made; one that was stored and finds its port gone can still close.
    bool Valid(CommandId command) override { return TDialog::Valid(command) && (portOpened_ || command != Cmd::Valid); }

private:
    void BuildControls();
    void StartRunning();
    void ShowList();
    void SetStatus(std::string first, std::string second);
    void DialFirst();
    void Pause(bool setIdle);
    void Evaluate();
    void Connected(bool voice);
    // Closing waits for the event loop, as the dialler may be inside its own update.
    void CloseLater() { Application()->PutEvent(TEvent::OfBroadcast(Cmd::DialerDone, this)); }

    // The first entry is the one being dialled or next to be dialled; `Evaluate` and `Connected`
    // rely on that order.
    TListBoxOf<TPhoneEntry>* list_ = nullptr;
    TStaticText* status_ = nullptr;
    TButton* pauseButton_ = nullptr;
    TButton* continueButton_ = nullptr;
    std::string statusLine1_;
    std::string statusLine2_;
    std::string currentNumber_;
    std::string currentName_;
    std::string responseLine_;
    // Counts from 1, the place of the next character. 1 also means that no line is under way,
    // which is when the text in `responseLine_` can be evaluated.
    std::size_t responseColumn_ = 1;
    // `PeriodicUpdate` tests these in the order busy, idle, pausing, online. `online_` means a
    // call is up, `idle_` that the user's pause holds until it is lifted, `pausing_` that the wait
    // before the next number runs, and `busy_` that a message is on screen.
    bool online_ = false;
    bool idle_ = false;
    bool pausing_ = false;
    bool busy_ = false;
    bool portOpened_ = false;
    TCommTimer redialTimer_;
    TCommTimer responseTimer_;
};

TDialerDialog::TDialerDialog() : TDialog(TRect(0, 1, 54, 12), GetString(Text::DialerTitle), Numbering::Numbered) {
    helpCtx = Help::Dialler;
    // Without a port the controls are not built and `list_` stays null, so `Usable` must be asked
    // before anything else is done with the dialler.
    if (OpenModemPort() == OpenResult::Failed || !ModemPort()) return;
    portOpened_ = true;
    BuildControls();
    list_->Select();
    StartRunning();
    ModemResponse().clear();
}

// The stored form: the dialog without its controls, the numbers still to dial (a 32-bit count, then the name,
// number and two notes of each), the name and number being dialled, and whether dialling is paused.
TDialerDialog::TDialerDialog(TStream& stream) : TDialog(stream) {
    BuildControls();
    const auto count = stream.Read<std::uint32_t>();
    std::vector<TPhoneEntry> entries;
    // A damaged count ends at the first failed read instead of running to its full value.
    for (std::uint32_t i = 0; i < count && stream.Ok(); ++i) {
        TPhoneEntry entry;
        entry.name = stream.ReadStr();
        entry.number = stream.ReadStr();
        entry.note1 = stream.ReadStr();
        entry.note2 = stream.ReadStr();
        entries.push_back(std::move(entry));
    }
    currentName_ = stream.ReadStr();
    currentNumber_ = stream.ReadStr();
    idle_ = stream.Read<bool>();
    if (!stream.Ok()) return;
    list_->NewList(std::move(entries));
    if (idle_) {
        pauseButton_->Hide();
        continueButton_->Show();
    }
    list_->Select();
    // Online until the carrier is seen gone: then the next number is dialled, as after a dropped call.
    online_ = true;
    // A port that is already open will do as well; `ModemPort` is asked after the opening, as it
    // may be null before it.
    portOpened_ = OpenModemPort() != OpenResult::Failed && ModemPort();
    StartRunning();
}

void TDialerDialog::Store(TStream& stream) const {
    // A plain dialog with the same frame is written in place of this one, so the controls stay out
    // of the stream; `BuildControls` makes them again on reading. The fields after it must keep
    // the order in which the stream constructor reads them.
    TDialog bare(GetBounds(), title);
    bare.number = number;
    bare.helpCtx = helpCtx;
    bare.Store(stream);
    const std::vector<TPhoneEntry>& entries = list_->Items();
    stream.Write<std::uint32_t>(static_cast<std::uint32_t>(entries.size()));
    for (const TPhoneEntry& entry : entries) {
        stream.WriteStr(entry.name);
        stream.WriteStr(entry.number);
        stream.WriteStr(entry.note1);
        stream.WriteStr(entry.note2);
    }
    stream.WriteStr(currentName_);
    stream.WriteStr(currentNumber_);
    stream.Write(idle_);
}

void TDialerDialog::BuildControls() {
    auto* bar = Insert(std::make_unique<TScrollBar>(TRect(34, 2, 35, 7)));
    list_ = Insert(std::make_unique<TListBoxOf<TPhoneEntry>>(TRect(2, 2, 34, 7), 1, bar, [](const TPhoneEntry& entry) {
        return Padded(entry.name, kNameColumns) + " " + Padded(entry.number, kNumberColumns);
    }));
    Insert(std::make_unique<TLabel>(TRect(2, 1, 34, 2), GetString(Text::NumbersToDial), list_));
    status_ = Insert(std::make_unique<TStaticText>(TRect(2, 8, 35, 10), ""));
    Insert(std::make_unique<TLabel>(TRect(2, 7, 35, 8), GetString(Text::DialerStatus), status_));
    // The three list buttons borrow the standard commands: Yes dials the first number, No the
    // focused one, and Ok removes the focused one. `HandleEvent` gives them these meanings.
    Insert(std::make_unique<TButton>(TRect(36, 2, 52, 4), GetString(Text::DialNow), Cmd::Yes));
    Insert(std::make_unique<TButton>(TRect(36, 4, 52, 6), GetString(Text::DialThis), Cmd::No));
    Insert(std::make_unique<TButton>(TRect(36, 6, 52, 8), GetString(Text::RemoveNumber), Cmd::Ok));
    pauseButton_ =
        Insert(std::make_unique<TButton>(TRect(36, 8, 52, 10), GetString(Text::PauseDialling), Cmd::PauseDialling));
    // Lies on the same rectangle as the pause button, so whoever shows one must hide the other.
    continueButton_ = Insert(
        std::make_unique<TButton>(TRect(36, 8, 52, 10), GetString(Text::ContinueDialling), Cmd::ContinueDialling));
    continueButton_->Hide();
}

void TDialerDialog::StartRunning() {
    activeDialer = this;
    RegisterTopUpdateView(this);
}

TDialerDialog::~TDialerDialog() {
    UnregisterUpdateView(this);
    // Compared first, so that destroying a dialler that never started leaves the pointer to a
    // running one alone.
    if (activeDialer == this) activeDialer = nullptr;
}

void TDialerDialog::ShowList() {
    list_->SetRange(list_->Count());
    list_->DrawView();
}

// Takes copies, so that a caller may pass `statusLine1_` itself. The full texts are kept, while
// the view gets at most 50 characters of each.
void TDialerDialog::SetStatus(std::string first, std::string second) {
    statusLine1_ = std::move(first);
    statusLine2_ = std::move(second);
    status_->SetText(statusLine1_.substr(0, kShownRoom) + "\r" + statusLine2_.substr(0, kShownRoom));
}

// Puts the number at the front of the list and dials it. With a carrier present it changes nothing
// but `online_` and the answer timer, so a live call is not disturbed. An empty number breaks off
// the dialling under way and leaves the dialler idle.
void TDialerDialog::DialNumber(const std::string& name, const std::string& number) {
    CommTimerStart(responseTimer_, kEvaluateTicks);
    if (CarrierPresent()) {
        online_ = true;
        return;
    }
    const ModemSettings& settings = GetModemSettings();
    if (!currentNumber_.empty()) SendModemString(settings.hangUpString1 + "\rATE0\r");
    // Whatever the modem still says of the last call is no answer to this one.
    TCommTimer flush;
    CommTimerStart(flush, CommSecsToTicks(1));
    // Blocks for the whole second, discarding what arrives. The port is fetched on each turn
    // because it can be closed meanwhile.
    while (!CommTimerExpired(flush)) {
        if (TPort* port = ModemPort(); port && port->CharReady()) {
            std::uint8_t byte = 0;
            port->GetChar(byte);
        } else {
            host::TheClock().Sleep(host::kMillisecond * 5);
        }
    }
    currentNumber_ = number;
    currentName_ = name;
    std::vector<TPhoneEntry> entries = list_->Items();
    // Entries are matched by number alone. With A, B, C in the list, dialling C gives C, A, B; a
    // number not in the list is inserted in front.
    const auto same = std::ranges::find_if(entries, [&](const TPhoneEntry& entry) { return entry.number == number; });
    if (same != entries.end()) {
        std::rotate(entries.begin(), same, same + 1);
    } else if (!number.empty()) {
        entries.insert(entries.begin(), TPhoneEntry{.name = name, .number = number});
    }
    list_->NewList(std::move(entries));
    if (currentNumber_.empty()) {
        idle_ = true;
        return;
    }
    SetStatus(GetString(Text::Dialling) + currentNumber_, {});
    responseLine_.clear();
    responseColumn_ = 1;
    DialModem(currentNumber_);
}

void TDialerDialog::DialFirst() {
    SetStatus({}, {});
    pauseButton_->Show();
    continueButton_->Hide();
    DrawView();
    if (list_->Count() > 0) {
        // A copy, because `DialNumber` takes references and gives the list new items.
        const TPhoneEntry first = list_->Items().front();
        DialNumber(first.name, first.number);
    }
    ModemResponse().clear();
}

// Breaks off a dialling attempt but leaves a live call alone. In that case `DialNumber` returns
// before it sets `idle_`, so `setIdle` has to set it here.
void TDialerDialog::Pause(bool setIdle) {
    if (setIdle) idle_ = true;
    online_ = true;
    const TPhoneEntry* focused = list_->FocusedItem();
    // Must come before `DialNumber`, which replaces the items that `focused` points into.
    SetStatus(GetString(Text::DiallingPaused) + " " + (focused ? focused->number : std::string()),
              GetString(Text::ContinueHint));
    DialNumber({}, {});
    pauseButton_->Hide();
    continueButton_->Show();
    DrawView();
}

void TDialerDialog::PeriodicUpdate() {
    // `busy_` keeps an update that arrives while a message waits for events from evaluating the
    // same answer again.
    if (busy_ || idle_) return;
    if (pausing_) {
        if (CommTimerExpired(redialTimer_)) {
            pausing_ = false;
            DialFirst();
        }
        return;
    }
    if (online_) {
        // The carrier of the finished call is gone, so the next number can be dialled.
        if (!CarrierPresent()) {
            online_ = false;
            DialFirst();
        }
        return;
    }
    TPort* port = ModemPort();
    if (!port) return;
    bool read = false;
    for (int i = 0; i < kMostCharsAtOnce && port->CharReady(); ++i) {
        std::uint8_t byte = 0;
        port->GetChar(byte);
        read = true;
        if (byte == '\r') {
            responseColumn_ = 1;
        } else if (byte == '\n') {
            responseColumn_ = 1;
            // Stops at the end of a line, so that it can be evaluated before the next one
            // overwrites it. The text stays until the first character of a new line clears it.
            break;
        } else if (byte == '\b') {
            if (responseColumn_ > 1) {
                --responseColumn_;
                // With "ABC" and column 4, a backspace moves to column 3 and erases the C.
                if (responseColumn_ - 1 < responseLine_.size()) responseLine_.erase(responseColumn_ - 1, 1);
            }
        } else {
            if (responseColumn_ == 1) responseLine_.clear();
            if (responseLine_.size() < responseColumn_) {
                responseLine_.push_back(static_cast<char>(byte));
            } else {
                responseLine_[responseColumn_ - 1] = static_cast<char>(byte);
            }
            ++responseColumn_;
        }
        if (responseLine_.size() > kLongestLine) {
            responseLine_.erase(0, kLineDrop);
            // The column moves with the text: at 231 characters and column 232, the line keeps 181
            // and the column becomes 182.
            responseColumn_ = std::max<std::size_t>(responseColumn_ > kLineDrop ? responseColumn_ - kLineDrop : 1, 1);
        }
    }
    WatchPort();
    if (read) SetStatus(statusLine1_, responseLine_);
    // Evaluates a finished line, at most once in 18 ticks. A line with no known word stays and is
    // looked at again until new text replaces it.
    if (CommTimerExpired(responseTimer_) && responseColumn_ == 1 && !responseLine_.empty()) {
        CommTimerStart(responseTimer_, kEvaluateTicks);
        Evaluate();
    }
}

void TDialerDialog::Evaluate() {
    const ModemSettings& settings = GetModemSettings();
    const auto has = [&](const std::string& word) {
        // An empty word would be found in any line, so clearing a setting switches its check off.
        // The search takes part of a line and minds case: "CONNECT 2400" holds "CONNECT".
        return !word.empty() && responseLine_.find(word) != std::string::npos;
    };
    if (has(settings.noCarrierResponse) || has(settings.busyResponse) || has(settings.noAnswerResponse)) {
        std::vector<TPhoneEntry> entries = list_->Items();
        // The failed number goes to the end: A, B, C becomes B, C, A, and B is dialled when the
        // redial pause is over.
        if (!entries.empty()) std::rotate(entries.begin(), entries.begin() + 1, entries.end());
        list_->NewList(std::move(entries));
        pausing_ = true;
        CommTimerStart(redialTimer_, CommSecsToTicks(static_cast<std::uint32_t>(RedialPauseSeconds())));
        SetStatus({}, {});
        responseLine_.clear();
        return;
    }
    // Unlike a failed call, this ends the dialling altogether. The word also covers "NO DIALTONE".
    if (has(kNoDialWord)) {
        busy_ = true;
        ShowError(Text::NoDialTone);
        busy_ = false;
        responseLine_.clear();
        return CloseLater();
    }
    const bool voice = has(settings.voiceResponse);
    if (voice || has(settings.connectResponse)) Connected(voice);
}

void TDialerDialog::Connected(bool voice) {
    busy_ = true;
    {
        // The window lives to the end of this block, so it is gone before `busy_` lets updates in
        // again.
        auto window = ShowMessageWindow(GetString(Text::ConnectedTo) + responseLine_);
        if (app::GetTerminalSettings().termFlags.Has(app::TermFlag::ConnectAlarm)) SoundAlarm();
        TCommTimer wait;
        CommTimerStart(wait, kConnectWaitTicks);
        while (!CommTimerExpired(wait)) {
            TEvent event;
            Application()->GetEvent(event);
            if (event.what == EventKind::KeyDown || event.what == EventKind::MouseDown) break;
        }
    }
    busy_ = false;
    std::vector<TPhoneEntry> entries = list_->Items();
    // The number reached is the first entry, as `DialNumber` put it there. The others stay, to be
    // dialled once the carrier drops.
    if (!entries.empty()) entries.erase(entries.begin());
    const bool nothingLeft = entries.empty();
    list_->NewList(std::move(entries));
    online_ = true;
    responseLine_.clear();
    if (!CurrentTerminal()) Application()->PutCommand(Cmd::Terminal);
    if (voice || nothingLeft) CloseLater();
}

void TDialerDialog::HandleEvent(TEvent& event) {
    if (event.IsKey(Key::Esc)) {
        ClearEvent(event);
        return CloseLater();
    }
    if (event.IsCommand(Cmd::GetWindowTitle)) return event.Answer(GetString(Text::DialerListTitle) + statusLine1_);
    // The broadcast carries its sender, so a dialler ignores one meant for another.
    if (event.IsBroadcast(Cmd::DialerDone) && event.info.View() == this) {
        ClearEvent(event);
        return Close();
    }
    TDialog::HandleEvent(event);
    if (event.what != EventKind::Command) return;
    switch (event.command) {
        case Cmd::Ok:
            if (list_->Count() == 0) break;
            list_->RemoveFocused();
            ShowList();
            if (list_->Count() == 0) {
                // Nothing is left to dial: the empty number breaks off the current attempt and
                // keeps the dialler idle until the close arrives.
                DialNumber({}, {});
                CloseLater();
            } else {
                DialFirst();
            }
            break;
        case Cmd::Yes: DialFirst(); break;
        case Cmd::No:
            // With A, B, C, D and C focused, erasing gives A, B, D, rotating gives B, D, A and
            // inserting gives C, B, D, A: the number that was first goes last. A focus above 0
            // also means that an entry remains to rotate.
            if (list_->focused > 0) {
                std::vector<TPhoneEntry> entries = list_->Items();
                const TPhoneEntry chosen = entries[list_->focused];
                entries.erase(entries.begin() + list_->focused);
                std::rotate(entries.begin(), entries.begin() + 1, entries.end());
                entries.insert(entries.begin(), chosen);
                list_->NewList(std::move(entries));
                SetStatus({}, {});
            }
            DialFirst();
            list_->FocusItemNum(0);
            break;
        case Cmd::PauseDialling: Pause(true); break;
        case Cmd::ContinueDialling:
            if (idle_) {
                idle_ = false;
                // `Pause` left `online_` set. Kept without a carrier, it would make the next
                // update take the call as dropped and dial a second time.
                online_ = CarrierPresent();
                SetStatus({}, {});
                DialFirst();
                responseLine_.clear();
            } else {
                Pause(false);
            }
            break;
        default: return;
    }
    ClearEvent(event);
}

}  // namespace

void Dial(const std::string& name, const std::string& number) {
    if (activeDialer) return activeDialer->DialNumber(name, number);
    auto dialer = std::make_unique<TDialerDialog>();
    // The unusable dialler is destroyed here without having been inserted.
    if (!dialer->Usable()) return;
    TDialerDialog* inserted = Application()->InsertWindow(std::move(dialer));
    if (inserted) inserted->DialNumber(name, number);
}

void CloseDialer() {
    if (activeDialer) activeDialer->Close();
}

// Has to run before a stored desktop that holds a dialler is read.
void RegisterDialer() { RegisterType<TDialerDialog>(TDialerDialog::kObjType); }

}  // namespace comm
