#include "comm/terminal/emulation.h"

#include <algorithm>
#include <cctype>

namespace comm {
namespace {

using app::Emulation;
using app::TermFlag;

constexpr std::uint8_t kBel = 0x07;
constexpr std::uint8_t kBs = 0x08;
constexpr std::uint8_t kHt = 0x09;
constexpr std::uint8_t kLf = 0x0A;
constexpr std::uint8_t kVt = 0x0B;
constexpr std::uint8_t kFf = 0x0C;
constexpr std::uint8_t kCr = 0x0D;
constexpr std::uint8_t kSo = 0x0E;
constexpr std::uint8_t kSi = 0x0F;
constexpr std::uint8_t kAvatarCommand = 0x16;  // ^V
constexpr std::uint8_t kAvatarRepeat = 0x19;   // ^Y
constexpr std::uint8_t kCan = 0x18;
constexpr std::uint8_t kSub = 0x1A;
constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kBlank = 0x20;

constexpr std::uint8_t kNul = 0x00;

constexpr std::size_t kMusicLimit = 250;
constexpr std::size_t kOscLimit = 250;
constexpr std::size_t kAvatarLimit = 200;
constexpr std::size_t kAvatarPatternLimit = 80;
constexpr int kTabWidth = 8;

// ANSI colour numbers to the PC's: black, red, green, yellow, blue, magenta, cyan, white.
constexpr std::array<std::uint8_t, 8> kPcColour{0, 4, 2, 6, 1, 5, 3, 7};

bool IsPrivateMarker(char ch) { return ch == '?' || ch == '!' || ch == '$' || ch == '"'; }

// "ESC [ M" without a count may start ANSI music, whose string begins with a command or a note; anything else
// after it is what follows the deletion of a line.
bool StartsMusic(std::uint8_t ch) {
    return std::string_view("ABCDEFGLMNOPST<>").find(static_cast<char>(ch)) != std::string_view::npos;
}
// The state of "ESC [ M" without a count, until the next byte tells music from the deletion of a line.
constexpr char kMusicOrDeletion = '\x01';
// The state of a control sequence that has met an intermediate byte: none of its kind is ours, and it is dropped
// up to its final byte.
constexpr char kIntermediate = '\x02';
bool IsIntermediate(std::uint8_t ch) { return ch >= 0x20 && ch <= 0x2F; }
bool IsFinal(std::uint8_t ch) { return ch >= 0x40 && ch <= 0x7E; }
// What ends any sequence at once, as on a terminal, so that a broken one cannot swallow what follows.
bool CancelsSequence(std::uint8_t ch) { return ch == kCan || ch == kSub; }
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// The digits of a text read as a decimal number after leading blanks; 0 when it does not start with one.
int NumberOf(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    int value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) value = std::min(value * 10 + (text[i] - '0'), 0x7FFF);
    return value;
}

std::uint8_t SwapHalves(std::uint8_t attr) { return static_cast<std::uint8_t>((attr << 4) | (attr >> 4)); }

}  // namespace

TTerminalScreen::TTerminalScreen(int width, int height, EmulationSink& sink)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      cells_(static_cast<std::size_t>(width_) * height_, kBlankTermCell),
      sink_(sink) {
    scrollBottom = height_ - 1;
    SetDefaultTabStops();
}

void TTerminalScreen::SetDefaultTabStops() {
    tabStops_.assign(static_cast<std::size_t>(width_) + 1, false);
    for (std::size_t column = 0; column < tabStops_.size(); column += kTabWidth) tabStops_[column] = true;
}

void TTerminalScreen::ResetParser() {
    escape_.clear();
    avatar_.clear();
    paramCount_ = 0;
}

