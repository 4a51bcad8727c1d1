/*
 * Runs the serial terminal: bytes read from the modem port go through the emulation into a screen
 * of cells, and keys, clicks and pasted text go out through the same port. PeriodicUpdate drives
 * the reading and the watch on the modem lines, HandleEvent drives the sending, and the emulation
 * calls back into the view for answers, the bell, scrollback and capture. One view at a time is
 * the current terminal, and a second request to open brings that one forward. While a file
 * transfer runs the view leaves the port alone and refuses to close.
 */
#include "comm/terminal/terminal_view.h"

#include <algorithm>
#include <array>

#include "app/settings/terminal_settings.h"
#include "comm/modem/modem.h"
#include "comm/modem/modem_settings.h"
#include "comm/port/port.h"
#include "comm/terminal/marking.h"
#include "comm/terminal/port_watch.h"
#include "comm/terminal/scrollback_store.h"
#include "comm/terminal/scrollback_view.h"
#include "comm/terminal/transfers.h"
#include "core/objects/registry.h"
#include "core/screen/screen.h"
#include "host/clock.h"
#include "host/terminal/terminal.h"
#include "resources/app/commands.h"
#include "resources/comm/terminal.h"
#include "resources/tui/commands.h"
#include "tui/events/keyboard.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/resources/strings.h"
#include "tui/views/draw_buffer.h"
#include "tui/views/scroll_bar.h"
#include "tui/views/updates.h"

