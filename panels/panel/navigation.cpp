/*
 * Moves a file panel between directories, disks, archives, lists and the other computer's drives,
 * and carries out the commands that ask for it. A path is sorted by its form, and then either the
 * panel's drive changes directory or ExchangeDrive puts another TDrive in its place. InstallDrive
 * keeps the covered drive in `prev` unless the new one is a disk or a link, so drives stack up and
 * can be uncovered again. The usual move holds an UpdateLock while it changes the drive, reads the
 * directory, records it in the history and sets the cursor; redrawing or Relayout follows once the
 * lock is released.
 */
#include "panels/panel/navigation.h"

#include "app/history/histories.h"
#include "app/history/history_dialogs.h"
#include "app/settings/panel_settings.h"
#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/text/letter_case.h"
#include "panels/drives/drive_menu.h"
#include "panels/drives/list_drive.h"
#include "panels/drives/temp_drive.h"
#include "panels/panel/file_panel.h"
#include "panels/records/pseudo_path.h"
#include "panels/tools/archive_tool.h"
#include "panels/tools/link_tool.h"
#include "panels/tools/tape_tool.h"
#include "resources/app/commands.h"
#include "resources/panels/commands.h"
#include "resources/panels/drives.h"
#include "resources/panels/file_panel.h"
#include "resources/tui/file_dialog.h"
#include "tui/events/keyboard.h"
#include "tui/program/all_views.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/program/system_error.h"
#include "tui/resources/strings.h"

namespace panels {

using namespace core;
using namespace tui;

namespace {

constexpr std::string_view kTempName = "TEMP:";
constexpr std::string_view kLinkPrefix = "LINK:";

// The kinds whose own ChangeDir GoToPath uses. On any other kind, a path with a drive letter first
// puts a disk drive into the panel.
bool KeepsPlace(DriveKind kind) {
    return kind == DriveKind::Disk || kind == DriveKind::Archive || kind == DriveKind::Link;
}

// Takes dirText and the kind as they stand at the call, so it belongs after the panel has reached
// its new place; earlier it would record the place being left.
void Remember(const TFilePanel& panel) { app::AddDirHistory(panel.dirText, panel.Kind()); }

// Where a container path such as "C:\a.zip:\sub\name" parts: the position of the colon after the drive's.
std::size_t InnerColon(std::string_view path) {
    // The search skips a drive's own colon: "C:\a.zip:\sub" is searched from 2 and gives 8, and
    // "C:\a" gives npos. Without a drive letter the first colon counts, so "a.zip:\sub" gives 5.
    const std::size_t from = path.size() > 2 && path[1] == ':' ? 2 : 0;
    return path.find(':', from);
}

// An archive first, then a tape catalogue.
std::unique_ptr<TDrive> OpenContainer(std::string_view path, int mode) {
    // Either tool may be absent, which counts the same as a tool that opens nothing. Null
    // therefore means only that no drive came of the path, and callers go on to treat it as
    // something else.
    ArchiveTool* tool = Wired<ArchiveTool>();
    if (std::unique_ptr<TDrive> archive = tool ? tool->OpenContainer(path, mode) : nullptr) return archive;
    TapeTool* tape = Wired<TapeTool>();
    return tape ? tape->OpenCatalog(path, mode) : nullptr;
}

}  // namespace

// An empty name, or one that is not in the list, puts the cursor on the first entry. The lock ends
// before Relayout; when a caller holds a lock of its own, as DriveGoUp does, the panel is still
// locked there and the caller lays it out again afterwards.
void FocusName(TFilePanel& panel, std::string_view name) {
    const int index = name.empty() ? 0 : std::max(0, panel.files.IndexOfName(name));
    {
        const UpdateLock lock(&panel);
        panel.SetCurrent(index);
    }
    panel.Relayout();
}

// Gives false, with the panel's drive untouched, when the letter is outside A to Z, the drive is
// not valid or its directory comes out empty. On success the title is renewed but the files are
// not read here: callers follow with a move or a reading.
bool SwitchToDiskDrive(TFilePanel& panel, char letter) {
    letter = UpCase(letter);
    if (letter < 'A' || letter > 'Z' || !ValidDrive(letter)) return false;
    // Drives are numbered from 1 for A:, so 'C' gives 3.
    auto drive = std::make_unique<TDrive>(letter - 'A' + 1, &panel, panel.Drive().viewMode);
    if (drive->directory.empty()) return false;
    const DriveKind oldKind = panel.Kind();
    // The returned drive is dropped at once, and with it the chain in its `prev`. References into
    // the former drive must not be used after this.
    static_cast<void>(panel.ExchangeDrive(std::move(drive)));
    panel.hScroll = 0;
    panel.dirText = panel.Drive().GetDirText();
    if (oldKind != panel.Kind()) panel.Relayout();
    return true;
}

// A drive that is a damaged disk image says what is wrong with it, and where the image is.
static void ShowUnreadDirectory(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':' && tui::ShowImageDamage(UpCase(path.front()))) return;
    ShowError(Text::DirectoryNotRead);
}