void TTerminalScreen::EmulateChar(std::uint8_t ch) {
    if (captureRaw) sink_.CaptureByte(ch);
    changed = true;
    switch (emulation) {
        case Emulation::Vt52:
            // Terminals of these kinds take NUL as padding, as `clear` sends it: it takes no cell.
            if (ch == kNul) return;
            if (!escape_.empty()) return HandleVt52Escape(ch);
            if (ch == kEsc) return escape_.push_back(static_cast<char>(kEsc));
            return PutTtyChar(ch);
        case Emulation::Ansi:
        case Emulation::Vt100:
            if (ch == kNul) return;
            if (!escape_.empty()) return HandleVt100Escape(ch);
            if (ch == kEsc) {
                escape_.assign(1, static_cast<char>(kEsc));
                return;
            }
            if (ch == kSo || ch == kSi) return;
            return PutTtyChar(ch);
        case Emulation::Avatar:
            if (!escape_.empty()) return ParseAnsi(ch);
            if (!avatar_.empty()) return HandleAvatar(ch);
            if (ch == kFf) {
                ClearScreen();
                attr = 3;
                return;
            }
            if (ch == kAvatarRepeat || ch == kAvatarCommand) {
                avatar_.assign(1, static_cast<char>(ch));
                return;
            }
            if (ch == kEsc) return ParseAnsi(ch);
            return PutTtyChar(ch);
        default: return PutTtyChar(ch);
    }
}

void TTerminalScreen::PutTtyChar(std::uint8_t ch) {
    if (!captureRaw) sink_.CaptureByte(ch);
    switch (ch) {
        case kHt: return Tab();
        case kBel: return sink_.Bell();
        case kCr:
        case kVt:
        case kFf:
            GotoXY(0, cursor.y);
            if (flags.Has(TermFlag::NewLineMode)) GotoXY(cursor.x, cursor.y + 1);
            return;
        case kLf: return GotoXY(cursor.x, cursor.y + 1);
        case kBs:
            if (cursor.x == 0) return;
            GotoXY(cursor.x - 1, cursor.y);
            // A program for an ANSI or VT100 terminal moves back to write over what is there; the others erase.
            if (emulation != Emulation::Ansi && emulation != Emulation::Vt100) {
                const bool insert = InsertMode();
                flags.Clear(TermFlag::InsertMode);
                PutCell(kBlank, false);
                flags.Set(TermFlag::InsertMode, insert);
            }
            return;
        default: return PutCell(ch, true);
    }
}

void TTerminalScreen::Tab() {
    const int last = width_ - 1;
    do {
        if (cursor.x >= last) return;
        if (InsertMode()) {
            PutCell(kBlank, true);
        } else {
            ++cursor.x;
        }
    } while (!tabStops_[cursor.x]);
}

void TTerminalScreen::PutCell(std::uint8_t ch, bool advance) {
    if (advance && wrapPending_ == cursor) GotoXY(width_, cursor.y);
    wrapPending_.reset();
    const TermCell value = static_cast<TermCell>(attr << 8 | ch);
    TermCell* row = cells_.data() + Index(0, cursor.y);
    if (InsertMode()) std::copy_backward(row + cursor.x, row + width_ - 1, row + width_);
    row[cursor.x] = value;
    if (!advance) return;
    if (cursor.x < width_ - 1) {
        ++cursor.x;
    } else if (emulation == Emulation::Vt100) {
        wrapPending_ = cursor;
    } else {
        GotoXY(cursor.x + 1, cursor.y);
    }
}

void TTerminalScreen::GotoXY(int x, int y) {
    // A row above the screen, from a position sequence with a small row byte, is the top row.
    wrapPending_.reset();
    cursor = {std::max(x, 0), std::max(y, 0)};
    if (cursor.x >= width_) return GotoXY(0, cursor.y + 1);
    if (cursor.y > scrollBottom) {
        cursor.y = scrollBottom;
        ScrollRegionUp(1);
    }
}

void TTerminalScreen::MoveCursorBy(int n, int dx, int dy) {
    n = std::min(n, CountLimit());
    wrapPending_.reset();
    cursor.x = std::clamp(cursor.x + n * dx, 0, width_ - 1);
    cursor.y = std::clamp(cursor.y + n * dy, 0, height_ - 1);
}

void TTerminalScreen::ScrollRegionUp(int n) {
    if (n >= height_) {
        for (int y = 0; y < height_; ++y) sink_.AddScrollbackLine(Row(y));
        std::fill(cells_.begin(), cells_.end(), kBlankTermCell);
        return;
    }
    const int leaving = std::min(scrollTop + n, scrollBottom + 1);
    for (int y = scrollTop; y < leaving; ++y) sink_.AddScrollbackLine(Row(y));
    if (scrollTop + n <= scrollBottom)
        std::copy(cells_.begin() + Index(0, scrollTop + n), cells_.begin() + Index(0, scrollBottom + 1),
                  cells_.begin() + Index(0, scrollTop));
    const int firstBlank = std::max(scrollBottom - n + 1, scrollTop);
    std::fill(cells_.begin() + Index(0, firstBlank), cells_.begin() + Index(0, scrollBottom + 1), kBlankTermCell);
}

