/*
 * Shows a file through one window of at most kWindowSize bytes held in memory, as text, dump or
 * hexadecimal rows. bufPos is the window's place in the file and top the offset of the first shown
 * row inside it. SetPosition jumps: it saves edits, measures the file again, reads the window and
 * rebuilds lineTable. LinesForward and LinesBack move top within the window and slide the window
 * when it runs out. Drawing takes text rows from lineTable, while dump and hexadecimal rows are
 * worked out from top and bytesPerLine, so both must be current first.
 */
#include "editor/viewer/file_viewer.h"

#include <algorithm>
#include <utility>

#include "app/history/histories.h"
#include "app/run/hand_over.h"
#include "app/run/pending_open.h"
#include "app/settings/editor_settings.h"
#include "app/settings/viewer_settings.h"
#include "core/files/file_utils.h"
#include "core/files/paths.h"
#include "core/streams/file_stream.h"
#include "core/system/memory.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"
#include "editor/highlight/colour_runs.h"
#include "editor/highlight/definitions.h"
#include "editor/highlight/line_scanner.h"
#include "editor/viewer/viewer_indicator.h"
#include "resources/app/commands.h"
#include "resources/editor/viewer.h"
#include "resources/tui/commands.h"
#include "tui/lists/long_scroll_bar.h"
#include "tui/program/desktop.h"
#include "tui/views/command_set.h"
#include "tui/views/group.h"
#include "tui/views/window.h"

using namespace core;
using namespace tui;

