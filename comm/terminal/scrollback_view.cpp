/*
 * Shows the stored rows and, below them, the rows of the current terminal's screen as one run of
 * lines. LineCells turns a line number into cells from either source, and drawing, searching,
 * marking and saving get their text through it. A mark is held in line coordinates while it is in
 * use, and BlockMenu sends, remembers, copies or saves what it covers. The rows live in the store
 * outside the view, so reading a view from a stream replaces them for the whole program.
 */
#include "comm/terminal/scrollback_view.h"

#include <algorithm>

#include "comm/terminal/colour_text.h"
#include "comm/terminal/marking.h"
#include "comm/terminal/scrollback_store.h"
#include "comm/terminal/terminal_view.h"
#include "core/clipboard/clipboard.h"
#include "core/files/file_utils.h"
#include "core/objects/registry.h"
#include "core/screen/screen.h"
#include "core/streams/file_stream.h"
#include "core/text/letter_case.h"
#include "core/time/date_text.h"
#include "resources/app/commands.h"
#include "resources/app/palettes.h"
#include "resources/comm/scrollback.h"
#include "resources/editor/common.h"
#include "resources/tui/commands.h"
#include "tui/events/keyboard.h"
#include "tui/events/mouse.h"
#include "tui/files/file_dialog.h"
#include "tui/history/history_list.h"
#include "tui/menus/menu_box.h"
#include "tui/program/input_box.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/resources/strings.h"
#include "tui/views/draw_buffer.h"
#include "tui/views/scroll_bar.h"