// Goes to the directory part of a path and puts the cursor on its last part. "C:\a\x.txt" shows
// C:\a with the cursor on x.txt, a path ending in a separator puts it on "..", and one ending in
// "\." on the first entry. A container path first goes to the directory that holds the container,
// then opens it there.
void GoToPath(TFilePanel& panel, std::string_view path) {
    // The other computer's path has its own drive colon after the prefix.
    if (path.starts_with(kLinkPrefix)) path.remove_prefix(kLinkPrefix.size());
    std::string container(path);
    std::string inner;
    if (const std::size_t colon = InnerColon(path); colon != std::string_view::npos) {
        container = std::string(path.substr(0, colon));
        inner = std::string(path.substr(colon + 1));
    }
    // Within the archive that the panel shows, only the inner directory changes.
    if (!inner.empty() && panel.Kind() == DriveKind::Archive &&
        GetContainerPath(panel.Drive().GetDirectory()) == container) {
        // For "\name" the directory part is just the separator, so the archive's root is entered;
        // "\sub\name" enters "\sub\".
        const PathParts innerParts = SplitPath(inner);
        {
            const UpdateLock lock(&panel);
            panel.hScroll = 0;
            static_cast<void>(panel.Drive().ChangeDir(innerParts.dir.size() > 1 ? innerParts.dir : "\\"));
            panel.topItem = 0;
            panel.ReadDirectory();
            Remember(panel);
        }
        FocusName(panel, innerParts.name + innerParts.ext);
        return;
    }
    const PathParts parts = SplitPath(container);
    std::string dir = parts.dir;
    // "C:\a\" loses its separator but "C:\" keeps it, since a bare "C:" would mean the current
    // directory of that drive.
    if (dir.size() > 3 && IsSeparator(dir.back())) dir.pop_back();

    // Must come before the OnDisk tests below, which then see the new disk drive.
    if (HasDrive(dir) && !KeepsPlace(panel.Kind())) static_cast<void>(SwitchToDiskDrive(panel, dir.front()));
    // The nearest directory that exists would quietly be the one that the panel shows already.
    if (panel.OnDisk() && GetFileInfo(dir).Error() == DosError::NameTooLong) return ShowError(Text::PathTooLong);
    const std::string target = panel.OnDisk() ? NearestExistingDir(dir) : dir;
    // A directory that is there but cannot be read is an error, not a reason to stay quietly where one is.
    bool unread = false;
    // Both sides get a separator, so that "C:\a" and "C:\a\" do not count as different places.
    if (panel.OnDisk() && WithSeparator(target) != WithSeparator(dir)) {
        const auto info = GetFileInfo(dir);
        unread = info && info->kind == FileKind::Directory;
    }
    {
        const UpdateLock lock(&panel);
        panel.hScroll = 0;
        static_cast<void>(panel.Drive().ChangeDir(target));
        panel.Drive().panelWidth = panel.size.x;
        // Set before Remember, which records this text.
        panel.dirText = panel.Drive().GetDirText();
        panel.topItem = 0;
        panel.ReadDirectory();
        Remember(panel);
    }
    // The message waits until the lock is released and the panel already shows the directory that
    // was reached.
    if (unread) ShowUnreadDirectory(dir);

    if (!inner.empty()) {
        // When nothing opens the container, control falls through, and the cursor lands on the
        // container's own file in the directory just read.
        if (std::unique_ptr<TDrive> archive = OpenContainer(container, panel.Drive().viewMode)) {
            InstallDrive(panel, std::move(archive));
            const PathParts innerParts = SplitPath(inner);
            // InstallDrive has already read the archive where it starts, so only a deeper
            // directory needs a second reading. The leading separator is cut: "\sub\" becomes
            // "sub\".
            if (innerParts.dir.size() > 1 && panel.Kind() == DriveKind::Archive) {
                static_cast<void>(panel.Drive().ChangeDir(std::string_view(innerParts.dir).substr(1)));
                panel.ReadDirectory();
            }
            FocusName(panel, innerParts.name + innerParts.ext);
            return;
        }
    }
    std::string name = parts.name + parts.ext;
    if (name.empty()) name = "..";
    if (name == ".") name.clear();
    // Short of a directory that could not be entered, the cursor stays on the way to it.
    const std::string wanted = WithSeparator(dir), reached = WithSeparator(target);
    // With "C:\a\b\c\" wanted and "C:\a\" reached, the rest is "b\c\" and the cursor goes to "b".
    if (panel.OnDisk() && wanted != reached && wanted.starts_with(reached)) {
        const std::string_view below = std::string_view(wanted).substr(reached.size());
        name = std::string(below.substr(0, below.find('\\')));
    }
    FocusName(panel, name);
}

