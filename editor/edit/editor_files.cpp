// Loading and saving the text of an editor view.

#include <algorithm>

#include "app/directories.h"
#include "app/history/histories.h"
#include "app/open/open_file.h"
#include "app/settings/ini_settings.h"
#include "app/settings/system_settings.h"
#include "core/clipboard/clipboard.h"
#include "core/files/file_utils.h"
#include "core/files/name_column.h"
#include "core/files/paths.h"
#include "core/files/text_reader.h"
#include "core/streams/bytes.h"
#include "core/streams/stream.h"
#include "core/text/letter_case.h"
#include "core/time/tick_timer.h"
#include "editor/edit/editor_indicator.h"
#include "editor/edit/editor_view.h"
#include "editor/highlight/definitions.h"
#include "editor/text/macros.h"
#include "editor/text/search_paths.h"
#include "editor/window/write_failure.h"
#include "resources/app/commands.h"
#include "resources/app/palettes.h"
#include "resources/app/window_list.h"
#include "resources/editor/common.h"
#include "resources/editor/editor.h"
#include "resources/panels/drives.h"
#include "resources/tui/commands.h"
#include "resources/tui/message_box.h"
#include "tui/events/keyboard.h"
#include "tui/files/file_dialog.h"
#include "tui/program/application.h"
#include "tui/program/desktop.h"
#include "tui/program/message_box.h"
#include "tui/program/message_window.h"
#include "tui/progress/progress_box.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"
#include "tui/views/group.h"
#include "tui/views/scroll_bar.h"
#include "tui/views/window.h"

namespace editor {

using namespace core;
using namespace tui;

namespace {

constexpr HistoryId kLoadHistory = 114;
constexpr HistoryId kSaveHistory = 115;
constexpr HistoryId kBlockHistory = 116;
constexpr int kOfferedColumns = 20;
constexpr TRect kNameSearchBounds(0, 0, 20, 7);
constexpr std::int64_t kTicksBeforeBox = 2;
constexpr std::int64_t kPollTicks = 3;
constexpr int kNameColumns = 30;

// Two causes have a message of their own, as the user can act on them; every other error gets the
// general one.
void ShowReadFailure(const std::string& path, host::DosError error) {
    const TextId text = error == host::DosError::NameTooLong   ? Text::PathTooLongToOpen
                        : error == host::DosError::OutOfMemory ? Text::TooLargeToEdit
                                                               : Text::CannotReadText;
    MessageBoxId(text, {path}, kErrorBox);
}
// The width is shared by the title word and the file name: with a word of 6 characters the name is
// fitted into 43 columns.
constexpr int kTitleColumns = 49;
constexpr int kJotterixColumns = 37;
constexpr std::string_view kBackupExtension = ".BAK";

// The setting is compared without regard to case, and any word other than the three known ones
// means the DOS code page.
CodePageChoice CodePageSetting() {
    const std::string wanted = UpStrCopy(app::GetEditorSettings().defCodePage);
    if (wanted == "WIN") return CodePageChoice::Windows;
    if (wanted == "KOI") return CodePageChoice::Koi8;
    if (wanted == "AUTO") return CodePageChoice::Guess;
    return CodePageChoice::Dos;
}

// The setting counts the line ends from 0, while LineEndStyle keeps 0 for Undecided, so setting 0
// becomes style 1. The two enumerations must list the styles in the same order.
LineEndStyle DefaultLineEnd() {
    return static_cast<LineEndStyle>(static_cast<int>(app::GetEditorSettings().defaultLineEnd) + 1);
}

// NAME.EXT becomes NAME.BAK beside it.
std::string BackupName(std::string_view path) {
    // A dot counts only behind the last backslash, so "A.B\NOTE" becomes "A.B\NOTE.BAK" and not
    // "A.BAK". Files that differ only in their extension share one backup: NOTE.TXT and NOTE.C
    // both give NOTE.BAK.
    const std::size_t slash = path.find_last_of('\\');
    const std::size_t dot = path.find_last_of('.');
    const std::size_t end =
        dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash) ? dot : path.size();
    return std::string(path.substr(0, end)) + std::string(kBackupExtension);
}

// A copy of the file as it is, with its mode. A backup that cannot be made leaves the file as it was.
void MakeBackupFile(std::string_view path) {
    // The contents are read completely before the backup is opened for replacing. That matters for
    // a file that is itself named .BAK, whose backup name is its own. Each failure just returns,
    // and the save goes on without a backup.
    const auto info = GetFileInfo(path);
    const auto contents = core::LoadFile(path);
    if (!info || !contents) return;
    auto backup = OpenFile(BackupName(path), OpenMode::Replace);
    if (!backup) return;
    if (!(*backup)->WriteAt(0, AsBytes(*contents))) return;
    (void)(*backup)->SetMetadata(*info);
    (void)(*backup)->Close();
}

// The idle work runs, and the next key is taken: Esc asks to stop.
bool EscPressed() {
    // The event is local, so a key other than Esc that is typed meanwhile is lost.
    if (!Application()) return false;
    Application()->Idle();
    TEvent event;
    GetKeyEvent(event);
    return event.IsKey(Key::Esc);
}

// Every view on the desktop is told the directory, not the file; whether it shows that directory
// is left to the view.
void NotifyDirChanged(std::string_view path) {
    if (TDesktop* desktop = Desktop()) {
        const std::string directory = GetDirPart(path);
        desktop->ForEach([&directory](TView& view) { SendCommand(&view, Cmd::DirectoryChanged, directory); });
    }
}

}  // namespace

