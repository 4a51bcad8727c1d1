/*
 * Frames a disk editor that works on the raw sectors of a FAT drive, and carries out the commands
 * that choose what it shows. Each choice runs the same way: ask the user, let the editor settle
 * its own changes through ConfirmWrite, change the stream if another drive is wanted, then show an
 * area of it. Filling and saving a block work directly on the editor's stream, which all these
 * commands share. A reference to that stream or its disk must be taken anew once the editor has
 * been given another stream.
 */
#include "disktools/editor/disk_edit_window.h"

#include <algorithm>

#include "core/files/directories.h"
#include "core/files/drive_settings.h"
#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/streams/bytes.h"
#include "core/streams/file_stream.h"
#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "host/files/drives.h"
#include "host/files/image/fat_image.h"
#include "panels/drives/drive_menu.h"
#include "panels/tree/choose_directory.h"
#include "resources/app/commands.h"
#include "resources/app/palettes.h"
#include "resources/app/panel_windows.h"
#include "resources/disktools/disk_editor.h"
#include "resources/editor/common.h"
#include "resources/editor/editor.h"
#include "resources/fileops/split.h"
#include "resources/tui/commands.h"
#include "resources/tui/message_box.h"
#include "tui/dialogs/static_text.h"
#include "tui/files/file_dialog.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/program/system_error.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"
#include "tui/views/draw_buffer.h"
#include "tui/views/frame.h"