namespace editor {
namespace {

constexpr std::uint8_t kViewerPalette[] = {6, 7, 8, 9, 10, 11, 12, 13};
constexpr std::uint8_t kQuickViewerPalette[] = {13, 14, 117, 118, 199, 200, 201, 202, 203, 204};
constexpr std::uint8_t kDialogViewerPalette[] = {19, 19, 20, 21};

// Starts at 1 and has no gaps: Draw runs from kNormal to kKeyword2, and uses each value both as
// the argument of GetColor and as the index into ViewerColours.
enum Colour { kNormal = 1, kFound, kComment, kSeparator, kString, kNumber, kKeyword1, kKeyword2 };

constexpr char kStreamName[] = " ";
constexpr int kNoWrapWidth = 255;
constexpr int kDefaultTabSize = 8;
constexpr int kMostTabSize = 100;
constexpr int kLongestTextLine = 255;
constexpr char kFilteredMark = '\xFA';
constexpr char kHexBar = '\xB3';
constexpr int kDumpColumn = 9;

// Enabled by the text drawing and disabled by the dump and hexadecimal ones, where rows have a
// fixed number of bytes and there is nothing to wrap.
const TCommandSet kWrapCommand{Cmd::NextWrapMode};

// A size of zero or less falls back to the default, so measuring lines and expanding tabs get a
// positive number.
int TabWeight() {
    const int size = app::GetViewerSettings().tabSize;
    return size > 0 ? size : kDefaultTabSize;
}

// The columns to which a tab expands; 0 when tabs are shown as they are.
int ExpandedTabSize() {
    if (!app::GetViewerSettings().flags.Has(app::ViewerFlag::ExpandTabs)) return 0;
    return std::min(TabWeight(), kMostTabSize);
}

char Filtered(char shown, DumpFilter filter) {
    // Without the unsigned cast a byte such as 0xC0 could be the negative char -64 and would pass
    // for a control character in the tests below.
    const auto code = static_cast<std::uint8_t>(shown);
    switch (filter) {
        case DumpFilter::ControlAndHigh: return code < 0x20 || code >= 0x80 ? kFilteredMark : shown;
        case DumpFilter::Control: return code < 0x20 ? kFilteredMark : shown;
        case DumpFilter::None: break;
    }
    return shown;
}

// Translates first and filters afterwards, so the filter judges the character that would appear on
// the screen and not the byte in the file.
std::string ToScreen(std::string_view bytes, const Translation& translation, DumpFilter filter) {
    std::string shown = translation.ToScreen(bytes);
    for (char& c : shown) c = Filtered(c, filter);
    return shown;
}

// The name part of a title, after a drive-like prefix such as "ZIP:".
std::string NamePart(std::string_view path) {
    std::string name = GetFileName(path);
    const auto colon = name.find(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

// Word wrap wins when both flags are set.
WrapMode DefaultWrapMode() {
    const auto& flags = app::GetViewerSettings().flags;
    if (flags.Has(app::ViewerFlag::WordWrap)) return WrapMode::Words;
    if (flags.Has(app::ViewerFlag::Wrap)) return WrapMode::Width;
    return WrapMode::None;
}

}  // namespace

void TellPanelsOfChange(std::string_view directory) {
    if (TDesktop* desktop = Desktop()) {
        // The lambda holds this copy by reference, which is enough because ForEach calls it before
        // the function returns.
        const std::string dir(directory);
        desktop->ForEach([&dir](TView& view) { SendCommand(&view, Cmd::DirectoryChanged, dir); });
    }
}

TFileViewer::TFileViewer(const TRect& bounds, std::unique_ptr<TStream> stream, const ViewerSource& source,
                         TLongScrollBar* bar, bool isEmbedded, DisplayMode mode)
    : TCollapsibleView(bounds), scrollBar(bar), embedded(isEmbedded), stream_(std::move(stream)) {
    helpCtx = Help::FileViewer;
    growMode = {Grow::Right, Grow::Bottom};
    options.Set(Option::Selectable);
    if (embedded) options.Set(Option::TopSelect);
    eventMask = kAllEvents;
    wrapMode = DefaultWrapMode();
    displayMode = mode;
    hexDigitsSide = mode == DisplayMode::Hex;
    // One row more than the view shows: its start tells FoundRow where the last visible row ends.
    lineTable.resize(static_cast<std::size_t>(std::max(size.y, 1)) + 1);
    // A stream handed in is used as it is, hence the false for reopen; otherwise the file is
    // opened by its name.
    if (stream_) {
        openOk = stream_->Ok() && OpenFile({.fileName = kStreamName, .title = kStreamName}, false);
    } else if (!source.fileName.empty()) {
        openOk = OpenFile(source);
    }
}

// The reads follow the order and widths of the writes in Store; a change to one needs the same
// change in the other.
TFileViewer::TFileViewer(TStream& stream) : TCollapsibleView(stream) {
    GetPeerViewPtr(stream, scrollBar);
    GetPeerViewPtr(stream, indicator);
    fileName = stream.ReadStr();
    title = stream.ReadStr();
    const std::int64_t position = stream.Read<std::int32_t>();
    embedded = stream.Read<bool>();
    wrapMode = static_cast<WrapMode>(std::min<int>(stream.Read<std::uint8_t>(), 2));
    deleteOnClose = stream.Read<bool>();
    charFilter = static_cast<DumpFilter>(std::min<int>(stream.Read<std::uint8_t>(), 2));
    const int mode = stream.Read<std::int16_t>();
    if (mode < 0 || mode > static_cast<int>(DisplayMode::Sector)) stream.Reject();
    // A mode out of range makes the stream fail, yet is still brought into range so that
    // displayMode holds a real enumerator until the check of Ok below.
    displayMode = static_cast<DisplayMode>(std::clamp(mode, 0, 3));
    translation.xltName = stream.ReadStr();
    const std::vector<std::uint8_t> table = stream.ReadBytes(256);
    // A table that came in short is ignored, and the one already in place stays.
    if (table.size() == translation.xltTable.size()) std::ranges::copy(table, translation.xltTable.begin());
    translation.xltLoaded = stream.Read<bool>();
    const int page = stream.Read<std::uint8_t>();
    // Store writes 0 for a page not yet decided; then OpenFile below decides it from the settings.
    codePageDecided = page >= 1 && page <= 3;
    if (codePageDecided) translation.codePage = static_cast<CodePage>(page);
    // Values in braces are evaluated from left to right, so the cursor key is read before the
    // position, as Store wrote them.
    for (app::ViewerBookmark& mark : bookmarks) mark = {stream.Read<std::int32_t>(), stream.Read<std::int32_t>()};
    lineTable.resize(static_cast<std::size_t>(std::max(size.y, 1)) + 1);
    scrollBarPending = true;
    if (!stream.Ok()) return;
    openOk = !fileName.empty() || !title.empty() ? OpenFile({fileName, title, deleteOnClose}) : false;
    // OpenFile leaves the view at the start of the file, so the stored position is applied after
    // it; SetPosition brings it into range if the file has become shorter.
    SetPosition(position);
}

TFileViewer::~TFileViewer() {
    // The last drawing may have been a dump or hexadecimal one, which leaves the command disabled
    // for whoever comes next.
    EnableCommands(kWrapCommand);
    // Lets go of the file before the temporary copy is erased below.
    stream_.reset();
    // The copy stays on disk when the program hands over or ends. Otherwise it is erased first and
    // the panels are told afterwards, so that they find the directory already changed.
    if (deleteOnClose && !app::GetRunState().handingOver && !app::GetRunState().programEnding) {
        deleteOnClose = false;
        app::EraseTempCopy(fileName);
        TellPanelsOfChange(GetDirPart(fileName));
    }
    indicator = nullptr;
}

void TFileViewer::Store(TStream& stream) const {
    TCollapsibleView::Store(stream);
    PutPeerViewPtr(stream, scrollBar);
    PutPeerViewPtr(stream, indicator);
    stream.WriteStr(fileName);
    stream.WriteStr(title);
    const std::int64_t position = ShownPosition();
    // The field has 32 bits. A position of 3,000,000,000 exceeds 2,147,483,647 and is stored as 0,
    // so that view comes back at the start of the file.
    stream.Write<std::int32_t>(std::in_range<std::int32_t>(position) ? static_cast<std::int32_t>(position) : 0);
    stream.Write(embedded);
    stream.Write<std::uint8_t>(static_cast<std::uint8_t>(wrapMode));
    stream.Write(deleteOnClose);
    stream.Write<std::uint8_t>(static_cast<std::uint8_t>(charFilter));
    stream.Write<std::int16_t>(static_cast<std::int16_t>(displayMode));
    stream.WriteStr(translation.xltLoaded ? translation.xltName : "");
    stream.Write(translation.xltTable);
    stream.Write(translation.xltLoaded);
    stream.Write<std::uint8_t>(codePageDecided ? static_cast<std::uint8_t>(translation.codePage) : 0);
    for (const app::ViewerBookmark& mark : bookmarks) {
        // A bookmark too far for 32 bits is written as a pair of -1, which keeps the number of
        // stored values the same.
        const bool fits = std::in_range<std::int32_t>(mark.position);
        stream.Write<std::int32_t>(fits ? mark.cursorKey : -1);
        stream.Write<std::int32_t>(fits ? static_cast<std::int32_t>(mark.position) : -1);
    }
}

void TFileViewer::DecideCodePage() {
    if (codePageDecided) return;
    // Set before anything is tried, so the choice is made once and later calls keep it, also when
    // the guess fails.
    codePageDecided = true;
    const std::string wanted = UpStrCopy(app::GetEditorSettings().defCodePage);
    CodePage page = CodePage::Dos;
    if (wanted == "WIN") page = CodePage::Windows;
    if (wanted == "KOI") page = CodePage::Koi8;
    // Without a readable stream the guess fails, and the text is taken as Dos.
    if (wanted == "AUTO" && GuessCodePage()) return;
    // A loaded translation table takes precedence over the code page from the settings.
    if (!translation.xltLoaded) translation.SetCodePage(page);
}

// Guesses from the text that the view shows at first.
bool TFileViewer::GuessCodePage() {
    if (!stream_ || !stream_->Ok()) return false;
    std::vector<std::uint8_t> sample(static_cast<std::size_t>(std::min<std::int64_t>(kWindowSize, fileSize)));
    stream_->Seek(0);
    const std::size_t got = stream_->ReadSome(sample);
    // The read may give fewer bytes than asked for; the rest of the vector would otherwise count
    // as text.
    sample.resize(got);
    TCodePageStats stats;
    const LineRules rules = Rules();
    // Goes no further than the rows of lineTable, so a long file costs no more than a screenful of
    // measuring.
    for (int offset = 0, row = 0; offset < static_cast<int>(sample.size()) && row < std::ssize(lineTable); ++row) {
        const ScreenLine line = MeasureScreenLine(sample, offset, rules);
        stats.AddLine(
            {reinterpret_cast<const char*>(sample.data()) + line.start, static_cast<std::size_t>(line.length)});
        // A line that does not advance would be counted again for the remaining rows.
        if (line.next <= offset) break;
        offset = line.next;
    }
    if (!translation.xltLoaded) translation.SetCodePage(stats.Guess());
    return true;
}

// With reopen false the caller must already have put a stream in stream_. With reopen true the old
// stream is dropped and the file opened again; an empty name then gives a view without a stream,
// which Draw leaves blank.
bool TFileViewer::OpenFile(const ViewerSource& source, bool reopen) {
    // Cancelled: the edits and the file that holds them stay on view.
    if (SaveChanges()) return true;
    buffer.clear();
    modified = false;
    openOk = true;
    fileName = source.fileName;
    title = source.title.empty() ? source.fileName : source.title;
    deleteOnClose = source.tempCopy;
    if (reopen) {
        stream_.reset();
        if (fileName.empty()) return true;
        if (!FileExists(fileName) || IsDirectory(fileName)) return false;
        stream_ = std::make_unique<TDosStream>(fileName, StreamMode::Read);
    }
    if (!stream_) return false;
    if (app::GetViewerSettings().flags.Has(app::ViewerFlag::Highlighting)) {
        highlight = {};
        // The title chooses the highlighting, so a temporary copy under another file name is still
        // coloured by the name that the user sees.
        highlighting = LoadHighlight(GetFileName(title), highlight);
    }
    if (!stream_->Ok()) {
        openOk = false;
        return false;
    }
    // fileSize has to be known before the next steps: the code page guess and the buffer both take
    // their size from it.
    fileSize = std::max<std::int64_t>(stream_->GetSize(), 0);
    bufPos = 0;
    DecideCodePage();
    // Must come before SetPosition, which gives up when the buffer is empty and the file is not.
    SetBufferSize();
    if (scrollBar) scrollBar->longMax = fileSize;
    SetPosition(0);
    leftColumn = 0;
    // Valid uses this to keep views whose title names something other than the file out of the
    // history.
    titleNamesOther = NamePart(title) != NamePart(fileName);
    return true;
}

// When memory runs out the buffer is left empty. With a file that has bytes, SetPosition then does
// nothing, and Draw tries the allocation again before it falls back to blank rows.
void TFileViewer::SetBufferSize() {
    const std::int64_t wanted = std::min<std::int64_t>(kWindowSize, fileSize);
    if (auto block = MemAlloc(static_cast<std::size_t>(wanted))) {
        buffer = std::move(*block);
    } else {
        buffer.clear();
    }
}

// Needs a stream. Only a TDosStream is asked to measure itself again; others report the size they
// know.
void TFileViewer::MeasureStream() {
    if (auto* file = dynamic_cast<TDosStream*>(stream_.get())) file->Remeasure();
    fileSize = std::max<std::int64_t>(stream_->GetSize(), 0);
}

// Fills the buffer, whose size the caller has set, from bufPos on. False means that the full read
// failed and the window was fitted to the file's present size, so bufPos may have moved and the
// buffer shrunk; top must then be checked again.
bool TFileViewer::ReadWindow() {
    stream_->Seek(bufPos);
    stream_->Read(buffer);
    if (stream_->Ok()) return true;
    // The file may have shrunk since it was measured: take it as it is now.
    stream_->Reset();
    MeasureStream();
    // If the window began at 100,000 and the file is now 80,000 bytes long, bufPos becomes 80,000
    // and the buffer is empty.
    bufPos = std::min(bufPos, fileSize);
    buffer.resize(static_cast<std::size_t>(std::min<std::int64_t>(kWindowSize, fileSize - bufPos)));
    stream_->Seek(bufPos);
    const std::size_t got = stream_->ReadSome(buffer);
    buffer.resize(got);
    // Clears the error that a short read may have left, since Draw and others look at Ok before
    // they use the stream.
    stream_->Reset();
    return false;
}

void TFileViewer::SetPosition(std::int64_t position) {
    if (!stream_ || (buffer.empty() && fileSize > 0)) return;
    // Edits live in the buffer that is about to be replaced. A cancelled save leaves the view
    // where it is.
    if (SaveChanges()) return;
    MeasureStream();
    position = std::clamp<std::int64_t>(position, 0, fileSize);
    // An earlier short file or failed read may have left the buffer smaller than it can be now;
    // this lets it grow with the file.
    if (position == 0 || std::ssize(buffer) < std::min<std::int64_t>(kWindowSize, fileSize)) SetBufferSize();
    bufPos = position;
    // Near the end the window is pulled back to stay full. With a buffer of 1000 bytes, a file of
    // 5000 and position 4800, bufPos becomes 4000 and top 800, which also keeps earlier lines at
    // hand for scrolling back.
    if (bufPos + BufSize() >= fileSize) bufPos = std::max<std::int64_t>(fileSize - BufSize(), 0);
    // A buffer larger than the file is cut: 1000 bytes on a file shrunk to 600 become 600, so that
    // ReadWindow can fill it completely.
    if (fileSize - bufPos < BufSize()) buffer.resize(static_cast<std::size_t>(fileSize - bufPos));
    top = static_cast<int>(std::min<std::int64_t>(position - bufPos, BufSize()));
    // Before the end of the file at least one byte stays below top; at the very end top may equal
    // the buffer size, and the rows are empty.
    if (top == BufSize() && top > 0 && position < fileSize) top = BufSize() - 1;
    ReadWindow();
    top = std::min(top, BufSize());
    BuildLineTable();
    SendScrollValue();
}

// Measuring forward, measuring backward and guessing the code page all take these rules, so that
// they break the text into the same rows. Without wrapping the width is a fixed limit and does not
// depend on the view.
LineRules TFileViewer::Rules() const {
    return {.width = wrapMode != WrapMode::None ? size.x : kNoWrapWidth, .tabWeight = TabWeight(), .wrap = wrapMode};
}

// Fills the table from row `from` to its end. Row from - 1 must be right already: the table keeps
// no start of the following line, so that row is measured once more to find it.
void TFileViewer::MeasureLines(int from) {
    const LineRules rules = Rules();
    int offset = from == 0 ? top : lineTable[static_cast<std::size_t>(from) - 1].start;
    if (from > 0) {
        offset = offset < 0 ? -1 : MeasureScreenLine(buffer, offset, rules).next;
    }
    for (std::size_t row = static_cast<std::size_t>(from); row < lineTable.size(); ++row) {
        // Past the window the rows become empty, and the -1 carries over to all rows after them.
        if (offset < 0 || offset >= BufSize()) {
            lineTable[row] = {};
            offset = -1;
            continue;
        }
        const ScreenLine line = MeasureScreenLine(buffer, offset, rules);
        lineTable[row] = {line.start, line.length};
        // A line that makes no progress ends the table, so that no two rows show the same bytes.
        offset = line.next > offset ? line.next : -1;
    }
}

void TFileViewer::BuildLineTable() {
    lineTable.assign(static_cast<std::size_t>(std::max(size.y, 1)) + 1, {});
    lastLine = static_cast<int>(lineTable.size()) - 1;
    if (buffer.empty()) return;
    if (displayMode != DisplayMode::Text) {
        for (std::size_t row = 0; row < lineTable.size(); ++row) {
            // Rows lie at fixed distances: with top 32 and 16 bytes per line, row 2 starts at 64.
            // A last row that is partly filled still gets the full length, as the drawing clips it
            // itself.
            const int start = top + static_cast<int>(row) * bytesPerLine;
            lineTable[row] = start < BufSize() ? ViewerLine{start, bytesPerLine} : ViewerLine{};
        }
        return;
    }
    MeasureLines(0);
}

// The qualified name reaches the free function, which this member would otherwise hide.
int TFileViewer::ScreenLineAbove(int offset) const { return editor::ScreenLineAbove(buffer, offset, Rules()); }

void TFileViewer::SendScrollValue() {
    if (scrollBar) scrollBar->SetValue(ShownPosition());
}

void TFileViewer::LinesForward(int count) {
    if (buffer.empty() || count <= 0) return;
    const auto lastRow = static_cast<std::size_t>(std::max(size.y - 1, 0));
    if (displayMode == DisplayMode::Text) {
        // An empty last row means that the end of the text is already in view.
        if (lineTable[lastRow].start < 0) return;
        while (count > 0 && lineTable[lastRow].start >= 0) {
            // Keeps the new top on a row that the loop condition has covered: in a view of 25 rows
            // a step is at most 24, and row 24 is the last row, whose start was just tested.
            const int step = std::min(count, std::max(size.y - 1, 1));
            top = lineTable[static_cast<std::size_t>(step)].start;
            // Shift what is known and measure only the rows that come into view.
            std::move(lineTable.begin() + step, lineTable.end(), lineTable.begin());
            // With 26 rows in the table and a step of 3, rows 3 to 25 have moved to 0 to 22, and
            // rows 23 to 25 are measured on from row 22.
            MeasureLines(static_cast<int>(lineTable.size()) - step);
            // The window ended before the view was full, but the file goes on: read a new window
            // that begins nearer to the first shown line.
            if (lineTable[lastRow].start < 0 && bufPos + BufSize() < fileSize) SetPosition(bufPos + top);
            count -= step;
        }
    } else {
        // Stops once a full view would reach past the end. With 20 rows of 16 bytes at position
        // 700 of a file of 1000, 700 + 320 is 1020, and nothing moves.
        if (bufPos + top + std::int64_t{bytesPerLine} * size.y > fileSize) return;
        while (top + bytesPerLine < BufSize() && count >= 1) {
            top += bytesPerLine;
            --count;
        }
        if (top + size.y * bytesPerLine > BufSize()) SetPosition(bufPos + top);
        // Rows that the old window could not give are added here, after SetPosition has set top
        // for the new one.
        top += count * bytesPerLine;
        top = std::min(top, BufSize());
        BuildLineTable();
    }
    DrawView();
    SendScrollValue();
}

void TFileViewer::LinesBack(int count) {
    if (buffer.empty()) return;
    if (top == 0 && bufPos == 0) return;
    std::vector<int> above;  // the starts of the lines above the top that are already measured
    while (count > 0) {
        if (displayMode == DisplayMode::Text && above.empty() && top > 0) {
            // One call gives the starts of several lines, which are then used up from the back,
            // the nearest first, instead of measuring again for each line.
            above = ScreenLinesAbove(buffer, top, Rules());
        }
        int candidate = -1;
        if (displayMode != DisplayMode::Text) {
            candidate = top - bytesPerLine;
        } else if (!above.empty()) {
            candidate = above.back();
            above.pop_back();
        }
        // The window's first byte starts a line only at the start of the file.
        if (candidate > 0 || (candidate == 0 && bufPos == 0)) {
            top = candidate;
            --count;
            continue;
        }
        // No full row is left before the start of the file: with top 5 and 16 bytes per line the
        // candidate was -11, and the view settles at 0.
        if (bufPos == 0) {
            top = 0;
            break;
        }
        // Move the window back by half of it and try again.
        const int half = BufSize() / 2;
        const std::int64_t shown = ShownPosition();
        const std::int64_t newStart = shown < half ? 0 : bufPos - half;
        // Asked before bufPos or top changes, so that a cancelled save leaves both matching the
        // buffer.
        if (SaveChanges()) return;
        // top grows by what bufPos loses, so the same byte stays first: with a window of 1000
        // bytes at 4000 and top 0, they become 3500 and 500.
        top += static_cast<int>(bufPos - newStart);
        bufPos = newStart;
        // These offsets counted from the old start of the window.
        above.clear();
        ReadWindow();
        top = std::min(top, BufSize());
        if (displayMode != DisplayMode::Text) {
            // Keep the rows on the same column of the file.
            while (top > 0 && (ShownPosition() - shown) % bytesPerLine != 0) --top;
        }
    }
    BuildLineTable();
    DrawView();
    SendScrollValue();
}

void TFileViewer::ChangeBounds(const TRect& bounds) {
    TCollapsibleView::ChangeBounds(bounds);
    // The order matters: the number of bytes per line follows from the new width, and the table is
    // built with it.
    UpdateBytesPerLine();
    BuildLineTable();
    DrawView();
}

void TFileViewer::UpdateBytesPerLine() {
    // Eight digits reach up to 0xFFFFFFFF; a file of 0x123456789 bytes needs nine, and the columns
    // after the address move along.
    addressWidth_ =
        fileSize > 0xFFFFFFFFLL ? static_cast<int>(HexStr(static_cast<std::uint64_t>(fileSize), 8).size()) : 8;
    if (displayMode == DisplayMode::Dump) {
        // Whole groups of 16 that fit beside the address: a width of 80 gives 71 / 16 * 16 = 64.
        bytesPerLine = std::max((size.x - kDumpColumn) / 16 * 16, 16);
    } else {
        // A byte takes three columns as digits and one as a character, and four more go to the
        // colon, the blanks and the bar. With a width of 80 and eight address digits that is (80 -
        // 12) / 4 = 17 bytes.
        bytesPerLine = std::max((size.x - addressWidth_ - 4) / 4, 1);
    }
}

void TFileViewer::ResetStaleTop() {
    // top equal to the buffer size is allowed, as that is the end of the file; only a larger one
    // points outside the buffer.
    if (top > BufSize()) {
        top = 0;
        BuildLineTable();
    }
}

void TFileViewer::Draw() {
    ResetStaleTop();
    // An empty buffer for a file with bytes means that the memory was not to be had earlier, so it
    // is tried again at each drawing.
    if (buffer.empty() && fileSize > 0 && stream_ && stream_->Ok()) {
        SetBufferSize();
        ReadWindow();
        BuildLineTable();
    }
    if (indicator) indicator->DrawView();
    UpdateBytesPerLine();
    if (lineTable.size() != static_cast<std::size_t>(std::max(size.y, 1)) + 1) BuildLineTable();
    ViewerColours colours{};
    for (int colour = kNormal; colour <= kKeyword2; ++colour)
        colours[static_cast<std::size_t>(colour)] = GetColor(colour);
    // An empty file does not stop here: it goes on to the drawing of its mode, which finds no
    // bytes and writes blank rows.
    if (!stream_ || (buffer.empty() && fileSize > 0)) {
        HideCursor();
        const TDrawBuffer blank(colours[kNormal]);
        for (int row = 0; row < size.y; ++row) WriteLine(row, blank);
        return;
    }
    switch (displayMode) {
        case DisplayMode::Text: DrawText(colours); break;
        case DisplayMode::Dump: DrawDump(colours); break;
        case DisplayMode::Hex:
        case DisplayMode::Sector: DrawHex(colours); break;
    }
}

int TFileViewer::FoundRow() const {
    const std::int64_t found = foundPos - bufPos;
    for (std::size_t row = 0; row + 1 < lineTable.size(); ++row) {
        const ViewerLine& line = lineTable[row];
        if (line.start < 0 || line.start > found) continue;
        const ViewerLine& next = lineTable[row + 1];
        // Compares with the start of the next row and not with the line's length, so a hit on the
        // bytes of a line end still belongs to its row. With rows starting at 0 and 12, a hit at
        // 11 is in row 0.
        if (next.start < 0 || found < next.start) return static_cast<int>(row);
    }
    return -1;
}

void TFileViewer::DrawText(const ViewerColours& colours) {
    EnableCommands(kWrapCommand);
    HideCursor();
    const int tabSize = ExpandedTabSize();
    const int foundRow = showFound ? FoundRow() : -1;
    const int searchLength = static_cast<int>(ViewerSearch().text.size());
    for (int row = 0; row < size.y; ++row) {
        const ViewerLine& line = lineTable[static_cast<std::size_t>(row)];
        TDrawBuffer cells(colours[kNormal]);
        if (line.start >= 0) {
            const std::string_view raw(reinterpret_cast<const char*>(buffer.data()) + line.start,
                                       static_cast<std::size_t>(line.length));
            // Expand tabs, and remember the column of the found byte.
            std::string text;
            int foundColumn = -1;
            for (std::size_t index = 0; index < raw.size() && std::ssize(text) < kLongestTextLine; ++index) {
                // Noted while the tabs are expanded, because the column of the hit depends on the
                // tabs before it.
                if (row == foundRow && line.start + static_cast<std::int64_t>(index) == foundPos - bufPos) {
                    foundColumn = static_cast<int>(text.size());
                }
                if (raw[index] == '\t' && tabSize > 0) {
                    // Writes at least one blank and goes on to the next multiple of the tab size:
                    // with size 8, a tab at column 5 adds 3 blanks and one at column 8 adds 8.
                    do text += ' ';
                    while (text.size() % static_cast<std::size_t>(tabSize) != 0 && std::ssize(text) < kLongestTextLine);
                } else {
                    text += raw[index];
                }
            }
            if (!text.empty() && text.back() == '\r') text.pop_back();
            // A hit outside the visible columns scrolls sideways to bring it near the middle:
            // column 200 in a view of 80 sets leftColumn to 160.
            if (foundColumn >= 0 && (foundColumn > leftColumn + size.x || foundColumn < leftColumn)) {
                leftColumn = std::max(0, foundColumn - size.x / 2);
            }
            const std::string shown = ToScreen(text, translation, charFilter);
            // substr throws for a start beyond the end, so a line that lies wholly left of the
            // view is skipped.
            if (leftColumn < std::ssize(shown))
                cells.MoveStr(0, std::string_view(shown).substr(static_cast<std::size_t>(leftColumn)),
                              colours[kNormal]);
            if (highlighting && !embedded) {
                // Scans the text before translation and filtering, so that filter marks do not
                // disturb the recognition of words.
                const std::vector<HighlightClass> classes = ScanHighlightLine(text, highlight);
                ColourRuns(cells, classes, leftColumn,
                           {.number = colours[kNumber],
                            .string = colours[kString],
                            .comment = colours[kComment],
                            .separator = colours[kSeparator],
                            .keyword1 = colours[kKeyword1],
                            .keyword2 = colours[kKeyword2]});
            }
            if (foundColumn >= 0) {
                const int from = foundColumn - leftColumn;
                const int length = from < 0 ? searchLength + from : searchLength;
                if (length > 0) cells.MoveAttr(std::max(from, 0), colours[kFound], length);
            }
        }
        WriteLine(row, cells);
    }
}

// Gives address, colon, blank, then two digits and a blank for each byte, such as "00000010: 41 20
// ". DrawHex counts on these three columns per byte for the cursor and the marks.
std::string TFileViewer::HexRow(std::int64_t address, std::span<const std::uint8_t> bytes) const {
    std::string row = HexStr(static_cast<std::uint64_t>(address), addressWidth_) + ": ";
    for (const std::uint8_t byte : bytes) row += HexByte(byte) + ' ';
    return row;
}

void TFileViewer::DrawHex(const ViewerColours& colours) {
    DisableCommands(kWrapCommand);
    leftColumn = 0;
    // Scrolling draws the view again by itself, so this outer drawing stops without painting over
    // it.
    if (!KeepHexCursorInView()) return;
    const int charColumn = HexColumn() + bytesPerLine * 3 + 2;
    // On the digits side cursorCol counts digits, otherwise bytes: digit 5 belongs to byte 2.
    const int cursorByte = cursorCol / (hexDigitsSide ? 2 : 1);
    if (hexDigitsSide) {
        // Digit 5 is the second digit of byte 2, and stands 2 * 3 + 1 = 7 columns into the digits.
        SetCursor((cursorCol / 2) * 3 + cursorCol % 2 + HexColumn(), cursorRow);
    } else {
        SetCursor(charColumn + cursorCol, cursorRow);
    }
    ShowCursor();
    int markLeft = 0;  // bytes of the found text still to mark
    const int searchLength = static_cast<int>(ViewerSearch().text.size());
    for (int row = 0; row < size.y; ++row) {
        TDrawBuffer cells(colours[kNormal]);
        const std::int64_t address = ShownPosition() + std::int64_t{row} * bytesPerLine;
        const int offset = top + row * bytesPerLine;
        // Smaller than a full row at the end of the window, and 0 for the rows after it, whose
        // offset lies past the buffer.
        const int count = static_cast<int>(
            std::clamp<std::int64_t>(std::min<std::int64_t>(bytesPerLine, BufSize() - offset), 0, bytesPerLine));
        if (count > 0) {
            const std::span<const std::uint8_t> bytes(buffer.data() + offset, static_cast<std::size_t>(count));
            cells.MoveStr(0, HexRow(address, bytes), colours[kNormal]);
            cells.MoveChar(charColumn - 1, kHexBar, colours[kNormal]);
            cells.MoveStr(
                charColumn,
                ToScreen({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, translation, charFilter),
                colours[kNormal]);
            // A byte 0 shows as a dot, as in every dump.
            for (int index = 0; index < count; ++index) {
                if (bytes[static_cast<std::size_t>(index)] == 0)
                    cells.MoveChar(charColumn + index, '.', colours[kNormal]);
            }
            if (showFound) {
                int first = 0;
                if (foundPos >= address && foundPos < address + count) {
                    first = static_cast<int>(foundPos - address);
                    markLeft = searchLength;
                    cursorRow = row;
                    cursorCol = first * 2;
                }
                // A hit may run over several rows: with 17 bytes per row, 5 bytes found at index
                // 15 mark 2 here and leave 3 for the next row, where first is 0 again.
                const int marked = std::min(markLeft, count - first);
                if (marked > 0) {
                    // Leaves out the blank after the last byte, so two bytes colour five columns.
                    cells.MoveAttr(HexColumn() + first * 3, colours[kFound], marked * 3 - 1);
                    cells.MoveAttr(charColumn + first, colours[kFound], marked);
                    markLeft -= marked;
                }
            } else if (row == cursorRow && cursorByte < count) {
                cells.MoveAttr(HexColumn() + cursorByte * 3, colours[kFound], 2);
                cells.MoveAttr(charColumn + cursorByte, colours[kFound]);
            }
        }
        WriteLine(row, cells);
    }
}

void TFileViewer::DrawDump(const ViewerColours& colours) {
    DisableCommands(kWrapCommand);
    HideCursor();
    int markLeft = 0;
    const int searchLength = static_cast<int>(ViewerSearch().text.size());
    // One blank column separates the address from the characters.
    const int textColumn = addressWidth_ + 1;
    for (int row = 0; row < size.y; ++row) {
        TDrawBuffer cells(colours[kNormal]);
        const std::int64_t address = ShownPosition() + std::int64_t{row} * bytesPerLine;
        const int offset = top + row * bytesPerLine;
        const int count = static_cast<int>(std::clamp<std::int64_t>(BufSize() - offset, 0, bytesPerLine));
        if (count > 0) {
            cells.MoveStr(0, HexStr(static_cast<std::uint64_t>(address), addressWidth_), colours[kNormal]);
            const std::string_view raw(reinterpret_cast<const char*>(buffer.data()) + offset,
                                       static_cast<std::size_t>(count));
            cells.MoveStr(textColumn, ToScreen(raw, translation, charFilter), colours[kNormal]);
            if (showFound) {
                int first = 0;
                if (foundPos >= address && foundPos < address + count) {
                    first = static_cast<int>(foundPos - address);
                    markLeft = searchLength;
                }
                const int marked = std::min(markLeft, count - first);
                if (marked > 0) {
                    cells.MoveAttr(textColumn + first, colours[kFound], marked);
                    markLeft -= marked;
                }
            }
        }
        WriteLine(row, cells);
    }
}

// Brings the hexadecimal cursor back inside the file, scrolling when it left the view. False when that drew already.
bool TFileViewer::KeepHexCursorInView() {
    // Rows are given up first, then columns. In a file of 100 bytes shown from 0 with 16 per row,
    // row 7 starts at 112 and becomes row 6, which starts at 96; digit 9 is byte 100 and goes back
    // to digit 7, in byte 99.
    const int perByte = hexDigitsSide ? 2 : 1;
    while (cursorRow > 0 && ShownPosition() + std::int64_t{cursorRow} * bytesPerLine >= fileSize) --cursorRow;
    while (cursorCol > 0 && ShownPosition() + std::int64_t{cursorRow} * bytesPerLine + cursorCol / perByte >= fileSize)
        --cursorCol;
    if (cursorRow < 0) {
        const int above = -cursorRow;
        // Corrected before the scrolling, because LinesBack draws and so comes through here again;
        // with the old row it would scroll once more.
        cursorRow = 0;
        LinesBack(above);
        return false;
    }
    if (cursorRow >= size.y) {
        const int below = cursorRow - size.y + 1;
        // Likewise set before the scrolling: row 26 in a view of 25 rows becomes row 24 and
        // scrolls by 2.
        cursorRow -= below;
        LinesForward(below);
        return false;
    }
    return true;
}

Palette TFileViewer::GetPalette() const { return kViewerPalette; }
Palette TQuickViewer::GetPalette() const { return kQuickViewerPalette; }
Palette TDialogViewer::GetPalette() const { return kDialogViewerPalette; }

// Sets the bounds and rebuilds the rows without drawing, and keeps the scroll bar in the column
// just right of the view, as high as the view itself.
void TQuickViewer::ChangeBounds(const TRect& bounds) {
    SetBounds(bounds);
    UpdateBytesPerLine();
    BuildLineTable();
    if (scrollBar) {
        TRect barBounds = scrollBar->GetBounds();
        barBounds.a.x = bounds.b.x;
        barBounds.b.x = bounds.b.x + 1;
        barBounds.a.y = bounds.a.y;
        barBounds.b.y = bounds.b.y;
        scrollBar->Locate(barBounds);
    }
}

void TFileViewer::SetState(State bit, bool enable) {
    TCollapsibleView::SetState(bit, enable);
    if (bit == State::Active || bit == State::Selected) {
        // The view must be selected and its owner active; either change alone arrives here, so
        // both are tested afresh.
        const bool shown = GetState(State::Selected) && owner && owner->GetState(State::Active);
        if (scrollBar) {
            if (shown) {
                scrollBar->Show();
                scrollBar->eventMask = kAllEvents;
            } else {
                // An embedded view keeps its bar visible while inactive, but the bar takes no
                // events.
                if (!embedded) scrollBar->Hide();
                scrollBar->eventMask = {};
            }
        }
        if (shown) DrawView();
    }
    if ((bit == State::Dragging || bit == State::Active || bit == State::Selected) && indicator) indicator->DrawView();
}

bool TFileViewer::Valid(CommandId command) {
    // Closing or quitting records the place in the history, for a view of its own whose title
    // names the shown file.
    if ((command == Cmd::Close || command == Cmd::Quit) && owner && !embedded && !titleNamesOther && IsOpen()) {
        const TRect bounds = owner->GetBounds();
        const TView* desktop = owner->owner;
        app::AddViewHistory(fileName, {bounds, desktop ? desktop->size : TPoint{}}, SavedState());
    }
    // An embedded view stays valid even when its file could not be opened.
    return openOk || embedded;
}

void TFileViewer::Collapse() {
    if (scrollBar) {
        scrollBar->eventMask = {};
        scrollBar->Hide();
    }
    if (owner) SendCommand(owner, Cmd::DropCurrentFile);
    TCollapsibleView::Collapse();
}

void TFileViewer::Expand() {
    if (scrollBar) {
        // The bar returns without events; SetState gives them back once the view is selected in an
        // active owner.
        scrollBar->eventMask = {};
        scrollBar->Show();
    }
    if (owner) SendCommand(owner, Cmd::WantCurrentFile);
    TCollapsibleView::Expand();
}

app::FileViewerState TFileViewer::SavedState() const {
    return {.displayMode = static_cast<int>(displayMode),
            .highlighting = highlighting,
            .position = ShownPosition(),
            .xltName = translation.xltName,
            .xltLoaded = translation.xltLoaded,
            .charFilter = static_cast<std::uint8_t>(charFilter),
            .hexDigitsSide = hexDigitsSide,
            .wrapMode = static_cast<std::uint8_t>(wrapMode),
            .leftColumn = leftColumn,
            .bytesPerLine = bytesPerLine,
            .cursor = {cursorCol, cursorRow},
            .codePage = static_cast<std::uint8_t>(translation.codePage),
            .bookmarks = bookmarks};
}

void TFileViewer::TakeState(const app::FileViewerState& state) {
    // The history brings back modes 0 to 2; a stored 3 becomes 2.
    displayMode = static_cast<DisplayMode>(std::clamp(state.displayMode, 0, 2));
    charFilter = static_cast<DumpFilter>(std::min<int>(state.charFilter, 2));
    hexDigitsSide = state.hexDigitsSide;
    wrapMode = static_cast<WrapMode>(std::min<int>(state.wrapMode, 2));
    bookmarks = state.bookmarks;
    if (state.codePage >= 1 && state.codePage <= 3) {
        codePageDecided = true;
        translation.SetCodePage(static_cast<CodePage>(state.codePage));
    }
    // Comes after the code page, so that the table is what remains in force; DecideCodePage
    // likewise sets no page over a loaded table.
    if (state.xltLoaded) LoadXltTable(state.xltName, false);
    UpdateBytesPerLine();
    // Builds the rows, so the display mode, wrapping and bytes per line have to be in place before
    // it.
    SetPosition(state.position);
    leftColumn = std::max(state.leftColumn, 0);
    // Only negative values are caught here; KeepHexCursorInView brings a cursor beyond the file or
    // the view back when the rows are drawn.
    cursorCol = std::max(state.cursor.x, 0);
    cursorRow = std::max(state.cursor.y, 0);
}

// An empty name goes back to the current code page, and a table that cannot be loaded is marked as
// not loaded. TakeState passes false for redraw because it is still setting the rest.
void TFileViewer::LoadXltTable(std::string_view name, bool redraw) {
    if (name.empty()) {
        translation.SetCodePage(translation.codePage);
    } else if (!translation.LoadXltTable(name)) {
        translation.xltLoaded = false;
    }
    if (redraw) DrawView();
}

}  // namespace editor