// Built anew from the role and the file name, so whoever changes the name must set the window's
// title again.
std::string TEditor::WindowTitle() const {
    switch (role_) {
        case EditorRole::Jotterix: return "Jotterix(TM) - " + FormatNameColumn(fileName_, kJotterixColumns);
        case EditorRole::Clipboard: return "Clipboard";
        default: {
            const std::string word = GetString(Text::EditorTitle);
            // The name gets the columns that the title word leaves, but at least one, so a long
            // translated word cannot make the width zero or negative.
            if (fileName_.empty()) return word;
            return word + " - " +
                   FormatNameColumn(fileName_, std::max(1, kTitleColumns - static_cast<int>(word.size())));
        }
    }
}

// Other programs that ask for the lock learn that the file is being edited; the lock binds nobody.
void TEditor::LockFile() {
    // The old lock goes first, so that each early return below also leaves the editor without a
    // lock on a former file.
    lock_.reset();
    if (fileName_.empty() || !app::GetEditorSettings().setupFlags.Has(app::EditorSetupFlag::LockFile)) return;
    // The open file is kept in lock_ to hold the lock. If the file cannot be opened or locked,
    // editing simply goes on without one.
    auto file = OpenFile(fileName_, OpenMode::Read);
    if (file && (*file)->Lock()) lock_ = std::move(*file);
}

// The common end of every successful load, called when the lines are already in text_. The old
// file is unlocked before the name changes and the new one locked after it, and the title is made
// last because it is read from the name.
void TEditor::AfterLoad(const std::string& path) {
    UnlockFile();
    fileName_ = path;
    LockFile();
    delta_ = {};
    selecting_ = false;
    savedOk_ = false;
    if (auto* window = dynamic_cast<TWindow*>(owner)) {
        window->title = WindowTitle();
        window->DrawView();
    }
    // Cleared for every text, so that an unnamed one does not keep the colours and macros of the
    // file shown before.
    highlighting_ = false;
    macros_.clear();
    if (!path.empty()) {
        highlight_ = {};
        HighlightEditorOptions fileOptions;
        // Called back for each macro met while the definitions are read; one that cannot be parsed
        // is left out and the others still load.
        const auto readMacro = [this](const std::string& name, TTextReader& reader) {
            if (std::optional<TEditorMacro> macro = ParseMacro(name, reader)) macros_.push_back(std::move(*macro));
        };
        const bool colours = LoadHighlight(GetFileName(path), highlight_, readMacro, &fileOptions);
        // Both are needed: colours defined for this file name, and highlighting switched on in the
        // settings.
        highlighting_ = colours && app::GetEditorSettings().options.Has(app::EditorOption::Highlighting);
        // Each value that the definitions leave out keeps what the text had; margins they do give
        // are held within the line length.
        if (fileOptions.autoBrackets) text_.options.Set(app::EditorOption::AutoBrackets, *fileOptions.autoBrackets);
        if (fileOptions.autoWrap) text_.options.Set(app::EditorOption::AutoWrap, *fileOptions.autoWrap);
        if (fileOptions.autoJustify) text_.options.Set(app::EditorOption::AutoJustify, *fileOptions.autoJustify);
        if (fileOptions.leftMargin) text_.leftMargin = std::clamp(*fileOptions.leftMargin, 0, kMaxLineLength - 2);
        if (fileOptions.rightMargin) text_.rightMargin = std::clamp(*fileOptions.rightMargin, 1, kMaxLineLength - 1);
        if (fileOptions.paragraphIndent) {
            text_.paragraphIndent = std::clamp(*fileOptions.paragraphIndent, 0, kMaxLineLength - 1);
        }
        // Applies only when the loaded file had no line end of its own; a style found in the file
        // is never replaced. The shift by 1 is the one of DefaultLineEnd.
        if (fileOptions.lineEndStyle && text_.lineEndStyle == LineEndStyle::Undecided) {
            text_.lineEndStyle = static_cast<LineEndStyle>(static_cast<int>(*fileOptions.lineEndStyle) + 1);
        }
    }
    UpdateScrollBars();
}