namespace comm {

using namespace core;
using namespace tui;

namespace {

constexpr std::uint16_t kScrollBackWindowType = 6353;
constexpr std::uint16_t kScrollBackViewType = 6354;
constexpr int kLeastWidth = 80;
constexpr Attr kBlankAttr = 0x03;
constexpr HistoryId kSaveHistory = 150;
constexpr HistoryId kSearchHistory = 110;
constexpr int kSearchRoom = 80;
constexpr std::size_t kSaveBuffer = 2000;
constexpr int kBannerIndent = 20;

constexpr CommandId SendBlock{1000};
constexpr CommandId RememberBlock{1001};
constexpr CommandId CopyBlock{1002};
// These three must stay consecutive and in this order: BlockMenu subtracts SaveAscii from the
// choice to get the format for SaveBlock, so 1005 gives 2.
constexpr CommandId SaveAscii{1003};
constexpr CommandId SaveAnsi{1004};
constexpr CommandId SaveAvatar{1005};

// The view made last, or null. OpenScrollbackWindow selects its window instead of opening a second
// one.
TScrollBackView* currentScrollBack = nullptr;

struct SearchState {
    std::string text;
    // The line of the last hit, counted from the oldest stored row; -1 after a search that found
    // nothing.
    int foundLine = -1;
};

// Kept outside the view, so a search can be repeated after the window was closed and opened again.
SearchState& LastSearch() {
    static SearchState& state = *new SearchState;
    return state;
}

// Asks for a file to write and opens it, replacing or appending as the user says; null when there is none.
std::unique_ptr<TBufStream> OpenSaveFile(std::string_view mask, TextId title, bool separator) {
    const std::string name =
        ExecFileDialog(mask, GetString(title), GetString(Text::FileNameLabel), kSaveFileButtons, kSaveHistory);
    if (name.empty()) return nullptr;
    std::unique_ptr<TBufStream> stream;
    if (FileExists(name)) {
        // Yes replaces the file and Ok appends to it; any other answer gives up without a message.
        const CommandId answer = MessageBoxId(Text::SaveFileExists, {name}, {BoxKind::Question, kYesAppendCancel});
        if (answer == Cmd::Yes) {
            stream = std::make_unique<TBufStream>(name, StreamMode::Replace, kSaveBuffer);
        } else if (answer == Cmd::Ok) {
            stream = std::make_unique<TBufStream>(name, StreamMode::ReadWrite, kSaveBuffer);
            // Appending needs the position at the end before anything is written, the separating
            // line break included.
            if (stream->Ok()) stream->Seek(stream->GetSize());
            if (stream->Ok() && separator) stream->WriteChars("\r\n");
        } else {
            return nullptr;
        }
    } else {
        stream = std::make_unique<TBufStream>(name, StreamMode::Create, kSaveBuffer);
    }
    // A file that cannot be opened is reported here, so callers only have to test for null.
    if (stream->Ok()) return stream;
    FileMessageBox(name);
    return nullptr;
}

void CloseSaveFile(std::unique_ptr<TBufStream> stream) {
    if (stream && !stream->Close()) FileMessageBox(stream->Path());
}

// Both points are cells inside the block, in any order, and the added 1 puts `b` past the last
// one: (5,3) and (2,3) give 2,3 to 6,4, which is four cells wide and one high.
TRect Normalised(TPoint a, TPoint b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
}

}  // namespace

TScrollBackView::TScrollBackView(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar)
    : TScroller(bounds, hScrollBar, vScrollBar) {
    Start();
}

void TScrollBackView::ScrollToScreen() {
    const TTerminalView* terminal = CurrentTerminal();
    ScrollTo(0, static_cast<int>(TheScrollback().Count()) + (terminal ? terminal->delta.y : 0));
}

// Reads what Store wrote: a 16-bit row count, then for each row a 16-bit cell count and the cells.
// The store is emptied first, so rows collected before are lost.
TScrollBackView::TScrollBackView(TStream& stream) : TScroller(stream) {
    ScrollbackStore& store = TheScrollback();
    store.Clear();
    const int rows = stream.Read<std::uint16_t>();
    std::vector<TermCell> row;
    for (int i = 0; i < rows && stream.Ok(); ++i) {
        const int cells = stream.Read<std::uint16_t>();
        // A stored row longer than a row can be is damage: the rest is not read.
        if (cells > static_cast<int>(ScrollbackStore::kMaxCells)) break;
        row.resize(static_cast<std::size_t>(cells));
        for (TermCell& cell : row) cell = stream.Read<std::uint16_t>();
        // A row during which the stream failed is not added, and the loop then ends.
        if (stream.Ok()) store.Add(row);
    }
    // With an empty block MarkByKeys starts with ten cells at the view's top left, not with the
    // block at 20,10 of a newly made view.
    firstMark_ = {};
    Start();
}

TScrollBackView::~TScrollBackView() {
    // A newer view may have taken the pointer over; the end of an older one must then leave it
    // alone.
    if (currentScrollBack == this) currentScrollBack = nullptr;
}

// Both constructors end with this. The one that reads a stream must fill the store first, because
// the limit is taken from the number and the width of the stored rows.
void TScrollBackView::Start() {
    currentScrollBack = this;
    growMode = {Grow::Right, Grow::Bottom};
    helpCtx = Help::ScrollBack;
    options.Set(Option::Selectable);
    // Rows of at most 60 cells still give a width of 80, and a row of 132 gives 132. While there
    // is a terminal, Draw puts its width in place of this one.
    const int width = std::max<int>(kLeastWidth, static_cast<int>(TheScrollback().Widest()));
    SetLimit(width, static_cast<int>(TheScrollback().Count()) + ScreenHeight());
}

// The order of the fields must match the constructor that reads them. The counts fit 16 bits,
// since the store holds no more than 1025 rows of 256 cells.
void TScrollBackView::Store(TStream& stream) const {
    TScroller::Store(stream);
    const ScrollbackStore& store = TheScrollback();
    stream.Write<std::uint16_t>(static_cast<std::uint16_t>(store.Count()));
    for (std::size_t i = 0; i < store.Count(); ++i) {
        const auto row = store.Row(i);
        stream.Write<std::uint16_t>(static_cast<std::uint16_t>(row.size()));
        for (TermCell cell : row) stream.Write<std::uint16_t>(cell);
    }
}

int TScrollBackView::LineCount() const {
    const TTerminalView* terminal = CurrentTerminal();
    return static_cast<int>(TheScrollback().Count()) +
           (terminal ? const_cast<TTerminalView*>(terminal)->Screen().Height() : 0);
}

std::span<const TermCell> TScrollBackView::LineCells(int line) const {
    const ScrollbackStore& store = TheScrollback();
    if (line < 0) return {};
    if (line < static_cast<int>(store.Count())) return store.Row(static_cast<std::size_t>(line));
    TTerminalView* terminal = CurrentTerminal();
    const int row = line - static_cast<int>(store.Count());
    if (!terminal || row >= terminal->Screen().Height()) return {};
    return terminal->Screen().Row(row);
}

std::string TScrollBackView::LineText(int line) const { return RowText(LineCells(line)); }

// FitMark corrects `mark_` itself and returns the offset, so the mark is changed even when no
// scrolling is needed.
void TScrollBackView::BringMarkIntoView() {
    const TPoint to = FitMark(mark_, size, limit, delta);
    if (to != delta) ScrollTo(to.x, to.y);
}

void TScrollBackView::Draw() {
    // The limit takes on the terminal's width at each drawing; its height stays as it was last
    // set.
    if (TTerminalView* terminal = CurrentTerminal(); terminal && limit.x != terminal->Screen().Width())
        SetLimit(terminal->Screen().Width(), limit.y);
    // Must come before the rows are drawn, since it can change `delta`, from which each row below
    // is worked out.
    if (!mark_.Empty()) BringMarkIntoView();
    for (int i = 0; i < size.y; ++i) {
        TDrawBuffer line(kBlankAttr);
        const int shown = delta.y + i;
        const auto cells = LineCells(shown);
        for (int x = delta.x; x < static_cast<int>(cells.size()) && x - delta.x < size.x; ++x) {
            Attr attr = static_cast<Attr>(cells[x] >> 8);
            // The top bit is dropped and the other seven are inverted, so 0x07 is shown as 0x78.
            if (mark_.Contains({x, shown})) attr = static_cast<Attr>((attr & 0x7F) ^ 0x7F);
            line[x - delta.x] = {static_cast<char>(cells[x] & 0xFF), attr};
        }
        // Past the row's last cell the buffer already has the blank attribute, so only marked
        // cells need a change, from 0x03 to 0x7C. This lets a block be seen where it reaches
        // beyond short rows.
        for (int x = std::max<int>(delta.x, static_cast<int>(cells.size())); x - delta.x < size.x; ++x)
            if (mark_.Contains({x, shown})) line[x - delta.x].attr = static_cast<Attr>((kBlankAttr & 0x7F) ^ 0x7F);
        WriteLine(0, i, size.x, 1, line);
    }
}

std::vector<std::string> TScrollBackView::BlockTexts(bool padded) const {
    std::vector<std::string> rows;
    for (int y = mark_.a.y; y < mark_.b.y; ++y) {
        std::string text = LineText(y);
        // The test is needed because `substr` throws for a start past the end. A row that ends
        // left of the block gives an empty string, which `padded` then fills with blanks to the
        // block's width.
        text = mark_.a.x < static_cast<int>(text.size()) ? text.substr(mark_.a.x, mark_.Width()) : std::string();
        if (padded) text.resize(static_cast<std::size_t>(mark_.Width()), ' ');
        rows.push_back(std::move(text));
    }
    return rows;
}

// `format` is the index into both tables: 0 for text, 1 for ANSI, 2 for AVATAR. It works on
// `mark_`, so the mark may be cleared only afterwards.
void TScrollBackView::SaveBlock(int format) {
    static constexpr std::array kMasks{"*.ASC", "*.ANS", "*.AVT"};
    static constexpr std::array kTitles{Text::SaveBlockAsText, Text::SaveBlockAsAnsi, Text::SaveBlockAsAvatar};
    auto stream = OpenSaveFile(kMasks[format], kTitles[format], true);
    if (!stream) return;
    std::string out;
    std::uint8_t attr = 0;
    for (int y = mark_.a.y; y < mark_.b.y; ++y) {
        // BlockTexts returns the whole block at once, so the loop over the rows ends after its
        // first pass.
        if (format == 0) {
            const std::vector<std::string> rows = BlockTexts(false);
            for (const std::string& row : rows) out += row + "\r\n";
            break;
        }
        const auto cells = LineCells(y);
        std::vector<TermCell> block;
        // Cells past the row's end become 0x0720, a blank with attribute 7, so each row passed on
        // is as wide as the block.
        for (int x = mark_.a.x; x < mark_.b.x; ++x)
            block.push_back(x < static_cast<int>(cells.size()) ? cells[x] : static_cast<TermCell>(0x0720));
        format == 1 ? WriteAnsiRow(out, block, attr) : WriteAvatarRow(out, block, attr);
    }
    stream->WriteChars(out);
    CloseSaveFile(std::move(stream));
}

// True when a command was carried out, and then the mark is cleared; false when the menu was left
// without a choice, with the mark unchanged, so that MarkByKeys can go on with it.
bool TScrollBackView::BlockMenu() {
    TMenu menu;
    menu.NewItem(GetString(Text::BlockSend), SendBlock);
    menu.NewItem(GetString(Text::BlockRemember), RememberBlock);
    menu.NewItem(GetString(Text::BlockCopy), CopyBlock);
    menu.NewLine();
    menu.NewItem(GetString(Text::BlockSaveText), SaveAscii);
    menu.NewItem(GetString(Text::BlockSaveAnsi), SaveAnsi);
    menu.NewItem(GetString(Text::BlockSaveAvatar), SaveAvatar);
    const TPoint at = MakeGlobal(mark_.a - delta);
    TMenuBox box(TRect{at, at + TPoint{40, 9}}, menu);
    const CommandId choice = Application()->ExecView(box);
    switch (choice) {
        case SendBlock:
            // Sent rows are padded to the block's width, so columns stay aligned at the other end.
            for (const std::string& row : BlockTexts(true))
                if (TTerminalView* terminal = CurrentTerminal()) terminal->SendString(row + "\r\n");
            break;
        case RememberBlock:
            for (std::string row : BlockTexts(false)) {
                // Zero characters are removed wherever they stand, blanks only at the end, and a
                // row with nothing left is not remembered.
                std::erase(row, '\0');
                while (!row.empty() && row.back() == ' ') row.pop_back();
                if (!row.empty()) TypedLines().push_back(row);
            }
            break;
        case CopyBlock: {
            ClipLines lines = BlockTexts(true);
            ClipboardLines() = lines;
            break;
        }
        case SaveAscii:
        case SaveAnsi:
        case SaveAvatar: SaveBlock(Number(choice) - Number(SaveAscii)); break;
        default: return false;
    }
    firstMark_ = mark_;
    firstMark_.Move(-delta.x, -delta.y);
    mark_ = {};
    DrawView();
    return true;
}

void TScrollBackView::MarkByMouse(TEvent& event) {
    // The anchor is a line position, not a window position, so it stays on its cell when drawing
    // scrolls the view. For the same reason the loop adds `delta` anew at each step.
    const TPoint anchor = MakeLocal(event.where) + delta;
    const int savedDelay = std::exchange(Mouse().autoRepeatDelay, 1000);
    mark_ = Normalised(anchor, anchor);
    DrawView();
    while (WaitMouseEvent(event, {EventKind::MouseMove, EventKind::MouseAuto})) {
        mark_ = Normalised(anchor, MakeLocal(event.where) + delta);
        DrawView();
    }
    // The delay is shared by the whole program and has to be restored before the menu opens.
    Mouse().autoRepeatDelay = savedDelay;
    // A plain click marks one cell and opens no menu.
    if (mark_.Width() * mark_.Height() > 1) BlockMenu();
    mark_ = {};
    DrawView();
}

void TScrollBackView::MarkByKeys() {
    mark_ = firstMark_.Empty() ? TRect(0, 0, 10, 1) : firstMark_;
    // Turns the block from window into line coordinates, the reverse of what is done when it is
    // kept.
    mark_.Move(delta.x, delta.y);
    for (;;) {
        DrawView();
        TEvent event;
        WaitKeyDown(event);
        // The mark may now lie over an edge; the DrawView at the top of the loop brings it back
        // before the next key is read.
        if (MoveMark(mark_, event.keyCode, ShiftHeld(), size)) continue;
        switch (event.keyCode) {
            case Key::Enter:
                // When the menu is left without a choice, marking goes on with the same block.
                if (BlockMenu()) return;
                break;
            case Key::Esc:
                firstMark_ = mark_;
                firstMark_.Move(-delta.x, -delta.y);
                mark_ = {};
                DrawView();
                return;
            default: break;
        }
    }
}

void TScrollBackView::Find() {
    SearchState& search = LastSearch();
    // Taken before the history fills in an empty text, so a text from the history counts as a new
    // search.
    const std::string previous = search.text;
    if (search.text.empty()) search.text = HistoryStr(kSearchHistory, 0);
    std::string text = search.text;
    if (InputBox(GetString(Text::ScrollBackFindTitle), GetString(Text::ScrollBackFindLabel), text, kSearchRoom,
                 kSearchHistory) != Cmd::Ok ||
        text.empty())
        return;
    // The text and each line are put in capitals, which makes the search ignore case. The capitals
    // are also what is kept, so the comparison below holds however the user typed the text.
    UpStr(text);
    // Again finds the next hit while the last one is still in view; the view cannot always bring it to the top.
    const bool again = text == previous && search.foundLine >= delta.y && search.foundLine < delta.y + size.y;
    search.text = text;
    const int lines = LineCount();
    for (int line = again ? search.foundLine + 1 : delta.y; line < lines; ++line) {
        std::string shown = LineText(line);
        UpStr(shown);
        const std::size_t at = shown.find(text);
        if (at == std::string::npos) continue;
        search.foundLine = line;
        ScrollTo(0, line);
        mark_ = {static_cast<int>(at), line, static_cast<int>(at + text.size()), line + 1};
        DrawView();
        mark_ = {};
        return;
    }
    // Without a last hit, the next search for the same text starts at the first line in view
    // again.
    search.foundLine = -1;
    mark_ = {};
    DrawView();
    ShowInformation(Text::SearchTextNotFound);
}

void TScrollBackView::Clear() {
    if (MessageBoxId(Text::ClearScrollBack, {}, kConfirmationBox) != Cmd::Yes) return;
    TheScrollback().Clear();
    // With no stored rows only one screenful is left, the same height that Start would give.
    SetLimit(ScreenWidth(), ScreenHeight());
    DrawView();
}

void TScrollBackView::SaveAll() {
    auto stream = OpenSaveFile("*.*", Text::SaveScrollBackTitle, true);
    if (!stream) return;
    const std::string stars(static_cast<std::size_t>(limit.x), '*');
    std::string out = stars + "\r\n";
    out += std::string(kBannerIndent, ' ') + GetString(Text::ScrollBackSaved) + CurrentDateStr() + " " +
           CurrentTimeStr() + "\r\n";
    out += stars + "\r\n";
    // LineCount takes in the terminal's screen, so its present rows are saved after the stored
    // ones.
    for (int line = 0; line < LineCount(); ++line) out += LineText(line) + "\r\n";
    stream->WriteChars(out);
    CloseSaveFile(std::move(stream));
}

void TScrollBackView::HandleEvent(TEvent& event) {
    // Changed before TScroller gets the event, so that these keys do what it does for the Ctrl
    // keys put in their place.
    if (event.IsKey(Key::Home) || event.IsKey(Key::CtrlHome)) event.keyCode = Key::CtrlPgUp;
    if (event.IsKey(Key::End) || event.IsKey(Key::CtrlEnd)) event.keyCode = Key::CtrlPgDn;
    if (event.IsKey(Key::Esc)) {
        event = TEvent::OfCommand(Cmd::Close);
        return TScroller::HandleEvent(event);
    }
    TScroller::HandleEvent(event);
    if (event.what == EventKind::MouseDown) {
        MarkByMouse(event);
        return ClearEvent(event);
    }
    if (event.what != EventKind::Command) return;
    switch (event.command) {
        case Cmd::GetWindowTitle: return event.Answer(GetString(Text::ScrollBackTitle));
        case Cmd::ScrollBackFind: Find(); break;
        case Cmd::ClearScrollBack: Clear(); break;
        case Cmd::SaveScrollBack: SaveAll(); break;
        case Cmd::MarkScrollBack: MarkByKeys(); break;
        // An unknown command leaves before ClearEvent, so that others can still handle it.
        default: return;
    }
    ClearEvent(event);
}

TScrollBackWindow::TScrollBackWindow(const TRect& bounds)
    : TWindow(bounds, GetString(Text::ScrollBackTitle), Numbering::None) {
    helpCtx = Help::ScrollBack;
    TRect inner = GetExtent();
    inner.Grow(-1, -1);
    TScrollBar* hBar = StandardScrollBar(BarOption::HandleKeyboard);
    TScrollBar* vBar = StandardScrollBar({BarOption::Vertical, BarOption::HandleKeyboard});
    Insert(std::make_unique<TScrollBackView>(inner, hBar, vBar))->Select();
}

TScrollBackWindow::TScrollBackWindow(TStream& stream) : TWindow(stream) {}

void TScrollBackWindow::HandleEvent(TEvent& event) {
    if (event.IsCommand(Cmd::GetWindowTitle)) return event.Answer(GetString(Text::ScrollBackTitle));
    TWindow::HandleEvent(event);
}

void OpenScrollbackWindow() {
    if (currentScrollBack) {
        if (auto* window = dynamic_cast<TWindow*>(currentScrollBack->owner)) window->Select();
        return;
    }
    TRect bounds = Desktop()->GetExtent();
    // The window covers the terminal's window exactly, or the whole desktop when there is no
    // terminal.
    if (TTerminalView* terminal = CurrentTerminal(); terminal && terminal->owner) bounds = terminal->owner->GetBounds();
    if (auto* window = Application()->InsertWindow(std::make_unique<TScrollBackWindow>(bounds)))
        if (auto* view = window->Find<TScrollBackView>()) view->ScrollToScreen();
}

void RegisterScrollback() {
    RegisterType<TScrollBackWindow>(kScrollBackWindowType);
    RegisterType<TScrollBackView>(kScrollBackViewType);
}

}  // namespace comm