// Changes directory on the drive that the panel has, without switching drives. When ChangeDir
// refuses, the panel, the history and the other views are left as they were.
void ChangePanelDir(TFilePanel& panel, std::string_view path) {
    std::string dir(path);
    // From four characters on, a separator at the end is surplus: "C:\a\" is cut, the root "C:\"
    // is not.
    if (dir.size() >= 4 && IsSeparator(dir.back())) dir.pop_back();
    if (!panel.Drive().ChangeDir(dir)) return;
    {
        const UpdateLock lock(&panel);
        panel.ReadDirectory();
        Remember(panel);
        panel.SetCurrent(0);
    }
    panel.DrawAll();
    MessageAllViews(EventKind::Command, Cmd::CurrentDirChanged);
    if (panel.owner) panel.owner->DrawView();
}

// The directory whose root a "\" names. Away from a disk the title ("TEMP:", "ZIP:a.zip") has no root: it is the disk
// that leaving the list or the archive comes back to. The other computer's disk ("LINK:C:\") comes from none, and the
// root is that of the current drive, as the prompt shows it.
static std::string RootedIn(const TFilePanel& panel) {
    if (panel.OnDisk()) return panel.dirText;
    for (const TDrive* drive = panel.Drive().prev.get(); drive; drive = drive->prev.get()) {
        if (drive->kind == DriveKind::Disk) return drive->GetDirText();
    }
    return GetDirEx();
}

// Completes what the user typed. With C:\a shown, "sub" becomes C:\a\sub and "\sub" becomes
// C:\sub; a path with a drive, or one that starts with two backslashes, passes unchanged.
std::string DirectoryTarget(const TFilePanel& panel, std::string_view path) {
    std::string target(path);
    if (!HasDrive(target) && !target.starts_with('\\')) {
        target = MakePath(panel.dirText, target);
    } else if (target.starts_with('\\') && !target.starts_with("\\\\")) {
        std::string root = GetRootPath(RootedIn(panel));
        // The root ends in the separator that the target begins with; one of them has to go, or
        // "C:\" and "\sub" would join with two.
        if (!root.empty() && IsSeparator(root.back())) root.pop_back();
        target = root + target;
    }
    return target;
}

bool GoToDirectory(TFilePanel& panel, std::string_view path) {
    if (path.empty()) return false;
    const std::string target = DirectoryTarget(panel, path);
    // Tested before the drive is switched, so that an unusable target does not cost the panel its
    // list or archive. Away from a disk, a target that starts with "\\" also gives false, because
    // its first character is no drive letter.
    if (!DirUsable(target)) return false;
    if (!panel.OnDisk() && !SwitchToDiskDrive(panel, target.front())) return false;
    ChangePanelDir(panel, target);
    return true;
}

// Lets the drive itself go up. False means that it does not handle this and nothing has changed,
// so that GoUp works on the path instead.
static bool DriveGoUp(TFilePanel& panel) {
    if (!panel.Drive().HandlesUpDir()) return false;
    panel.hScroll = 0;
    const std::string name = panel.Drive().GoUpDir();
    {
        const UpdateLock lock(&panel);
        panel.ReadDirectory();
        Remember(panel);
        // Without a name the cursor's index stays as it was, since ReadDirectory leaves it alone.
        if (!name.empty()) FocusName(panel, name);
    }
    panel.Relayout();
    return true;
}