void TTerminalScreen::ClearScreen() {
    ScrollRegionUp(height_);
    cursor = {};
}

void TTerminalScreen::EraseInRow(int offset, int count) {
    wrapPending_.reset();
    const int from = std::clamp(cursor.x + offset, 0, width_);
    const int to = std::clamp(cursor.x + offset + count, from, width_);
    std::fill(cells_.begin() + Index(from, cursor.y), cells_.begin() + Index(to, cursor.y), Blank());
}

void TTerminalScreen::EraseRows(int rowOffset, int count) {
    wrapPending_.reset();
    const int from = std::clamp(cursor.y + rowOffset, 0, height_);
    const int to = std::clamp(cursor.y + rowOffset + count, from, height_);
    std::fill(cells_.begin() + Index(0, from), cells_.begin() + Index(0, to), Blank());
}

// Inside the scrolling region rows move within it; below or above it, down to the screen's end.
int TTerminalScreen::LastRowMovedFrom(int row) const {
    return row >= scrollTop && row <= scrollBottom ? scrollBottom : height_ - 1;
}

void TTerminalScreen::InsertRows(int n) { MoveRowsDown(cursor.y, LastRowMovedFrom(cursor.y), n); }

void TTerminalScreen::DeleteRows(int n) {
    const int last = LastRowMovedFrom(cursor.y);
    n = std::min(n, last + 1 - cursor.y);
    std::copy(cells_.begin() + Index(0, cursor.y + n), cells_.begin() + Index(0, last + 1),
              cells_.begin() + Index(0, cursor.y));
    std::fill(cells_.begin() + Index(0, last + 1 - n), cells_.begin() + Index(0, last + 1), Blank());
}

void TTerminalScreen::MoveRowsDown(int top, int last, int n) {
    n = std::min(n, last + 1 - top);
    const auto first = cells_.begin() + Index(0, top);
    std::copy_backward(first, cells_.begin() + Index(0, last + 1 - n), cells_.begin() + Index(0, last + 1));
    std::fill(first, first + static_cast<std::ptrdiff_t>(n) * width_, Blank());
}

void TTerminalScreen::EraseChars(int n) {
    wrapPending_.reset();
    n = std::min(n, width_ - cursor.x);
    for (int x = cursor.x; x < cursor.x + n; ++x) {
        TermCell& cell = cells_[Index(x, cursor.y)];
        cell = static_cast<TermCell>((cell & 0xFF00) | kBlank);
    }
}

void TTerminalScreen::ScrollDownOneRow() { MoveRowsDown(scrollTop, scrollBottom, 1); }

// Reverse index: up one row, or at the top of the scrolling region the region moves down under the cursor.
void TTerminalScreen::ReverseIndex() {
    if (cursor.y == scrollTop) return ScrollDownOneRow();
    if (cursor.y > 0) GotoXY(cursor.x, cursor.y - 1);
}

void TTerminalScreen::ResizeScreen(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (height < height_) ScrollRegionUp(height_ - height);
    std::vector<TermCell> resized(static_cast<std::size_t>(width) * height,
                                  static_cast<TermCell>(sgrAttr_ << 8 | kBlank));
    const int rows = std::min(height, height_);
    const int columns = std::min(width, width_);
    for (int y = 0; y < rows; ++y)
        std::copy_n(cells_.begin() + Index(0, y), columns, resized.begin() + static_cast<std::ptrdiff_t>(y) * width);
    cells_ = std::move(resized);
    width_ = width;
    height_ = height;
    // A smaller screen must not leave a cursor or the scrolling region outside it.
    const auto clamp = [&](core::TPoint& p) { p = {std::clamp(p.x, 0, width_ - 1), std::clamp(p.y, 0, height_ - 1)}; };
    clamp(cursor);
    clamp(savedCursor);
    scrollBottom = std::min(scrollBottom, height_ - 1);
    scrollTop = std::min(scrollTop, scrollBottom);
    const std::size_t oldStops = tabStops_.size();
    tabStops_.resize(static_cast<std::size_t>(width_) + 1, false);
    for (std::size_t column = oldStops; column < tabStops_.size(); ++column)
        tabStops_[column] = column % kTabWidth == 0;
    changed = true;
}

