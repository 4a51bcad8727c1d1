/*
 * Shows the entries of the file dialog and keeps its input line and info pane in step with the
 * focused one. A list broadcasts its entry through its owner when the focus moves, when the list
 * becomes selected or when AnnounceFocus is called; the input line turns the entry into text to
 * edit, the pane into details. The broadcast carries a pointer, so a receiver that needs the entry
 * later must copy it, as the pane does.
 */
#include "tui/files/file_views.h"

#include <array>

#include "core/files/name_column.h"
#include "core/files/paths.h"
#include "core/streams/stream.h"
#include "core/text/country.h"
#include "core/text/numbers.h"
#include "core/time/date_text.h"
#include "resources/tui/file_dialog.h"
#include "tui/files/file_dialog.h"
#include "tui/resources/strings.h"
#include "tui/text/format.h"

using namespace core;

namespace tui {
namespace {

using Kind = FileEntry::Kind;

constexpr std::uint8_t kPanePalette[] = {30};

const FileEntry* AnnouncedEntry(const TEvent& event) {
    return event.IsBroadcast(Cmd::FileFocused) ? event.info.Get<FileEntry>() : nullptr;
}

std::string ListText(const FileEntry& entry) {
    if (entry.kind == Kind::Drive) return entry.shortName;
    return entry.kind == Kind::File ? entry.name : entry.name + '\\';
}

// A mask without wildcards would turn the way into a directory into a file's name.
std::string LineTextFor(const FileEntry& entry, const std::string& mask) {
    if (entry.kind == Kind::File) return entry.name;
    return entry.name + (entry.kind == Kind::Drive ? ':' : '\\') + (HasWildcards(mask) ? mask : "");
}

std::string SizeOrKind(const FileEntry& entry) {
    if (entry.kind == Kind::File) return FormatLongSize(entry.size);
    return GetString(entry.kind == Kind::Drive ? Text::Drive : Text::Directory);
}

std::string Details(const FileEntry& entry) {
    // The time in a drive's entry is just a filler, so none is shown.
    std::string time = entry.kind == Kind::Drive ? "" : FormatDateTime(UnpackTime(entry.time));
    if (!time.empty() && CountrySettings().timeFormat == TimeFormat::Hours12) time += 'm';
    // Twelve columns hold a short name of 8 + 1 + 3 characters.
    return FormatStr("%-12s %-10s  %s", {entry.shortName, SizeOrKind(entry), time});
}

}  // namespace

void TFileInputLine::SetName(const std::string& name) {
    // The limit has to go up before the text is set, and it does not come down again here.
    maxLen = std::max(maxLen, static_cast<int>(name.size()));
    SetText(name);
}

void TFileInputLine::HandleEvent(TEvent& event) {
    TInputLine::HandleEvent(event);
    const FileEntry* entry = AnnouncedEntry(event);
    const auto* dialog = dynamic_cast<const TFileDialog*>(owner);
    // While the user is in the line itself, the text stays as typed.
    if (entry && dialog && !GetState(State::Selected)) SetName(LineTextFor(*entry, dialog->WildCard()));
}

TFileList::TFileList(const TRect& bounds, TScrollBar* scrollBar) : WithTypeAhead(bounds, 1, scrollBar, ListText) {
    options.Set(kDoubleClickPressesDefault);
    SetEntries({});
}

TFileList::TFileList(TStream& stream) : WithTypeAhead(stream, ListText) {
    // This takes back the null that Store writes in place of the items, so that the stream stands
    // at the right place for whatever follows. The two must change together.
    if (stream.Get()) stream.Reject();
    SetEntries({});
}

void TFileList::Store(TStream& stream) const {
    TListViewer::Store(stream);
    stream.Put(nullptr);
}

void TFileList::SetEntries(std::vector<FileEntry> entries) {
    // The test comes before the move, since the vector may be empty afterwards.
    options.Set(Option::Selectable, !entries.empty());
    NewList(std::move(entries));
}

std::string TFileList::GetText(int item) const {
    const std::string text = GetKey(item);
    // One column stays free: at a width of 20, a text of 19 characters is shown whole and one of
    // 20 is shortened.
    return std::ssize(text) < size.x ? text : FormatNameColumn(Items()[item].name, size.x - 1);
}

void TFileList::AnnounceFocus() {
    // Becoming selected already announces the entry, but a list that was selected before would
    // stay silent, hence the second call.
    Select();
    Announce();
}

void TFileList::FocusItem(int item) {
    // The base moves the focus first, or the old entry would be announced.
    WithTypeAhead::FocusItem(item);
    Announce();
}

void TFileList::SetState(State bit, bool enable) {
    WithTypeAhead::SetState(bit, enable);
    if (bit == State::Selected && enable) Announce();
}

void TFileList::Announce() {
    // An empty list has no focused entry and stays silent, so the other views keep what they show.
    if (const FileEntry* entry = FocusedItem()) Broadcast(owner, Cmd::FileFocused, entry);
}

// A view's mask leaves broadcasts out by default, and the entries come as broadcasts.
TFileInfoPane::TFileInfoPane(const TRect& bounds) : TView(bounds) { eventMask.Set(EventKind::Broadcast); }

void TFileInfoPane::Draw() {
    constexpr int kIndent = 2;
    const int width = size.x - kIndent - 1;
    std::array<std::string, 3> rows;
    if (const auto* dialog = dynamic_cast<const TFileDialog*>(owner)) {
        rows[0] = FitName(dialog->Directory() + dialog->WildCard(), width);
    }
    if (entry_) {
        rows[1] = Details(*entry_);
        if (entry_->kind != Kind::Drive) rows[2] = FormatNameColumn(entry_->name, width);
    }

    const Attr color = GetColor(1);
    // Rows past the third are written too, as blanks, so that the whole view is covered.
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer line(color);
        if (y < std::ssize(rows)) line.MoveStr(kIndent, rows[y], color);
        WriteLine(y, line);
    }
}

Palette TFileInfoPane::GetPalette() const { return kPanePalette; }

void TFileInfoPane::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (const FileEntry* entry = AnnouncedEntry(event)) {
        entry_ = *entry;
        DrawView();
    }
}

}  // namespace tui
