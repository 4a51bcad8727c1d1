/*
 * Shows and edits one area of a FAT disk as hex, directory entries, FAT entries or text. A window
 * of bytes (buffer_) is read from the stream by Cover and Reload; keys change bytes there and set
 * modified_, and WriteBuffer merges them back into what the disk holds. asRead_ keeps the window
 * as last read or written, so that edits can be told from changes made elsewhere. Whatever moves
 * the window, changes the area or closes the view first passes ConfirmWrite, and a refusal there
 * leaves the old state standing. Draw also sets fieldRect_, which the field editors need, so
 * drawing comes before typing.
 */
#include "disktools/editor/disk_editor.h"

#include <algorithm>

#include "core/streams/bytes.h"
#include "core/text/numbers.h"
#include "editor/viewer/file_viewer.h"
#include "fileops/job/failure_text.h"
#include "host/files/image/fat_image.h"
#include "resources/app/commands.h"
#include "resources/disktools/disk_editor.h"
#include "resources/editor/common.h"
#include "resources/tui/commands.h"
#include "tui/events/keyboard.h"
#include "tui/input/in_place_lines.h"
#include "tui/program/message_box.h"
#include "tui/resources/strings.h"
#include "tui/views/draw_buffer.h"
#include "tui/views/group.h"

namespace disktools {

using namespace core;
using namespace tui;

namespace {

// Counts from 1, since colour 1 is the first entry of kPalette below; the two lists have to stay
// in the same order.
enum Colour { kNormal = 1, kBlock, kHeading, kField };
constexpr std::uint8_t kPalette[] = {6, 7, 8, 9};

// Has to hold kBehind, up to a sector lost to rounding, and kScreenSpan together: with 512-byte
// sectors 8192 + 511 + 16384 = 25087, which fits. Otherwise a fresh read in Cover could still miss
// the end of the screen.
constexpr int kWindowBytes = 32768;
constexpr int kScreenSpan = 16384;  // more than any screen shows
constexpr int kBehind = 8192;       // kept before the top, so that scrolling back reads nothing
// Eight digits of the offset, a colon and a space.
constexpr int kHexColumn = 10;
constexpr int kHexSeparatorColumns = 2;
// The columns of a hex line that do not grow with its bytes: kHexColumn plus the blank and the bar
// before the characters.
constexpr int kAddressOverhead = 12;
constexpr int kFatMargin = 3;
constexpr int kFatCellWidth = 8;
constexpr int kFatPairColumns = 16;
constexpr int kTextLineBytes = 255;
constexpr int kTabWidth = 8;
constexpr char kVerticalBar = '\xB3';
constexpr char kErased = '\xE5';
constexpr std::uint8_t kDirectoryBit = 0x10;
constexpr std::uint8_t kVolumeBit = 0x08;
// Directory and volume bits together. A long-name entry has attribute 0x0F, which gives 0x08 under
// this mask, so comparing with 0x10 picks real directories only.
constexpr std::uint8_t kLongNameMask = 0x18;
constexpr std::string_view kFatId = "     FAT ID     ";

// One buffer shared by all disk editors, so a block copied in one window can be pasted in another,
// on another drive too. It is empty until the first successful copy.
std::optional<std::vector<std::uint8_t>>& DiskCopyBuffer() {
    static std::optional<std::vector<std::uint8_t>> buffer;
    return buffer;
}

}  // namespace

// Gives null when no stream can be had for the drive, so an editor that exists has a stream from
// the start.
std::unique_ptr<TDiskEditor> TDiskEditor::Init(const TRect& bounds, int drive) {
    auto stream = TDiskStream::Init(drive);
    if (!stream) return nullptr;
    return std::unique_ptr<TDiskEditor>(new TDiskEditor(bounds, std::move(stream)));
}

TDiskEditor::TDiskEditor(const TRect& bounds, std::unique_ptr<TDiskStream> stream)
    : TView(bounds), stream_(std::move(stream)) {
    options.Set(Option::Selectable);
    growMode = {Grow::Right, Grow::Bottom};
    eventMask = kAllEvents;
    helpCtx = Help::DiskEditor;
    Cover(0);
}

Palette TDiskEditor::GetPalette() const { return kPalette; }

// The nominal length of a line in bytes. A hex byte takes three columns plus one for its
// character, so a view 78 wide gives (78 - 12) / 4 = 16. A FAT line holds whole pairs of entries,
// 4 bytes on FAT16 and 3 on FAT12: (78 - 3) / 16 = 4 pairs, so 16 or 12 bytes. A very narrow view
// still gets one byte or one pair, which keeps the divisions by this value valid.
int TDiskEditor::LineBytes() const {
    switch (view_) {
        case SectorView::Hex: return std::max((size.x - kAddressOverhead) / 4, 1);
        case SectorView::Directory: return kDirEntryBytes;
        case SectorView::Fat: {
            const int group = stream_->Disk().fat16 ? 4 : 3;
            return std::max((size.x - kFatMargin) / kFatPairColumns * group, group);
        }
        case SectorView::Text: break;
    }
    return kTextLineBytes;
}

// The window of the area.

bool TDiskEditor::Cover(std::int64_t from) {
    // Makes the buffer hold a screenful from `from`, and returns false only when the user declines
    // to leave unsaved edits. For from = 20000 in a large area with 512-byte sectors, the window
    // starts at 20000 - 8192 = 11808, rounded down to 11776, and reaches 44544, past the 36384
    // needed. A failed read still returns true, with an empty buffer.
    const std::int64_t end = std::min<std::int64_t>(from + kScreenSpan, AreaSize());
    const std::int64_t held = bufferPos_ + std::ssize(buffer_);
    if (from >= bufferPos_ && end <= held && !(buffer_.empty() && AreaSize() > 0)) return true;
    // Reading a new window overwrites the edits in the old one, so they are settled before
    // bufferPos_ moves; WriteBuffer needs the old position.
    if (!ConfirmWrite()) return false;
    bufferPos_ = std::max<std::int64_t>(from - kBehind, 0);
    bufferPos_ -= bufferPos_ % SectorBytes();
    buffer_.resize(static_cast<std::size_t>(std::min<std::int64_t>(kWindowBytes, AreaSize() - bufferPos_)));
    Reload();
    return true;
}

// Reads the window again at bufferPos_ and drops unsaved edits without asking. Cover, Undo, Paste
// and the No answer of ConfirmWrite all rely on that.
void TDiskEditor::Reload() {
    modified_ = false;
    stream_->Reset();
    stream_->Seek(bufferPos_);
    stream_->Read(buffer_);
    if (!stream_->Ok()) {
        // What could not be read is shown as nothing, and can never be written back.
        stream_->Reset();
        buffer_.clear();
    }
    // Taken after the failure branch, so that both copies have the same size; MergeWithDisk
    // compares them byte by byte.
    asRead_ = buffer_;
}

void ShowDiskWriteFailure(TDiskStream& stream) {
    // The code is fetched before Reset, so that clearing the stream cannot lose the reason to be
    // shown.
    const auto error = static_cast<host::DosError>(stream.ErrorInfo());
    stream.Reset();
    ShowError(Text::DiskWriteFailed, fileops::ReasonText(error));
}

// Other tools may have written the disk since the buffer was read: only the bytes that the user changed go back, onto
// what the disk holds now, and not at all where the disk changed the same bytes.
bool TDiskEditor::MergeWithDisk() {
    // Compares three states of each byte. If 41 was read, 42 typed and the disk still has 41, then
    // 42 goes back; if the disk now has 43, nothing is written. A byte that the user left alone
    // takes the disk's present value.
    std::vector<std::uint8_t> now(buffer_.size());
    stream_->Reset();
    stream_->Seek(bufferPos_);
    stream_->Read(now);
    if (!stream_->Ok() || asRead_.size() != buffer_.size()) {
        ShowDiskWriteFailure(*stream_);
        return false;
    }
    for (std::size_t i = 0; i < buffer_.size(); ++i) {
        if (buffer_[i] == asRead_[i]) continue;
        if (now[i] != asRead_[i]) {
            ShowError(Text::DiskChangedMeanwhile);
            return false;
        }
        now[i] = buffer_[i];
    }
    // Reached only when no byte conflicts, so a refused merge leaves the user's edits in the
    // buffer as they were.
    buffer_ = std::move(now);
    return true;
}

// On success the buffer, asRead_ and the disk agree again. On failure modified_ stays set, so the
// next ConfirmWrite asks again.
bool TDiskEditor::WriteBuffer() {
    if (!MergeWithDisk()) return false;
    stream_->Reset();
    stream_->Seek(bufferPos_);
    stream_->Write(buffer_);
    if (!stream_->Ok()) {
        ShowDiskWriteFailure(*stream_);
        return false;
    }
    modified_ = false;
    asRead_ = buffer_;
    TellPanels();
    return true;
}

void TDiskEditor::TellPanels() const {
    // Drive 0 is A, so drive 2 gives "C:\".
    editor::TellPanelsOfChange(std::string(1, static_cast<char>('A' + stream_->Disk().drive)) + ":\\");
}

// True means that the caller may replace the buffer: nothing was changed, the edits were written,
// or they were dropped by reading again. Cancel and a failed write both give false, and callers
// then stop before changing their own state.
bool TDiskEditor::ConfirmWrite() {
    if (!modified_) return true;
    const CommandId answer = MessageBoxId(Text::AskSaveChanges, {}, {BoxKind::Question, kYesNoCancel});
    if (answer == Cmd::Yes) return WriteBuffer();
    if (answer == Cmd::No) {
        Reload();
        return true;
    }
    return false;
}

// Maps a position in the area to its byte in the window, or null when the window does not hold it.
// The pointer is good only until buffer_ is read again, cleared or replaced.
std::uint8_t* TDiskEditor::ByteAt(std::int64_t position) {
    const std::int64_t offset = position - bufferPos_;
    if (offset < 0 || offset >= std::ssize(buffer_)) return nullptr;
    return &buffer_[static_cast<std::size_t>(offset)];
}

// Needs the cursor on the first byte of an entry that lies wholly in the buffer, because the
// result of ByteAt is used without a test.
std::span<std::uint8_t, kDirEntryBytes> TDiskEditor::EntryAtCursor() {
    return std::span<std::uint8_t, kDirEntryBytes>(ByteAt(cursor_), kDirEntryBytes);
}

bool TDiskEditor::ShowArea(AreaKind kind, std::uint32_t start, std::uint32_t count, SectorView view) {
    // Has to come before SetArea: a later write would put the old area's bytes at the same offsets
    // in the new one.
    if (!ConfirmWrite()) return false;
    stream_->SetArea(kind, start, count);
    view_ = view;
    top_ = cursor_ = blockStart_ = blockEnd_ = 0;
    field_ = 0;
    hexSide_ = highNibble_ = true;
    // Emptied so that Cover cannot take the old area's bytes for those of the new one and skip the
    // read.
    buffer_.clear();
    bufferPos_ = 0;
    Cover(0);
    DrawView();
    return true;
}

// Takes ownership of a stream and starts at its beginning in the directory view. Unsaved edits are
// dropped without a question, so a caller that wants them kept has to settle them first.
void TDiskEditor::TakeStream(std::unique_ptr<TDiskStream> stream) {
    stream_ = std::move(stream);
    // Cleared before Cover, which would otherwise ask about edits that belong to the replaced
    // stream.
    modified_ = false;
    view_ = SectorView::Directory;
    top_ = cursor_ = blockStart_ = blockEnd_ = 0;
    field_ = 0;
    buffer_.clear();
    bufferPos_ = 0;
    Cover(0);
    DrawView();
}

// Lines. In the hexadecimal and directory views no line crosses the end of a sector.

std::int64_t TDiskEditor::LineAfter(std::int64_t position) const {
    const int lineBytes = LineBytes();
    if (view_ == SectorView::Fat) return position + lineBytes;
    if (view_ == SectorView::Text) {
        const std::int64_t offset = position - bufferPos_;
        for (std::int64_t at = std::max<std::int64_t>(offset, 0); at < std::ssize(buffer_); ++at) {
            if (buffer_[static_cast<std::size_t>(at)] == '\n') return bufferPos_ + at + 1;
        }
        return bufferPos_ + std::ssize(buffer_);
    }
    const int sector = SectorBytes();
    return position + std::min<std::int64_t>(lineBytes, sector - position % sector);
}

// The counterpart of LineAfter. Working from the byte before `position` finds the short last line
// of a sector too: from 512 with 18-byte lines, 511 / 18 * 18 gives 504. From the middle of a line
// it gives that line's own start.
std::int64_t TDiskEditor::LineBefore(std::int64_t position) const {
    if (position <= 0) return 0;
    const int lineBytes = LineBytes();
    if (view_ == SectorView::Fat) return std::max<std::int64_t>(position - lineBytes, 0);
    if (view_ == SectorView::Text) {
        // Starts on the byte before `position`, normally the newline that ends the previous line,
        // and goes back until the byte ahead is a newline. It does not look further back than the
        // start of the buffer.
        std::int64_t at = position - 1 - bufferPos_;
        while (at > 0 && buffer_[static_cast<std::size_t>(at - 1)] != '\n') --at;
        return bufferPos_ + std::max<std::int64_t>(at, 0);
    }
    const std::int64_t last = position - 1;
    const std::int64_t sectorStart = last - last % SectorBytes();
    return sectorStart + (last - sectorStart) / lineBytes * lineBytes;
}

// Scrolls down for a positive count and up for a negative one. The cursor moves by as many bytes
// as the top line, so it keeps its distance from the top. The new places are worked out in locals
// and stored only once Cover agrees, so Cancel leaves the view where it was.
void TDiskEditor::ScrollLines(int count) {
    std::int64_t top = top_;
    std::int64_t cursor = cursor_;
    for (; count > 0; --count) {
        const std::int64_t next = LineAfter(top);
        // The last line of the area may become the top one, but nothing beyond it.
        if (next >= AreaSize()) break;
        cursor += next - top;
        top = next;
    }
    for (; count < 0; ++count) {
        const std::int64_t before = LineBefore(top);
        cursor -= top - before;
        top = before;
    }
    if (!Cover(top)) return;
    top_ = top;
    cursor_ = std::clamp<std::int64_t>(cursor, 0, std::max<std::int64_t>(AreaSize() - 1, 0));
    // Clamping to the last byte can land inside an entry, such as 511, which goes back to 480; the
    // directory view needs the cursor on an entry's start.
    if (view_ == SectorView::Directory) cursor_ -= cursor_ % kDirEntryBytes;
}

// Moves the cursor and scrolls just enough to show it. Positions outside the area are ignored, so
// callers may pass cursor_ - 1 or cursor_ + lineBytes without checking.
void TDiskEditor::MoveCursor(std::int64_t position) {
    if (position < 0 || position >= AreaSize()) return;
    std::int64_t top = top_;
    while (position < top) top = LineBefore(top);
    // Scroll until the cursor's line is on the screen, headings counted.
    for (int guard = 0; guard < kScreenSpan; ++guard) {
        // Counts the rows from the top line to the cursor's, with a heading row at each sector
        // start. With 16-byte lines, 20 rows and the top at 0, position 512 needs 33 lines and 2
        // headings; the top moves down to 224, where 19 lines and 1 heading fill the screen.
        int rows = 0;
        for (std::int64_t line = top; line <= position; line = LineAfter(line)) {
            if (view_ != SectorView::Fat && view_ != SectorView::Text && line % SectorBytes() == 0) ++rows;
            ++rows;
            if (LineAfter(line) > position) break;
        }
        if (rows <= size.y) break;
        top = LineAfter(top);
    }
    if (!Cover(top)) return;
    top_ = top;
    cursor_ = position;
}

// With `extend`, blockStart_ stays as the anchor and only the other end follows the cursor;
// otherwise both ends collapse onto it. The block may therefore run backwards, which is why its
// users ask BlockFirst and BlockLast.
void TDiskEditor::AfterMove(bool extend) {
    if (extend) {
        blockEnd_ = cursor_;
    } else {
        blockStart_ = blockEnd_ = cursor_;
    }
    DrawView();
}

// Drawing.

void TDiskEditor::Draw() {
    HideCursor();
    // Emptied on each draw and set again only if the cursor's field is shown; an empty rectangle
    // keeps the field editors from opening.
    fieldRect_ = {};
    // The area has bytes but none are held, as after a failed read, so the rows are blanked.
    if (buffer_.empty() && AreaSize() > 0) {
        const TDrawBuffer blank(GetColor(kNormal));
        for (int row = 0; row < size.y; ++row) WriteLine(row, blank);
    } else if (view_ == SectorView::Fat) {
        DrawFat();
    } else if (view_ == SectorView::Text) {
        DrawText();
    } else {
        DrawHexOrDirectory();
    }
    if (indicator) indicator->DrawView();
}

void TDiskEditor::DrawHexOrDirectory() {
    const int lineBytes = LineBytes();
    const int sector = SectorBytes();
    const bool hex = view_ == SectorView::Hex;
    const SectorTexts texts{
        .sector = GetString(Text::DiskSectorWord),
        .cluster = GetString(Text::DiskClusterWord),
        .reserved = GetString(Text::DiskReservedArea),
        .bootSector = GetString(Text::DiskBootSector),
        .rootDirectory = GetString(Text::DiskRootDirectory),
        .fatCopy = GetString(Text::DiskFatCopyWord),
        .nthSuffix = GetString(Text::DiskNthFatSuffix),
        .fatCopies = {GetString(Text::DiskFirstFat), GetString(Text::DiskSecondFat), GetString(Text::DiskThirdFat)},
    };
    const std::string endText = GetString(Text::DiskEndOfDirectory);
    const Attr normal = GetColor(kNormal);
    std::int64_t position = top_;
    // The position whose heading was drawn last. A sector's start takes two rows, and this makes
    // the second pass at the same position print the data instead of another heading.
    std::int64_t headed = -1;
    for (int row = 0; row < size.y; ++row) {
        TDrawBuffer cells(normal);
        if (position >= AreaSize() || !ByteAt(position)) {
            WriteLine(row, cells);
            continue;
        }
        if (position % sector == 0 && headed != position) {
            headed = position;
            const std::uint32_t block = stream_->BlockAt(position);
            // A sector area counts its blocks in sectors already. In a cluster chain the block is
            // a cluster, and the place within it is added: with 2048-byte clusters and 512-byte
            // sectors, position 3072 is 1024 bytes into its cluster, so 2 is added.
            const std::uint32_t absolute =
                stream_->Kind() == AreaKind::Sectors
                    ? block
                    : stream_->Disk().ClusterToSector(block) +
                          static_cast<std::uint32_t>(position % stream_->BlockSize() / sector);
            cells.MoveStr(0, SectorDescription(stream_->Disk(), absolute, texts), GetColor(kHeading));
            WriteLine(row, cells);
            continue;
        }
        const std::int64_t next = std::min(LineAfter(position), AreaSize());
        const std::int64_t available = std::min<std::int64_t>(next, bufferPos_ + std::ssize(buffer_));
        const auto count = static_cast<int>(available - position);
        const std::span<const std::uint8_t> bytes(ByteAt(position), static_cast<std::size_t>(count));
        if (hex) {
            std::string line = HexStr(static_cast<std::uint64_t>(position % sector), 8) + ": ";
            for (int i = 0; i < count; ++i) {
                line += HexByte(bytes[static_cast<std::size_t>(i)]);
                // A dash follows every fourth byte except the last, and only in full lines whose
                // length is a multiple of 4.
                line += lineBytes % 4 == 0 && count == lineBytes && i % 4 == 3 && i + 1 < count ? '-' : ' ';
            }
            // Short lines are padded by three columns for each missing byte, so that the bar and
            // the characters stay in the columns that the cursor and block marks below are
            // computed for.
            line += std::string(static_cast<std::size_t>(3 * (lineBytes - count)), ' ') + ' ' + kVerticalBar;
            line.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            cells.MoveStr(0, line, normal);
            for (int i = 0; i < count; ++i) {
                const std::int64_t at = position + i;
                if (HasBlock() && at >= BlockFirst() && at <= BlockLast()) {
                    cells.MoveAttr(kHexColumn + 3 * i, GetColor(kBlock), 2);
                    cells.MoveAttr(kHexColumn + kHexSeparatorColumns + 3 * lineBytes + i, GetColor(kBlock));
                }
                if (at == cursor_) {
                    const int column = hexSide_ ? kHexColumn + 3 * i + (highNibble_ ? 0 : 1)
                                                : kHexColumn + kHexSeparatorColumns + 3 * lineBytes + i;
                    SetCursor(column, row);
                    ShowCursor();
                }
            }
        } else {
            const std::span<const std::uint8_t, kDirEntryBytes> entry(bytes.data(), kDirEntryBytes);
            const std::string line = DirectoryLine(entry, endText);
            const bool marked = HasBlock() && position >= BlockFirst() && position <= BlockLast();
            cells.MoveStr(-horizShift_, line, marked ? GetColor(kBlock) : normal);
            if (position == cursor_) {
                // An entry that starts with 0 is unused and has no fields to edit, so the whole
                // row is marked and fieldRect_ stays empty.
                if (entry[0] == 0) {
                    cells.MoveAttr(0, GetColor(kField), size.x);
                } else {
                    const DirFieldPlace place = PlaceOf(static_cast<DirField>(field_));
                    // A field past the right edge shifts the view by just enough, then everything
                    // is drawn anew because the rows above used the old shift. The new shift makes
                    // both sides of this test equal, so it does not repeat for the same field.
                    if (place.column + place.width > size.x + horizShift_) {
                        horizShift_ = place.column + place.width - size.x;
                        return DrawView();
                    }
                    cells.MoveAttr(place.column - horizShift_, GetColor(kField), place.width);
                    // In the owner's coordinates, since the owner runs the input line placed
                    // there, with a spare column on each side of the field.
                    const TPoint at = origin + TPoint{place.column - horizShift_ - 1, row};
                    fieldRect_ = {at.x, at.y, at.x + place.width + 2, at.y + 1};
                }
            }
        }
        WriteLine(row, cells);
        position = next;
    }
    screenEnd_ = position;
}

void TDiskEditor::DrawFat() {
    const core::TFatDisk& disk = stream_->Disk();
    const int group = disk.fat16 ? 4 : 3;
    const int lineBytes = LineBytes();
    // Blocks are not marked in this view, so Shift with the arrows has no lasting effect here.
    blockEnd_ = blockStart_;
    // The two reserved entries hold the media byte; the cursor never rests there.
    if (cursor_ < group && AreaSize() > group) cursor_ = group;
    std::int64_t position = top_ - top_ % lineBytes;
    for (int row = 0; row < size.y; ++row, position += lineBytes) {
        TDrawBuffer cells(GetColor(kNormal));
        for (int at = 0; at < lineBytes; at += group) {
            const std::int64_t start = position + at;
            // A pair may run over the end of the area or of the buffer, since a sector is not a
            // multiple of 3 bytes; both of its ends are tested before it is decoded.
            if (start + group > AreaSize() || !ByteAt(start) || !ByteAt(start + group - 1)) break;
            const std::span<const std::uint8_t> bytes(ByteAt(start), static_cast<std::size_t>(group));
            const int column = at / group * kFatPairColumns;
            for (int half = 0; half < 2; ++half) {
                // The byte where the entry begins, which is also what cursor_ holds. Two 12-bit
                // entries share the middle of their 3 bytes, so the second begins at 1; 16-bit
                // entries begin at 0 and 2.
                const std::size_t offset =
                    disk.fat16 ? static_cast<std::size_t>(2 * half) : static_cast<std::size_t>(half);
                cells.MoveStr(column + half * kFatCellWidth, FatEntryText(FatEntryAt(bytes, offset, disk.fat16), disk),
                              GetColor(kNormal));
                if (start + static_cast<std::int64_t>(offset) == cursor_) {
                    const int cell = column + half * kFatCellWidth;
                    cells.MoveAttr(cell + 3, GetColor(kField), 5);
                    const TPoint screen = origin + TPoint{cell + 2, row};
                    fieldRect_ = {screen.x, screen.y, screen.x + kFatCellWidth, screen.y + 1};
                }
            }
        }
        // Drawn last and exactly one pair wide, so it covers the two reserved entries.
        if (position == 0) cells.MoveStr(0, kFatId, GetColor(kNormal));
        WriteLine(row, cells);
    }
    screenEnd_ = position;
}

void TDiskEditor::DrawText() {
    std::int64_t position = top_;
    for (int row = 0; row < size.y; ++row) {
        TDrawBuffer cells(GetColor(kNormal));
        if (position < AreaSize() && ByteAt(position)) {
            const std::int64_t next = LineAfter(position);
            std::string line;
            // Stops adding at 255 characters, while position still goes on to the next line, so
            // the rest of a longer line is not shown. Each byte read here is in the buffer,
            // because LineAfter stays within it in this view.
            for (std::int64_t at = position; at < next && std::ssize(line) < kTextLineBytes; ++at) {
                const char c = static_cast<char>(*ByteAt(at));
                if (c == '\t') {
                    // Fills up to the next multiple of 8: after 5 characters a tab adds 3 blanks.
                    line.append(static_cast<std::size_t>(kTabWidth - std::ssize(line) % kTabWidth), ' ');
                } else if (c != '\r' && c != '\n') {
                    line += c;
                }
            }
            cells.MoveStr(-horizShift_, line, GetColor(kNormal));
            position = next;
        }
        WriteLine(row, cells);
    }
    screenEnd_ = position;
}

// Keys and commands.

void TDiskEditor::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == EventKind::MouseDown) return ClearEvent(event);
    if (event.what == EventKind::KeyDown && HandleKey(event)) return ClearEvent(event);
    if (event.what == EventKind::Command && HandleCommand(event)) return ClearEvent(event);
}

