/*
 * Converts history entries to and from their stored form, where the order and width of the fields
 * are the format. An entry starts with its flagged name and window place; an edit entry then has
 * its editor fields, and a view entry a kind word and a field of fixed size. The reading
 * constructors and the Store methods mirror each other step by step, so a change to one side needs
 * the same change on the other. View states pass through a memory stream, which keeps their
 * varying lengths away from the outer one.
 */
#include "app/history/history_entry.h"

#include <utility>

#include "core/streams/memory_stream.h"

using namespace core;

namespace app {
namespace {

constexpr char kPinnedFlag = '+';
constexpr char kOrdinaryFlag = ' ';

// The editor's options are stored a byte each, in two runs.
constexpr std::array kLeadingOptions{EditorOption::ColumnBlock,      EditorOption::Highlighting,
                                     EditorOption::CursorColumnMark, EditorOption::CursorLineColor,
                                     EditorOption::AutoIndent,       EditorOption::AutoJustify,
                                     EditorOption::AutoBrackets};
// Reading and writing both walk these arrays, so their order is part of the format; reordering
// them would give old files' bytes to the wrong options.
constexpr std::array kTrailingOptions{EditorOption::BackUnindent, EditorOption::AutoWrap, EditorOption::TabsOnSave,
                                      EditorOption::TabsAsSpaces, EditorOption::SmartTab};

// A view entry's kind word tells what its state field holds. The file viewer's kinds are its display modes.
constexpr std::uint16_t kLastDisplayMode = 3;
// This bit is set when highlighting is off: mode 2 is stored as 2 with highlighting and as 0x12
// without it.
constexpr std::uint16_t kPlainViewerBit = 0x10;
constexpr std::uint16_t kExternalKind = 32;
constexpr std::uint16_t kAlternativeKind = 64;
constexpr std::uint16_t kDbfKind = 100;
constexpr std::uint16_t kSheetKind = 101;
// Each kind of state must fit in this many bytes; shorter ones are padded with zeros.
constexpr std::size_t kViewStateSize = 104;
constexpr std::size_t kXltNameCapacity = 8;
constexpr std::size_t kDbfUnusedBytes = 9;

HistoryEntry ReadName(TStream& stream) { return HistoryEntry::FromStored(stream.ReadStr()); }

WindowPlace ReadPlace(TStream& stream) {
    constexpr int kFarthest = 0x7FFF;
    // Coordinates from the file are held within 32767 either way, so origin plus size stays within
    // 65534 and cannot overflow an int.
    const auto readPoint = [&] {
        const TPoint point = stream.ReadPoint();
        return TPoint{std::clamp(point.x, -kFarthest, kFarthest), std::clamp(point.y, -kFarthest, kFarthest)};
    };
    const TPoint origin = readPoint();
    const TPoint size = readPoint();
    return {{origin, origin + size}, readPoint()};
}

void WritePlace(TStream& stream, const WindowPlace& place) {
    stream.WritePoint(place.bounds.a);
    // The corner and the size are stored, not two corners; ReadPlace adds them up again.
    stream.WritePoint(place.bounds.Size());
    stream.WritePoint(place.desktopSize);
}

bool FitsXltField(const std::string& name) { return name.size() <= kXltNameCapacity; }

void WriteXltName(TStream& stream, const std::string& name) {
    // A name that does not fit is stored as empty rather than cut, since a shortened name could
    // match another table. The writers clear the matching loaded or active flag as well.
    stream.WriteFixedStr(FitsXltField(name) ? name : "", kXltNameCapacity);
}

FileViewerState ReadViewerState(TStream& stream, std::uint16_t kind) {
    FileViewerState state{.displayMode = kind & ~kPlainViewerBit, .highlighting = (kind & kPlainViewerBit) == 0};
    // Kinds that are not known elsewhere also arrive here. Kind 40 has no 0x10 bit and stays 40,
    // which is above 3 and rejected.
    if (state.displayMode > kLastDisplayMode) stream.Reject();
    state.position = stream.Read<std::int32_t>();
    // The stored position is a base plus a 16-bit offset: 1000 and 24 give 1024. The writer puts
    // the whole position in the base and a zero here.
    state.position += stream.Read<std::uint16_t>();
    state.xltName = stream.ReadFixedStr(kXltNameCapacity);
    state.charFilter = stream.Read<std::uint8_t>();
    state.hexDigitsSide = stream.Read<bool>();
    state.wrapMode = stream.Read<std::uint8_t>();
    state.leftColumn = stream.Read<std::int16_t>();
    state.bytesPerLine = stream.Read<std::int16_t>();
    state.cursor = stream.ReadPoint();
    state.xltLoaded = stream.Read<bool>();
    state.codePage = stream.Read<std::uint8_t>();
    // Braces evaluate their items from left to right, so the cursor key is read before the
    // position, as the writer stores them.
    for (ViewerBookmark& mark : state.bookmarks) mark = {stream.Read<std::int32_t>(), stream.Read<std::int32_t>()};
    return state;
}

DbfViewState ReadDbfState(TStream& stream) {
    DbfViewState state;
    state.currentField = stream.Read<std::uint16_t>();
    state.currentRecord = stream.Read<std::int32_t>();
    state.xltName = stream.ReadFixedStr(kXltNameCapacity);
    state.leftField = stream.Read<std::uint16_t>();
    state.topRecord = stream.Read<std::int32_t>();
    stream.Skip(kDbfUnusedBytes);
    state.xltActive = stream.Read<bool>();
    state.codePage = stream.Read<std::uint8_t>();
    return state;
}

SheetViewState ReadSheetState(TStream& stream) {
    SheetViewState state;
    for (TPoint& position : state.positions) position = stream.ReadPoint();
    return state;
}

ViewState ReadViewState(TStream& stream, std::uint16_t kind) {
    switch (kind) {
        case kExternalKind:
        case kAlternativeKind: return ExternalViewerState{.alternative = kind == kAlternativeKind};
        case kDbfKind: return ReadDbfState(stream);
        case kSheetKind: return ReadSheetState(stream);
        // Must stay the default: the viewer's kinds are modes with or without a flag bit, and
        // ReadViewerState turns down those outside its range.
        default: return ReadViewerState(stream, kind);
    }
}

// Each of these writes its fields and gives its kind.

std::uint16_t WriteState(TStream& stream, const FileViewerState& state) {
    const auto fits = [](std::int64_t position) { return std::in_range<std::int32_t>(position); };
    // A position beyond 32 bits is stored as 0, so the file reopens at its start. A left column
    // beyond 16 bits gets the same treatment below.
    stream.WriteChecked<std::int32_t>(fits(state.position) ? state.position : 0);
    stream.Write<std::uint16_t>(0);
    WriteXltName(stream, state.xltName);
    stream.Write<std::uint8_t>(state.charFilter);
    stream.Write(state.hexDigitsSide);
    stream.Write<std::uint8_t>(state.wrapMode);
    stream.WriteChecked<std::int16_t>(std::in_range<std::int16_t>(state.leftColumn) ? state.leftColumn : 0);
    stream.WriteChecked<std::int16_t>(state.bytesPerLine);
    stream.WritePoint(state.cursor);
    stream.Write(state.xltLoaded && FitsXltField(state.xltName));
    stream.Write<std::uint8_t>(state.codePage);
    for (const ViewerBookmark& mark : state.bookmarks) {
        // A bookmark too far into the file becomes the default one, with -1 in both fields,
        // instead of pointing to a wrong place.
        const ViewerBookmark stored = fits(mark.position) ? mark : ViewerBookmark{};
        stream.Write<std::int32_t>(stored.cursorKey);
        stream.WriteChecked<std::int32_t>(stored.position);
    }
    return static_cast<std::uint16_t>(state.displayMode | (state.highlighting ? 0 : kPlainViewerBit));
}

std::uint16_t WriteState(TStream& stream, const DbfViewState& state) {
    stream.WriteChecked<std::uint16_t>(state.currentField);
    stream.Write<std::int32_t>(state.currentRecord);
    WriteXltName(stream, state.xltName);
    stream.WriteChecked<std::uint16_t>(state.leftField);
    stream.Write<std::int32_t>(state.topRecord);
    stream.WriteZeros(kDbfUnusedBytes);
    stream.Write(state.xltActive && FitsXltField(state.xltName));
    stream.Write<std::uint8_t>(state.codePage);
    return kDbfKind;
}

std::uint16_t WriteState(TStream& stream, const SheetViewState& state) {
    for (TPoint position : state.positions) stream.WritePoint(position);
    return kSheetKind;
}

// Writes no bytes, because the kind alone tells the two external viewers apart.
std::uint16_t WriteState(TStream&, const ExternalViewerState& state) {
    return state.alternative ? kAlternativeKind : kExternalKind;
}

}  // namespace

HistoryEntry HistoryEntry::FromStored(const std::string& stored) {
    if (stored.empty()) return {};
    // Any flag other than a blank counts as pinned: "+dir" gives a pinned "dir", and " dir" an
    // ordinary one.
    return {stored.substr(1), stored.front() != kOrdinaryFlag};
}

std::string HistoryEntry::ToStored() const { return (pinned ? kPinnedFlag : kOrdinaryFlag) + text; }

// Strictly less, because the flag takes one of the characters that a stored string can hold.
bool HistoryEntry::FitsStoredForm() const { return text.size() < TStream::kMaxStrLength; }

EditHistoryEntry::EditHistoryEntry(HistoryEntry file, const WindowPlace& where, const EditorState& editorState)
    : HistoryEntry(std::move(file)), place(where), state(editorState) {}

// The base class is read first, then the place, and the state in the body, which is the order
// Store writes. The reads cannot be rearranged freely, since each one moves the stream on.
EditHistoryEntry::EditHistoryEntry(TStream& stream) : HistoryEntry(ReadName(stream)), place(ReadPlace(stream)) {
    state.cursor = stream.ReadPoint();
    state.delta = stream.ReadPoint();
    for (TPoint& mark : state.bookmarks) mark = stream.ReadPoint();
    state.block = stream.ReadRect();
    state.blockVisible = stream.Read<bool>();
    for (EditorOption option : kLeadingOptions) state.options.Set(option, stream.Read<bool>());
    state.insertMode = stream.Read<bool>();
    state.leftMargin = stream.Read<std::int16_t>();
    state.rightMargin = stream.Read<std::int16_t>();
    state.paragraphIndent = stream.Read<std::int16_t>();
    state.codePage = stream.Read<std::uint8_t>();
    for (EditorOption option : kTrailingOptions) state.options.Set(option, stream.Read<bool>());
}

void EditHistoryEntry::Store(TStream& stream) const {
    stream.WriteStr(ToStored());
    WritePlace(stream, place);
    stream.WritePoint(state.cursor);
    stream.WritePoint(state.delta);
    for (TPoint mark : state.bookmarks) stream.WritePoint(mark);
    stream.WriteRect(state.block);
    stream.Write(state.blockVisible);
    for (EditorOption option : kLeadingOptions) stream.Write(state.options.Has(option));
    stream.Write(state.insertMode);
    stream.WriteChecked<std::int16_t>(state.leftMargin);
    stream.WriteChecked<std::int16_t>(state.rightMargin);
    stream.WriteChecked<std::int16_t>(state.paragraphIndent);
    stream.Write<std::uint8_t>(state.codePage);
    for (EditorOption option : kTrailingOptions) stream.Write(state.options.Has(option));
}

ViewHistoryEntry::ViewHistoryEntry(HistoryEntry file, const WindowPlace& where, ViewState viewState)
    : HistoryEntry(std::move(file)), place(where), state(std::move(viewState)) {}

ViewHistoryEntry::ViewHistoryEntry(TStream& stream) : HistoryEntry(ReadName(stream)), place(ReadPlace(stream)) {
    const auto kind = stream.Read<std::uint16_t>();
    // The full 104 bytes are taken whatever the kind, so the outer stream stands at the next entry
    // even when the state is shorter.
    TMemoryStream field(stream.ReadBytes(kViewStateSize));
    state = ReadViewState(field, kind);
    // A failure inside the field is unknown to the outer stream until it is passed on here.
    if (!field.Ok()) stream.Reject();
}

void ViewHistoryEntry::Store(TStream& stream) const {
    // The state is written to memory first, because its kind becomes known from that write yet
    // precedes it in the file. If it fails, the outer stream gets the error and no part of the
    // entry.
    TMemoryStream field;
    // The overload is picked by the type held, so a new alternative in ViewState needs its own
    // WriteState, and a kind that ReadViewState knows.
    const std::uint16_t kind = std::visit([&](const auto& held) { return WriteState(field, held); }, state);
    if (!field.Ok()) return stream.Error(field.Status());
    stream.WriteStr(ToStored());
    WritePlace(stream, place);
    stream.Write<std::uint16_t>(kind);
    stream.Write(field.Bytes());
    // The difference is unsigned: a state larger than the field would wrap it to a huge count.
    stream.WriteZeros(kViewStateSize - field.Bytes().size());
}

}  // namespace app