void TTerminalScreen::AddParam(int value) {
    // Further parameters than the record holds are dropped.
    if (paramCount_ >= kMaxParams) return;
    params_[paramCount_++] = static_cast<std::int16_t>(std::clamp(value, -1, 0x7FFF));
}

void TTerminalScreen::ParseAnsi(std::uint8_t ch) {
    const char c = static_cast<char>(ch);
    if (escape_.empty()) {
        escape_.assign(1, static_cast<char>(kEsc));
        return;
    }
    if (escape_.front() == kMusicOrDeletion) {
        if (StartsMusic(ch)) {
            escape_.assign(1, 'M');
            escape_.push_back(c);
            return;
        }
        escape_.clear();
        paramCount_ = 0;
        DeleteRows(1);
        return EmulateChar(ch);
    }
    if (escape_.front() == 'M') {
        if (ch == kSo) return escape_.clear();
        escape_.push_back(c);
        if (escape_.size() > kMusicLimit) escape_.clear();
        return;
    }
    if (escape_.front() == kIntermediate) {
        if (ch == kEsc) {
            escape_.assign(1, static_cast<char>(kEsc));
            paramCount_ = 0;
        } else if (IsFinal(ch) || CancelsSequence(ch)) {
            escape_.clear();
            paramCount_ = 0;
        }
        return;
    }
    if (ch == kEsc) return;
    if (IsPrivateMarker(c)) {
        if (IsDigit(escape_.front())) AddParam(NumberOf(escape_.substr(1)));
        {
            escape_.assign(1, c);
            return;
        }
    }
    if (c == '[') {
        if (escape_.size() == 1 && escape_.front() == static_cast<char>(kEsc)) {
            escape_.assign(1, ' ');
            return;
        }
        return escape_.clear();
    }
    if (c == ';') {
        AddParam(escape_ == " " ? -1 : NumberOf(escape_.substr(1)));
        // A private mode's mark holds for every parameter after it.
        escape_.assign(1, IsPrivateMarker(escape_.front()) ? escape_.front() : ' ');
        return;
    }
    if (IsDigit(c)) {
        if (escape_.size() < kMaxEscape) escape_.push_back(c);
        return;
    }
    if (IsIntermediate(ch)) {
        escape_.assign(1, kIntermediate);
        return;
    }
    // With a count it deletes lines, as programs for ANSI terminals send it; without one, what follows decides.
    if (c == 'M' && escape_ == " " && paramCount_ == 0) {
        escape_.assign(1, kMusicOrDeletion);
        return;
    }
    RunFinal(ch);
    paramCount_ = 0;
    escape_.clear();
}

void TTerminalScreen::AnswerCursorPosition() {
    SendAnswer("\033[" + std::to_string(cursor.y + 1) + ";" + std::to_string(cursor.x + 1) + "R");
}

