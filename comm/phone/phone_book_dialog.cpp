/*
 * Runs the phone book as a modal dialog and passes the number picked there, or one typed directly,
 * to the dialer. One list box shows the groups, the entries of one group, or a flat list of search
 * hits; `group_` and `view_` decide which, and `Show` rebuilds the screen from them. Changes are
 * made in `groups_`, sorted, saved as a whole book and shown again. The letter view puts generated
 * groups in `groups_` and keeps the real book in `savedGroups_` meanwhile, so saving is held back
 * until it ends. Dialling starts only after the dialog is gone.
 */
#include "comm/phone/phone_book_dialog.h"

#include <algorithm>

#include "comm/phone/dialer.h"
#include "comm/phone/phone_book.h"
#include "core/files/text_reader.h"
#include "core/text/letter_case.h"
#include "resources/app/palettes.h"
#include "resources/comm/phone_book.h"
#include "resources/editor/editor.h"
#include "resources/tui/commands.h"
#include "tui/dialogs/button.h"
#include "tui/dialogs/dialog.h"
#include "tui/dialogs/label.h"
#include "tui/dialogs/static_text.h"
#include "tui/events/keyboard.h"
#include "tui/files/file_dialog.h"
#include "tui/lists/list_box.h"
#include "tui/lists/sorted_list_box.h"
#include "tui/program/input_box.h"
#include "tui/program/message_box.h"
#include "tui/program/message_window.h"
#include "tui/program/program.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"
#include "tui/views/command_set.h"
#include "tui/views/scroll_bar.h"