// Returns true when the key was used. Movement keys leave the switch by break, so that AfterMove
// extends or collapses the block and redraws; the others return from inside it.
bool TDiskEditor::HandleKey(TEvent& event) {
    const bool extend = ShiftHeld();
    const int lineBytes = LineBytes();
    switch (event.keyCode) {
        case Key::Esc: PutCommand(Cmd::Close); return true;
        case Key::Up:
            if (view_ == SectorView::Text || cursor_ - lineBytes < top_) {
                // ScrollLines takes the cursor along, which is already the move up: with 16-byte
                // lines, top 160 and cursor 165 become 144 and 149.
                ScrollLines(-1);
                if (view_ != SectorView::Text && cursor_ >= lineBytes && cursor_ - lineBytes >= top_)
                    cursor_ -= lineBytes;
            } else {
                cursor_ -= lineBytes;
            }
            highNibble_ = true;
            break;
        case Key::Down:
            if (view_ == SectorView::Text) {
                ScrollLines(1);
            } else {
                MoveCursor(cursor_ + lineBytes);
            }
            highNibble_ = true;
            break;
        case Key::PgUp: ScrollLines(-(size.y - 1)); break;
        case Key::PgDn: ScrollLines(size.y - 1); break;
        case Key::CtrlPgUp:
            // The start may lie outside the window, so unsaved edits can block this move.
            if (Cover(0)) top_ = cursor_ = 0;
            break;
        case Key::Left:
            if (view_ == SectorView::Text) {
                horizShift_ = std::max(horizShift_ - 1, 0);
            } else {
                MoveLeft();
            }
            break;
        case Key::Right:
            if (view_ == SectorView::Text) {
                // Lines hold about 255 characters, so a view 78 wide can shift by up to 178.
                if (horizShift_ < 256 - size.x) ++horizShift_;
            } else {
                MoveRight();
            }
            break;
        case Key::Home:
        case Key::End: return true;
        case Key::Enter:
            blockStart_ = blockEnd_ = cursor_;
            if (view_ == SectorView::Hex) {
                hexSide_ = !hexSide_;
                highNibble_ = true;
            } else if (view_ == SectorView::Directory) {
                OpenEntry();
            }
            DrawView();
            return true;
        default:
            // Control characters go back unused, for others to handle. The cast to unsigned lets
            // characters from 128 up count as printable where char is signed.
            if (static_cast<unsigned char>(event.CharCode()) < ' ') return false;
            blockStart_ = blockEnd_ = cursor_;
            TypeCharacter(event);
            DrawView();
            return true;
    }
    AfterMove(extend);
    return true;
}

