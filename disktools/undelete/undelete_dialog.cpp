#include "disktools/undelete/undelete_dialog.h"

#include <algorithm>
#include <memory>
#include <set>

#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "core/time/date_text.h"
#include "core/time/dates.h"
#include "disktools/editor/disk_edit_window.h"
#include "disktools/notices/changed_disk.h"
#include "disktools/undelete/cluster_stream.h"
#include "disktools/undelete/undeleter.h"
#include "editor/viewer/file_viewer.h"
#include "host/files/drives.h"
#include "panels/drives/drive_menu.h"
#include "resources/app/commands.h"
#include "resources/disktools/undelete.h"
#include "resources/editor/viewer.h"
#include "resources/tui/commands.h"
#include "resources/tui/message_box.h"
#include "tui/dialogs/button.h"
#include "tui/dialogs/dialog.h"
#include "tui/dialogs/label.h"
#include "tui/dialogs/static_text.h"
#include "tui/lists/list_box.h"
#include "tui/lists/long_scroll_bar.h"
#include "tui/program/message_box.h"
#include "tui/program/message_window.h"
#include "tui/program/program.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"
#include "tui/text/hot_text.h"
#include "tui/views/scroll_bar.h"

namespace disktools {

using namespace core;
using namespace tui;

namespace {

constexpr TRect kDialogBounds{0, 0, 70, 21};
constexpr TRect kListBounds{2, 3, 66, 15};
constexpr TRect kBarBounds{66, 3, 67, 15};
constexpr TRect kPathBounds{2, 15, 67, 16};
constexpr int kButtonRow = 17;
constexpr int kButtonLeftEdge = 37;
constexpr TRect kCancelBounds{46, 17, 56, 19};
constexpr TRect kHelpBounds{57, 17, 67, 19};
constexpr TRect kViewBounds{0, 0, 80, 23};
constexpr TRect kPromptBounds{0, 0, 40, 14};
constexpr int kSizeColumns = 12;
constexpr int kClusterColumns = 7;
constexpr std::string_view kShownRefused = "\xE5;.,=+<>|\"[] \\/*?:";

std::string Trimmed(std::string_view text) { return TrimCopy(text); }

// "NAME    EXT" as "NAME.EXT", the dot only before an extension.
std::string DottedName(std::string_view listed) {
    const std::string base = Trimmed(listed.substr(0, 8));
    const std::string extension = listed.size() > 9 ? Trimmed(listed.substr(9)) : std::string();
    return extension.empty() ? base : base + '.' + extension;
}

std::string EntryLine(const TErasedEntry& entry) {
    std::string name = entry.name;
    if (!entry.IsDirectory()) LowStr(name);
    std::string line = PadRight(name, 12);
    line += entry.IsDirectory() ? PadLeft(GetString(Text::UndeleteDirMark), kSizeColumns)
                                : PadLeft(FormatSize(entry.size), kSizeColumns);
    std::string flags = "----";
    if (entry.IsDirectory()) flags[0] = 'd';
    if (entry.attr & 0x20) flags[1] = 'a';
    if (entry.attr & 0x04) flags[2] = 's';
    if (entry.attr & 0x01) flags[3] = 'r';
    line += ' ' + flags + ' ' + FormatDateTime(UnpackTime(entry.packedTime));
    line += PadLeft(FormatSize(entry.startCluster), kClusterColumns) + ' ';
    switch (entry.status) {
        case EntryStatus::Recoverable: line += GetString(Text::UndeleteRecoverable); break;
        case EntryStatus::Partly: line += GetString(Text::UndeletePartly); break;
        case EntryStatus::Lost: line += GetString(Text::UndeleteLost); break;
        case EntryStatus::Directory: break;
    }
    return line;
}

// Live directories first, ".." before the others, then the erased entries; by name within each.
void SortEntries(std::vector<TErasedEntry>& entries) {
    std::ranges::stable_sort(entries, [](const TErasedEntry& a, const TErasedEntry& b) {
        const bool aLive = a.status == EntryStatus::Directory;
        const bool bLive = b.status == EntryStatus::Directory;
        if (aLive != bLive) return aLive;
        if (a.name.starts_with('.') != b.name.starts_with('.')) return a.name.starts_with('.');
        return UpStrCopy(a.name) < UpStrCopy(b.name);
    });
}

// Takes one key: a first letter that the entry may have, or Esc.
class TLetterPrompt : public TDialog {
public:
    explicit TLetterPrompt(const std::bitset<256>& allowed)
        : TDialog(kPromptBounds, GetString(Text::UndeleteTitle)), allowed_(allowed) {
        options.Set(kCentered);
        flags = {};
        helpCtx = Help::Undelete;
    }