void TTerminalScreen::RunFinal(std::uint8_t final) {
    const int number = NumberOf(escape_);
    const int n = number == 0 ? 1 : number;
    const int count = std::min(n, CountLimit());
    const int p1 = paramCount_ > 0 ? params_[0] : 0;
    switch (final) {
        case 'A': return MoveCursorBy(n, 0, -1);
        case 'B':
        case 'e': return MoveCursorBy(n, 0, 1);
        case 'C':
        case 'a': return MoveCursorBy(n, 1, 0);
        case 'D': return MoveCursorBy(n, -1, 0);
        case '@': {
            const bool insert = InsertMode();
            flags.Set(TermFlag::InsertMode);
            for (int i = 0; i < count; ++i) PutCell(kBlank, false);
            flags.Set(TermFlag::InsertMode, insert);
            return;
        }
        case 'P': {
            wrapPending_.reset();
            TermCell* row = cells_.data() + Index(0, cursor.y);
            const int deleted = std::min(count, width_ - cursor.x);
            std::copy(row + cursor.x + deleted, row + width_, row + cursor.x);
            for (int x = width_ - deleted; x < width_; ++x) row[x] = static_cast<TermCell>((row[x] & 0xFF00) | kBlank);
            return;
        }
        case 'E':
            PutTtyChar(kCr);
            for (int i = 0; i < count; ++i) PutTtyChar(kLf);
            return;
        case 'F': PutTtyChar(kCr); return MoveCursorBy(n, 0, -1);
        case 'G': return GotoXY(std::min(n - 1, width_ - 1), cursor.y);
        case 'd': return GotoXY(cursor.x, std::min(n - 1, height_ - 1));
        case 'g':
            if (number == 0 && cursor.x < std::ssize(tabStops_)) tabStops_[cursor.x] = false;
            if (number == 3) std::fill(tabStops_.begin(), tabStops_.end(), false);
            return;
        case 'h': return SetModes(true);
        case 'l': return SetModes(false);
        case 'r': return SetScrollRegion(n);
        case 'H':
        case 'f': {
            const bool collected = paramCount_ > 0;
            const int row = collected ? std::max(p1 - 1, 0) : n - 1;
            const int column = collected ? n - 1 : 0;
            wrapPending_.reset();
            cursor = {std::min(column, width_ - 1), std::min(row, height_ - 1)};
            return;
        }
        case 'I':
            for (int i = 0; i < count; ++i) PutTtyChar(kHt);
            return;
        case 'K':
            if (number == 0) EraseInRow(0, width_ - cursor.x);
            if (number == 1) EraseInRow(-cursor.x, cursor.x + 1);
            if (number == 2) EraseInRow(-cursor.x, width_);
            return;
        case 'J':
            if (number == 0) EraseRows(0, height_ - cursor.y);
            if (number == 1) EraseRows(-cursor.y, cursor.y + 1);
            if (number == 2) {
                attr = 7;
                ClearScreen();
            }
            return;
        case 'L': return InsertRows(count);
        case 'M': return DeleteRows(count);
        case 'X': return EraseChars(count);
        case 's': savedCursor = cursor; return;
        case 'u': return GotoXY(savedCursor.x, savedCursor.y);
        case 'c':
            if (emulation == Emulation::Vt52) return SendAnswer("\033/Z");
            return SendAnswer(emulation == Emulation::Vt100 ? "\033[?6c" : "\033[?1c");
        case 'R': return AnswerCursorPosition();
        case 'n':
            if (n == 5) SendAnswer("\033[0n");
            if (n == 6) AnswerCursorPosition();
            if (n == 15) SendAnswer("\033[?13n");
            if (n == 25) SendAnswer("\033[?21n");
            return;
        case 'm': return SetAttributes();
        default: return;
    }
}

void TTerminalScreen::SetScrollRegion(int n) {
    int top = paramCount_ > 0 ? std::max(params_[0] - 1, 0) : n - 1;
    int bottom = paramCount_ > 0 ? n - 1 : height_ - 1;
    if (top == bottom) bottom = height_ - 1;
    // A region that leaves the screen ends at its last row; one upside down is ignored.
    bottom = std::min(bottom, height_ - 1);
    if (top > bottom) return;
    scrollTop = top;
    scrollBottom = bottom;
}

void TTerminalScreen::SetModes(bool on) {
    const bool privateMarker = escape_.empty() || escape_.front() != ' ';
    const int last = NumberOf(escape_.size() > 0 && IsDigit(escape_.front()) ? escape_ : escape_.substr(1));
    std::vector<int> values(params_.begin(), params_.begin() + paramCount_);
    values.push_back(std::max(last, 1));
    for (int value : values) {
        switch (value) {
            case 1:
                if (privateMarker) applicationCursorKeys = on;
                break;
            case 3:
                if (const int wanted = on ? 132 : 80; width_ != wanted) ResizeScreen(wanted, height_);
                break;
            case 4:
                if (!privateMarker) flags.Set(TermFlag::InsertMode, on);
                break;
            case 12:
                if (!privateMarker) flags.Set(TermFlag::LocalEcho, !on);
                break;
            case 20:
                if (!privateMarker) flags.Set(TermFlag::NewLineMode, on);
                break;
            default: break;
        }
    }
}