void TDiskEditor::MoveLeft() {
    switch (view_) {
        case SectorView::Hex:
            // From the low digit the cursor goes to the high digit of the same byte, and from
            // there to the byte before.
            if (hexSide_ && !highNibble_) {
                highNibble_ = true;
            } else {
                MoveCursor(cursor_ - 1);
            }
            break;
        case SectorView::Directory:
            if (field_ > 0) {
                // Steps through the fields of an entry; from the first one it goes on to the last
                // field of the entry before.
                --field_;
            } else if (cursor_ >= kDirEntryBytes) {
                MoveCursor(cursor_ - kDirEntryBytes);
                if (cursor_ % kDirEntryBytes == 0) field_ = kDirFieldCount - 1;
            }
            break;
        case SectorView::Fat: {
            const bool fat16 = stream_->Disk().fat16;
            // On FAT12 entries begin at 0, 1, 3, 4, 6 and so on, so going left from 3 takes two
            // bytes and from 4 one. FAT16 entries are two bytes apart throughout.
            MoveCursor(fat16 || cursor_ % 3 == 0 ? cursor_ - (fat16 ? 2 : 2) : cursor_ - 1);
            break;
        }
        case SectorView::Text: break;
    }
}

void TDiskEditor::MoveRight() {
    switch (view_) {
        case SectorView::Hex:
            MoveCursor(cursor_ + 1);
            highNibble_ = true;
            break;
        case SectorView::Directory: {
            const std::uint8_t* first = ByteAt(cursor_);
            // An unused entry has no fields to step through, so Right goes straight to the next
            // entry.
            if (field_ + 1 < kDirFieldCount && first && *first != 0) {
                ++field_;
            } else if (cursor_ + kDirEntryBytes < AreaSize()) {
                MoveCursor(cursor_ + kDirEntryBytes);
                field_ = 0;
            }
            break;
        }
        case SectorView::Fat: {
            const bool fat16 = stream_->Disk().fat16;
            // The mirror of MoveLeft: on FAT12 from 3 to 4, then from 4 to 6.
            MoveCursor(!fat16 && cursor_ % 3 == 0 ? cursor_ + 1 : cursor_ + 2);
            break;
        }
        case SectorView::Text: break;
    }
}