void GoUp(TFilePanel& panel) {
    if (DriveGoUp(panel)) return;
    if (panel.OnDisk() || panel.Kind() == DriveKind::Link) {
        // The parent, with the cursor on the directory that was left.
        const std::string dir = WithoutSeparator(panel.dirText);
        // The root of a disk has no parent, so the command does nothing there.
        if (dir.size() <= 3 && HasDrive(dir)) return;
        // With its separator gone, the directory's name is the last part of the path: from C:\a\b,
        // GoToPath shows C:\a with the cursor on "b".
        GoToPath(panel, dir);
    }
}

void GoRoot(TFilePanel& panel) {
    {
        const UpdateLock lock(&panel);
        panel.Drive().GoRoot();
        panel.ReadDirectory();
        Remember(panel);
        panel.SetCurrent(0);
    }
    const DriveKind kind = panel.Kind();
    if (kind == DriveKind::Archive || kind == DriveKind::ListFile || kind == DriveKind::Tape) {
        // For these kinds the step up starts from the root just reached, not from the directory
        // that was shown before.
        GoUp(panel);
    } else if (panel.owner) {
        panel.owner->DrawView();
    }
}

void ShowInOwnDirectory(TFilePanel& panel) {
    const FileRecPtr rec = panel.CurrentRec();
    if (!rec) return;
    if (rec->IsParent()) return GoUp(panel);
    // Copied before the switch below, which replaces the drive and its files.
    const std::string full = rec->FullName();
    // With Shift held the path goes to the owner's passive panel, and this one stays where it is.
    if (ShiftHeld()) {
        if (panel.owner) SendCommand(panel.owner, Cmd::ShowInPassivePanel, full);
        return;
    }
    if (!HasDrive(full) || !SwitchToDiskDrive(panel, full.front())) return;
    panel.hScroll = 0;
    GoToPath(panel, full);
}

// The order of the tests matters: ".." comes before directories, and a tape's directories before
// the general case, which would build a path from FullName. A plain file is tried as a container
// first, and only then, in a list, shown in its own directory.
void EnterCurrent(TFilePanel& panel) {
    const FileRecPtr rec = panel.CurrentRec();
    if (!rec) return;
    if (rec->IsParent()) return GoUp(panel);
    if (panel.Kind() == DriveKind::ListInArchive) return ShowInOwnDirectory(panel);
    if (rec->IsDirectory() && panel.Kind() == DriveKind::Tape) {
        // A catalogue's directories are named by their path inside it, which its drive keeps.
        const std::string& inside = panel.Drive().directory;
        // Inside "docs", entering "old" gives "docs\old"; at the catalogue's top the name stands
        // alone.
        return ChangePanelDir(panel, inside.empty() ? rec->longName : inside + '\\' + rec->longName);
    }
    const std::string full = rec->FullName();
    // The "." at the end makes GoToPath enter the directory itself, with the cursor on its first
    // entry, rather than show its parent.
    if (rec->IsDirectory()) return GoToPath(panel, MakePath(full, "."));
    if (panel.Kind() == DriveKind::Tape) return;
    if (OpenFileAsDrive(panel, full)) {
        // InstallDrive leaves the cursor on the first entry. For a path with an inner colon it is
        // moved to the entry's name.
        if (InnerColon(full) != std::string::npos) FocusName(panel, rec->longName);
        return;
    }
    if (IsListKind(panel.Kind())) ShowInOwnDirectory(panel);
}

bool OpenFileAsDrive(TFilePanel& panel, std::string_view path) {
    std::unique_ptr<TDrive> drive = OpenContainer(path, panel.Drive().viewMode);
    if (!drive) return false;
    InstallDrive(panel, std::move(drive));
    return true;
}

// Puts a drive into the panel and reads it. A null drive is ignored, and so is a temporary list
// over another one, which would otherwise stack on itself.
void InstallDrive(TFilePanel& panel, std::unique_ptr<TDrive> drive) {
    if (!drive) return;
    if (drive->kind == DriveKind::Temp && panel.Kind() == DriveKind::Temp) return;
    const bool replaces = drive->kind == DriveKind::Disk || drive->kind == DriveKind::Link;
    if (drive->kind == DriveKind::Archive || drive->kind == DriveKind::Tape) {
        static_cast<void>(drive->ChangeDir(kSamePlace));
    }
    // The move below empties `drive`, so this pointer is kept to reach the installed one.
    TDrive* installed = drive.get();
    std::unique_ptr<TDrive> old = panel.ExchangeDrive(std::move(drive));
    // A disk or a link takes the old drive's place for good: `old` is destroyed on return, with
    // whatever it covered.
    if (!replaces && old) installed->prev = std::move(old);
    installed->SetOwner(&panel);
    panel.hScroll = 0;
    {
        const UpdateLock lock(&panel);
        panel.ReadDirectory();
        Remember(panel);
        panel.SetCurrent(0);
    }
    panel.Relayout();
}

