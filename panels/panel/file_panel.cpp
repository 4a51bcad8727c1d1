/*
 * Shows the entries of a drive as columns of names, and keeps the cursor, the selection totals and
 * the views around the panel in step with them. ReadDirectory replaces the list and its texts;
 * Reread wraps it to carry the cursor and the selection over. The scroll bar's value is the cursor
 * position, so moves go through the bar and come back in CursorMoved. Code that changes the list
 * must drop `index_` and update the bar, as FilesChanged does. One shared pointer names the active
 * panel, whose disk directory is kept as the program's current one.
 */
#include "panels/panel/file_panel.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "app/history/histories.h"
#include "app/panel_cues.h"
#include "app/run/hand_over.h"
#include "app/settings/panel_settings.h"
#include "app/settings/system_settings.h"
#include "core/files/directories.h"
#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/screen/window.h"
#include "core/streams/stream.h"
#include "core/text/letter_case.h"
#include "core/time/dates.h"
#include "panels/panel/drive_letter_bar.h"
#include "panels/panel/panel_info_line.h"
#include "panels/panel/panel_scroll_bar.h"
#include "panels/panel/panel_title.h"
#include "resources/app/commands.h"
#include "resources/panels/commands.h"
#include "resources/panels/file_panel.h"
#include "resources/tui/commands.h"
#include "tui/program/all_views.h"
#include "tui/program/program.h"
#include "tui/resources/strings.h"
#include "tui/text/hot_text.h"
#include "tui/views/command_set.h"

namespace panels {

using namespace core;
using namespace tui;
using app::PanelFeature;
using app::PanelOption;

// Finds a panel's records by the file that they stand for, for the jobs that report their files one by one. A record of
// the panel's own is found by its address, which stays when a job renames it before it reports it.
class RecordIndex {
public:
    // Holds positions and raw addresses, so it is only good until the list changes. Where two
    // records have the same key, the first one wins.
    explicit RecordIndex(const TFileRecList& files) {
        byFile_.reserve(files.Items().size());
        byRecord_.reserve(files.Items().size());
        for (int i = 0; i < files.Count(); ++i) {
            byFile_.emplace(FileKey(*files.At(i)), i);
            byRecord_.emplace(files.At(i).get(), i);
        }
    }