// Changes the buffer only; the disk is written when ConfirmWrite is next answered with Yes.
void TDiskEditor::TypeCharacter(TEvent& event) {
    std::uint8_t* byte = ByteAt(cursor_);
    if (!byte) return;
    const char c = event.CharCode();
    switch (view_) {
        case SectorView::Hex:
            if (!hexSide_) {
                *byte = static_cast<std::uint8_t>(c);
                modified_ = true;
                MoveRight();
            } else if (const std::optional<int> digit = HexDigitValue(c)) {
                *byte = static_cast<std::uint8_t>(highNibble_ ? (*byte & 0x0F) | *digit << 4 : (*byte & 0xF0) | *digit);
                modified_ = true;
                // A byte takes two digits: typing 4 and then 1 over 2B gives 4B, then 41, and only
                // the second digit moves on.
                if (highNibble_) {
                    highNibble_ = false;
                } else {
                    MoveRight();
                }
            }
            break;
        case SectorView::Directory:
            // Attribute fields are single bits that the space bar flips in the entry's attribute
            // byte; the other fields open an input line, provided Draw has placed it.
            if (const std::uint8_t bit = AttributeBitOf(static_cast<DirField>(field_))) {
                if (c == ' ' && byte[0] != 0) {
                    EntryAtCursor()[11] ^= bit;
                    modified_ = true;
                }
            } else if (fieldRect_.b.x > fieldRect_.a.x) {
                EditField(event);
            }
            break;
        case SectorView::Fat:
            if (c >= '0' && c <= '9') {
                EditFatEntry(event);
            } else if (c == 'E' || c == 'e') {
                // E stores the end-of-chain mark without an input line. The cursor is an entry's
                // offset, so rounding down to the pair gives the bytes to change, and the
                // remainder tells which entry of the two is meant.
                const std::int64_t group = cursor_ - cursor_ % (stream_->Disk().fat16 ? 4 : 3);
                if (!ByteAt(group + 2)) break;
                std::span<std::uint8_t> bytes(ByteAt(group), stream_->Disk().fat16 ? 4 : 3);
                SetFatEntryAt(bytes, static_cast<std::size_t>(cursor_ - group), stream_->Disk().fat16,
                              stream_->Disk().fat16 ? 0xFFFF : 0xFFF);
                modified_ = true;
            }
            break;
        case SectorView::Text: break;
    }
}