// The text itself stays. From now on SaveFile asks for a name, and a text of the File role asks on
// closing even when it is unchanged.
void TEditor::ForgetFileName() {
    UnlockFile();
    fileName_.clear();
    if (auto* window = dynamic_cast<TWindow*>(owner)) window->title = WindowTitle();
}

// Replaces the text without asking about changes, so a caller such as AskLoadFile has to ask
// first. On false, the old text, name and lock are untouched, because they change only after the
// whole file has been read.
bool TEditor::LoadFile(const std::string& path) {
    if (role_ == EditorRole::Clipboard) {
        TLineList lines;
        // The clipboard has no file: its lines come from the clipboard stream, and the path is
        // ignored.
        for (std::string& line : ClipboardStreamToLines()) lines.Append({std::move(line), false});
        text_.SetLines(std::move(lines));
        text_.lineEndStyle = LineEndStyle::Undecided;
        AfterLoad({});
        return true;
    }
    if (path.empty()) {
        text_.SetLines({});
        text_.lineEndStyle = LineEndStyle::Undecided;
        AfterLoad({});
        return true;
    }
    const app::EditorSettings& settings = app::GetEditorSettings();
    const bool expand = text_.options.Has(app::EditorOption::TabsAsSpaces);
    // A tab size of 0 leaves the tabs in the text. The pieces of a cut line are marked as such
    // only when a save is to join them again.
    const TextLoadOptions options{.tabSize = expand ? text_.rules.tabSize : 0,
                                  .keepCutPieces = settings.recombineLongLines};
    // A long load shows that it reads, and Esc gives it up; the text that was there stays.
    std::unique_ptr<TMessageWindow> message = Desktop() ? NewMessageWindow(GetString(Text::ReadingFile)) : nullptr;
    TTickTimer poll = NewTimer(kPollTicks);
    // Called many times during the read, but the keyboard and the idle work get a turn only once
    // the timer has run out. False ends the load as Cancelled.
    const LoadProgress progress = [&](std::int64_t, std::int64_t) {
        if (!TimerExpired(poll)) return true;
        poll = NewTimer(kPollTicks);
        UpdateMessageWindow(message.get());
        return !EscPressed();
    };
    TLoadResult loaded = LoadTextFile(path, options, CodePageSetting(), progress);
    // The window must go before the cases below, which may put up an error box or redraw the
    // editor.
    message.reset();
    switch (loaded.end) {
        case LoadEnd::Loaded:
            text_.SetLines(std::move(loaded.text.lines));
            text_.codePage = loaded.text.codePage;
            // A file without any line end takes the default, as a new one does.
            text_.lineEndStyle = loaded.text.lineEnd;
            break;
        // A name without a file is no error: it opens as an empty text under that name, and the
        // file comes into being with the first save.
        case LoadEnd::NewFile:
            text_.SetLines({});
            text_.codePage = CodePage::Dos;
            text_.lineEndStyle = LineEndStyle::Undecided;
            break;
        case LoadEnd::Cancelled: return false;
        case LoadEnd::Failed: ShowReadFailure(path, loaded.error); return false;
    }
    AfterLoad(path);
    return true;
}

// A read-only file is made writable for the save, and read-only again afterwards, whatever the save's outcome.
bool TEditor::WriteTo(const TEditorText& text, const std::string& path, bool append) {
    // A file that does not exist yet has no attributes and counts as writable.
    const auto attributes = GetFileAttr(path);
    const bool readOnly = attributes && attributes->Has(FileAttr::ReadOnly);
    if (readOnly) {
        FileAttrs writable = *attributes;
        writable.Set(FileAttr::ReadOnly, false);
        // If the flag cannot be cleared nothing is written, and the caller sees the same false as
        // for a failed write.
        if (!SetFileAttr(path, writable)) {
            FileMessageBox(path);
            return false;
        }
    }
    const bool written = WriteLines(text, path, append);
    // The attributes read at the start are put back as a whole. This happens before the result is
    // returned, so a failed write does not leave the file writable.
    if (readOnly) (void)SetFileAttr(path, *attributes);
    return written;
}