namespace disktools {

using namespace core;
using namespace tui;

namespace {

constexpr int kActiveFrame = 3;
constexpr int kPassiveFrame = 1;
constexpr int kIndicatorColumn = 2;
constexpr int kIndicatorWidth = 8;
constexpr int kFillPiece = 32768;
constexpr int kAreaColumns = 5;
constexpr HistoryId kBlockFileHistory = 100;

// Counts from 1, so 'A' and 'a' give 1 and 'C' gives 3. The drive field of TFatDisk counts from 0,
// which is why SwitchDrive adds 1 before comparing.
int DriveNumber(char letter) { return UpCase(letter) - 'A' + 1; }

// The 11 bytes of an 8.3 name as a directory entry holds them.
std::string EntryName(std::string_view name) {
    // "edit.com" becomes "EDIT    COM", with no dot, as the entry stores it. A name without a dot
    // is taken whole as the base, and its extension becomes three blanks.
    const std::size_t dot = name.find('.');
    const std::string base = UpStrCopy(name.substr(0, dot));
    const std::string extension = dot == std::string_view::npos ? std::string() : UpStrCopy(name.substr(dot + 1));
    return PadRight(base, 8) + PadRight(extension, 3);
}

// The start cluster of a file, found in its directory's entries by its 8.3 name; none when it is not there.
std::optional<std::uint32_t> FileCluster(TDiskStream& stream, std::string_view shortPath) {
    // Without its drive, "C:\DOS\EDIT.COM" splits into the directory "\DOS" and the name
    // "EDIT.COM". For a file in the root the directory is empty.
    const std::string path(shortPath.size() > 2 && shortPath[1] == ':' ? shortPath.substr(2) : shortPath);
    const std::size_t slash = path.find_last_of('\\');
    const std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const std::string wanted = EntryName(slash == std::string::npos ? path : path.substr(slash + 1));
    TFatDisk& disk = stream.Disk();
    const std::int32_t cluster = disk.GetDirCluster(directory);
    if (cluster < 0) return std::nullopt;
    // Cluster 0 stands for the root directory, which lies in a fixed run of sectors and has no
    // chain to follow.
    if (cluster == 0) {
        stream.SetArea(AreaKind::Sectors, disk.ClusterToSector(0), disk.ClusterSectors(0));
    } else {
        stream.SetArea(AreaKind::ClusterChain, static_cast<std::uint32_t>(cluster), 0);
    }
    std::vector<std::uint8_t> entries(static_cast<std::size_t>(stream.GetSize()));
    stream.Read(entries);
    if (!stream.Ok()) return std::nullopt;
    for (std::size_t at = 0; at + kDirEntryBytes <= entries.size(); at += kDirEntryBytes) {
        // A first byte of 0 marks the end of the entries in use; what follows was never filled.
        if (entries[at] == 0) break;
        const std::span<const std::uint8_t> entry(&entries[at], kDirEntryBytes);
        const std::string name(reinterpret_cast<const char*>(entry.data()), std::tuple_size_v<host::fat::ShortName>);
        // A volume label fills the same 11 bytes as a file name, so an entry with that attribute
        // is passed over even when the name matches.
        if (name == wanted && !host::FileAttrs::FromBits(entry[host::fat::kEntryAttr]).Has(host::FileAttr::VolumeId))
            return GetLittleEndian<std::uint16_t>(entry, host::fat::kEntryCluster);
    }
    return std::nullopt;
}

std::string AreaLine(std::uint32_t first, std::uint32_t last, TextId text) {
    return IntToStrWidth(first, kAreaColumns) + " - " + PadRight(IntToStr(last), kAreaColumns) + ' ' + GetString(text);
}

// A cluster or sector range as two numbers, each within its limits.
std::optional<std::pair<std::uint32_t, std::uint32_t>> Numbers(std::string_view first, std::string_view count,
                                                               std::int64_t lowest, std::int64_t highest,
                                                               std::int64_t leastCount) {
    // Text that is no number is refused like one out of range. The casts below rely on a lowest
    // and leastCount that are not negative; the callers pass 2 or 0, and 1.
    const std::optional<std::int64_t> start = ParseInt(TrimCopy(first));
    const std::optional<std::int64_t> length = ParseInt(TrimCopy(count));
    if (!start || !length || *start < lowest || *start > highest || *length < leastCount || *length > highest)
        return std::nullopt;
    return std::pair{static_cast<std::uint32_t>(*start), static_cast<std::uint32_t>(*length)};
}

}  // namespace

// Growing with both top and bottom keeps the indicator on the lower frame line when the window's
// height changes.
TDiskEditIndicator::TDiskEditIndicator(const TRect& bounds, TDiskEditor* shown) : TView(bounds), editor(shown) {
    growMode = {Grow::Top, Grow::Bottom};
}

void TDiskEditIndicator::Draw() {
    auto* window = dynamic_cast<TWindow*>(owner);
    // The colours come from the window's frame, so without one the view is drawn as a plain TView.
    if (!editor || !window || !window->frame) return TView::Draw();
    std::string text = ' ' + HexStr(static_cast<std::uint64_t>(editor->CursorPosition()), 8);
    if (editor->HasBlock()) {
        // Both ends belong to the block: 10 to 1F hex is 10 hex bytes long. The four digits show
        // the low 16 bits of the length.
        const std::int64_t length = editor->BlockLast() - editor->BlockFirst() + 1;
        text += " [" + HexStr(static_cast<std::uint64_t>(editor->BlockFirst()), 8) + '-' +
                HexStr(static_cast<std::uint64_t>(editor->BlockLast()), 8) + ':' +
                HexStr(static_cast<std::uint64_t>(length & 0xFFFF), 4) + ']';
    }
    text += ' ';
    // The view is kept exactly as wide as its text: 10 columns for a position of eight digits, 35
    // with a block. A draw that finds another width only resizes and writes nothing. This happens
    // on the first draw too, as the indicator starts 8 wide.
    if (std::ssize(text) != size.x) {
        GrowTo(static_cast<int>(text.size()), 1);
        return;
    }
    const Attr colour = window->frame->GetColor(window->GetState(State::Active) ? kActiveFrame : kPassiveFrame);
    TDrawBuffer cells(colour);
    cells.MoveStr(0, text, colour);
    WriteLine(0, cells);
}

TDiskEditWindow::TDiskEditWindow(const TRect& bounds) : TEditorStyleWindow(bounds, GetString(Text::DiskEditorTitle)) {
    helpCtx = Help::DiskEditor;
}

// A factory rather than a constructor, because opening the drive can fail; the result is then null
// and the half-built window is dropped.
std::unique_ptr<TDiskEditWindow> TDiskEditWindow::Init(const TRect& bounds) {
    std::unique_ptr<TDiskEditWindow> window(new TDiskEditWindow(bounds));
    TRect inside = window->GetExtent();
    inside.Grow(-1, -1);
    // The first inner row is left to the header, so the editor starts one row lower.
    auto editor = TDiskEditor::Init({inside.a.x, inside.a.y + 1, inside.b.x, inside.b.y}, 0);
    if (!editor) return nullptr;
    auto header = std::make_unique<TStaticText>(TRect{inside.a.x, inside.a.y, inside.b.x, inside.a.y + 1},
                                                GetString(Text::DiskEditorHeader));
    header->growMode = Grow::Right;
    window->Insert(std::move(header));
    // The window owns the views from here on; editor_ and the links between editor and indicator
    // are plain pointers that hold only while the window keeps both.
    window->editor_ = window->Insert(std::move(editor));
    const int bottom = window->size.y - 1;
    auto indicator = std::make_unique<TDiskEditIndicator>(
        TRect{kIndicatorColumn, bottom, kIndicatorColumn + kIndicatorWidth, bottom + 1}, window->editor_);
    window->editor_->indicator = window->Insert(std::move(indicator));
    window->editor_->Select();
    return window;
}

// Gives the editor a stream on another drive. False means that the drive could not be opened and
// the old stream is still in place. Callers ask ConfirmWrite first, since the old stream is given
// up here.
bool TDiskEditWindow::SwitchDrive(char letter) {
    const int drive = DriveNumber(letter);
    // On the same drive the stream is kept, and with it the disk data it has read.
    if (drive == editor_->Stream().Disk().drive + 1) return true;
    auto stream = TDiskStream::Init(drive);
    if (!stream) return false;
    editor_->TakeStream(std::move(stream));
    return true;
}

void TDiskEditWindow::ShowFile() {
    const std::string name = ExecFileDialog("*.*", GetString(Text::DiskChooseFile), GetString(Text::FileNameLabel),
                                            kOpenFileButtons, kBlockFileHistory);
    // This also catches an empty name.
    if (name.size() < 2 || name[1] != ':') return;
    // The file is looked up before anything changes: an empty one changes nothing.
    auto scratch = TDiskStream::Init(DriveNumber(name[0]));
    if (!scratch) return;
    // The entries are compared by 8.3 name, so a long name must be turned into its short form
    // first.
    const std::optional<std::uint32_t> cluster = FileCluster(*scratch, GetShortName(name));
    // Data clusters are numbered from 2, and the entry of an empty file holds 0. The upper limit
    // turns away an entry that points past the end of the disk.
    if (!cluster || *cluster < 2 || *cluster > scratch->Disk().MaxCluster()) return;
    // The order matters: a refusal in ConfirmWrite must keep SwitchDrive from replacing the
    // stream.
    if (!editor_->ConfirmWrite() || !SwitchDrive(name[0])) return;
    editor_->ShowArea(AreaKind::ClusterChain, *cluster, 0, SectorView::Hex);
}

void TDiskEditWindow::ShowDirectory() {
    const std::string path = panels::SelectDirByTree(GetString(Text::BrowseDirectoryTitle));
    if (path.size() < 2 || path[1] != ':') return;
    if (!editor_->ConfirmWrite() || !SwitchDrive(path[0])) return;
    // Taken only after SwitchDrive, which may have replaced the stream and the disk with it. The
    // lookup below must ask the new drive.
    TFatDisk& disk = editor_->Stream().Disk();
    std::string shortPath = GetShortName(path).substr(2);
    const std::int32_t cluster = disk.GetDirCluster(shortPath);
    if (cluster < 0) return;
    // The root has no cluster chain, so it is shown as its run of sectors, as in FileCluster.
    if (cluster == 0) {
        editor_->ShowArea(AreaKind::Sectors, disk.ClusterToSector(0), disk.ClusterSectors(0), SectorView::Directory);
    } else {
        editor_->ShowArea(AreaKind::ClusterChain, static_cast<std::uint32_t>(cluster), 0, SectorView::Directory);
    }
}

// Unlike SwitchDrive, this opens a new stream even when the current drive is chosen again, so the
// disk is read afresh. The old stream stays until the new one is open, and a failure leaves the
// editor as it was.
void TDiskEditWindow::ShowDrive() {
    const char current = static_cast<char>('A' + editor_->Stream().Disk().drive);
    // The menu is placed by the middle of the editor's top row.
    const TPoint centre = editor_->MakeGlobal({editor_->size.x / 2, 0});
    const std::string chosen = panels::DriveMenu(centre, current, panels::DriveChoice::LettersOnly);
    if (chosen.size() < 2 || chosen[1] != ':') return;
    if (!IsLocalFatDrive(chosen[0])) return ShowNeedFatDrive(chosen[0]);
    if (!editor_->ConfirmWrite()) return;
    auto stream = TDiskStream::Init(DriveNumber(chosen[0]));
    if (!stream) return ShowNeedFatDrive(chosen[0]);
    editor_->TakeStream(std::move(stream));
}

void TDiskEditWindow::ShowClusters() {
    const TFatDisk& disk = editor_->Stream().Disk();
    const std::uint32_t last = disk.MaxCluster();
    Dlg::DiskClusterRangeData data{.limit = IntToStr(last), .first = "2", .count = "1"};
    constexpr std::uint32_t kFirstCluster = 2;
    // The dialog comes back with the user's own entries after a refusal, since data lives outside
    // the loop. On a disk whose last cluster is 5000, the first may be 2 to 5000 and the count 1
    // to 5000.
    for (;;) {
        if (ExecResource(Dlg::DiskClusterRange, data) != Cmd::Ok) return;
        if (const auto range = Numbers(data.first, data.count, kFirstCluster, last, 1)) {
            editor_->ShowArea(AreaKind::ClusterRange, range->first, range->second, SectorView::Hex);
            return;
        }
        ShowError(Text::DiskRangeRefused, IntToStr(kFirstCluster), IntToStr(last));
    }
}

void TDiskEditWindow::ShowSectors() {
    const TFatDisk& disk = editor_->Stream().Disk();
    // Sectors count from 0, so a disk of 2880 has 2879 as its last.
    const std::uint32_t last = disk.totalSectors - 1;
    const std::uint32_t fatStart = disk.reservedSectors;
    // The areas are shown as first and last sector. With 1 reserved sector, two FATs of 9 and a
    // root of 14 sectors at 19, the lines read 1 - 9, 10 - 18 and 19 - 32, and the dialog proposes
    // the first FAT with 1 and 9.
    std::string areas = AreaLine(fatStart, fatStart + disk.sectorsPerFat - 1, Text::DiskFirstFatArea);
    if (disk.fatCount > 1) {
        areas += '\r' + AreaLine(fatStart + disk.sectorsPerFat, fatStart + 2u * disk.sectorsPerFat - 1,
                                 Text::DiskSecondFatArea);
    }
    const std::uint32_t root = disk.ClusterToSector(0);
    areas += '\r' + AreaLine(root, root + disk.ClusterSectors(0) - 1, Text::DiskRootDirectory);
    Dlg::DiskSectorRangeData data{
        .limit = IntToStr(last), .first = IntToStr(fatStart), .count = IntToStr(disk.sectorsPerFat), .areas = areas};
    for (;;) {
        if (ExecResource(Dlg::DiskSectorRange, data) != Cmd::Ok) return;
        if (const auto range = Numbers(data.first, data.count, 0, last, 1)) {
            editor_->ShowArea(AreaKind::Sectors, range->first, range->second, SectorView::Hex);
            return;
        }
        ShowError(Text::DiskRangeRefused, IntToStr(0), IntToStr(last));
    }
}

// Overwrites the marked block on the disk with one byte value, writing through the stream and past
// the editor. The editor's own changes are therefore settled by ConfirmWrite before the first
// write.
void TDiskEditWindow::FillBlock() {
    if (!editor_->HasBlock()) return;
    Dlg::DiskFillData data;
    // One item for each byte value in order, so the selected index is itself the fill byte. Value
    // 65 shows its hex form, 'A' and 065; value 0 shows a blank in place of the null character.
    for (int value = 0; value < 256; ++value) {
        const char c = value == 0 ? ' ' : static_cast<char>(value);
        data.value.items.push_back(HexByte(static_cast<std::uint8_t>(value)) + ' ' + c + ' ' +
                                   IntToStrFill(value, 3, '0'));
    }
    if (ExecResource(Dlg::DiskFill, data) != Cmd::Ok || !Confirm(Text::DiskConfirmFill)) return;
    if (!editor_->ConfirmWrite()) return;
    const std::int64_t first = editor_->BlockFirst();
    // The block may reach past the end of the area. With 512 bytes and a block from 500 to 600,
    // the last byte is 511 and the length 12.
    const std::int64_t length = std::min(editor_->BlockLast(), editor_->Stream().GetSize() - 1) - first + 1;
    // The buffer holds at most one piece. A block of 70000 bytes is written as 32768, 32768 and
    // 4464.
    const std::vector<std::uint8_t> fill(static_cast<std::size_t>(std::min<std::int64_t>(kFillPiece, length)),
                                         static_cast<std::uint8_t>(data.value.selection));
    TDiskStream& stream = editor_->Stream();
    // An error left from earlier use would make Ok false and end the loop before its first write.
    stream.Reset();
    stream.Seek(first);
    for (std::int64_t done = 0; done < length && stream.Ok();) {
        const std::int64_t piece = std::min<std::int64_t>(std::ssize(fill), length - done);
        stream.Write(std::span(fill).first(static_cast<std::size_t>(piece)));
        done += piece;
    }
    if (!stream.Ok()) {
        ShowDiskWriteFailure(stream);
    }
    // Reached after a failed write too, because the pieces before it may already be on the disk.
    editor_->TellPanels();
    editor_->HandleEvent(*std::make_unique<TEvent>(TEvent::OfCommand(Cmd::Undo)));
}

void TDiskEditWindow::SaveBlock() {
    if (!editor_->HasBlock()) return;
    const std::string name = ExecFileDialog("*.*", GetString(Text::WriteBlockTitle), GetString(Text::FileNameLabel),
                                            kSaveFileButtons, kBlockFileHistory);
    if (name.empty()) return;
    if (FileExists(name) && !Confirm(Text::ReplaceFile, name)) return;
    // Asked before the target is opened, since opening it replaces the old file; a refusal here
    // leaves that file as it was.
    if (!editor_->ConfirmWrite()) return;
    TDosStream target(name, StreamMode::Replace);
    if (!target.Ok()) return ShowError(Text::CannotWriteFile, name);
    TDiskStream& stream = editor_->Stream();
    const std::int64_t first = editor_->BlockFirst();
    // Cut at the end of the area as in FillBlock.
    const std::int64_t length = std::min(editor_->BlockLast(), stream.GetSize() - 1) - first + 1;
    stream.Reset();
    stream.Seek(first);
    bool copied = target.CopyFrom(stream, length) && stream.Ok();
    // Clears a read error only after the line above has taken note of it, so that the editor can
    // go on using the stream.
    stream.Reset();
    // Close stands first so that it runs even when the copying failed, and its own failure counts
    // as well.
    copied = target.Close() && copied;
    if (!copied) ShowError(Text::CannotWriteFile, name);
    // Told in either case, as the file was already created or replaced when the stream was opened.
    NotifyDirChanged(name);
}

// Commands handled here are cleared, even when the user cancelled their dialog, so that no other
// view acts on them. The rest goes on to the base class untouched.
void TDiskEditWindow::HandleEvent(TEvent& event) {
    if (event.what == EventKind::Command) {
        switch (event.command) {
            case Cmd::DiskShowFile: ShowFile(); break;
            case Cmd::DiskShowDirectory: ShowDirectory(); break;
            case Cmd::DiskShowDrive: ShowDrive(); break;
            case Cmd::DiskShowClusters: ShowClusters(); break;
            case Cmd::DiskShowSectors: ShowSectors(); break;
            case Cmd::Clear: FillBlock(); break;
            case Cmd::DiskSaveBlock: SaveBlock(); break;
            default: return TEditorStyleWindow::HandleEvent(event);
        }
        return ClearEvent(event);
    }
    TEditorStyleWindow::HandleEvent(event);
}

// Tells why a drive cannot be edited, going from the broadest reason to the narrowest: a damaged
// image, no volume with sectors, direct access switched off for the drive, access refused by the
// safe mode, and last a refused boot sector. Only the first that applies is reported.
void ShowNeedFatDrive(char letter) {
    const char drive = UpCase(letter);
    if (tui::ShowImageDamage(drive)) return;
    const auto volume = host::TheDrives().VolumeOf(drive);
    if (!volume || !volume->Sectors()) {
        ExecResource(Dlg::NeedFatDrive);
    } else if (!GetDriveSettings().DriveOptions(drive).Has(DriveOption::DirectFatAccess)) {
        ShowError(Text::DiskFatAccessOff, drive);
    } else if (SafeAccessRefuses(drive)) {
        ShowError(Text::DiskSafeAccessOn, drive);
    } else if (!FatAccess().diskErrorFlag) {
        // The tools read the boot sector afresh, and it may have changed since the drive was mapped. A read that
        // failed has been told already, by the question that offered to try it again.
        ShowError(Text::DiskBootSectorRefused, drive);
    }
}

void OpenDiskEditor() {
    const char letter = host::TheDrives().CurrentDrive();
    // The drive is checked before any window is built. Init can still fail after that, and both
    // failures are explained by the same function.
    if (!IsLocalFatDrive(letter)) return ShowNeedFatDrive(letter);
    auto window = TDiskEditWindow::Init(Desktop()->GetExtent());
    if (!window) return ShowNeedFatDrive(letter);
    Application()->InsertWindow(std::move(window));
}

}  // namespace disktools