void TTerminalScreen::SetAttributes() {
    AddParam(NumberOf(escape_));
    sgrAttr_ = attr;
    bool blink = (attr & 0x80) != 0;
    sgrReverse_ = false;
    for (int i = 0; i < paramCount_; ++i) {
        if (sgrReverse_) sgrAttr_ = SwapHalves(sgrAttr_);
        std::uint8_t fg = sgrAttr_ & 0x07;
        std::uint8_t bg = sgrAttr_ & 0x70;
        const int p = params_[i];
        if (p == -1 || p == 0) {
            sgrAttr_ = 7;
            fg = 7;
            bg = 0;
            sgrReverse_ = sgrBold_ = blink = false;
        } else if (p == 1 || p == 4) {
            sgrBold_ = true;
        } else if (p == 5) {
            blink = true;
        } else if (p == 7) {
            sgrReverse_ = true;
        } else if (p == 8) {
            sgrAttr_ = 0;
        } else if (p == 22) {
            sgrBold_ = false;
            sgrAttr_ &= ~0x08;
        } else if (p == 24) {
            sgrBold_ = false;
        } else if (p == 25) {
            blink = false;
        } else if (p == 27) {
            sgrReverse_ = false;
        } else if (p >= 30 && p <= 37) {
            sgrAttr_ = bg | kPcColour[p - 30];
        } else if (p >= 40 && p <= 47) {
            sgrAttr_ = static_cast<std::uint8_t>(fg | kPcColour[p - 40] << 4);
        } else if ((p == 38 || p == 48) && i + 1 < paramCount_) {
            // An extended colour: "5" and one of 256, or "2" and red, green and blue. Its numbers are no attributes;
            // one of the first sixteen is a PC colour.
            const int kind = params_[i + 1];
            const int colour = kind == 5 && i + 2 < paramCount_ ? params_[i + 2] : -1;
            i += kind == 5 ? 2 : kind == 2 ? 4 : 1;
            if (colour >= 0 && colour < 16) {
                const std::uint8_t pc = static_cast<std::uint8_t>(kPcColour[colour & 7] | (colour & 8));
                sgrAttr_ = p == 38 ? static_cast<std::uint8_t>(bg | pc) : static_cast<std::uint8_t>(fg | pc << 4);
            }
        }
        if (blink) sgrAttr_ |= 0x80;
        if (sgrBold_) sgrAttr_ |= 0x08;
        if (sgrReverse_) sgrAttr_ = SwapHalves(sgrAttr_) & 0x7F;
    }
    attr = sgrAttr_;
}

void TTerminalScreen::HandleVt100Escape(std::uint8_t ch) {
    const char first = escape_.front();
    if (first == ' ' || IsPrivateMarker(first) || first == 'M' || first == kMusicOrDeletion || first == kIntermediate)
        return ParseAnsi(ch);
    escape_.push_back(static_cast<char>(ch));
    const char second = escape_[1];
    if (second == 'Y') {
        if (escape_.size() < 4) return;
        const int row = static_cast<std::uint8_t>(escape_[2]) - 32;
        const int column = static_cast<std::uint8_t>(escape_[3]) - 32;
        escape_.clear();
        return GotoXY(column, row);
    }
    if (std::string_view("()*+-./#").find(second) != std::string_view::npos) {
        if (escape_.size() >= 3) escape_.clear();
        return;
    }
    // An operating system command, such as a window title, is swallowed up to BEL or ESC "\"; a device control
    // string, such as a program's query, up to ESC "\". However long, only its last two bytes are kept. As on a
    // terminal, CAN or SUB drops it, and an ESC that does not end it starts the next sequence.
    if (second == ']' || second == 'P') {
        const bool afterEscape = escape_.size() > 3 && escape_[escape_.size() - 2] == static_cast<char>(kEsc);
        const bool ended = (ch == kBel && second == ']') || (ch == '\\' && afterEscape) || CancelsSequence(ch);
        if (ended) return escape_.clear();
        if (afterEscape) {
            escape_.assign(1, static_cast<char>(kEsc));
            if (ch != kEsc) HandleVt100Escape(ch);
            return;
        }
        if (escape_.size() > kOscLimit) escape_.erase(2, escape_.size() - 4);
        return;
    }
    switch (second) {
        case '[': {
            escape_.assign(1, ' ');
            return;
        }
        case '7': savedCursor = cursor; break;
        case '8': GotoXY(savedCursor.x, savedCursor.y); break;
        case 'E': GotoXY(0, cursor.y + 1); break;
        case 'D': GotoXY(cursor.x, cursor.y + 1); break;
        case 'H':
            if (cursor.x < std::ssize(tabStops_)) tabStops_[cursor.x] = true;
            break;
        case 'J': EraseRows(0, height_ - cursor.y); break;
        case 'K': EraseInRow(0, width_ - cursor.x); break;
        case 'M': ReverseIndex(); break;
        default: break;
    }
    escape_.clear();
}