    void HandleEvent(TEvent& event) override {
        if (event.what == EventKind::KeyDown && event.keyCode != Key::Esc) {
            const auto c = static_cast<unsigned char>(UpCase(event.CharCode()));
            if (c != 0 && allowed_.test(c)) {
                chosen = static_cast<char>(c);
                EndModal(Cmd::Ok);
            }
            return ClearEvent(event);
        }
        TDialog::HandleEvent(event);
    }

    char chosen = 0;

private:
    std::bitset<256> allowed_;
};

class TUndeleteDialog : public TDialog {
public:
    TUndeleteDialog(char letter, std::unique_ptr<TFatDisk> disk, std::uint32_t cluster, std::string path)
        : TDialog(kDialogBounds, GetString(Text::UndeleteTitle)),
          letter_(letter),
          disk_(std::move(disk)),
          undeleter_(std::make_unique<TUndeleter>(*disk_)),
          dirCluster_(cluster),
          path_(std::move(path)) {
        options.Set(kCentered);
        helpCtx = Help::Undelete;
        auto* bar = Insert(std::make_unique<TScrollBar>(kBarBounds));
        list_ = Insert(std::make_unique<TListBoxOf<TErasedEntry>>(kListBounds, 1, bar, EntryLine));
        Insert(std::make_unique<TLabel>(TRect{2, 2, 66, 3}, GetString(Text::ErasedFilesLabel), list_));
        pathLine_ = Insert(std::make_unique<TStaticText>(kPathBounds, path_));
        const std::array buttons{
            std::pair{Text::UndeleteDriveButton, Cmd::UndeleteChangeDrive},
            std::pair{Text::UndeleteViewButton, Cmd::UndeleteView},
            std::pair{Text::UndeleteButton, Cmd::UndeleteRestore},
        };
        int captions = 0;
        for (const auto& [text, command] : buttons) captions += static_cast<int>(CStrLen(GetString(text)));
        int column = kButtonLeftEdge - captions;
        for (const auto& [text, command] : buttons) {
            const int width = static_cast<int>(CStrLen(GetString(text))) + 2;
            const ButtonFlags flags =
                command == Cmd::UndeleteRestore ? ButtonFlags{ButtonFlag::Default} : ButtonFlags{};
            Insert(std::make_unique<TButton>(TRect{column, kButtonRow, column + width, kButtonRow + 2}, GetString(text),
                                             command, flags));
            column += width + 1;
        }
        Insert(std::make_unique<TButton>(kCancelBounds, GetString(Text::Cancel), Cmd::Cancel));
        Insert(std::make_unique<TButton>(kHelpBounds, GetString(Text::Help), Cmd::Help));
        list_->Select();
    }

    // False when the directory cannot be read.
    bool ReadList(std::optional<std::uint32_t> focusCluster = std::nullopt) {
        std::optional<std::vector<TErasedEntry>> entries;
        {
            const auto message = ShowMessageWindow("\n\n\x03" + GetString(Text::ReadingDirectory));
            entries = undeleter_->ReadDirectory(dirCluster_);
        }
        if (!entries) return false;
        SortEntries(*entries);
        int focus = 0;
        if (focusCluster) {
            for (int i = 0; i < std::ssize(*entries); ++i) {
                const TErasedEntry& entry = (*entries)[static_cast<std::size_t>(i)];
                if (entry.status == EntryStatus::Directory && entry.startCluster == *focusCluster) {
                    focus = i;
                    break;
                }
            }
        }
        list_->NewList(std::move(*entries), focus);
        pathLine_->SetText(path_);
        return true;
    }