// Runs an input line over the field and stores its text in the buffer. Numeric fields have a range
// and get a line that checks it; names get a plain one.
void TDiskEditor::EditField(TEvent& event) {
    if (!owner) return;
    const auto field = static_cast<DirField>(field_);
    const std::span<std::uint8_t, kDirEntryBytes> entry = EntryAtCursor();
    const std::optional<FieldRange> range = RangeOf(field, stream_->Disk().MaxCluster());
    std::unique_ptr<TInPlaceInputLine> line;
    if (range) {
        line = std::make_unique<TLongInputLine>(fieldRect_, range->lowest, range->highest);
    } else {
        line = std::make_unique<TInPlaceInputLine>(fieldRect_, PlaceOf(field).width);
    }
    // A typed digit begins a new number; a letter replaces the selected name.
    line->SetText(range ? std::string() : FieldText(entry, field));
    // The character that started the edit goes back into the queue, so that the input line
    // receives it as its first key.
    PutEvent(event);
    const CommandId answer = owner->ExecView(*line);
    // Text and end key are copied out before the line is destroyed.
    const std::string typed = line->GetText();
    const Key endKey = line->endKey;
    line.reset();
    if (answer == Cmd::Cancel) return;
    if (StoreField(entry, field, typed, stream_->Disk().MaxCluster())) modified_ = true;
    // A key that ended the line without Enter, such as an arrow, is sent on to the editor, so that
    // it both closes the field and moves from it.
    if (answer != Cmd::Ok && endKey != Key::None) PutEvent(TEvent::OfKey(endKey));
}