void TTerminalScreen::HandleVt52Escape(std::uint8_t ch) {
    escape_.push_back(static_cast<char>(ch));
    const char second = escape_[1];
    if (second == 'Y') {
        if (escape_.size() < 4) return;
        const int row = static_cast<std::uint8_t>(escape_[2]) - 32;
        const int column = static_cast<std::uint8_t>(escape_[3]) - 32;
        escape_.clear();
        return GotoXY(column, row);
    }
    escape_.clear();
    switch (second) {
        case 'A': return MoveCursorBy(1, 0, -1);
        case 'B': return MoveCursorBy(1, 0, 1);
        case 'C': return MoveCursorBy(1, 1, 0);
        case 'D': return MoveCursorBy(1, -1, 0);
        case 'H': return GotoXY(0, 0);
        case 'I': return ReverseIndex();
        case 'J': return EraseRows(0, height_ - cursor.y);
        case 'K': return EraseInRow(0, width_ - cursor.x);
        case 'Z': return SendAnswer("\033/Z");
        case '<': emulation = Emulation::Vt100; return;
        case '7': savedCursor = cursor; return;
        case '8': return GotoXY(savedCursor.x, savedCursor.y);
        default: return;
    }
}

void TTerminalScreen::RepeatWithoutInsert(std::string_view pattern, int count, bool throughEmulation) {
    // A repeat inside a repeat would multiply without bound.
    if (repeating_) return;
    repeating_ = true;
    const bool insert = InsertMode();
    flags.Clear(TermFlag::InsertMode);
    for (int i = 0; i < count; ++i)
        for (char c : pattern)
            throughEmulation ? EmulateChar(static_cast<std::uint8_t>(c)) : PutTtyChar(static_cast<std::uint8_t>(c));
    flags.Set(TermFlag::InsertMode, insert);
    repeating_ = false;
}

void TTerminalScreen::HandleAvatar(std::uint8_t ch) {
    avatar_.push_back(static_cast<char>(ch));
    if (avatar_.size() > kAvatarLimit) return avatar_.clear();
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(avatar_[i]); };
    if (byte(0) == kAvatarRepeat) {
        if (avatar_.size() < 3) return;
        const std::string pattern(1, avatar_[1]);
        const int count = byte(2);
        avatar_.clear();
        return RepeatWithoutInsert(pattern, count, false);
    }
    if (avatar_.size() < 2) return;
    switch (byte(1)) {
        case 0x01:
            if (avatar_.size() < 3) return;
            attr = byte(2);
            break;
        case 0x02: attr |= 0x80; break;
        case 0x03: MoveCursorBy(1, 0, -1); break;
        case 0x04: MoveCursorBy(1, 0, 1); break;
        case 0x05: MoveCursorBy(1, -1, 0); break;
        case 0x06: MoveCursorBy(1, 1, 0); break;
        case 0x07: EraseInRow(0, width_ - cursor.x); break;
        case 0x08:
            if (avatar_.size() < 4) return;
            GotoXY(byte(3) - 1, byte(2) - 1);
            break;
        case 0x19: {
            if (avatar_.size() < 3) return;
            const std::size_t length = byte(2);
            if (avatar_.size() < length + 4) return;
            const std::string pattern = avatar_.substr(3, std::min(length, kAvatarPatternLimit));
            const int count = byte(3 + length);
            avatar_.clear();
            return RepeatWithoutInsert(pattern, count, true);
        }
        default: return;  // unknown commands swallow what follows until the buffer overflows
    }
    avatar_.clear();
}

}  // namespace comm