// The line end is settled in text_ itself, so the choice lasts: later saves write the same style
// even if the default setting changes.
bool TEditor::WriteContents(const std::string& path, bool append) {
    if (text_.lineEndStyle == LineEndStyle::Undecided) text_.lineEndStyle = DefaultLineEnd();
    return WriteTo(text_, path, append);
}

// Takes the text as a parameter because WriteBlockFile writes a text of its own through here, not
// text_.
bool TEditor::WriteLines(const TEditorText& text, const std::string& path, bool append) {
    const app::EditorSettings& settings = app::GetEditorSettings();
    const TextSaveOptions options{.lineEnd = text.lineEndStyle,
                                  .compressTabs = text.options.Has(app::EditorOption::TabsOnSave),
                                  .tabSize = text.rules.tabSize,
                                  .recombineLongLines = settings.recombineLongLines};
    const host::Status status =
        append ? AppendTextFile(path, text.Lines(), options) : WriteTextFile(path, text.Lines(), options);
    // Sent even when the write failed, since a part of the file may be on the disk by then.
    NotifyDirChanged(path);
    if (!status) {
        ShowWriteFailure(path, status.Error());
        return false;
    }
    return true;
}

// False means that the text is not saved, be it by an error or by the user's choice; AskToClose
// then keeps the window open.
bool TEditor::SaveFile() {
    if (role_ == EditorRole::Clipboard) {
        ClipLines lines;
        for (std::int32_t index = 0; index < text_.LineCount(); ++index) {
            // A line typed on past the last column is one line of the clip.
            if (text_.ContinuesAbove(index)) {
                lines.back() += text_.GetLine(index);
            } else {
                lines.push_back(text_.GetLine(index));
            }
        }
        // Both forms of the clipboard are replaced together. LoadFile reads the stream, so
        // updating only the lines would bring the old text back the next time.
        ClipboardLines() = lines;
        ReplaceClipboardStream(lines);
        // A paste reads the outside clipboard first, which would otherwise give back the text before the changes.
        if (app::GetSystemSettings().flags.Has(app::SystemFlag::OutsideClipboard)) CopyClipboardToWindows();
        text_.MarkSaved();
        savedOk_ = true;
        return true;
    }
    if (fileName_.empty()) return SaveFileAs();
    // The question is asked here, because WriteTo later lifts the read-only flag without one.
    const auto attributes = GetFileAttr(fileName_);
    if (attributes && attributes->Has(FileAttr::ReadOnly) &&
        MessageBoxId(Text::AskWriteReadOnly, {FormatNameColumn(fileName_, kNameColumns)},
                     {BoxKind::Confirmation, kOkCancel}) != Cmd::Ok) {
        return false;
    }
    // Must run before the write, while the disk still holds the old contents.
    if (app::GetEditorSettings().setupFlags.Has(app::EditorSetupFlag::MakeBackup)) MakeBackupFile(fileName_);
    // The editor's own lock is given up for the write and taken again whatever the outcome, so a
    // failed save leaves the file locked as before.
    UnlockFile();
    const bool written = WriteContents(fileName_, false);
    LockFile();
    if (!written) return false;
    text_.MarkSaved();
    savedOk_ = true;
    if (owner) owner->DrawView();
    // The program's own QV.INI takes effect at once.
    if (IsSameFile(fileName_, app::GetIniFileName())) {
        app::ReloadIni();
        if (Application()) SendCommand(Application(), Cmd::SettingsChanged);
    }
    return true;
}

bool TEditor::SaveFileAs() {
    // Saves under a name that the user picks. The text takes that name only when it replaces the
    // file or creates it, and only in the File role.
    std::string proposed = GetFileName(fileName_);
    const std::string chosen = ExecFileDialog(proposed.empty() ? "*.*" : proposed, GetString(Text::SaveAsTitle),
                                              GetString(Text::SaveNameLabel), kSaveFileButtons, kSaveHistory);
    if (chosen.empty()) return false;
    const std::string path = FExpandEx(chosen);
    bool append = false;
    if (FileExists(path)) {
        // The box has three answers: Yes replaces the file, Ok appends to it, and Cancel gives up
        // the save.
        const CommandId answer = MessageBoxId(Text::AskReplaceFile, {FormatNameColumn(path, kNameColumns)},
                                              {BoxKind::Confirmation, kYesAppendCancel});
        if (answer == Cmd::Cancel) return false;
        append = answer == Cmd::Ok;
        // A second question, since agreeing to replace or extend a file does not yet mean agreeing
        // to write one that is read-only.
        const auto attributes = GetFileAttr(path);
        if (attributes && attributes->Has(FileAttr::ReadOnly) &&
            MessageBoxId(Text::AskWriteReadOnly, {FormatNameColumn(path, kNameColumns)},
                         {BoxKind::Confirmation, kOkCancel}) != Cmd::Ok) {
            return false;
        }
    }
    if (!WriteContents(path, append)) return false;
    // The text was added to another file, which it is not: it keeps its own name, or none.
    if (role_ == EditorRole::File && !append) {
        fileName_ = path;
        // LockFile drops the lock on the former file itself, so the name can be changed first.
        LockFile();
        if (auto* window = dynamic_cast<TWindow*>(owner)) window->title = WindowTitle();
    }
    // After an append the text still counts as changed, because the file under its own name does
    // not hold the changes.
    if (!append) text_.MarkSaved();
    if (owner) owner->DrawView();
    return true;
}