void TDiskEditor::EditFatEntry(TEvent& event) {
    if (!owner || fieldRect_.b.x <= fieldRect_.a.x) return;
    const bool fat16 = stream_->Disk().fat16;
    const int groupBytes = fat16 ? 4 : 3;
    const std::int64_t group = cursor_ - cursor_ % groupBytes;
    if (!ByteAt(group + groupBytes - 1)) return;
    // The whole pair is handed over, because on FAT12 its two entries share a byte and changing
    // one must keep the other's half.
    std::span<std::uint8_t> bytes(ByteAt(group), static_cast<std::size_t>(groupBytes));
    const auto offset = static_cast<std::size_t>(cursor_ - group);
    auto line = std::make_unique<TWordInputLine>(fieldRect_, 0, 0xFFFF);
    PutEvent(event);
    const CommandId answer = owner->ExecView(*line);
    const std::int64_t value = line->GetValue();
    const Key endKey = line->endKey;
    line.reset();
    if (answer == Cmd::Cancel) return;
    SetFatEntryAt(bytes, offset, fat16, static_cast<std::uint16_t>(value));
    modified_ = true;
    if (answer != Cmd::Ok && endKey != Key::None) PutEvent(TEvent::OfKey(endKey));
}

// Follows the entry under the cursor: a directory opens in the directory view, a file in hex.
// Unused and erased entries and clusters outside the disk are ignored. Cluster and attribute are
// read out first, since ShowArea empties the buffer that `entry` points into.
void TDiskEditor::OpenEntry() {
    if (!ByteAt(cursor_ + kDirEntryBytes - 1)) return;
    const std::span<std::uint8_t, kDirEntryBytes> entry = EntryAtCursor();
    if (entry[0] <= ' ' || static_cast<char>(entry[0]) == kErased) return;
    const std::uint32_t cluster = core::GetLittleEndian<std::uint16_t>(entry, host::fat::kEntryCluster);
    const std::uint8_t attr = entry[host::fat::kEntryAttr];
    const core::TFatDisk& disk = stream_->Disk();
    const bool inDisk = cluster >= 2 && cluster <= disk.MaxCluster();
    if ((attr & kLongNameMask) == kDirectoryBit && (cluster == 0 || inDisk)) {
        // The parent entry of a first-level directory holds cluster 0 for the root. On FAT12 and
        // FAT16 the root lies in a fixed run of sectors and has no chain, so it is opened by
        // sectors.
        if (cluster == 0) {
            ShowArea(AreaKind::Sectors, disk.ClusterToSector(0), disk.ClusterSectors(0), SectorView::Directory);
        } else {
            ShowArea(AreaKind::ClusterChain, cluster, 0, SectorView::Directory);
        }
    } else if (!(attr & kVolumeBit) && inDisk) {
        // An empty file has no clusters; cluster 0 would stand for the root.
        ShowArea(AreaKind::ClusterChain, cluster, 0, SectorView::Hex);
    }
}