namespace comm {

using namespace core;
using namespace tui;
using app::Emulation;
using app::TermFlag;

namespace {

constexpr std::uint16_t kTerminalWindowType = 6351;
constexpr std::uint16_t kTerminalViewType = 6352;
constexpr std::uint16_t kTerminalStatusType = 6652;

constexpr int kMaxWidth = 255;
constexpr int kMaxHeight = 200;
constexpr std::size_t kZmodemWatchRoom = 80;
constexpr std::size_t kZmodemWatchDrop = 10;
// The literal is split because a hex escape takes in as many hex digits as follow it: written in
// one piece, B00 would become part of the escape instead of three characters.
constexpr std::string_view kZmodemRequest =
    "**\x18"
    "B00";
constexpr std::uint32_t kLineLookTicks = 18;
// Far more than a line at full speed brings in a tick; the screen is shown once for all of it.
constexpr int kMostBytesAtOnce = 1 << 20;
constexpr std::size_t kTypedLineRoom = 255;

constexpr Attr kStatusPlain = 0x7F;
constexpr Attr kStatusOff = 0x78;
constexpr Attr kStatusBlank = 0x70;
constexpr std::size_t kStatusTextRoom = 80;

// These three values are the carrier, DSR and CTS bits of a PC serial chip's modem status
// register. The same layout serves for the change mask and for the state that the status line
// keeps.
constexpr std::uint8_t kCarrierBit = 0x80;
constexpr std::uint8_t kDsrBit = 0x20;
constexpr std::uint8_t kCtsBit = 0x10;

// Set by Start and cleared by the destructor; the view is owned by its window, not by this
// pointer.
TTerminalView* currentTerminal = nullptr;

bool Emulates(const TTerminalScreen& screen, std::initializer_list<Emulation> kinds) {
    return std::find(kinds.begin(), kinds.end(), screen.emulation) != kinds.end();
}

}  // namespace

TTerminalView* CurrentTerminal() { return currentTerminal; }

// The vector is created on first use and never destroyed, so it can still be reached while other
// static objects are being torn down at exit.
std::vector<std::string>& TypedLines() {
    static std::vector<std::string>& lines = *new std::vector<std::string>;
    return lines;
}

// The emulated screen takes its size from the physical screen, capped at 255 by 200, and not from
// the bounds. A smaller view scrolls over it.
TTerminalView::TTerminalView(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar)
    : TScroller(bounds, hScrollBar, vScrollBar),
      screen_(std::make_unique<TTerminalScreen>(std::min(ScreenWidth(), kMaxWidth),
                                                std::min(ScreenHeight(), kMaxHeight), *this)) {
    Start();
}

// Reads the fields in the order in which Store writes them. The stored size is checked before any
// cell is read, because it decides both the allocation and how far the reading goes.
TTerminalView::TTerminalView(TStream& stream) : TScroller(stream) {
    const auto attr = stream.Read<std::uint8_t>();
    const int top = stream.Read<std::uint8_t>();
    const int bottom = stream.Read<std::uint8_t>();
    const TPoint cursor = stream.ReadPoint();
    const TPoint saved = stream.ReadPoint();
    const auto width = stream.Read<std::int32_t>();
    const auto height = stream.Read<std::int32_t>();
    // The stored usable flag is read only to keep the place in the stream; whether the view is
    // usable is worked out afresh below.
    stream.Read<std::uint8_t>();
    // A damaged size would make the screen huge or read past the record: such a view is dropped.
    if (!stream.Ok() || width < 1 || width > kMaxWidth || height < 1 || height > kMaxHeight) {
        // The view still gets a one-cell screen, since the other methods use screen_ without a
        // test. Valid then answers false for it.
        usable_ = false;
        screen_ = std::make_unique<TTerminalScreen>(1, 1, *this);
        Start();
        return;
    }
    screen_ = std::make_unique<TTerminalScreen>(width, height, *this);
    for (TermCell& cell : screen_->Cells()) cell = stream.Read<std::uint16_t>();
    TTerminalScreen& screen = *screen_;
    screen.attr = attr;
    // The bottom margin is clamped first because the top is limited by it. With 25 rows, a stored
    // bottom of 40 becomes 24 and a stored top of 30 then becomes 24 as well.
    screen.scrollBottom = std::clamp(bottom, 0, height - 1);
    screen.scrollTop = std::clamp(top, 0, screen.scrollBottom);
    screen.cursor = {std::clamp(cursor.x, 0, width - 1), std::clamp(cursor.y, 0, height - 1)};
    screen.savedCursor = {std::clamp(saved.x, 0, width - 1), std::clamp(saved.y, 0, height - 1)};
    firstMark_ = {};
    Start();
    // The stored height may differ from that of the present screen. ChangeBounds with the
    // unchanged bounds brings the rows into line with it.
    ChangeBounds(GetBounds());
    // The port is opened only when the whole record was read without error. A view that has no
    // port afterwards is unusable, too.
    usable_ = stream.Ok() && OpenModemPort() != OpenResult::Failed && ModemPort();
}

// Closing the capture file can still fail, and this is the last chance to tell the user. The
// current terminal is reset only if it is this view, because a view made later may have taken its
// place.
TTerminalView::~TTerminalView() {
    UnregisterUpdateView(this);
    if (capture_ && !capture_->Close()) FileMessageBox(capture_->Path());
    if (currentTerminal == this) currentTerminal = nullptr;
}

// The common end of both constructors. It needs screen_ to exist, for the scroll limit, the parser
// and the settings are all taken from it or put into it.
void TTerminalView::Start() {
    growMode = {Grow::Right, Grow::Bottom};
    helpCtx = Help::Terminal;
    options.Set(Option::Selectable);
    eventMask.Set({EventKind::Broadcast, EventKind::MouseDown});
    SetLimit(screen_->Width(), screen_->Height());
    screen_->ResetParser();
    TakeSettings();
    currentTerminal = this;
    RegisterTopUpdateView(this);
}

// The order and widths here must match the stream constructor. A margin fits in one byte because
// the height is capped at 200. The mark, the capture file and the terminal settings are not
// stored.
void TTerminalView::Store(TStream& stream) const {
    TScroller::Store(stream);
    const TTerminalScreen& screen = *screen_;
    stream.Write<std::uint8_t>(screen.attr);
    stream.Write<std::uint8_t>(static_cast<std::uint8_t>(screen.scrollTop));
    stream.Write<std::uint8_t>(static_cast<std::uint8_t>(screen.scrollBottom));
    stream.WritePoint(screen.cursor);
    stream.WritePoint(screen.savedCursor);
    stream.Write<std::int32_t>(screen.Width());
    stream.Write<std::int32_t>(screen.Height());
    stream.Write<std::uint8_t>(usable_ ? 1 : 0);
    for (int y = 0; y < screen.Height(); ++y)
        for (TermCell cell : screen.Row(y)) stream.Write<std::uint16_t>(cell);
}

void TTerminalView::TakeSettings() {
    const app::TerminalSettings& settings = app::GetTerminalSettings();
    screen_->emulation = settings.emulation;
    screen_->flags = settings.termFlags;
    screen_->captureRaw = settings.termFlags.Has(TermFlag::CaptureRaw);
}

// Quitting and closing are refused during a transfer, which is still using the port. For other
// commands usable_ counts as well, so a view that was restored badly or has no port never passes
// as valid.
bool TTerminalView::Valid(CommandId command) {
    if ((command == Cmd::Quit || command == Cmd::Close) && TransferRunning()) return false;
    return TScroller::Valid(command) && usable_;
}

// The number of emulated rows follows the physical screen, not the new bounds, and the width stays
// as it was. The scroll limit must be set again after a resize, or it would describe the old
// screen.
void TTerminalView::ChangeBounds(const TRect& bounds) {
    TScroller::ChangeBounds(bounds);
    const int rows = std::min(ScreenHeight(), kMaxHeight);
    if (screen_ && rows != screen_->Height()) {
        screen_->ResizeScreen(screen_->Width(), rows);
        SetLimit(screen_->Width(), screen_->Height());
    }
}

void TTerminalView::BringMarkIntoView(TRect& mark) {
    const TPoint to = FitMark(mark, size, {screen_->Width(), screen_->Height()}, delta);
    if (to != delta) ScrollTo(to.x, to.y);
}

void TTerminalView::Draw() {
    const TTerminalScreen& screen = *screen_;
    // This may scroll the view, so it has to come before the loop, which works out its rows from
    // delta.
    if (!mark_.Empty()) BringMarkIntoView(mark_);
    for (int i = 0; i < size.y; ++i) {
        TDrawBuffer line(0x07);
        const int row = delta.y + i;
        if (row < screen.Height()) {
            const auto cells = screen.Row(row);
            for (int x = delta.x; x < screen.Width() && x - delta.x < size.x; ++x) {
                // A cell holds the attribute in its high byte and the character in its low byte.
                Attr attr = static_cast<Attr>(cells[x] >> 8);
                // Marked cells lose the blink bit and have their colours inverted: 0x07 becomes
                // 0x78, and 0x9E becomes 0x1E and then 0x61.
                if (mark_.Contains({x, row})) attr = static_cast<Attr>((attr & 0x7F) ^ 0x7F);
                line[x - delta.x] = {static_cast<char>(cells[x] & 0xFF), attr};
            }
        }
        WriteLine(0, i, size.x, 1, line);
    }
    ShowCursorAt();
}

void TTerminalView::ShowCursorAt() {
    ShowCursor();
    NormalCursor();
    SetCursor(screen_->cursor.x - delta.x, screen_->cursor.y - delta.y);
}

// Below the view, the scroll puts the cursor on the last visible line: with the cursor in row 24
// and 20 visible lines, the top row becomes 5, so that rows 5 to 24 show. Either scroll also
// returns to the left edge.
void TTerminalView::KeepCursorInView() {
    const int row = screen_->cursor.y;
    if (row < delta.y) ScrollTo(0, 0);
    if (row >= delta.y + size.y) ScrollTo(0, row - size.y + 1);
}

// Takes bytes until the port is empty, the byte limit is reached or the time is up, and draws once
// at the end. Drawing after each byte would make a fast line crawl.
bool TTerminalView::ReadPort() {
    if (TransferRunning()) return false;
    TPort* port = ModemPort();
    if (!port) return false;
    const auto until = host::TheClock().Monotonic() + host::kTick;
    int taken = 0;
    while (taken < kMostBytesAtOnce && port->CharReady()) {
        std::uint8_t byte = 0;
        port->GetChar(byte);
        ++taken;
        // Forgetting the ten oldest characters at a time keeps the watch string at 80 or fewer. At
        // least 70 remain, far more than the six of the request that is looked for.
        if (zmodemWatch_.size() >= kZmodemWatchRoom) zmodemWatch_.erase(0, kZmodemWatchDrop);
        zmodemWatch_.push_back(static_cast<char>(byte));
        // The request ends in '0', so the string is compared only when that character arrives. Its
        // first five characters have already gone to the screen by then.
        if (byte == '0' && screen_->flags.Has(TermFlag::AutoDownload) && zmodemWatch_.ends_with(kZmodemRequest)) {
            zmodemWatch_.clear();
            if (TransferService* service = TheTransferService()) {
                service->ZmodemAutoDownload(*port);
                // From here the rest of the input is left to a later call. Without a service the
                // loop goes on, and the '0' is shown like any other character.
                break;
            }
        }
        Feed(byte);
        // The clock is read only after each 4096 bytes, as asking for every byte would cost more
        // than the work it limits. A shorter burst is therefore taken whole.
        if ((taken & 0xFFF) == 0 && host::TheClock().Monotonic() >= until) break;
    }
    WatchPort();
    if (taken == 0) return false;
    KeepCursorInView();
    DrawView();
    return true;
}

// Looks at the lines no oftener than the timer allows and passes the changes on as one mask, so
// that several signals changing together cause a single redraw.
void TTerminalView::WatchModemLines() {
    TPort* port = ModemPort();
    if (!port || !CommTimerExpired(lineTimer_)) return;
    std::uint8_t mask = 0;
    if (port->DcdChanged()) mask |= kCarrierBit;
    if (port->CtsChanged()) mask |= kCtsBit;
    if (port->DsrChanged()) mask |= kDsrBit;
    if (mask != 0 && owner)
        if (auto* status = owner->Find<TTerminalStatusLine>()) status->LinesChanged(mask);
    CommTimerStart(lineTimer_, kLineLookTicks);
}

// During a transfer neither the data nor the modem lines are looked at, since the service owns the
// port.
void TTerminalView::PeriodicUpdate() {
    if (TransferRunning() || !ModemPort()) return;
    ReadPort();
    WatchModemLines();
}

// Echo goes through the emulation like received bytes, so an echoed carriage return moves the
// cursor. It works without a port, too.
void TTerminalView::SendChar(std::uint8_t ch) {
    if (TPort* port = ModemPort()) port->PutChar(ch);
    if (screen_->flags.Has(TermFlag::LocalEcho)) {
        Feed(ch);
        KeepCursorInView();
        DrawView();
    }
}

void TTerminalView::SendString(std::string_view text) {
    for (char c : text) SendChar(static_cast<std::uint8_t>(c));
}

// Answers of the emulation, unlike typed characters, go straight to the port. Through SendChar,
// local echo would feed them back into the emulation that made them.
void TTerminalView::SendAnswer(std::string_view answer) {
    if (TPort* port = ModemPort()) port->PutString(answer);
}

void TTerminalView::Bell() { host::TheTerminal().Bell(); }

void TTerminalView::AddScrollbackLine(std::span<const TermCell> row) { TheScrollback().Add(row); }

void TTerminalView::CaptureByte(std::uint8_t byte) {
    if (capture_) capture_->Write<std::uint8_t>(byte);
}

// The sequences of the cursor keys: ANSI and AVATAR "ESC [", VT100 "ESC [" or, once a program asks for them,
// "ESC O", and VT52 ESC alone. A plain terminal has none.
std::string TTerminalView::CursorKeySequence(Key key) const {
    static constexpr std::array<std::pair<Key, char>, 4> kLetters{
        {{Key::Up, 'A'}, {Key::Down, 'B'}, {Key::Right, 'C'}, {Key::Left, 'D'}}};
    const auto letter = std::ranges::find(kLetters, key, &std::pair<Key, char>::first);
    if (letter == kLetters.end()) return {};
    if (Emulates(*screen_, {Emulation::Avatar, Emulation::Ansi})) return std::string("\033[") + letter->second;
    if (Emulates(*screen_, {Emulation::Vt100})) {
        return std::string(screen_->applicationCursorKeys ? "\033O" : "\033[") + letter->second;
    }
    if (Emulates(*screen_, {Emulation::Vt52})) return std::string("\033") + letter->second;
    return {};
}

// Sends the key and notes printable text for the list of sent lines. A return without ClearEvent
// leaves the event to others; that happens for keys without a character and for Shift with Down,
// Left or Right.
void TTerminalView::HandleKey(TEvent& event) {
    const bool newLine = screen_->flags.Has(TermFlag::NewLineMode);
    std::string& typed = TypedLine();
    switch (event.keyCode) {
        case Key::Enter:
            // The exchange empties the line while storing it. Enter on an empty line stores
            // nothing but is still sent.
            if (!typed.empty()) TypedLines().push_back(std::exchange(typed, {}));
            SendChar('\r');
            if (newLine) SendChar('\n');
            break;
        case Key::Up:
            if (ShiftHeld()) {
                OpenScrollbackWindow();
            } else {
                SendString(CursorKeySequence(Key::Up));
            }
            break;
        case Key::Down:
        case Key::Left:
        case Key::Right:
            if (ShiftHeld()) return;
            SendString(CursorKeySequence(event.keyCode));
            break;
        default: {
            const char ch = event.CharCode();
            if (ch == '\0') return;
            // Past 255 characters the line is no longer recorded, though the characters still go
            // out.
            if (typed.size() < kTypedLineRoom) typed.push_back(ch);
            SendChar(static_cast<std::uint8_t>(ch));
            break;
        }
    }
    ClearEvent(event);
}

// A click sends what stands on the screen under the mouse: the left button one character, the
// right button the whole word. In a row reading "dir README.TXT", a right click on the A sends
// "README.TXT".
void TTerminalView::HandleMouse(TEvent& event) {
    const TPoint local = MakeLocal(event.where);
    const TPoint cell = local + delta;
    const TTerminalScreen& screen = *screen_;
    ClearEvent(event);
    if (cell.x < 0 || cell.y < 0 || cell.x >= screen.Width() || cell.y >= screen.Height()) return;
    // The unsigned type matters for the comparisons with a space: characters from 0x80 up would be
    // negative in a signed char and would break a word.
    const auto charAt = [&](int x) { return static_cast<std::uint8_t>(screen.At(x, cell.y) & 0xFF); };
    std::string text(1, static_cast<char>(charAt(cell.x)));
    if (event.buttons.Has(host::MouseButton::Right) && charAt(cell.x) > ' ') {
        int start = cell.x;
        while (start > 0 && charAt(start - 1) > ' ') --start;
        text.clear();
        for (int x = start; x < screen.Width() && charAt(x) > ' '; ++x) text.push_back(static_cast<char>(charAt(x)));
    }
    // A double click sends only the Enter, with the line feed if the settings ask for one, and not
    // the text below the mouse.
    if (event.doubleClick) {
        SendChar('\r');
        if (screen.flags.Has(TermFlag::NewLineMode)) SendChar('\n');
        return;
    }
    SendString(text);
}

// Returns true when the command was taken. A case that breaks has its event cleared below, while
// one that returns false leaves the event for others.
bool TTerminalView::HandleCommand(TEvent& event) {
    switch (event.command) {
        case Cmd::OpenScrollback: OpenScrollbackWindow(); break;
        case Cmd::TerminalMark: MarkBlock(); break;
        case Cmd::TerminalPaste: Paste(); break;
        case Cmd::CommandHistory: SentLinesDialog(); break;
        case Cmd::TerminalSettingsCommand: Settings(); break;
        case Cmd::ShowTextFile: ShowFile(); break;
        case Cmd::CaptureFile: Capture(); break;
        // Changes the screen's own copy of the flags only; TakeSettings overwrites it with the
        // stored settings.
        case Cmd::ToggleLocalEcho: screen_->flags.Toggle(TermFlag::LocalEcho); break;
        case Cmd::Download:
        case Cmd::Upload: {
            TPort* port = ModemPort();
            if (!port || TransferRunning()) break;
            TransferService* service = TheTransferService();
            if (!service) {
                ShowInformation(Text::NoTransferService);
                break;
            }
            event.command == Cmd::Download ? service->Download(*port) : service->Upload(*port);
            DrawView();
            break;
        }
        case Cmd::TerminalHangUp: HangUp(); break;
        case Cmd::SendBreak:
            if (TPort* port = ModemPort()) port->SendBreak();
            break;
        // Returns at once, since the event now carries the answer and must not go through the
        // clearing below.
        case Cmd::GetWindowTitle: event.Answer(GetString(Text::TerminalTitle)); return true;
        case Cmd::Quit:
        case Cmd::Close:
            // Without a transfer the command is passed on, so that the window can close. During
            // one it is swallowed here.
            if (!TransferRunning()) return false;
            break;
        default: return false;
    }
    ClearEvent(event);
    return true;
}

void TTerminalView::HandleEvent(TEvent& event) {
    // The scroller goes first; an event that it has consumed no longer matches a case below.
    TScroller::HandleEvent(event);
    switch (event.what) {
        case EventKind::KeyDown: return HandleKey(event);
        case EventKind::MouseDown: return HandleMouse(event);
        case EventKind::Command: HandleCommand(event); return;
        case EventKind::Broadcast:
            if (event.command == Cmd::SendToTerminal) {
                SendString(event.info.Text());
                ClearEvent(event);
            }
            return;
        default: return;
    }
}

TTerminalStatusLine::TTerminalStatusLine(const TRect& bounds) : TView(bounds) {
    growMode = {Grow::Top, Grow::Right, Grow::Bottom};
    eventMask = EventKind::Broadcast;
    if (TPort* port = ModemPort()) lineState_ = port->ModemStatusDeltas();
}

TTerminalStatusLine::TTerminalStatusLine(TStream& stream) : TView(stream) { lineState_ = stream.Read<std::uint8_t>(); }

void TTerminalStatusLine::Store(TStream& stream) const {
    TView::Store(stream);
    stream.Write<std::uint8_t>(lineState_);
}

void TTerminalStatusLine::LinesChanged(std::uint8_t mask) {
    lineState_ ^= mask;
    DrawView();
}

// With 9600 baud, no parity, 8 data bits and 1 stop bit the text starts with "~9600   8N1~". Text
// between tildes takes the second attribute, so a signal that is off appears dimmed and one that
// is on plain. Without a port the line stays blank.
void TTerminalStatusLine::Draw() {
    TDrawBuffer line(kStatusBlank);
    if (TPort* port = ModemPort()) {
        std::uint32_t speed = 0;
        std::uint8_t parity = 0;
        std::uint8_t dataBits = 0;
        std::uint8_t stopBits = 0;
        port->GetLine(speed, parity, dataBits, stopBits, false);
        bool dtr = false;
        bool rts = false;
        port->GetModemControl(dtr, rts);
        lineState_ = port->ModemStatusDeltas();
        std::string bits = std::to_string(dataBits);
        // Pads the data bits to four columns, which keeps a gap between them and the speed.
        bits.insert(0, bits.size() < 4 ? 4 - bits.size() : 0, ' ');
        std::string text = "~" + std::to_string(speed) + bits;
        // The letters stand for none, odd, even, mark and space. A parity above 4 is shown as S,
        // which keeps the index inside the string.
        text += "NOEMS"[std::min<int>(parity, 4)];
        text += std::to_string(stopBits) + "~   ";
        const auto signal = [&](bool on, std::string_view name) {
            text += on ? " " + std::string(name) : " ~" + std::string(name) + "~";
        };
        signal(lineState_ & kCarrierBit, "CD");
        signal(lineState_ & kDsrBit, "DSR");
        signal(lineState_ & kCtsBit, "CTS");
        signal(dtr, "DTR");
        signal(rts, "RTS");
        if (text.size() > kStatusTextRoom) text.resize(kStatusTextRoom);
        line.MoveCStr(1, text, {kStatusPlain, kStatusOff});
    }
    WriteLine(0, 0, size.x, 1, line);
}

// Inside the frame the last row belongs to the status line and the rest to the terminal view. The
// scroll bars are made first because the view's constructor takes them.
TTerminalWindow::TTerminalWindow() : TWindow(Desktop()->GetExtent(), GetString(Text::TerminalTitle), Numbering::None) {
    flags.Set(WindowFlag::FullWidth);
    helpCtx = Help::Terminal;
    TRect inner = GetExtent();
    inner.Grow(-1, -1);
    TRect viewArea = inner;
    --viewArea.b.y;
    TScrollBar* hBar = StandardScrollBar(BarOption::HandleKeyboard);
    TScrollBar* vBar = StandardScrollBar({BarOption::Vertical, BarOption::HandleKeyboard});
    auto* view = Insert(std::make_unique<TTerminalView>(viewArea, hBar, vBar));
    Insert(std::make_unique<TTerminalStatusLine>(TRect(inner.a.x, inner.b.y - 1, inner.b.x, inner.b.y)));
    view->Select();
}

TTerminalWindow::TTerminalWindow(TStream& stream) : TWindow(stream) {}

// The port is opened before the window is built, so a failure leaves nothing to undo. The
// constructor is private, which is why std::make_unique cannot be used here.
std::unique_ptr<TTerminalWindow> TTerminalWindow::Create() {
    if (OpenModemPort() == OpenResult::Failed || !ModemPort()) return nullptr;
    return std::unique_ptr<TTerminalWindow>(new TTerminalWindow());
}

void TTerminalWindow::HandleEvent(TEvent& event) {
    if (event.IsCommand(Cmd::GetWindowTitle)) return event.Answer(GetString(Text::TerminalTitle));
    TWindow::HandleEvent(event);
}

// An existing terminal is selected instead of opening another, as there is one modem port to read
// from. If the port cannot be opened or the window is not inserted, nothing more happens.
void OpenTerminal() {
    if (TTerminalView* terminal = CurrentTerminal()) {
        if (auto* window = dynamic_cast<TWindow*>(terminal->owner)) window->Select();
        return;
    }
    auto window = TTerminalWindow::Create();
    if (!window) return;
    if (TTerminalWindow* inserted = Application()->InsertWindow(std::move(window)); inserted && CurrentTerminal())
        inserted->ZoomFullWidth();
}

void RegisterTerminal() {
    RegisterType<TTerminalWindow>(kTerminalWindowType);
    RegisterType<TTerminalView>(kTerminalViewType);
    RegisterType<TTerminalStatusLine>(kTerminalStatusType);
    RegisterScrollback();
}

}  // namespace comm