    void HandleEvent(TEvent& event) override {
        if (event.what == EventKind::MouseDown && event.doubleClick && list_->MouseInView(event.where)) {
            event = TEvent::OfCommand(Cmd::UndeleteRestore);
        }
        if (event.what == EventKind::Command) {
            switch (event.command) {
                case Cmd::UndeleteChangeDrive: ChangeDrive(); break;
                case Cmd::UndeleteView: View(); break;
                case Cmd::UndeleteRestore: Undelete(); break;
                default: return TDialog::HandleEvent(event);
            }
            return ClearEvent(event);
        }
        TDialog::HandleEvent(event);
    }

    const std::set<char>& ChangedDrives() const { return changed_; }

private:
    void Enter(const TErasedEntry& entry) {
        const std::uint32_t left = dirCluster_;
        const std::uint32_t target = entry.startCluster;
        const std::string name = DottedName(entry.name);
        if (name == "..") {
            const std::size_t slash = path_.find_last_of('\\');
            path_ = slash != std::string::npos && slash > 2 ? path_.substr(0, slash) : path_.substr(0, 3);
        } else {
            path_ = WithSeparator(path_) + name;
        }
        dirCluster_ = target;
        if (!ReadList(left)) ShowError(Text::UndeleteFailed);
    }

    void ChangeDrive() {
        const std::string chosen =
            panels::DriveMenu(list_->MakeGlobal({list_->size.x / 2, 0}), letter_, panels::DriveChoice::LettersOnly);
        if (chosen.size() < 2 || chosen[1] != ':') return;
        if (!IsLocalFatDrive(chosen[0])) return ShowNeedFatDrive(chosen[0]);
        auto disk = TFatDisk::Init(UpCase(chosen[0]) - 'A' + 1, true);
        if (!disk) return ShowNeedFatDrive(chosen[0]);
        const char letter = UpCase(chosen[0]);
        const std::string current = host::TheDrives().CurrentDirectory(letter);
        const std::int32_t cluster = disk->GetDirCluster(GetShortName(current));
        undeleter_ = std::make_unique<TUndeleter>(*disk);
        disk_ = std::move(disk);
        letter_ = letter;
        dirCluster_ = cluster > 0 ? static_cast<std::uint32_t>(cluster) : 0;
        path_ = cluster > 0 ? current : std::string{letter, ':', '\\'};
        if (!ReadList()) ShowError(Text::UndeleteFailed);
    }

    void View() {
        const TErasedEntry* entry = list_->FocusedItem();
        if (!entry) return;
        if (entry->status == EntryStatus::Directory) return Enter(*entry);
        if (entry->status == EntryStatus::Lost) return;
        const std::optional<std::vector<std::uint32_t>> clusters = undeleter_->ClusterList(*entry);
        if (!clusters) return;
        const std::int64_t length = entry->IsDirectory() ? disk_->DirBytes(true) : entry->size;
        if (length == 0) return;
        auto stream = std::make_unique<TClusterStream>(*disk_, *clusters, length);
        TDialog dialog(kViewBounds, GetString(Text::ErasedFileTitle));
        dialog.options.Set(kCentered);
        dialog.helpCtx = Help::Undelete;
        auto* bar = dialog.Insert(std::make_unique<TLongScrollBar>(TRect{78, 2, 79, 18}));
        auto viewer = std::make_unique<editor::TDialogViewer>(
            TRect{1, 2, 78, 18}, std::move(stream),
            editor::ViewerSource{.fileName = " ", .title = DottedName(entry->name)}, bar, true,
            entry->IsDirectory() ? editor::DisplayMode::Hex : editor::DisplayMode::Text);
        auto* shown = dialog.Insert(std::move(viewer));
        dialog.Insert(std::make_unique<TButton>(TRect{25, 19, 37, 21}, GetString(Text::Ok), Cmd::Ok,
                                                ButtonFlags{ButtonFlag::Default}));
        dialog.Insert(std::make_unique<TButton>(TRect{40, 19, 52, 21}, GetString(Text::UndeleteSaveButton) + "...",
                                                Cmd::SaveViewedCopy, ButtonFlags{ButtonFlag::Broadcast}));
        shown->Select();
        detail::ExecOnDesktop(dialog);
    }