// Changes how the same area is shown and keeps the place as far as the new view allows. The cursor
// is first fitted to the new view, then the top line, and MoveCursor at last scrolls if needed.
void TDiskEditor::SwitchView(SectorView view) {
    const SectorView from = view_;
    if (from == SectorView::Text) {
        // The text view shows no cursor, so its top line gives the place to go on from.
        cursor_ = top_;
    }
    if (view == SectorView::Directory) {
        // The byte's place in its entry picks the field: from 75 the cursor goes to the entry at
        // 64, with the field that holds byte 11. Going back to hex adds that field's first byte
        // again.
        if (from == SectorView::Hex)
            field_ = static_cast<std::uint32_t>(FieldOfByte(static_cast<int>(cursor_ % kDirEntryBytes)));
        if (from != SectorView::Directory) cursor_ -= cursor_ % kDirEntryBytes;
        if (from == SectorView::Text) field_ = 0;
    } else if (view == SectorView::Hex) {
        if (from == SectorView::Directory) cursor_ += FirstByteOf(static_cast<DirField>(field_));
        highNibble_ = hexSide_ = true;
    } else if (view == SectorView::Fat) {
        cursor_ = 0;
    }
    // Set before LineBytes is asked below, as the length of a line depends on the view.
    view_ = view;
    horizShift_ = 0;
    // The top line starts where the new view's lines start.
    top_ = std::min(top_, cursor_);
    const int lineBytes = LineBytes();
    if (view != SectorView::Text) {
        const std::int64_t sectorStart = view == SectorView::Fat ? 0 : top_ - top_ % SectorBytes();
        // Rounds down to a line start counted from the sector's start: a top of 528 in hex becomes
        // 512 with 32-byte directory lines.
        top_ = sectorStart + (top_ - sectorStart) / lineBytes * lineBytes;
        if (view == SectorView::Fat) top_ = 0;
    }
    if (view == SectorView::Fat && !Cover(0)) return;
    MoveCursor(cursor_);
    blockStart_ = blockEnd_ = cursor_;
    DrawView();
}