// Inserts a whole file at the cursor. The file passes through a text of its own, so nothing in
// text_ changes before the file has been read.
void TEditor::ReadBlockFile() {
    const std::string chosen = ExecFileDialog("*.*", GetString(Text::ReadBlockTitle), GetString(Text::ReadBlockLabel),
                                              kOpenFileButtons, kBlockHistory);
    if (chosen.empty()) return;
    const std::string path = FExpandEx(chosen);
    const bool expand = text_.options.Has(app::EditorOption::TabsAsSpaces);
    TLoadResult loaded = LoadTextFile(
        path, {.tabSize = expand ? text_.rules.tabSize : 0, .keepCutPieces = text_.rules.recombineLongLines},
        CodePageSetting());
    if (loaded.end != LoadEnd::Loaded) {
        // A cancelled load needs no message. A name without a file does get one here, unlike in
        // LoadFile, as there is nothing to insert.
        if (loaded.end != LoadEnd::Cancelled) ShowReadFailure(path, loaded.error);
        return;
    }
    // The lines come in the code page of their own file; the text keeps its own, and its line ends.
    TEditorText reader;
    // Set before any line is taken, since GetLine gives the lines according to the reader's code
    // page.
    reader.codePage = loaded.text.codePage;
    reader.SetLines(std::move(loaded.text.lines));
    // Each line of the file is one of the block, however long; the text holds it in pieces again.
    std::vector<std::string> lines;
    for (std::int32_t index = 0; index < reader.LineCount(); ++index) {
        if (reader.ContinuesAbove(index)) {
            lines.back() += reader.GetLine(index);
        } else {
            lines.push_back(reader.GetLine(index));
        }
    }
    // The file goes in as whole lines, so column mode is switched off, both in the working flag
    // and in the options that mirror it.
    text_.columnBlock = false;
    text_.options.Set(app::EditorOption::ColumnBlock, false);
    text_.ResetBlockOnMove();
    Refuse(text_.InsertLines(lines));
}

// Writes the marked block as a text of its own, so that neither the name nor the saved state of
// text_ changes. All questions come before the block is built.
void TEditor::WriteBlockFile() {
    if (!text_.BlockShown()) return;
    const std::string chosen = ExecFileDialog("*.*", GetString(Text::WriteBlockTitle), GetString(Text::FileNameLabel),
                                              kSaveFileButtons, kBlockHistory);
    if (chosen.empty()) return;
    const std::string path = FExpandEx(chosen);
    bool append = false;
    if (FileExists(path)) {
        const CommandId answer = MessageBoxId(Text::AskReplaceFile, {FormatNameColumn(path, kNameColumns)},
                                              {BoxKind::Confirmation, kYesAppendCancel});
        if (answer == Cmd::Cancel) return;
        append = answer == Cmd::Ok;
        const auto attributes = GetFileAttr(path);
        if (attributes && attributes->Has(FileAttr::ReadOnly) &&
            MessageBoxId(Text::AskWriteReadOnly, {FormatNameColumn(path, kNameColumns)},
                         {BoxKind::Confirmation, kOkCancel}) != Cmd::Ok) {
            return;
        }
    }
    // The block carries the code page, options and rules of text_, as WriteLines takes the tab
    // handling from the text that it is given.
    TEditorText block;
    block.codePage = text_.codePage;
    TLineList lines;
    // Each line is converted back for the file here, and marked as not continuing the one above,
    // so every line of the block ends with a line end.
    for (const std::string& line : text_.GetBlockLines()) lines.Append({text_.ConvertLine(line, false), false});
    block.SetLines(std::move(lines));
    // The default is used for the block alone; text_ stays Undecided until it is saved itself.
    block.lineEndStyle = text_.lineEndStyle == LineEndStyle::Undecided ? DefaultLineEnd() : text_.lineEndStyle;
    block.options = text_.options;
    block.rules = text_.rules;
    // The result is not needed: a failure has already been shown, and no state here depends on it.
    WriteTo(block, path, append);
}