    void Undelete() {
        const TErasedEntry* focused = list_->FocusedItem();
        if (!focused) return;
        if (focused->status == EntryStatus::Directory) return Enter(*focused);
        if (focused->IsDirectory() && focused->status != EntryStatus::Recoverable) {
            ShowWarning(Text::UndeleteDirLost);
            return;
        }
        if (focused->status == EntryStatus::Lost) {
            ShowWarning(Text::UndeleteNoRoom);
            return;
        }
        const TErasedEntry entry = *focused;
        const std::optional<char> letter = AskFirstLetter(entry);
        if (!letter) return;
        switch (undeleter_->Restore(entry, *letter)) {
            case RestoreOutcome::Done: changed_.insert(letter_); break;
            case RestoreOutcome::Changed: break;
            case RestoreOutcome::NoRoom: ShowWarning(Text::UndeleteNoRoom); break;
            case RestoreOutcome::Failed: ShowError(Text::UndeleteFailed); break;
        }
        const int before = list_->focused;
        if (ReadList()) list_->FocusItemNum(std::min(before, std::max(list_->Count() - 1, 0)));
    }

    // The letter that the user gives the entry back; none after Esc.
    static std::optional<char> AskFirstLetter(const TErasedEntry& entry) {
        std::string taken;
        for (int c = 33; c <= 254; ++c) {
            if (kShownRefused.find(static_cast<char>(c)) != std::string_view::npos) continue;
            if (entry.allowedFirst.test(static_cast<std::size_t>(c))) continue;
            if (!taken.empty()) taken += ',';
            taken += static_cast<char>(c);
        }
        if (taken.empty()) taken = GetString(Text::UndeleteNoneTaken);
        TLetterPrompt prompt(entry.allowedFirst);
        prompt.Insert(std::make_unique<TStaticText>(
            TRect{2, 2, 38, 12}, Format(Text::UndeleteLetterPrompt, DottedName(entry.name).substr(1), taken)));
        if (detail::ExecOnDesktop(prompt) != Cmd::Ok) return std::nullopt;
        return prompt.chosen;
    }

    char letter_;
    std::unique_ptr<TFatDisk> disk_;
    std::unique_ptr<TUndeleter> undeleter_;
    std::uint32_t dirCluster_;
    std::string path_;
    TListBoxOf<TErasedEntry>* list_ = nullptr;
    TStaticText* pathLine_ = nullptr;
    std::set<char> changed_;
};

}  // namespace

void RunUndelete() {
    const char letter = host::TheDrives().CurrentDrive();
    if (!IsLocalFatDrive(letter)) return ShowNeedFatDrive(letter);
    auto disk = TFatDisk::Init(letter - 'A' + 1, true);
    if (!disk) return ShowNeedFatDrive(letter);
    const std::string current = host::TheDrives().CurrentDirectory(letter);
    const std::int32_t cluster = disk->GetDirCluster(GetShortName(current));
    TUndeleteDialog dialog(letter, std::move(disk), cluster > 0 ? static_cast<std::uint32_t>(cluster) : 0,
                           cluster > 0 ? current : std::string{letter, ':', '\\'});
    if (!dialog.ReadList()) return ShowError(Text::UndeleteFailed);
    detail::ExecOnDesktop(dialog);
    for (const char drive : dialog.ChangedDrives()) TellViewsOfChangedDisk(drive, DiskChange::Directories);
}

}  // namespace disktools