void TDiskEditor::CopyBlock() {
    if (!HasBlock()) return;
    std::int64_t first = BlockFirst();
    std::int64_t last = BlockLast();
    if (view_ == SectorView::Directory) {
        // Widened at both ends to whole entries: a block from 40 to 70 is copied as 32 to 95.
        first -= first % kDirEntryBytes;
        last += kDirEntryBytes - 1 - last % kDirEntryBytes;
    }
    last = std::min(last, AreaSize() - 1);
    // The block is read from the disk, as it may be longer than the window, so unsaved edits have
    // to be settled first or the copy would lack them.
    if (!ConfirmWrite()) return;
    std::vector<std::uint8_t> copy(static_cast<std::size_t>(last - first + 1));
    stream_->Reset();
    stream_->Seek(first);
    stream_->Read(copy);
    if (!stream_->Ok()) {
        stream_->Reset();
        return;
    }
    // Replaced only after a complete read; a failed one leaves the earlier copy in place.
    DiskCopyBuffer() = std::move(copy);
}

// Writes the copied bytes over the disk at the cursor at once, without passing through the buffer,
// so Undo cannot take them back. A copy that ends exactly at the end of the area fits; a longer
// one is refused whole.
void TDiskEditor::Paste() {
    if (!DiskCopyBuffer() || !ConfirmWrite()) return;
    const std::vector<std::uint8_t>& copy = *DiskCopyBuffer();
    const std::int64_t at = view_ == SectorView::Directory ? cursor_ - cursor_ % kDirEntryBytes : cursor_;
    if (at + std::ssize(copy) > AreaSize()) return ShowError(Text::DiskPasteDoesNotFit);
    stream_->Reset();
    stream_->Seek(at);
    stream_->Write(copy);
    if (!stream_->Ok()) {
        ShowDiskWriteFailure(*stream_);
    }
    // Done after a failure as well, since part of the block may have reached the disk; reading
    // again shows what is there now.
    TellPanels();
    Reload();
    DrawView();
}

bool TDiskEditor::HandleCommand(TEvent& event) {
    switch (event.command) {
        case Cmd::Copy: CopyBlock(); break;
        case Cmd::Paste: Paste(); break;
        case Cmd::Undo:
            // Undo drops every edit since the window was last read or written, not just the latest
            // one.
            Reload();
            DrawView();
            break;
        case Cmd::DiskTextView: SwitchView(SectorView::Text); break;
        case Cmd::DiskDirectoryView: SwitchView(SectorView::Directory); break;
        case Cmd::DiskFatView: SwitchView(SectorView::Fat); break;
        case Cmd::DiskHexView: SwitchView(SectorView::Hex); break;
        // False although the title was given, so that HandleEvent does not clear the event that
        // carries the answer.
        case Cmd::GetWindowTitle: event.Answer(GetString(Text::DiskEditorTitle)); return false;
        default: return false;
    }
    return true;
}

bool TDiskEditor::Valid(CommandId command) {
    // Cancel, or a write that fails, refuses the command, so the edits are not lost with the view.
    if (command == Cmd::Close || command == Cmd::Quit) return ConfirmWrite();
    return TView::Valid(command);
}

}  // namespace disktools