void TakeOfferedDrive(TFilePanel& panel, std::unique_ptr<TDrive> drive) {
    if (!drive) return;
    panel.awaitingDrive = false;
    panel.hScroll = 0;
    // The new drive inherits what the replaced one covered, so going back skips the replaced
    // drive. This has to precede the exchange, whose discarded result destroys that drive.
    drive->prev = std::move(panel.Drive().prev);
    static_cast<void>(panel.ExchangeDrive(std::move(drive)));
    panel.Drive().SetOwner(&panel);
    panel.Reread();
}

void TakeBackPreviousDrive(TFilePanel& panel) {
    // Taken out first, because the exchange below destroys the current drive and would destroy its
    // `prev` too. With nothing covered, a disk drive made with number 0, the current one, steps
    // in.
    std::unique_ptr<TDrive> previous = std::move(panel.Drive().prev);
    if (!previous) previous = std::make_unique<TDrive>(0, &panel, panel.Drive().initMode);
    static_cast<void>(panel.ExchangeDrive(std::move(previous)));
    panel.hScroll = 0;
    panel.dirText = panel.Drive().GetDirText();
    panel.ReadDirectory();
    Remember(panel);
    panel.Relayout();
}

void LeaveLinkDrive(TFilePanel& panel) {
    if (panel.Kind() != DriveKind::Link) return;
    const std::string dir = GetDirEx();
    if (HasDrive(dir) && SwitchToDiskDrive(panel, dir.front())) panel.Reread();
}

// Tells the choices apart by form: the temporary list, the link mark followed by a character for
// the link tool, a bare "C:", and otherwise a directory. An empty choice only ends the quick
// search.
void ChangeDrive(TFilePanel& panel, std::string_view choice) {
    panel.quickSearch.reset();
    if (choice.empty()) return;
    if (choice == kTempName) return InstallDrive(panel, std::make_unique<TTempDrive>(panel.Drive().viewMode));
    if (choice.front() == kLinkDriveMark) {
        if (LinkTool* tool = Wired<LinkTool>(); tool && choice.size() > 1) {
            InstallDrive(panel, tool->NewLinkDrive(choice[1], &panel, panel.Drive().viewMode));
        }
        return;
    }
    if (choice.size() == 2 && choice[1] == ':') {
        const char letter = UpCase(choice.front());
        if (!ValidDrive(letter)) return;
        // A bare letter means that drive's own current directory, 'C' asking for number 3. If it
        // is gone, the nearest one above it that exists is taken.
        const std::string dir = GetDirEx(letter - 'A' + 1);
        if (dir.empty()) return;
        std::string nearest = NearestExistingDir(dir);
        if (nearest.size() > 3) nearest = WithoutSeparator(nearest);
        if (!GoToDirectory(panel, nearest)) ShowUnreadDirectory(choice);
        return;
    }
    if (!GoToDirectory(panel, choice)) ShowUnreadDirectory(choice);
}

void DriveMenuCommand(TFilePanel& panel) {
    const TPoint centre =
        panel.MakeGlobal({panel.size.x / 2, app::GetPanelSettings().driveSelectVCenter ? panel.size.y / 2 : 1});
    char marked = '\0';
    // The second character tells a drive letter from titles such as "TEMP:". Without a letter the
    // menu marks the link, or else the drive of the last active disk directory.
    if (panel.dirText.size() >= 2 && panel.dirText[1] == ':') {
        marked = panel.dirText.front();
    } else if (panel.Kind() == DriveKind::Link) {
        marked = kLinkDriveMark;
    } else if (!ActivePanelDir().empty()) {
        marked = ActivePanelDir().front();
    }
    const std::string choice = DriveMenu(centre, marked, DriveChoice::Everything);
    if (choice.empty()) return;
    if (choice == kTempName || choice.front() == kLinkDriveMark) return ChangeDrive(panel, choice);
    std::string path = choice;
    if (panel.OnDisk()) {
        if (!panel.Drive().ChangeDir(path)) {
            panel.DrawAll();
            // Brings the program's current directory back to the active panel's after the failed
            // change.
            if (!ActivePanelDir().empty()) static_cast<void>(ChDirPath(ActivePanelDir()));
            ShowUnreadDirectory(choice);
            return;
        }
        path = panel.Drive().GetDirText();
    } else if (!SwitchToDiskDrive(panel, path.front()) || !panel.Drive().ChangeDir(path)) {
        return;
    }
    {
        const UpdateLock lock(&panel);
        panel.ReadDirectory();
        Remember(panel);
        panel.SetCurrent(0);
    }
    panel.DrawAll();
}