// The lines are fetched by counting up from the first id to the last, both included, so these ids
// must stay consecutive in the resources.
std::vector<std::string> SearchPathsDefaultText() {
    std::vector<std::string> lines;
    for (int line = 0; line <= Text::SearchPathsLine950 - Text::SearchPathsLine926; ++line) {
        lines.push_back(GetString(Text::SearchPathsLine926 + line));
    }
    return lines;
}

// Looks for a file named at the cursor and opens the first one found. If there is none, the user
// may edit the search paths or open the name as it is.
void TEditor::OpenNameUnderCursor() {
    const std::string pathsFile = MatchCase(app::StartDirectory() + "QV.SPF");
    // Noted before the search, which can create the paths file; the comparison afterwards tells
    // whether this command made it.
    const bool hadPathsFile = FileExists(pathsFile);
    const std::vector<std::string> defaultText = SearchPathsDefaultText();
    const std::string ownExt = ExtractExt(fileName_);
    const std::vector<std::string> candidates = NameCandidates(text_.GetLine(text_.Cursor().y), text_.Cursor().x);
    // A search through a whole tree can take long: it shows a box, whose Esc or Stop ends the command.
    TProgressBox box(kNameSearchBounds);
    box.SetLine(0, GetString(Text::Working));
    box.OpenAfter(kTicksBeforeBox);
    bool cancelled = false;
    // A cancel stays in force: once it is set, the box is not asked again and every later call
    // says stop.
    const SearchGoesOn goOn = [&] {
        cancelled = cancelled || box.CheckCancel();
        return !cancelled;
    };
    std::string found;
    for (const std::string& candidate : candidates) {
        if (candidate.empty()) continue;
        // From the most exact form to the loosest. In a text named MAIN.INC, the name unit.pas is
        // tried as unit.pas, then as unit, then as unit.INC. An own extension of "." means that
        // the file has none, and nothing is added.
        const std::string forms[] = {candidate, GetFileName(candidate), StripExt(candidate),
                                     StripExt(candidate) + (ownExt == "." ? "" : ownExt)};
        for (const std::string& form : forms) {
            found = FindInSearchPaths(form, pathsFile, defaultText, goOn);
            if (!found.empty() || cancelled) break;
        }
        // Leaves the outer loop too, so a hit for an earlier candidate is not overwritten by a
        // later one.
        if (!found.empty() || cancelled) break;
    }
    box.Hide();
    if (cancelled) return;
    if (!hadPathsFile && FileExists(pathsFile)) {
        NotifyDirChanged(pathsFile);
        MessageBoxId(Text::SearchPathsMade, {}, kInformationBox);
    }
    if (!found.empty()) {
        app::OpenBuiltInEditor(found);
        return;
    }
    // The last candidate is the one to offer, so the list must hold at least one entry, even if it
    // is empty text.
    std::string offered = candidates.back();
    if (offered.empty()) return;
    if (offered.find('.') == std::string::npos && ownExt != ".") offered += ownExt;
    // Only the name shown is shortened to 20 columns; the full one is kept in offered for opening.
    Dlg::NameNotFoundData data{.name = FormatNameColumn(offered, kOfferedColumns)};
    const CommandId answer = LoadedDialog(Dlg::NameNotFound).Exec(data);
    // Yes opens the search paths for editing, No the offered name, and any other answer neither.
    if (answer == Cmd::Yes) app::OpenBuiltInEditor(pathsFile);
    if (answer == Cmd::No) app::OpenBuiltInEditor(FExpandEx(offered));
}

// The changes are dealt with before the file is chosen. A save that fails or is cancelled ends the
// command, so the old text is not replaced while it is unsaved.
void TEditor::AskLoadFile() {
    if (text_.Modified()) {
        const CommandId answer = MessageBoxId(Text::AskSaveNamedText, {FormatNameColumn(fileName_, kNameColumns)},
                                              {BoxKind::Confirmation, kYesNoCancel});
        if (answer == Cmd::Cancel) return;
        if (answer == Cmd::Yes && !(fileName_.empty() ? SaveFileAs() : SaveFile())) return;
    }
    const std::string chosen = ExecFileDialog("*.*", GetString(Text::LoadTextTitle), GetString(Text::OpenNameLabel),
                                              kOpenFileButtons, kLoadHistory);
    if (chosen.empty()) return;
    // The block marks places in the old text, so it is cleared, but only after a successful load;
    // otherwise the old text and its block are still there.
    if (LoadFile(FExpandEx(chosen))) {
        text_.block = {};
        text_.blockVisible = false;
    }
    DrawView();
}