    int Find(const TFileRec& rec) const {
        if (const auto own = byRecord_.find(&rec); own != byRecord_.end()) return own->second;
        const auto found = byFile_.find(FileKey(rec));
        return found == byFile_.end() ? -1 : found->second;
    }

private:
    std::unordered_map<FileKey, int> byFile_;
    std::unordered_map<const TFileRec*, int> byRecord_;
};

namespace {

// The panel's colours, as entries of the window's palette.
constexpr std::array<std::uint8_t, 19> kPanelPalette{0x06, 0x07, 0x08, 0x09, 0x0A, 0x20, 0x21, 0x22, 0x23, 0x24,
                                                     0x25, 0x26, 0x27, 0x28, 0x2C, 0x2D, 0x2E, 0x2F, 0x30};

enum PanelColor : int {
    kNormal = 1,
    kSeparator = 2,
    kSelected = 3,
    kCursor = 4,
    kCursorSelected = 5,
    kHeader = 6,
    kFirstGroup = 7,  // groups 1 to 13
};

constexpr char kSeparatorChar = '\xB3';
// Group 13 takes entry 7 + 13 - 1 = 19, the last in kPanelPalette, so another group would need a
// longer palette.
constexpr int kLastGroup = 13;

// The commands that are enabled while a panel is active.
const TCommandSet& PanelCommands() {
    static const TCommandSet commands = TCommandSet::Range(CommandId{149}, CommandId{199});
    return commands;
}

HelpId HelpFor(DriveKind kind) {
    switch (kind) {
        case DriveKind::ListInArchive:
        case DriveKind::Archive: return Help::ArchivePanel;
        case DriveKind::Link: return Help::LinkPanel;
        case DriveKind::Tape: return Help::TapePanel;
        default: return Help::FilePanel;
    }
}

// In ChangeBounds these kinds get two rows of details instead of one, and no row for free space or
// description.
bool IsListLike(DriveKind kind) {
    return kind == DriveKind::FoundFiles || kind == DriveKind::Temp || kind == DriveKind::ListInArchive ||
           kind == DriveKind::Archive;
}

// Stays set when the focus leaves the panel, until another panel takes over or this one is
// destroyed.
TFilePanel* activePanel = nullptr;

// The title of the terminal window follows the focused panel. No byte of a name may steer the terminal.
// Another window's title, a viewer's say, gives way to it again when the panel is drawn.
void ShowInAppTitle(std::string dir) {
    std::erase_if(dir, [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == '\x7F'; });
    // Draw comes here each time a focused panel is drawn, so an unchanged title is not sent again.
    if (dir == core::HostWindow().appTitle) return;
    SetAppTitle(dir);
}

}  // namespace

TFilePanel* ActivePanel() { return activePanel; }

// Changes only while the active panel is on a disk. It therefore still holds the last disk
// directory when that panel shows an archive or a list.
std::string& ActivePanelDir() {
    static std::string dir;
    return dir;
}

// The panel reads its directory in its constructor, before it has any of these peers, which is why
// its methods test them for null. The peers start with empty bounds, and ChangeBounds puts them in
// place once all pointers are set.
TFilePanel& TFilePanel::InsertInto(TGroup& window, const TRect& bounds, int driveNumber) {
    const TRect none{bounds.a, bounds.a};
    auto* bar =
        window.Insert(std::make_unique<TFilePanelScrollBar>(TRect{bounds.b.x - 1, bounds.a.y, bounds.b.x, bounds.b.y}));
    auto* panel = window.Insert(std::make_unique<TFilePanel>(bounds, driveNumber));
    panel->scrollBar = bar;
    bar->panel = panel;
    panel->infoLine = window.Insert(std::make_unique<TPanelInfoLine>(none, panel));
    panel->title = window.Insert(std::make_unique<TPanelTitle>(none, panel));
    panel->driveBar = window.Insert(std::make_unique<TDriveLetterBar>(none, panel));
    panel->ChangeBounds(bounds);
    panel->UpdateScrollBar();
    return *panel;
}

TFilePanel::TFilePanel(const TRect& bounds, int driveNumber) : TCollapsibleView(bounds) {
    helpCtx = Help::FilePanel;
    options.Set({Option::Selectable, Option::TopSelect, Option::FirstClick});
    eventMask = kAllEvents;
    // Numbers 1 to 26 stand for A to Z, so 3 is C. A number outside that range, or of a drive that
    // is not there, becomes 0.
    const bool exists = driveNumber >= 1 && driveNumber <= 26 && ValidDrive(static_cast<char>('A' + driveNumber - 1));
    drive_ = std::make_unique<TDrive>(exists ? driveNumber : 0, this, 0);
    const app::PanelDefaults& defaults = app::GetPanelSettings().defaults;
    // The sort mode and the options must be in place before ReadDirectory, which hands them to the
    // drive.
    sortMode = SortModeOf(defaults.sort);
    panelOptions = defaults.options;
    ReadDirectory();
}

// Reads the fields in exactly the order in which Store writes them; a change to one needs the same
// change to the other.
TFilePanel::TFilePanel(TStream& stream) : TCollapsibleView(stream) {
    GetPeerViewPtr(stream, scrollBar);
    GetPeerViewPtr(stream, title);
    GetPeerViewPtr(stream, infoLine);
    GetPeerViewPtr(stream, driveBar);
    drive_ = stream.Get<TDrive>();
    fileMask = stream.ReadStr();
    sortMode = stream.Read<SortMode>();
    panelOptions = stream.Read<PanelOptions>();
    topItem = stream.Read<std::uint16_t>();
    awaitingDrive = stream.Read<bool>();
    if (!drive_) {
        // A panel stored without its drive shows the directory that the program starts in, as it showed its own.
        drive_ = std::make_unique<TDrive>(0, this, 0);
    }
    // The layout is stored even when the drive is left out, so a drive made afresh above gets its
    // old columns back.
    drive_->LoadLayout(stream);
    std::unique_ptr<TFileRecList> stored = stream.Get<TFileRecList>();
    if (!stream.Ok()) return;
    drive_->SetOwner(this);
    if (stored) {
        files = std::move(*stored);
        if (OnDisk()) {
            // A disk panel stores its records without their directory. Here they get it back, as
            // one path that they share.
            const SharedPath dir = SharePath(drive_->directory);
            for (const FileRecPtr& rec : files) {
                if (rec && !rec->owner) rec->owner = dir;
            }
        }
    }
    files.mode = sortMode;
    files.panelOptions = panelOptions;
    dirText = drive_->GetDirText();
    // The list now holds just the stored excerpt, the selected records and the current one. The
    // full directory is read when the panel is first drawn, awakened or expanded.
    readPending_ = true;
}

TFilePanel::~TFilePanel() {
    if (activePanel == this) activePanel = nullptr;
}

// Tells whether the panel is stored with its drive. Only the active panel, on a disk and not on a
// network path, can be stored without it.
bool TFilePanel::StoresDrive() const {
    const bool networkPath = dirText.starts_with("\\\\") || dirText.starts_with("//");
    if (activePanel != this || !OnDisk() || networkPath) return true;
    // Otherwise the active panel comes back on the directory that the program starts in, or that a command left.
    const app::RunState& run = app::GetRunState();
    const bool keepsDirectory =
        !run.handingOver && app::GetSystemSettings().shutdown.Has(app::ShutdownOption::KeepActiveDirectory);
    // A save that the user asked for keeps the directory in any case; otherwise the option
    // decides, unless the program is handing over.
    return run.explicitSave || keepsDirectory;
}

void TFilePanel::Store(TStream& stream) const {
    TCollapsibleView::Store(stream);
    PutPeerViewPtr(stream, scrollBar);
    PutPeerViewPtr(stream, title);
    PutPeerViewPtr(stream, infoLine);
    PutPeerViewPtr(stream, driveBar);
    stream.Put(StoresDrive() ? drive_.get() : nullptr);
    stream.WriteStr(fileMask);
    stream.Write(sortMode);
    stream.Write(panelOptions);
    // Written as 16 bits, so larger positions are held at 65535 instead of wrapping round to a
    // small one.
    stream.Write<std::uint16_t>(static_cast<std::uint16_t>(std::clamp(topItem, 0, 0xFFFF)));
    stream.Write(awaitingDrive);
    drive_->StoreLayout(stream);

    // Only the selected records and the current one are kept; each takes its directory along where a list has many.
    TFileRecList kept(files);
    kept.current = Current();
    kept.storesOwners = !OnDisk();
    stream.Put(kept);
}

void TFilePanel::Awaken() {
    Reread();
    if (driveBar) {
        // The setting may have changed since the panel was stored, and the bar takes a row away
        // from the list.
        const bool wanted = app::GetPanelSettings().features.Has(PanelFeature::DriveLetterBar);
        if (wanted != driveBar->GetState(State::Visible)) Relayout();
    }
}

// Hands the former drive back, so that the caller can keep it or restore it. `drive` must not be
// null, as it is used right after the swap. The list still shows the old drive until the next
// read.
std::unique_ptr<TDrive> TFilePanel::ExchangeDrive(std::unique_ptr<TDrive> drive) {
    std::swap(drive_, drive);
    drive_->SetOwner(this);
    drive_->panelWidth = size.x;
    hScroll = 0;
    if (drive_->kind == DriveKind::Disk && GetState(State::Focused)) activePanel = this;
    return drive;
}

// Reading

void TFilePanel::ReadDirectory() {
    drive_->SetOwner(this);
    drive_->panelWidth = size.x;
    helpCtx = HelpFor(Kind());
    // Cleared ahead of the read, so that a draw in the meantime does not start another one.
    readPending_ = false;
    index_.reset();

    DirectoryContents contents = drive_->ReadDirectory(sortMode, panelOptions, fileMask);
    files = std::move(contents.files);
    files.mode = sortMode;
    files.panelOptions = panelOptions;
    totalsText = std::move(contents.totalsText);
    freeSpaceText = std::move(contents.freeText);
    unreadable_.reset();
    // A failed read is no error for the caller: the text is kept, and Draw shows it over the list.
    if (!contents.status) {
        unreadable_ =
            contents.status.Error() == host::DosError::OutOfMemory ? Text::DirectoryTooLarge : Text::DirectoryNotRead;
    }
    // Records can arrive already selected, so the totals are counted from the new list and not
    // just set to zero.
    selection_ = {};
    for (const FileRecPtr& rec : files) {
        if (rec->selected) AddToTotals(*rec, 1);
    }

    // Has to come before the messages below, which pass `dirText` on.
    dirText = ReadableDir();
    if (GetState(State::Selected) && owner) SendCommand(owner, Cmd::PanelDirChanged, dirText);
    UpdateScrollBar();
    AnnounceDirectory();
}

std::string TFilePanel::ReadableDir() {
    if (!OnDisk()) return drive_->GetDirText();
    // Copied first, because GetCurrentDir may change the drive's directory when the one asked for
    // is gone. The comparison below is what shows that it fell back.
    const std::string asked = drive_->directory;
    std::string dir = drive_->GetCurrentDir();
    // An active panel that fell back from a directory erased under it takes the program and its prompt along.
    if (activePanel == this && !asked.empty() && asked != drive_->directory) static_cast<void>(ChDirPath(dir));
    return dir;
}

// The active disk panel sets the program's directory for the others to return to. A read in
// another panel, or off a disk, goes back to the one recorded last.
void TFilePanel::AnnounceDirectory() {
    if (activePanel == this && OnDisk()) {
        ActivePanelDir() = dirText;
    } else if (!ActivePanelDir().empty()) {
        // Reading another drive may have moved the program's current directory.
        static_cast<void>(ChDirPath(ActivePanelDir()));
    }
    if (OnDisk() && CommandLine()) SendCommand(CommandLine(), Cmd::CurrentDirChanged);
    if (owner) SendCommand(owner, Cmd::CurrentDirChanged);
    if (driveBar) driveBar->DrawView();
}

void TFilePanel::Read() {
    if (readPending_) ReadDirectory();
}

void TFilePanel::Reread() {
    // Draw returns at once while the lock is held, so the half-filled list does not show. The end
    // of the lock draws the panel.
    const UpdateLock lock(this);
    const int oldCurrent = Current();
    const std::string newDir = ReadableDir();
    // Compared now, because ReadDirectory is about to overwrite `dirText`.
    const bool sameDir = newDir == dirText;

    // Only what is to be kept stays in memory while the directory is read again. A loaded panel holds just that.
    std::vector<FileRecPtr> kept;
    for (const FileRecPtr& rec : files) {
        if (rec->selected) kept.push_back(rec);
    }
    // While a read is pending the list is only the stored excerpt, and `files.current` is a
    // position within it.
    const FileRecPtr currentRec = readPending_ ? files.At(files.current) : CurrentRec();
    const int oldIndex = readPending_ ? files.current : oldCurrent;
    files = TFileRecList(sortMode);

    ReadDirectory();
    // If the current file is gone from the same directory, the cursor keeps its position. When the
    // last of ten files is erased, index 9 is kept here and SetCurrent brings it down to 8. A
    // different directory starts at the top.
    int index = sameDir ? oldIndex : 0;
    if (!kept.empty() || currentRec) {
        // Selections follow the exact name, so that they never pass to another file.
        std::unordered_map<FileKey, int> byName;
        byName.reserve(files.Items().size());
        for (int i = 0; i < files.Count(); ++i) byName.emplace(FileKey(*files.At(i)), i);
        for (const FileRecPtr& rec : kept) {
            const auto found = byName.find(FileKey(*rec));
            // Goes through SetSelected, so that the totals grow along with the marks.
            if (found != byName.end()) SetSelected(*files.At(found->second), true);
        }
        if (currentRec) {
            const auto found = byName.find(FileKey(*currentRec));
            // This holds for another directory too: an entry with the same key there takes the
            // cursor.
            if (found != byName.end()) index = found->second;
        }
    }
    SetCurrent(index);
    NotifyCurrentFile();
}

void TFilePanel::UnlockUpdate() {
    // Locks nest, and only the release of the outermost one draws.
    if (--updateLock_ > 0) return;
    updateLock_ = 0;
    DrawAll();
}

// The cursor

void TFilePanel::SetCurrent(int index) {
    // An empty list gives index 0, so the index alone does not prove that there is a record.
    index = std::clamp(index, 0, std::max(0, files.Count() - 1));
    files.current = index;
    if (scrollBar && scrollBar->value != index) {
        scrollBar->SetValue(index);  // which tells the panel, and redraws it
    } else {
        // A bar that already has this value would report no change, yet the list behind the index
        // may be a new one, so the panel refreshes itself.
        CursorMoved();
    }
}

void TFilePanel::CursorMoved() {
    // The bar leads here: whatever moved it, the list takes its position over.
    files.current = scrollBar ? scrollBar->value : files.current;
    if (dragSelect) {
        // `dragSelect` holds the mark that a drag gives to the records it passes. Those that have
        // it already are left alone, as is the parent entry.
        if (const FileRecPtr& rec = CurrentRec(); rec && !rec->IsParent() && rec->selected != *dragSelect) {
            SetSelected(*rec, *dragSelect);
        }
    }
    DrawView();
    if (infoLine) infoLine->DrawView();
    if (WantsCurrentFileKnown()) app::GetPanelCues().lastMoveTime = GetTimeHundredths();
}

bool TFilePanel::WantsCurrentFileKnown() const {
    return notifyCurrent || (drive_->displayFlags.Has(DisplayFlag::ListExtension) && Kind() < DriveKind::Archive);
}

// Stays silent for a hidden or empty panel and for an archive, and unless `notifyCurrent` asks for
// the message.
void TFilePanel::NotifyCurrentFile() {
    if (!GetState(State::Visible) || files.Empty() || Kind() == DriveKind::Archive || !owner) return;
    if (!notifyCurrent) return;
    const FileRecPtr& rec = CurrentRec();
    if (rec) SendCommand(owner, Cmd::CurrentFileChanged, rec->FullName());
}

// The selection

void TFilePanel::SetSelected(TFileRec& rec, bool selected) {
    if (rec.IsParent()) selected = false;
    // Setting the same mark twice must not count the record twice. Code that writes `selected`
    // directly has to call RecountSelection afterwards.
    if (rec.selected == selected) return;
    rec.selected = selected;
    AddToTotals(rec, selected ? 1 : -1);
}

void TFilePanel::AddToTotals(const TFileRec& rec, int sign) {
    selection_.count += sign;
    selection_.size += sign * rec.size;
    selection_.altSize += sign * rec.altSize;
}

void TFilePanel::RecountSelection() {
    // Counts from zero, so it also puts right totals that no longer match after the list was
    // changed from outside. It takes any mark off the parent entry first.
    selection_ = {};
    for (const FileRecPtr& rec : files) {
        if (rec->IsParent()) rec->selected = false;
        if (rec->selected) AddToTotals(*rec, 1);
    }
    DrawAll();
}

void TFilePanel::FileDone(const TFileRec& rec) {
    // Built at the first report and used for those that follow, so a long job does not walk the
    // whole list for each file.
    if (!index_) index_ = std::make_unique<RecordIndex>(files);
    const int index = index_->Find(rec);
    if (index < 0) return;
    TFileRec& own = *files.At(index);
    // The job may have changed what the directory holds, so its counted size no longer stands.
    if (own.IsDirectory()) own.sizeCounted = false;
    if (own.selected) SetSelected(own, false);
    DrawView();
    if (infoLine) infoLine->DrawView();
}

// To be called after `files` was changed directly, with `files.current` already set, because the
// scroll bar takes its value from there.
void TFilePanel::FilesChanged() {
    index_.reset();
    UpdateScrollBar();
    RecountSelection();
}

void TFilePanel::AppendFile(FileRecPtr rec) {
    if (!rec) return;
    files.Append(std::move(rec));
    index_.reset();
    UpdateScrollBar();
    DrawView();
}

// Layout

int TFilePanel::HeaderRows() const { return app::GetPanelSettings().features.Has(PanelFeature::ColumnHeader) ? 1 : 0; }

int TFilePanel::Rows() const { return std::max(1, size.y - HeaderRows()); }

// The last column needs no separator, hence the extra 1: three items of width 13 fit into 38
// columns. With 20 rows that makes a page of 60.
int TFilePanel::PageSize() const { return std::max(1, (size.x + 1) / std::max(1, ItemWidth())) * Rows(); }

// Entries run down a column and then on to the next. With items 13 wide, 20 rows, a header and
// `topItem` 5, the point (15, 3) gives 1 * 20 + 5 + 3 - 1 = 27. The result is not checked against
// the list, so callers must do that.
int TFilePanel::IndexAt(TPoint local) const {
    return (local.x / std::max(1, ItemWidth())) * Rows() + topItem + local.y - HeaderRows();
}

TPoint TFilePanel::CurrentCell() const {
    // Expects ScrollToCursor to have run, so that the offset is not negative. Offset 22 with 20
    // rows lies in the second column, third row.
    const int offset = Current() - topItem;
    return {(offset / Rows()) * ItemWidth() - hScroll, offset % Rows() + HeaderRows()};
}

void TFilePanel::UpdateScrollBar() {
    if (!scrollBar) return;
    scrollBar->SetParams(std::clamp(files.current, 0, std::max(0, files.Count() - 1)), 0,
                         std::max(0, files.Count() - 1), PageSize(), 1);
}

void TFilePanel::ChangeBounds(const TRect& bounds) {
    const PanelOptions options = panelOptions;
    const bool list = IsListLike(Kind());
    // Counts the rows for the info line below the list. The selection and the long name share one
    // row, and so do free space and description. A disk panel with details, divider, selection,
    // totals and free space gives up 5 rows, and one more for the drive bar.
    const int reserved = (options.Has(PanelOption::DetailsRow) ? (list ? 2 : 1) : 0) +
                         (app::GetPanelSettings().features.Has(PanelFeature::InfoDivider) ? 1 : 0) +
                         (options.HasAny({PanelOption::SelectionRow, PanelOption::LongNameRow}) ? 1 : 0) +
                         (options.Has(PanelOption::TotalsRow) ? 1 : 0) +
                         (!list && options.HasAny({PanelOption::FreeSpaceRow, PanelOption::DescriptionRow}) ? 1 : 0);
    const bool withBar = app::GetPanelSettings().features.Has(PanelFeature::DriveLetterBar);
    const int below = reserved + (withBar ? 1 : 0);

    // The half's last column is the scroll bar's.
    TRect own = bounds;
    own.b.x = std::max(own.a.x, bounds.b.x - 1);
    // The list keeps at least one row, even if the space is too low for the rows below it.
    own.b.y = std::max(own.a.y + 1, bounds.b.y - below);
    SetBounds(own);
    // The title lies one row above the given bounds, so they must leave that row free.
    if (title) title->Locate({own.a.x, own.a.y - 1, own.b.x, own.a.y});
    if (infoLine) infoLine->Locate({own.a.x, own.b.y, own.b.x, own.b.y + reserved});
    if (driveBar) {
        driveBar->Locate(withBar ? TRect{own.a.x, own.b.y + reserved, own.b.x, own.b.y + reserved + 1}
                                 : TRect{own.a, own.a});
        // The bar shows only if it is wanted and the panel itself is visible.
        driveBar->SetState(State::Visible, withBar && GetState(State::Visible));
    }
    if (scrollBar) scrollBar->Locate({own.b.x, own.a.y, own.b.x + 1, own.b.y});
    drive_->panelWidth = size.x;
    dirText = OnDisk() && !drive_->directory.empty() ? GetLongName(drive_->directory) : drive_->GetDirText();
    UpdateScrollBar();
    DrawView();
}

void TFilePanel::Relayout() {
    if (!owner) return;
    // ChangeBounds takes one column off for the scroll bar, so it is added back here. Without it
    // the panel would get narrower at each call.
    ChangeBounds({origin.x, 1, origin.x + size.x + 1, owner->size.y - 1});
    owner->DrawView();
}

void TFilePanel::Collapse() {
    TCollapsibleView::Collapse();
    for (TCollapsibleView* view : {static_cast<TCollapsibleView*>(infoLine), static_cast<TCollapsibleView*>(title),
                                   static_cast<TCollapsibleView*>(driveBar)}) {
        if (view) view->Collapse();
    }
    if (scrollBar) scrollBar->Hide();
}

void TFilePanel::Expand() {
    TCollapsibleView::Expand();
    for (TCollapsibleView* view : {static_cast<TCollapsibleView*>(infoLine), static_cast<TCollapsibleView*>(title)}) {
        if (view) view->Expand();
    }
    // Left out of the loop above, because a bar that is switched off must stay hidden.
    if (driveBar && app::GetPanelSettings().features.Has(PanelFeature::DriveLetterBar)) driveBar->Expand();
    if (scrollBar) scrollBar->Show();
    // A panel that was loaded but not yet read gets its full directory here.
    if (readPending_) Reread();
}

// Drawing

Palette TFilePanel::GetPalette() const { return kPanelPalette; }

// The pair is the colour for a plain entry and the one for a selected entry. The cursor shows only
// in a focused panel. A group counts only if the option is on and its number lies between 1 and
// 13.
ColorPair TFilePanel::ItemColors(const TFileRec& rec, bool isCurrent) const {
    if (isCurrent && GetState(State::Focused)) return GetColors(kCursor, kCursorSelected);
    const auto group = static_cast<int>(rec.group);
    const bool grouped = panelOptions.Has(PanelOption::ColorGroups) && group >= 1 && group <= kLastGroup;
    const Attr normal = GetColor(grouped ? kFirstGroup + group - 1 : kNormal);
    return {normal, GetColor(kSelected)};
}

Attr TFilePanel::CursorColor() const { return GetColor(kCursor); }

Attr TFilePanel::SeparatorColor() const { return GetColor(kSeparator); }

void TFilePanel::DrawAll() {
    DrawView();
    if (infoLine) infoLine->DrawView();
    if (title) title->DrawView();
}

void TFilePanel::ScrollToCursor() {
    const int page = PageSize();
    const int current = Current();
    // Moves the top no further than needed. With a page of 60 and the cursor at 75, a top of 0
    // becomes 16, which puts the cursor on the last place of the page.
    topItem = std::clamp(topItem, std::max(0, current - page + 1), current);
    // Whole columns keep their place as the cursor moves through them.
    topItem = std::max(0, topItem);
}

void TFilePanel::DrawHeader() {
    TDrawBuffer line(GetColor(kNormal));
    const std::string header = drive_->GetColumnHeader();
    // At least 1, since a step of zero would keep the loop below from ending.
    const int length = std::max(1, CStrLen(header));
    const ColorPair colors{GetColor(kHeader), GetColor(kSeparator)};
    for (int x = 0; x < size.x + hScroll; x += length) line.MoveCStr(x, header, colors);
    // The line is built from its unscrolled start and then cut at `hScroll`, so headers and items
    // shift alike.
    WriteBuf(0, 0, size.x, 1, std::span<const Cell>(line).subspan(static_cast<std::size_t>(hScroll)));
    // The last column's separator is not drawn where the panel ends.
    if (hScroll == 0 && size.x > 0) {
        const int last = size.x - 1;
        if (static_cast<std::span<const Cell>>(line)[static_cast<std::size_t>(last)].ch == kSeparatorChar) {
            WriteStr(last, 0, " ", kNormal);
        }
    }
}

void TFilePanel::DrawItem(TDrawBuffer& line, int index) const {
    const Cell separator{kSeparatorChar, GetColor(kSeparator)};
    if (index < 0 || index >= files.Count()) {
        // Places beyond the last file still get their separators, so the lines run down to the
        // panel's end.
        drive_->DrawSeparators(line, separator);
        return;
    }
    const TFileRec& rec = *files.At(index);
    drive_->FormatItem(line, rec, ItemColors(rec, index == Current()), separator);
}

void TFilePanel::DrawRow(int row) {
    const int width = std::max(1, ItemWidth());
    const int rows = Rows();
    const Cell blank{' ', GetColor(kSeparator)};
    std::vector<Cell> cells(static_cast<std::size_t>(std::max(size.x + hScroll, width) + 1), blank);
    for (int column = 0; column * width < size.x + hScroll; ++column) {
        // The inverse of IndexAt: the same arithmetic must hold in both, or a click would pick
        // another file than the one shown.
        const int index = topItem + column * rows + row - HeaderRows();
        TDrawBuffer item(GetColor(kNormal));
        DrawItem(item, index);
        const int x = column * width;
        const std::span<const Cell> itemCells(item);
        // The last cell of each item's width is left for the separator, which is set below.
        for (int i = 0; i < width - 1 && x + i < static_cast<int>(cells.size()); ++i) {
            cells[static_cast<std::size_t>(x + i)] = itemCells[static_cast<std::size_t>(i)];
        }
        const int sepAt = x + width - 1;
        if (sepAt < static_cast<int>(cells.size())) {
            cells[static_cast<std::size_t>(sepAt)] =
                sepAt >= size.x + hScroll - 1 ? blank : Cell{kSeparatorChar, GetColor(kSeparator)};
        }
    }
    WriteBuf(0, row, size.x, 1, std::span<const Cell>(cells).subspan(static_cast<std::size_t>(hScroll)));
}

void TFilePanel::PlaceCursor() {
    const bool searching = quickSearch && GetState(State::Focused) && CurrentRec();
    if (!searching) {
        HideCursor();
        return;
    }
    const FileRecPtr& rec = CurrentRec();
    const bool longNames = drive_->displayFlags.Has(DisplayFlag::LongName);
    // Short names have a fixed layout of 12 columns with an extension of 3; long names use the
    // widths set for the drive.
    const std::string name = longNames ? rec->longName : rec->ShortName();
    int x =
        QuickSearchCursorPos(*quickSearch, name, longNames ? drive_->nameWidth : 12, longNames ? drive_->extWidth : 3) -
        1;
    if (drive_->nameWidth > 249) x += drive_->GetInfoColumnsWidth();
    const TPoint cell = CurrentCell();
    SetCursor(cell.x + std::max(0, x), cell.y);
    BlockCursor();
    ShowCursor();
}

void TFilePanel::Draw() {
    if (updateLock_ > 0) return;
    if (readPending_) {
        // Reread draws the panel itself when its lock ends, so this draw stops here.
        Reread();
        return;
    }
    // An item that fits the panel whole leaves nothing to scroll sideways.
    if (ItemWidth() - 1 < size.x) hScroll = 0;
    // Must come before the rows are drawn and the cursor is placed, as both count from `topItem`.
    ScrollToCursor();
    if (HeaderRows() > 0) DrawHeader();
    for (int row = HeaderRows(); row < size.y; ++row) DrawRow(row);
    if (unreadable_ && size.y > HeaderRows() + 1) {
        const std::string text = GetString(*unreadable_);
        WriteStr(std::max(0, (size.x - static_cast<int>(text.size())) / 2), HeaderRows() + 1, text, kSelected);
    }
    PlaceCursor();
    if (GetState(State::Focused)) ShowInAppTitle(dirText);
}

PasteMode TFilePanel::GetPasteMode() const { return PasteMode::None; }

// State

void TFilePanel::Activate() {
    activePanel = this;
    if (OnDisk()) {
        ActivePanelDir() = dirText;
        app::AddDirHistory(dirText, Kind());
        // The command line hears of the new directory only if the change succeeded.
        if (ChDirPath(dirText) && CommandLine()) SendCommand(CommandLine(), Cmd::CurrentDirChanged);
    }
    // Sent for any kind of drive, while the history and the program's directory follow disks only.
    if (owner) SendCommand(owner, Cmd::PanelDirChanged, dirText);
    EnableCommands(PanelCommands());
}

void TFilePanel::SetState(State bit, bool enable) {
    TCollapsibleView::SetState(bit, enable);
    if (updateLock_ < 0) updateLock_ = 0;
    // While updates are locked, only the state bit itself changes; the follow-up work below is
    // skipped.
    if (updateLock_ > 0) return;
    const bool focusChange =
        bit == State::Active || bit == State::Selected || bit == State::Focused || bit == State::Visible;
    if (!focusChange) return;
    // Losing any of these states ends a quick search, and with it the pending opening of a file
    // when Ctrl is released.
    if (!enable && quickSearch) {
        quickSearch.reset();
        app::GetPanelCues().openOnCtrlRelease = false;
    }
    if (bit == State::Focused && enable) Activate();
    if (bit == State::Active && !enable) DisableCommands(PanelCommands());
    // Comes after the disabling, so that the commands are on in the end if the states that remain
    // still call for them.
    if (GetState({State::Active, State::Selected})) EnableCommands(PanelCommands());
    if (scrollBar && bit != State::Visible) {
        // A panel collapsed to no width keeps its bar hidden, whatever state changes.
        scrollBar->SetState(State::Visible, GetState(State::Visible) && size.x > 0);
    }
    if (owner && bit != State::Visible) DrawAll();
}

bool TFilePanel::Valid(CommandId command) {
    // Only closing asks the drive, which may object; for other commands it is enough that there is
    // one.
    if (command == Cmd::Close) return drive_->Valid();
    return drive_ != nullptr;
}

void TFilePanel::ReloadTexts() {
    dirText = drive_->GetDirText();
    if (title) title->DrawView();
}

}  // namespace panels