void ShowDirectoryNotEntered(std::string_view dir) {
    // A damaged image holds the directory still: it is what is wrong that the user needs, not that it is gone.
    if (tui::ShowDirectoryDamage(dir)) return;
    // A directory that still exists failed in the reading; only one that is not there is reported
    // as missing.
    if (IsDirectory(dir)) return ShowError(Text::DirectoryNotRead);
    MessageBoxStr("\x03%s %s\r\x03%s", {GetString(Text::Directory), std::string(dir), GetString(Text::DoesNotExist)},
                  kErrorBox);
}

void DirHistoryCommand(TFilePanel& panel) {
    const std::string entry = app::ChooseFromDirHistory(panel.Kind());
    if (entry.empty()) return;
    if (InnerColon(entry) != std::string::npos) {
        // Opened before the panel lets go of its drive, so an entry that no longer opens leaves
        // the panel as it is.
        if (std::unique_ptr<TDrive> drive = OpenContainer(entry, panel.Drive().initMode)) {
            // The container should cover a disk drive, not the list or archive shown now, because
            // InstallDrive keeps what it finds as the place to come back to.
            if (!panel.OnDisk()) static_cast<void>(SwitchToDiskDrive(panel, entry.front()));
            InstallDrive(panel, std::move(drive));
        }
        return;
    }
    // A separator at the end marks a directory even when it is gone, so the user gets the message
    // about directories and not the one about files.
    const bool directory = IsSeparator(entry.back()) || DirUsable(entry);
    if (directory) {
        if (!GoToDirectory(panel, entry)) ShowDirectoryNotEntered(entry);
        return;
    }
    if (!FileExists(entry)) {
        MessageBoxStr("\x03%s %s\r\x03%s", {GetString(Text::FileNoun), entry, GetString(Text::DoesNotExist)},
                      kErrorBox);
        return;
    }
    if (!panel.OnDisk()) static_cast<void>(SwitchToDiskDrive(panel, entry.front()));
    // Leaving the list comes back to the directory that holds it.
    if (panel.OnDisk()) static_cast<void>(panel.Drive().ChangeDir(GetDirPart(entry)));
    InstallDrive(panel, NewListFileDrive(entry, panel.Drive().initMode));
}

// Called with the path of a directory that has changed. A locked panel drops the notice and does
// not catch up on it here.
void DirectoryChanged(TFilePanel& panel, std::string_view path) {
    if (panel.IsLocked()) return;
    // Both names are put in upper case, because the comparison below is exact.
    std::string changed = UpStrCopy(path);
    if (changed.size() > 3 && IsSeparator(changed.back())) changed.pop_back();
    if (panel.OnDisk()) {
        const std::string shown = UpStrCopy(GetLongName(panel.dirText));
        // The panel is reread when its directory lies at or below the changed one: C:\WORK\SUB is
        // reread for C:\WORK. An empty path begins every name, so it rereads too. For a change
        // elsewhere on the same drive only the free space is renewed.
        if (!shown.starts_with(changed)) {
            const bool sameDrive = !changed.empty() && !shown.empty() && changed.front() == shown.front();
            if (sameDrive && panel.panelOptions.Has(app::PanelOption::FreeSpaceRow)) {
                panel.freeSpaceText = panel.Drive().GetFreeSpaceText();
                if (panel.infoLine) panel.DrawAll();
            }
            return;
        }
    }
    // Panels that are not on a disk come here for any path. The drive refreshes its files first,
    // so that Reread works from the new state.
    panel.Drive().RefreshFiles(path);
    panel.Reread();
}

}  // namespace panels
