/*
 * Builds and runs the dialog that asks for a file name, with an input line, a list of files and a
 * list of directories. `ExecFileDialog` runs it and reads the name afterwards; `directory_` and
 * `wildCard_` complete whatever the line holds. `Valid` decides whether a command may end the
 * dialog: a mask or a directory refills the lists and keeps it open, while a proper file name lets
 * it close. A change of directory takes effect after the new one has been read, so a refusal
 * leaves the old lists and mask in place.
 */
#include "tui/files/file_dialog.h"

#include "core/files/file_utils.h"
#include "core/files/paths.h"
#include "core/streams/stream.h"
#include "resources/tui/commands.h"
#include "resources/tui/file_dialog.h"
#include "resources/tui/message_box.h"
#include "tui/dialogs/button.h"
#include "tui/dialogs/label.h"
#include "tui/files/file_views.h"
#include "tui/history/history.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"
#include "tui/text/hot_text.h"
#include "tui/views/dialog_data.h"
#include "tui/views/scroll_bar.h"

using namespace core;

namespace tui {
namespace {

constexpr std::string_view kAllFiles = "*.*";
constexpr int kMaxNameLength = 255;

constexpr TRect kDialogBounds{15, 1, 62, 21};
// This and the following rectangles count from the corner of the dialog, which is 47 wide and 20
// high.
constexpr TRect kLineBounds{3, 3, 31, 4};
constexpr TRect kHistoryBounds{31, 3, 34, 4};
constexpr TRect kFileListBounds{3, 6, 17, 15};
constexpr TRect kDirListBounds{20, 6, 34, 15};
constexpr TRect kFirstButtonBounds{35, 3, 45, 5};
constexpr TRect kPaneBounds{1, 16, 46, 19};
// Buttons are two rows high, so this leaves one row between them.
constexpr int kButtonPitch = 3;

struct ButtonChoice {
    FileDialogOptions needs;
    TextId caption;
    CommandId command;
};

// The order here is the order from top to bottom, and the first button that is inserted becomes
// the default.
constexpr ButtonChoice kButtons[] = {
    {FileDialogOption::OkButton, Text::Ok, Cmd::FileOpen},
    {FileDialogOption::OpenButton, Text::OpenButton, Cmd::FileOpen},
    {FileDialogOption::ReplaceButton, Text::ReplaceButton, Cmd::FileReplace},
    {FileDialogOption::ClearButton, Text::ClearButton, Cmd::FileClear},
    {{}, Text::Cancel, Cmd::Cancel},
    {FileDialogOption::HelpButton, Text::Help, Cmd::Help},
};

bool TakesName(CommandId command) {
    return command == Cmd::Ok || command == Cmd::FileOpen || command == Cmd::FileReplace || command == Cmd::FileClear;
}

void InsertLabel(TGroup& dialog, std::string caption, TView* control) {
    // The label starts one column left of the control and one row above it. For the line at 3,3
    // and a caption of length 5, it reaches from 2,2 to 8,3.
    const TPoint corner = control->origin - TPoint{1, 1};
    const TRect bounds(corner, corner + TPoint{CStrLen(caption) + 1, 1});
    dialog.Insert(std::make_unique<TLabel>(bounds, std::move(caption), control));
}

template <class List>
List* InsertList(TGroup& dialog, const TRect& bounds, TextId caption) {
    // The bar takes the column just right of the list, and is made first because the list is given
    // a pointer to it.
    auto* bar = dialog.Insert(std::make_unique<TScrollBar>(TRect(bounds.b.x, bounds.a.y, bounds.b.x + 1, bounds.b.y)));
    bar->growMode = {};
    List* list = dialog.Insert(std::make_unique<List>(bounds, bar));
    InsertLabel(dialog, GetString(caption), list);
    return list;
}

}  // namespace

std::string ExecFileDialog(std::string_view mask, std::string title, std::string inputLabel, FileDialogOptions options,
                           HistoryId historyId) {
    TFileDialog dialog(mask, std::move(title), std::move(inputLabel), options, historyId);
    // Cancel is not a command that takes a name, so it gives the empty text and leaves the history
    // as it was.
    if (!Application()->IsValidView(dialog) || !TakesName(detail::ExecOnDesktop(dialog))) return {};
    const std::string name = dialog.GetFileName();
    HistoryAdd(historyId, name);
    return name;
}

TFileDialog::TFileDialog(std::string_view mask, std::string dialogTitle, std::string inputLabel,
                         FileDialogOptions dialogOptions, HistoryId historyId)
    : TDialog(kDialogBounds, std::move(dialogTitle)) {
    options.Set(kCentered);
    helpCtx = dialogOptions.Has(FileDialogOption::OpenButton) ? Help::OpenFileDialog : Help::SaveFileDialog;
    // Has to precede the input line, which starts with `wildCard_`, and the reading of the
    // directory.
    SetMask(mask);

    fileNameLine_ = Insert(std::make_unique<TFileInputLine>(kLineBounds, kMaxNameLength));
    fileNameLine_->eventMask.Set(EventKind::Broadcast);
    fileNameLine_->SetName(wildCard_);
    InsertLabel(*this, std::move(inputLabel), fileNameLine_);
    Insert(std::make_unique<THistory>(kHistoryBounds, fileNameLine_, historyId));
    fileList_ = InsertList<TFileList>(*this, kFileListBounds, Text::FilesLabel);
    dirList_ = InsertList<TDirFileList>(*this, kDirListBounds, Text::DirectoriesLabel);
    InsertButtons(dialogOptions);
    Insert(std::make_unique<TFileInfoPane>(kPaneBounds));

    fileNameLine_->Select();
    // Comes after the lists have been inserted, since reading fills them.
    if (!dialogOptions.Has(FileDialogOption::NoLoadDir)) ReadDirectory();
}

TFileDialog::TFileDialog(TStream& stream) : TDialog(stream) {
    const std::string mask = stream.ReadStr();
    // The order of reading follows `Store`. The directory list is not stored as a pointer but
    // looked up among the subviews.
    GetSubViewPtr(stream, fileNameLine_);
    GetSubViewPtr(stream, fileList_);
    dirList_ = Find<TDirFileList>();
    // The other methods use these three without a test, so a stored dialog that lacks one is
    // rejected.
    if (!fileNameLine_ || !fileList_ || !dirList_) stream.Reject();
    if (!stream.Ok()) return;
    SetMask(mask);
    ReadDirectory();
}

void TFileDialog::Store(TStream& stream) const {
    TDialog::Store(stream);
    // The directory is not stored. A loaded dialog therefore starts in the current one, as
    // `SetMask` does for a mask without a directory.
    stream.WriteStr(wildCard_);
    PutSubViewPtr(stream, fileNameLine_);
    PutSubViewPtr(stream, fileList_);
}

void TFileDialog::InsertButtons(FileDialogOptions dialogOptions) {
    TRect bounds = kFirstButtonBounds;
    for (const auto& [needs, caption, command] : kButtons) {
        if (!dialogOptions.Has(needs)) continue;
        // The rectangle still has its first position until a button has been inserted. With
        // `kOpenFileButtons`, Open stands at row 3 as the default, Cancel at 6 and Help at 9.
        const ButtonFlags role = bounds == kFirstButtonBounds ? ButtonFlag::Default : ButtonFlags{};
        Insert(std::make_unique<TButton>(bounds, GetString(caption), command, role));
        bounds.Move(0, kButtonPitch);
    }
}

// A mask may name a directory that is gone or not made yet; the dialog then starts as near to it as it can.
void TFileDialog::SetMask(std::string_view mask) {
    const auto [dir, name, ext] = SplitPath(mask);
    // The separator at the end lets a name be appended directly.
    directory_ = WithSeparator(GetLongName(NearestExistingDir(MatchCase(FExpandEx(dir.empty() ? "." : dir)))));
    wildCard_ = name.empty() && ext.empty() ? std::string(kAllFiles) : name + ext;
}

void TFileDialog::ReadDirectory() { ShowListing(ReadFileEntries(directory_, wildCard_)); }

// The files come last, so that the first of them is the entry that the other views have heard of.
void TFileDialog::ShowListing(FileListing listing) {
    dirList_->SetEntries(std::move(listing.directories));
    fileList_->SetEntries(std::move(listing.files));
}

// Both checks come before the first assignment, so after a failure the directory, the mask and the
// lists still belong together.
bool TFileDialog::ChangeDirectory(const std::string& directory, const std::string& mask) {
    if (!IsDirectory(directory)) return Refuse(Text::InvalidDirectory);
    FileListing listing = ReadFileEntries(directory, mask);
    if (listing.error != DosError::None) return Refuse(Text::UnreadableDirectory);
    directory_ = directory;
    wildCard_ = mask;
    ShowListing(std::move(listing));
    return true;
}

// Gives false, so that a caller can report the reason and fail in one expression.
bool TFileDialog::Refuse(TextId reason) {
    ErrorBoxId(reason);
    fileNameLine_->Select();
    return false;
}

void TFileDialog::AnnounceNewLists() {
    // The files are announced unless there are none or the user is in the directory list; then the
    // directory entry is.
    const bool toFiles = fileList_->Count() > 0 && !dirList_->GetState(State::Selected);
    (toFiles ? fileList_ : dirList_)->AnnounceFocus();
}

std::string TFileDialog::GetFileName() const {
    return CompleteFileName(fileNameLine_->GetText(), directory_, wildCard_);
}

void TFileDialog::GetData(DialogData& data) const { data.AddText(GetFileName()); }

void TFileDialog::SetData(DialogData& data) {
    fileNameLine_->Select();
    fileNameLine_->SetName(data.TakeText());
    if (HasWildcards(fileNameLine_->GetText())) {
        // When the full name is a mask, `Valid` lists its directory and answers false even on
        // success. The line then shows `wildCard_`, which is the new mask after success and the
        // old one after a refusal.
        if (!Valid(Cmd::FileInit)) fileNameLine_->SetName(wildCard_);
    } else if (dirList_->Count() == 0) {
        ReadDirectory();
    }
}

void TFileDialog::HandleEvent(TEvent& event) {
    // Outside the input line, Left and Right move between the views. The keys have to be changed
    // before the base class sees them; in the line they stay cursor keys.
    if (!fileNameLine_->GetState(State::Selected)) {
        if (event.IsKey(Key::Left)) event.keyCode = Key::ShiftTab;
        if (event.IsKey(Key::Right)) event.keyCode = Key::Tab;
    }
    TDialog::HandleEvent(event);
    // The base class goes first, so a command that is handled and cleared there does not end the
    // dialog. When the dialog is not modal, the command stays in the event.
    if (event.what == EventKind::Command && GetState(State::Modal) && TakesName(event.command)) {
        EndModal(event.command);
        ClearEvent(event);
    }
}

bool TFileDialog::Valid(CommandId command) {
    if (!TDialog::Valid(command)) return false;
    // `FileClear` passes without a look at the name. `FileInit`, which `SetData` uses, goes
    // through the checks although it does not end the dialog.
    if (command == Cmd::FileClear || !(TakesName(command) || command == Cmd::FileInit)) return true;

    const std::string path = GetFileName();
    const auto [dir, name, ext] = SplitPath(path);
    const bool isMask = HasWildcards(name + ext);
    if (!isMask && !IsDirectory(path)) {
        // The file need not exist. If the name is bad, the message depends on whether its
        // directory exists.
        return ValidFileName(path) || Refuse(IsDirectory(dir) ? Text::InvalidFileName : Text::InvalidDirectory);
    }

    const bool changed = isMask ? ChangeDirectory(dir, name + ext) : ChangeDirectory(WithSeparator(path), wildCard_);
    if (changed && command != Cmd::FileInit) AnnounceNewLists();
    // False even after a successful change, so that the dialog stays open with the new lists.
    return false;
}

}  // namespace tui