// Reads the fields in exactly the order and widths in which Store writes them, so the two must
// change together. Only the state is read here; Awaken loads the text and applies it.
TEditor::TEditor(TStream& stream) : TView(stream) {
    GetPeerViewPtr(stream, hScrollBar_);
    GetPeerViewPtr(stream, vScrollBar_);
    GetPeerViewPtr(stream, indicator);
    GetPeerViewPtr(stream, bookmarkBar);
    fileName_ = stream.ReadStr();
    const auto role = stream.Read<std::uint8_t>();
    // Tested before the cast, so role_ never holds a value outside the enumeration.
    if (role > static_cast<std::uint8_t>(EditorRole::Clipboard)) {
        stream.Reject();
        return;
    }
    role_ = static_cast<EditorRole>(role);
    // Held aside, because there are no lines yet in which a cursor, block or bookmark could be
    // placed.
    app::EditorState& state = storedState_;
    for (TPoint& mark : state.bookmarks) mark = stream.ReadPoint();
    state.leftMargin = stream.Read<std::int16_t>();
    state.rightMargin = stream.Read<std::int16_t>();
    state.paragraphIndent = stream.Read<std::int16_t>();
    state.options = stream.Read<host::Flags<app::EditorOption>>();
    state.codePage = stream.Read<std::uint8_t>();
    storedLineEnd_ = stream.Read<std::uint8_t>();
    state.delta = stream.ReadPoint();
    state.cursor = stream.ReadPoint();
    state.insertMode = stream.Read<bool>();
    const auto drawingMode = stream.Read<std::int16_t>();
    state.block = stream.ReadRect();
    state.blockVisible = stream.Read<bool>();
    // These numbers become enumeration values, here or in Awaken, so a stream with one out of
    // range is rejected.
    if (state.codePage < 1 || state.codePage > 3 || storedLineEnd_ > static_cast<std::uint8_t>(LineEndStyle::LfCr) ||
        drawingMode < 0 || drawingMode > static_cast<std::int16_t>(LineDrawMode::Double)) {
        stream.Reject();
    }
    drawing_.mode = static_cast<LineDrawMode>(drawingMode);
    text_.rules = EditingRules::FromSettings(app::GetEditorSettings());
}

// The lines are not stored, only the name and the state around them; changes that were not saved
// are therefore not in the stream.
void TEditor::Store(TStream& stream) const {
    TView::Store(stream);
    PutPeerViewPtr(stream, hScrollBar_);
    PutPeerViewPtr(stream, vScrollBar_);
    PutPeerViewPtr(stream, indicator);
    PutPeerViewPtr(stream, bookmarkBar);
    stream.WriteStr(fileName_);
    stream.Write<std::uint8_t>(static_cast<std::uint8_t>(role_));
    const app::EditorState state = EditState();
    for (const TPoint& mark : state.bookmarks) stream.WritePoint(mark);
    stream.Write<std::int16_t>(static_cast<std::int16_t>(state.leftMargin));
    stream.Write<std::int16_t>(static_cast<std::int16_t>(state.rightMargin));
    stream.Write<std::int16_t>(static_cast<std::int16_t>(state.paragraphIndent));
    stream.Write(state.options);
    stream.Write<std::uint8_t>(state.codePage);
    // Written separately, as the state has no field for the line end; 0 records that it was still
    // undecided.
    stream.Write<std::uint8_t>(static_cast<std::uint8_t>(text_.lineEndStyle));
    stream.WritePoint(state.delta);
    stream.WritePoint(state.cursor);
    stream.Write(state.insertMode);
    stream.Write<std::int16_t>(static_cast<std::int16_t>(drawing_.mode));
    stream.WriteRect(state.block);
    stream.Write(state.blockVisible);
}

// The text is read again; the place, the code page and the line ends come back as they were.
void TEditor::Awaken() {
    // A file that can no longer be read clears loadOk_, which Valid reports when it is asked with
    // kNoCommand.
    if (!LoadFile(role_ == EditorRole::Clipboard ? std::string() : fileName_)) {
        loadOk_ = false;
        return;
    }
    // Set after the load, which picks a code page and line end of its own and would overwrite
    // them. A stored 0 leaves the line end as the load found it.
    text_.codePage = static_cast<CodePage>(storedState_.codePage);
    if (storedLineEnd_ != 0) text_.lineEndStyle = static_cast<LineEndStyle>(storedLineEnd_);
    TakeEditState(storedState_);
}