namespace comm {

using namespace core;
using namespace tui;

namespace {

constexpr int kDialogWidth = 72;
constexpr int kDialogHeight = 22;
constexpr int kListRight = 54;
constexpr int kNameColumns = 30;
constexpr int kNumberColumns = 23;
constexpr int kFindRoom = 30;
constexpr HistoryId kImportHistory = 130;

// Pads but does not cut: "Ann" at width 30 gets 27 blanks, while a longer text keeps its full
// length.
std::string Padded(std::string text, std::size_t width) {
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

std::string Upper(std::string text) {
    UpStr(text);
    return text;
}

// `upperText` must already be in upper case, as only the entry's fields are converted here. A
// match anywhere in the name, the number or either note is enough.
bool Contains(const TPhoneEntry& entry, const std::string& upperText) {
    return std::ranges::any_of(
        std::array{&entry.name, &entry.number, &entry.note1, &entry.note2},
        [&](const std::string* field) { return Upper(*field).find(upperText) != std::string::npos; });
}

// The phone book's dialog: the groups, or the entries of one group, with the buttons beside them.
class TPhoneBookDialog : public TDialog {
public:
    TPhoneBookDialog();
    void HandleEvent(TEvent& event) override;

    // False after an unreadable book, and the dialog must then not be run.
    bool Loaded() const { return loaded_; }
    // Set by `DialFocused` just before the dialog ends with Ok. It carries the name and number
    // without the notes.
    std::optional<TPhoneEntry> chosen;

private:
    bool InGroup() const { return group_ >= 0; }
    // Search results take precedence over the open group. Call it only with a view set or inside a
    // group whose `entries` exist, since the group list has no entries to return.
    std::vector<TPhoneEntry>& Entries() { return view_ ? *view_ : *groups_[group_].entries; }
    int Focused() const { return list_->focused; }
    void Show(int focus = 0);
    void ShowInfo();
    // Turns off the buttons that have nothing to do in this view.
    void UpdateCommands() const;
    // In the letter view `groups_` holds the generated groups, and writing them would replace the
    // real book on disk.
    void Save() {
        if (!letterView_) SavePhoneBook(groups_);
    }
    bool CheckPassword(TPhoneGroup& group);

    void OpenOrLeave();
    // Back from a group or a search to the groups shown, which may be those of the letter view.
    void Leave();
    void LeaveLetters();
    void DialFocused();
    void Add();
    void Edit();
    void Delete();
    void Duplicate();
    void Find();
    void ByLetter();
    void Import();

    std::vector<TPhoneGroup> groups_;
    // Index into `groups_`, or -1 for the list of groups. It is tied to the current order and
    // contents of `groups_`, so it must be dropped before that vector is swapped. During a search
    // it remembers the group to return to.
    int group_ = -1;
    // The results of a search, or the book by letters: shown, never saved.
    std::optional<std::vector<TPhoneEntry>> view_;
    // The real book while the letter view is on, and empty otherwise.
    std::optional<std::vector<TPhoneGroup>> savedGroups_;
    bool letterView_ = false;
    bool loaded_ = false;
    // Typing goes to the first name that begins so.
    WithTypeAhead<TListBoxOf<std::string>>* list_ = nullptr;
    TLabel* label_ = nullptr;
    TStaticText* info_ = nullptr;
    TButton* openButton_ = nullptr;
    TButton* backButton_ = nullptr;
};

TPhoneBookDialog::TPhoneBookDialog()
    : TDialog(TRect(0, 0, kDialogWidth, kDialogHeight), GetString(Text::PhoneBookTitle)) {
    options.Set(kCentered);
    helpCtx = Help::PhoneBook;
    auto* bar = Insert(std::make_unique<TScrollBar>(TRect(kListRight, 3, kListRight + 1, 17)));
    list_ = Insert(std::make_unique<WithTypeAhead<TListBoxOf<std::string>>>(
        TRect(2, 3, kListRight, 17), 1, bar, [](const std::string& line) { return line; }));
    label_ = Insert(std::make_unique<TLabel>(TRect(2, 2, kListRight, 3), GetString(Text::GroupsLabel), list_));
    info_ = Insert(std::make_unique<TStaticText>(TRect(2, 18, kListRight, 20), ""));
    const std::array<std::pair<TextId, CommandId>, 9> kButtons{{
        {Text::PhoneBookOpen, Cmd::Ok},
        {Text::PhoneBookAdd, Cmd::PhoneBookAddCommand},
        {Text::PhoneBookEdit, Cmd::PhoneBookEditCommand},
        {Text::PhoneBookDelete, Cmd::PhoneBookDeleteCommand},
        {Text::PhoneBookDuplicate, Cmd::PhoneBookDuplicateCommand},
        {Text::PhoneBookFind, Cmd::PhoneBookFindCommand},
        {Text::PhoneBookByLetter, Cmd::PhoneBookByLetterCommand},
        {Text::PhoneBookImport, Cmd::PhoneBookImportCommand},
        {Text::PhoneBookClose, Cmd::Cancel},
    }};
    // Each button is two rows high: nine of them starting at row 2 end at row 20, inside the
    // dialog's 22 rows.
    int y = 2;
    for (const auto& [caption, command] : kButtons) {
        auto* button = Insert(
            std::make_unique<TButton>(TRect(kListRight + 3, y, kDialogWidth - 2, y + 2), GetString(caption), command,
                                      command == Cmd::Ok ? ButtonFlags{ButtonFlag::Default} : ButtonFlags{}));
        // Kept because Open is hidden inside a group, and the way back is placed on the same
        // bounds.
        if (command == Cmd::Ok) openButton_ = button;
        y += 2;
    }
    // Inside a group, Enter dials, and the place of Open is taken by the way back to the groups.
    backButton_ = Insert(std::make_unique<TButton>(openButton_->GetBounds(), GetString(Text::PhoneBookBack), Cmd::No));
    backButton_->Hide();
    // The controls must exist by now, because `Show` fills them. A missing file goes on as an
    // empty book; an unreadable one leaves `loaded_` false, so the caller does not run the dialog
    // and nothing is saved over the file.
    const BookLoad load = LoadPhoneBook(groups_);
    if (load == BookLoad::Unreadable) {
        ShowError(Text::UnreadablePhoneBook, "QV.PHN");
        return;
    }
    loaded_ = true;
    Show();
    list_->Select();
}

// Redraws everything from `group_` and `view_`, so callers set those first. `focus` is a line
// number and may be out of range.
void TPhoneBookDialog::Show(int focus) {
    std::vector<std::string> lines;
    if (InGroup() || view_) {
        for (const TPhoneEntry& entry : Entries())
            lines.push_back(Padded(entry.name, kNameColumns) + "  " + Padded(entry.number, kNumberColumns));
    } else {
        for (const TPhoneGroup& group : groups_) lines.push_back(Padded(group.name, kNameColumns));
    }
    const int count = static_cast<int>(lines.size());
    list_->NewList(std::move(lines), std::clamp(focus, 0, std::max(count - 1, 0)));
    const bool entries = InGroup() || view_;
    label_->SetText(GetString(entries ? Text::EntriesLabel : Text::GroupsLabel));
    if (backButton_->GetState(State::Visible) != entries) {
        // A button that appears or goes takes the focus with it; it stays on the list.
        backButton_->SetState(State::Visible, entries);
        openButton_->SetState(State::Visible, !entries);
        list_->Select();
    }
    ShowInfo();
}

void TPhoneBookDialog::UpdateCommands() const {
    const bool entries = InGroup() || view_;
    const bool shownOnly = letterView_ || view_;  // the letter view and the results of a search are never saved
    // Stays available inside the letter view, where the same command leads back to the real
    // groups.
    EnableCommands({Cmd::PhoneBookByLetterCommand}, !entries || letterView_);
    EnableCommands({Cmd::PhoneBookImportCommand}, InGroup() && !shownOnly);
    EnableCommands({Cmd::PhoneBookDuplicateCommand}, !shownOnly && !(entries && Focused() == 0));
    EnableCommands({Cmd::PhoneBookAddCommand, Cmd::PhoneBookDeleteCommand, Cmd::PhoneBookEditCommand}, !shownOnly);
}

// Shows the two notes of the focused entry on separate lines, and blank text for the group list.
// It also refreshes the commands, so it must run after each change of focus.
void TPhoneBookDialog::ShowInfo() {
    UpdateCommands();
    std::string text;
    if ((InGroup() || view_) && Focused() < static_cast<int>(Entries().size())) {
        const TPhoneEntry& entry = Entries()[Focused()];
        text = entry.note1.substr(0, TPhoneEntry::kMaxNote) + "\r" + entry.note2.substr(0, TPhoneEntry::kMaxNote);
    }
    info_->SetText(text);
}

// Asks until the password matches or the user cancels, with a fresh form each time. A group
// without a password passes at once, and an unlocked one is not asked about again while its flag
// is kept.
bool TPhoneBookDialog::CheckPassword(TPhoneGroup& group) {
    while (!group.Open()) {
        Dlg::GroupPasswordData data;
        if (ExecResource(Dlg::GroupPassword, data) != Cmd::Ok) return false;
        if (data.password == group.password) group.unlocked = true;
    }
    return true;
}

void TPhoneBookDialog::Leave() {
    // Read before `group_` is cleared, so that the group just left gets the focus.
    const int back = group_;
    view_.reset();
    group_ = -1;
    Show(std::max(back, 0));
}

void TPhoneBookDialog::LeaveLetters() {
    view_.reset();
    group_ = -1;
    // The unlocked flags come back with the book, so groups opened earlier do not ask again.
    if (savedGroups_) groups_ = std::move(*savedGroups_);
    // Moving out of an optional leaves it engaged, so it is emptied explicitly.
    savedGroups_.reset();
    letterView_ = false;
    Show();
}

void TPhoneBookDialog::OpenOrLeave() {
    if (InGroup() || view_) {
        if (Focused() != 0) return DialFocused();
        return Leave();
    }
    if (groups_.empty()) return;
    TPhoneGroup& group = groups_[Focused()];
    if (!CheckPassword(group)) return;
    // Set only after the password is accepted, so a cancelled prompt leaves the group list as it
    // was.
    group_ = Focused();
    if (!group.entries) {
        group.entries = std::vector<TPhoneEntry>{UpEntry()};
        Save();
    } else if (group.entries->empty() || !IsUpEntry(group.entries->front())) {
        group.entries->insert(group.entries->begin(), UpEntry());
    }
    SortEntries(*group.entries);
    Show();
}

// Does nothing in the group list or on "..", so the Space key can call it in any view.
void TPhoneBookDialog::DialFocused() {
    if ((!InGroup() && !view_) || Focused() == 0 || Focused() >= static_cast<int>(Entries().size())) return;
    const TPhoneEntry& entry = Entries()[Focused()];
    chosen = TPhoneEntry{.name = entry.name, .number = entry.number};
    EndModal(Cmd::Ok);
}

void TPhoneBookDialog::Add() {
    if (view_) return;
    if (!InGroup()) {
        Dlg::GroupAddData data;
        if (ExecResource(Dlg::GroupAdd, data) != Cmd::Ok || data.name.empty()) return;
        // The group starts without entries and locked, so one added with a password asks for it at
        // the first opening.
        groups_.push_back({.name = data.name, .note1 = data.note1, .note2 = data.note2, .password = data.password});
        const std::string name = data.name;
        SortGroups(groups_);
        Save();
        // Sorting has moved the new group, so it is looked up by name. With equal names the first
        // one gets the focus.
        const auto at = std::ranges::find_if(groups_, [&](const TPhoneGroup& g) { return g.name == name; });
        return Show(static_cast<int>(at - groups_.begin()));
    }
    Dlg::EntryAddData data;
    // The form comes back until a number is given or the user cancels. `data` lives outside the
    // loop so that the other fields keep what was typed.
    do {
        if (ExecResource(Dlg::EntryAdd, data) != Cmd::Ok) return;
    } while (data.number.empty());
    // This name is reserved for the way back, so the entry is dropped.
    if (data.name == kUpEntryName) return;
    Entries().push_back({.name = data.name, .number = data.number, .note1 = data.note1, .note2 = data.note2});
    SortEntries(Entries());
    Save();
    Show(Focused());
}

void TPhoneBookDialog::Edit() {
    if (view_) return;
    if (!InGroup()) {
        if (groups_.empty()) return;
        TPhoneGroup& group = groups_[Focused()];
        // Asked before the form opens, because the form is filled with the group's current
        // password.
        if (!CheckPassword(group)) return;
        Dlg::GroupAddData data{
            .name = group.name, .password = group.password, .note1 = group.note1, .note2 = group.note2};
        if (ExecResource(Dlg::GroupEdit, data) != Cmd::Ok || data.name.empty()) return;
        group.name = data.name;
        group.note1 = data.note1;
        group.note2 = data.note2;
        if (data.password != group.password) {
            group.password = data.password;
            // Whoever has just set the password need not type it again in this run.
            group.unlocked = true;
        }
        SortGroups(groups_);
        Save();
        return Show(Focused());
    }
    if (Focused() == 0) return;
    TPhoneEntry& entry = Entries()[Focused()];
    Dlg::EntryAddData data{.name = entry.name, .number = entry.number, .note1 = entry.note1, .note2 = entry.note2};
    do {
        if (ExecResource(Dlg::EntryEdit, data) != Cmd::Ok) return;
    } while (data.number.empty());
    if (data.name == kUpEntryName) return;
    // The reference points into the vector, so the entry must be written before sorting moves the
    // elements.
    entry = TPhoneEntry{.name = data.name, .number = data.number, .note1 = data.note1, .note2 = data.note2};
    SortEntries(Entries());
    Save();
    Show(Focused());
}

void TPhoneBookDialog::Delete() {
    if (view_) return;
    if (!InGroup()) {
        if (groups_.empty() || MessageBoxId(Text::DeleteGroupQuestion, {}, kConfirmationBox) != Cmd::Yes) return;
        // The password is asked after the confirmation, and cancelling it keeps the group.
        if (!CheckPassword(groups_[Focused()])) return;
        groups_.erase(groups_.begin() + Focused());
    } else {
        if (Focused() == 0 || MessageBoxId(Text::DeleteEntryQuestion, {}, kConfirmationBox) != Cmd::Yes) return;
        Entries().erase(Entries().begin() + Focused());
    }
    Save();
    Show(Focused());
}

void TPhoneBookDialog::Duplicate() {
    if (view_) return;
    if (!InGroup()) {
        if (groups_.empty() || !CheckPassword(groups_[Focused()])) return;
        const TPhoneGroup& group = groups_[Focused()];
        // Copies the name, notes, password and unlocked flag but not the entries: the copy gets
        // its own list when first opened.
        groups_.push_back({.name = group.name,
                           .note1 = group.note1,
                           .note2 = group.note2,
                           .password = group.password,
                           .unlocked = group.unlocked});
        SortGroups(groups_);
    } else {
        if (Focused() == 0) return;
        // `push_back` copes with an argument from the same vector, even when the vector has to
        // grow.
        Entries().push_back(Entries()[Focused()]);
        SortEntries(Entries());
    }
    Save();
    Show(Focused());
}

// Collects copies of the matching entries into `view_`, ignoring case. From the letter view it
// searches the letter groups.
void TPhoneBookDialog::Find() {
    std::string text;
    if (InputBox(GetString(Text::FindInBookTitle), GetString(Text::FindInBookLabel), text, kFindRoom) != Cmd::Ok ||
        text.empty())
        return;
    const std::string upper = Upper(text);
    std::vector<TPhoneEntry> found{UpEntry()};
    for (const TPhoneGroup& group : groups_) {
        // Groups still locked or not yet opened for the first time give no results.
        if (!group.entries || !group.Open()) continue;
        for (const TPhoneEntry& entry : *group.entries)
            if (!IsUpEntry(entry) && Contains(entry, upper)) found.push_back(entry);
    }
    if (found.size() == 1) return ShowInformation(Text::NothingFound);
    // Leaving the results comes back to the group that had the focus.
    if (!InGroup() && !groups_.empty()) group_ = Focused();
    view_ = std::move(found);
    Show(1);
}

// Switches the letter view on or off. Turning it on regroups copies of the entries by the first
// letter of the name: "anna" and "Alex" both go under "A".
void TPhoneBookDialog::ByLetter() {
    if (letterView_) return LeaveLetters();
    // `group_` is an index into the real book and would point at a wrong group after the swap.
    if (InGroup() || view_) Leave();
    std::vector<TPhoneGroup> letters;
    for (const TPhoneGroup& group : groups_) {
        if (!group.entries || !group.Open()) continue;
        for (const TPhoneEntry& entry : *group.entries) {
            // An entry without a name has no first letter to file it under.
            if (IsUpEntry(entry) || entry.name.empty()) continue;
            const std::string letter(1, UpCase(entry.name.front()));
            auto at = std::ranges::find_if(letters, [&](const TPhoneGroup& g) { return g.name == letter; });
            if (at == letters.end())
                at = letters.insert(letters.end(), {.name = letter, .entries = std::vector<TPhoneEntry>{}});
            at->entries->push_back(entry);
        }
    }
    SortGroups(letters);
    // Puts the real book aside and shows the letter groups in one step. Until `LeaveLetters` moves
    // it back, `savedGroups_` holds the only complete copy in memory.
    savedGroups_ = std::exchange(groups_, std::move(letters));
    letterView_ = true;
    Show();
}

void TPhoneBookDialog::Import() {
    if (!InGroup() || view_) return;
    const std::string name = ExecFileDialog("*.*", GetString(Text::ImportTitle), GetString(Text::FileNameLabel),
                                            kSaveFileButtons, kImportHistory);
    if (name.empty()) return;
    auto reader = TTextReader::Open(name);
    if (!reader) return ShowError(Text::CannotReadText, name);
    int added = 0;
    {
        // The inner block ends the window's lifetime before the count is shown.
        auto window = ShowMessageWindow(GetString(Text::Importing));
        bool first = true;
        std::string line;
        while (reader->ReadLn(line)) {
            if (line.empty()) continue;
            // Only the first line that is not empty can be skipped this way; a later one beginning
            // with '|' goes to the parser like any other.
            const bool skip = first && line.front() == '|';
            first = false;
            if (skip) continue;
            if (auto entry = ParseImportLine(line)) {
                Entries().push_back(std::move(*entry));
                ++added;
            }
        }
    }
    // One sort and one save after the loop serve all the lines added.
    SortEntries(Entries());
    MessageBoxStr("\x03%d" + GetString(Text::Imported), {added}, kInformationBox);
    Save();
    Show(Focused());
}

void TPhoneBookDialog::HandleEvent(TEvent& event) {
    if (event.what == EventKind::MouseDown && event.doubleClick && list_->MouseInView(event.where)) {
        // The click is turned into a key and handled further down: left acts as Enter, right as
        // Space.
        event = TEvent::OfKey(event.buttons.Has(host::MouseButton::Right) ? Key::Space : Key::Enter);
    }
    // The key is consumed in the group list too, where there is nothing to dial.
    if (event.IsKey(Key::Space) && list_->GetState(State::Focused)) {
        DialFocused();
        return ClearEvent(event);
    }
    // Taken before the base dialog sees it, because here No means going back and not an answer
    // that closes the book.
    if ((event.IsKey(Key::CtrlPgUp) || event.IsCommand(Cmd::No)) && (InGroup() || view_)) {
        Leave();
        return ClearEvent(event);
    }
    if (event.IsCommand(Cmd::Ok)) {
        OpenOrLeave();
        return ClearEvent(event);
    }
    // The base class moves the list's focus, so comparing before and after tells whether the notes
    // and commands need refreshing.
    const int focusedBefore = list_->focused;
    TDialog::HandleEvent(event);
    if (list_->focused != focusedBefore) ShowInfo();
    if (event.what != EventKind::Command) return;
    // Checked here as well as through the disabled buttons, so a command arriving another way
    // cannot change a view that is not saved.
    const bool changing = !letterView_ && !view_;
    switch (event.command) {
        case Cmd::PhoneBookAddCommand:
            if (changing) Add();
            break;
        case Cmd::PhoneBookEditCommand:
            if (changing) Edit();
            break;
        case Cmd::PhoneBookDeleteCommand:
            if (changing) Delete();
            break;
        case Cmd::PhoneBookDuplicateCommand:
            if (changing) Duplicate();
            break;
        case Cmd::PhoneBookFindCommand: Find(); break;
        case Cmd::PhoneBookByLetterCommand: ByLetter(); break;
        case Cmd::PhoneBookImportCommand:
            if (changing) Import();
            break;
        // Returns without clearing the event, so commands not handled here stay available to
        // others.
        default: return;
    }
    ClearEvent(event);
}

}  // namespace

void PhoneBookDialog(bool typeNumber) {
    std::optional<TPhoneEntry> toDial;
    if (typeNumber) {
        Dlg::TypeNumberData data;
        if (ExecResource(Dlg::TypeNumber, data) != Cmd::Ok) return;
        // Used only to reject blank input. The number is dialled as typed: "8 095" keeps its
        // space, while a line of spaces ends here.
        std::string bare = data.number;
        std::erase(bare, ' ');
        if (bare.empty()) return;
        toDial = TPhoneEntry{.name = GetString(Text::TypedNumberName) + data.number, .number = data.number};
    } else {
        // The dialog turns commands on and off as its view changes, so the caller's set is kept
        // and restored afterwards.
        const TCommandSet commands = GetCommands();
        {
            TPhoneBookDialog dialog;
            // The choice is copied out while the dialog still exists. Dialling waits until the
            // block has destroyed it and the commands are restored.
            if (dialog.Loaded() && detail::ExecOnDesktop(dialog) == Cmd::Ok) toDial = dialog.chosen;
        }
        SetCommands(commands);
    }
    if (toDial) Dial(toDial->name, toDial->number);
}

}  // namespace comm
