/*
 * Lets the user change the volume label of the current drive. EditVolumeLabel opens the disk,
 * shows the present label in a dialog and writes what TidyVolumeLabel accepts. One disk object
 * serves both the reading and the writing, and it is released before the views hear of the change.
 */
#include "disktools/label/volume_label.h"

#include <vector>

#include "core/text/letter_case.h"
#include "core/text/strings.h"
#include "disktools/editor/disk_edit_window.h"
#include "disktools/notices/changed_disk.h"
#include "host/files/drives.h"
#include "resources/app/commands.h"
#include "resources/disktools/volume_label.h"
#include "tui/program/message_box.h"
#include "tui/resources/dialogs.h"

namespace disktools {

using namespace core;
using namespace tui;

namespace {

constexpr std::size_t kEntryBytes = 32;
constexpr std::size_t kNameBytes = 11;
constexpr std::size_t kBaseBytes = 8;
constexpr std::size_t kAttr = 11;
constexpr std::uint8_t kLabelAttr = 0x08;
constexpr std::uint8_t kLongNameAttr = 0x0F;
constexpr std::uint8_t kErased = 0xE5;

}  // namespace

// No value means that the root could not be read, while an empty string means that it holds no
// label. The error is learned from a shared flag, which is cleared first so that an older error
// does not count.
std::optional<std::string> ReadVolumeLabel(TFatDisk& disk) {
    FatAccess().diskErrorFlag = false;
    std::vector<std::uint8_t> root(disk.DirBytes(false), 0);
    disk.ReadCluster(root, 0);
    if (FatAccess().diskErrorFlag) return std::nullopt;
    for (std::size_t at = 0; at + kEntryBytes <= root.size(); at += kEntryBytes) {
        const std::uint8_t first = root[at];
        if (first == 0) break;
        const std::uint8_t attr = root[at + kAttr];
        if (first == kErased || attr == kLongNameAttr || !(attr & kLabelAttr)) continue;
        // As a directory search gives it: the blanks that pad the first eight characters stay out.
        const std::string name = TrimRightCopy(std::string(reinterpret_cast<const char*>(&root[at]), kNameBytes));
        if (name.size() <= kBaseBytes) return name;
        // The 11 bytes of BACKUP, two blanks and 001 become BACKUP.001.
        return TrimRightCopy(name.substr(0, kBaseBytes)) + '.' + name.substr(kBaseBytes);
    }
    return std::string();
}

// Gives the label in capitals, or no value if it does not fit. Without a dot, up to 11 characters
// pass. With one, at most 8 may stand before it and 3 behind, so backup.001 becomes BACKUP.001,
// and a second dot is refused. An empty label passes.
std::optional<std::string> TidyVolumeLabel(std::string_view typed) {
    std::string label = UpStrCopy(TrimRightCopy(typed));
    const std::size_t dot = label.rfind('.');
    if (dot != std::string::npos && (dot > kBaseBytes || label.find('.') != dot)) return std::nullopt;
    const std::size_t letters = label.size() - (dot == std::string::npos ? 0 : 1);
    if (letters > kNameBytes || (dot != std::string::npos && label.size() - dot - 1 > 3)) return std::nullopt;
    return label;
}

void EditVolumeLabel() {
    const char letter = host::TheDrives().CurrentDrive();
    if (!IsLocalFatDrive(letter)) return ShowNeedFatDrive(letter);
    std::unique_ptr<TFatDisk> disk = TFatDisk::Init(letter - 'A' + 1, false);
    if (!disk) return ShowNeedFatDrive(letter);
    const std::optional<std::string> label = ReadVolumeLabel(*disk);
    if (!label) return ShowError(Text::LabelNotWritten);
    Dlg::VolumeLabelData data{.label = *label};
    for (;;) {
        if (ExecResource(Dlg::VolumeLabel, data) != Cmd::Ok) return;
        if (const std::optional<std::string> tidy = TidyVolumeLabel(data.label)) {
            if (!disk->WriteLabelEntry(*tidy)) ShowError(Text::LabelNotWritten);
            break;
        }
        // The dialog then opens again with the refused text, which data still holds.
        ShowError(Text::LabelTooLong);
    }
    disk.reset();
    // Reached after a failed write too, but not when the dialog is given up.
    TellViewsOfChangedDisk(letter, DiskChange::Files);
}

}  // namespace disktools