// Takes a snapshot for the stream and the edit history; TakeEditState is its reverse, and a field
// added to one belongs in the other.
app::EditorState TEditor::EditState() const {
    app::EditorState state{.cursor = text_.Cursor(),
                           .delta = delta_,
                           .block = text_.block,
                           .blockVisible = text_.blockVisible,
                           .insertMode = text_.insertMode,
                           .options = text_.options,
                           .leftMargin = text_.leftMargin,
                           .rightMargin = text_.rightMargin,
                           .paragraphIndent = text_.paragraphIndent,
                           .codePage = static_cast<std::uint8_t>(text_.codePage)};
    // Column mode and highlighting live in members of their own, so their options are brought up
    // to date in the copy.
    state.options.Set(app::EditorOption::ColumnBlock, text_.columnBlock);
    state.options.Set(app::EditorOption::Highlighting, highlighting_);
    // Bookmark 0 of the state is marks[1] of the text, and so on; marks[0] is not part of the
    // state.
    for (int mark = 0; mark < app::kBookmarkCount; ++mark) {
        state.bookmarks[static_cast<std::size_t>(mark)] = text_.marks[static_cast<std::size_t>(mark + 1)];
    }
    return state;
}

// Needs the text to be loaded already, since the cursor is set in it and highlighting_ must tell
// whether colours were found.
void TEditor::TakeEditState(const app::EditorState& state) {
    for (int mark = 0; mark < app::kBookmarkCount; ++mark) {
        text_.marks[static_cast<std::size_t>(mark + 1)] = state.bookmarks[static_cast<std::size_t>(mark)];
    }
    // A value outside 1 to 3 is ignored, and the code page that the load chose stays.
    if (state.codePage >= 1 && state.codePage <= 3) text_.codePage = static_cast<CodePage>(state.codePage);
    text_.options = state.options;
    text_.columnBlock = state.options.Has(app::EditorOption::ColumnBlock);
    // The state can switch highlighting off but not on: without definitions from the load there is
    // nothing to colour with.
    highlighting_ = highlighting_ && state.options.Has(app::EditorOption::Highlighting);
    // The numbers may come from a stream or a history, so they are brought into range before the
    // editor works with them.
    text_.leftMargin = std::clamp(state.leftMargin, 0, kMaxLineLength - 1);
    text_.rightMargin = std::clamp(state.rightMargin, 1, kMaxLineLength - 1);
    text_.paragraphIndent = std::clamp(state.paragraphIndent, 0, kMaxLineLength - 1);
    text_.SetCursor(state.cursor);
    delta_ = {std::max(0, state.delta.x), std::max(0, state.delta.y)};
    text_.block = state.block;
    text_.blockVisible = state.blockVisible;
    text_.insertMode = state.insertMode;
    UpdateScrollBars();
}

// With kNoCommand it tells whether the editor could be set up. Only Close and Quit lead to the
// question about changes; other commands are always allowed.
bool TEditor::Valid(CommandId command) {
    if (command == kNoCommand) return loadOk_;
    if (command != Cmd::Close && command != Cmd::Quit) return true;
    if (!AskToClose()) return false;
    // Recorded only once the closing is agreed. The desktop's size goes with the window's bounds,
    // which mean little without it.
    if (role_ != EditorRole::Clipboard && !fileName_.empty() && owner && Desktop()) {
        app::AddEditHistory(fileName_, {owner->GetBounds(), Desktop()->size}, EditState());
    }
    return true;
}

// True means that the text may go: it is saved, unchanged or given up. False keeps the window
// open.
bool TEditor::AskToClose() {
    // A text that never had a name asks even without changes, but only in the File role.
    const bool unnamed = fileName_.empty() && role_ == EditorRole::File;
    if (!text_.Modified() && !unnamed) return true;
    // The notes pad and the clipboard save without a question. A notes pad that cannot be written asks, as any text
    // does, so that the user may still give up the changes: else neither it nor the program could ever be closed.
    if (role_ != EditorRole::File && SaveFile()) return true;
    const CommandId answer = unnamed ? MessageBoxId(Text::AskSaveChanges, {}, {BoxKind::Confirmation, kYesNoCancel})
                                     : MessageBoxId(Text::AskSaveNamedText, {FormatNameColumn(fileName_, kNameColumns)},
                                                    {BoxKind::Confirmation, kYesNoCancel});
    if (answer == Cmd::Cancel) return false;
    if (answer == Cmd::No) {
        text_.SetModified(false);  // given up: the next question would be the same
        return true;
    }
    // A save that fails, or a cancelled name dialog, returns false, so the window stays with the
    // text in it.
    return unnamed ? SaveFileAs() : SaveFile();
}

}  // namespace editor
