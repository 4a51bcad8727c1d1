/*
 * Builds the editor's window around one `TEditor`, either from bounds and a role or from a stream,
 * and keeps the menu, title and stored place in step with it. `Open` makes the window, loads the
 * text and only then sets the title and the option marks; `NewEditorWindow` does this for the
 * shell and applies the details of its request. The menu bar may be missing, so code that uses it
 * checks `menuBar_` first. The editor reports option changes through a callback, which leads back
 * to `ShowOptions`.
 */
#include "editor/edit/editor_window.h"

#include <algorithm>

#include "app/desktop/editor_place.h"
#include "core/objects/registry.h"
#include "core/streams/stream.h"
#include "editor/edit/editor_indicator.h"
#include "editor/edit/key_table.h"
#include "editor/edit/notes_windows.h"
#include "resources/editor/editor.h"
#include "resources/tui/commands.h"
#include "tui/menus/menu_bar.h"
#include "tui/program/application.h"
#include "tui/program/desktop.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"

namespace editor {

using namespace core;
using namespace tui;
using app::EditorOption;

namespace {

// Columns left free at the left of the bottom frame row, before the indicator begins.
constexpr int kGripCells = 2;
constexpr int kMaxTitleLength = 255;

// The items of the options menu that tell whether their option is on.
struct OptionItem {
    CommandId command;
    EditorOption option;
};
// An item added here is marked by `ShowOptions` with no further code, as long as its option is one
// of the text's `options`; `ColumnBlock` is the one that is read from elsewhere.
constexpr OptionItem kOptionItems[] = {
    {Cmd::EditorToggleBackUnindent, EditorOption::BackUnindent},
    {Cmd::EditorToggleBrackets, EditorOption::AutoBrackets},
    {Cmd::EditorToggleAutoIndent, EditorOption::AutoIndent},
    {Cmd::EditorToggleAutoWrap, EditorOption::AutoWrap},
    {Cmd::EditorToggleAutoJustify, EditorOption::AutoJustify},
    {Cmd::EditorToggleBlockKind, EditorOption::ColumnBlock},
    {Cmd::EditorToggleTabsOnSave, EditorOption::TabsOnSave},
    {Cmd::EditorToggleCursorLine, EditorOption::CursorLineColor},
    {Cmd::EditorToggleCursorColumn, EditorOption::CursorColumnMark},
    {Cmd::EditorToggleHighlighting, EditorOption::Highlighting},
    {Cmd::EditorToggleTabsAsBlanks, EditorOption::TabsAsSpaces},
    {Cmd::EditorToggleSmartTab, EditorOption::SmartTab},
};

}  // namespace

// The order matters: the scroll bars must exist before the editor that is given them, and the
// editor before the two indicators that are given it. The frame takes row 0 and the menu row 1, so
// the text starts on row 2: a window of 80 by 25 leaves it 78 columns and 22 rows.
TEditorWindow::TEditorWindow(const TRect& bounds, EditorRole role) : TEditorStyleWindow(bounds, {}, Numbering::None) {
    LoadEditorKeyTable();
    options.Set(Option::Tileable);
    flags.Set(WindowFlag::FullWidth);
    InsertMenuBar();
    auto* hBar = NewEditorScrollBar(BarOption::Horizontal, *this);
    auto* vBar = NewEditorScrollBar(BarOption::Vertical, *this);
    editor_ = Insert(std::make_unique<TEditor>(TRect(1, 2, size.x - 1, size.y - 1), hBar, vBar, role));
    // Ends where the horizontal scroll bar begins, so the two share the bottom row without
    // overlapping.
    indicator_ =
        Insert(std::make_unique<TEditorIndicator>(TRect(kGripCells, size.y - 1, hBar->origin.x, size.y), editor_));
    auto* bookmarks = Insert(std::make_unique<TBookmarkIndicator>(TRect(0, 2, 1, size.y - 1), editor_));
    editor_->indicator = indicator_;
    editor_->bookmarkBar = bookmarks;
    // The callback holds a bare `this`; that holds good because the editor is a subview of this
    // window.
    editor_->optionsChanged = [this] { ShowOptions(); };
    editor_->Select();
}

// The base class reads the subviews, so the pointers to them have to be found again, and the
// callback, being no stored data, set anew. Without an editor among them the stream is rejected
// and `editor_` stays null, which is why `ChangeBounds` and `GetTitle` test it.
TEditorWindow::TEditorWindow(TStream& stream) : TEditorStyleWindow(stream) {
    LoadEditorKeyTable();
    FindParts();
    if (!editor_) {
        stream.Reject();
        return;
    }
    editor_->optionsChanged = [this] { ShowOptions(); };
    // A stored notes or clipboard window never passes through `Open`, so it makes itself known
    // here; otherwise the next request would open a second one.
    if (editor_->Role() != EditorRole::File) AdoptNotesWindow(this, editor_->Role());
}

void TEditorWindow::FindParts() {
    // Subviews count from 1, so the last index is `Count()` itself.
    for (int index = 1; index <= Count(); ++index) {
        TView* view = At(index);
        if (auto* editor = dynamic_cast<TEditor*>(view)) editor_ = editor;
        if (auto* bar = dynamic_cast<TMenuBar*>(view)) menuBar_ = bar;
        if (auto* indicator = dynamic_cast<TEditorIndicator*>(view)) indicator_ = indicator;
    }
}

void TEditorWindow::InsertMenuBar() {
    // When the resource gives no menu bar the window goes on without one and `menuBar_` remains
    // null.
    std::unique_ptr<TMenuBar> bar = LoadResource<TMenuBar>(Dlg::EditorMenu);
    if (!bar) return;
    bar->SetBounds({1, 1, size.x - 1, 2});
    menuBar_ = Insert(std::move(bar));
}

// A failed load returns null and destroys the half-built window with it. The title waits for the
// load, since the editor derives it from its own state.
std::unique_ptr<TEditorWindow> TEditorWindow::Open(const TRect& bounds, EditorRole role, const std::string& path) {
    std::unique_ptr<TEditorWindow> window(new TEditorWindow(bounds, role));
    if (!window->editor_->LoadFile(path)) return nullptr;
    window->title = window->editor_->WindowTitle();
    window->ShowOptions();
    return window;
}

void TEditorWindow::ShowOptions() {
    if (!menuBar_ || !menuBar_->menu) return;
    const std::string on = GetString(Text::EditorTextOn);
    const std::string off = GetString(Text::EditorTextOff);
    for (const OptionItem& item : kOptionItems) {
        TMenuItem* menuItem = FindMenuItem(*menuBar_->menu, item.command);
        if (!menuItem) continue;
        // Whether blocks are columns is kept in a field of the text, not in its option set.
        const bool set = item.option == EditorOption::ColumnBlock ? editor_->Text().columnBlock
                                                                  : editor_->Text().options.Has(item.option);
        menuItem->param = set ? on : off;
    }
}

void TEditorWindow::HandleEvent(TEvent& event) {
    // Run over a modal view, the window ends its own loop; closing then saves as it would on the desktop. The program
    // cannot end while the view below runs, so a quit only closes the window.
    const bool addressed = event.info.Empty() || event.info.View() == this || event.IsCommand(Cmd::Quit);
    if ((event.IsCommand(Cmd::Close) || event.IsCommand(Cmd::Quit)) && GetState(State::Modal) && addressed) {
        // The command is copied before the event is cleared, because the modal loop is to end with
        // that very command, `Close` or `Quit`.
        const CommandId command = event.command;
        ClearEvent(event);
        EndModal(command);
        return;
    }
    // The window list shows the window by its title.
    if (event.IsCommand(Cmd::GetWindowTitle)) return event.Answer(GetTitle(kMaxTitleLength));
    // F9 opens the window's own menu, a tap of Alt the program's.
    if (event.IsCommand(Cmd::Menu) && MenuBar()) {
        ClearEvent(event);
        SendCommand(MenuBar(), Cmd::Menu);
        return;
    }
    if (event.IsCommand(Cmd::MenuAgain) && menuBar_) {
        ClearEvent(event);
        SendCommand(menuBar_, Cmd::Menu);
        return;
    }
    TEditorStyleWindow::HandleEvent(event);
}

void TEditorWindow::ChangeBounds(const TRect& bounds) {
    // The base class goes first so that `size` is already the new one when the menu bar is
    // stretched to it.
    TEditorStyleWindow::ChangeBounds(bounds);
    if (menuBar_) menuBar_->SetBounds({1, 1, size.x - 1, 2});
    // The shell opens the next editor where this one was moved to.
    if (editor_ && editor_->Role() != EditorRole::Jotterix && !GetState(State::Modal) && Desktop()) {
        // The desktop's size is kept with the bounds, because bounds alone could not be fitted to
        // a desktop of another size later.
        app::GetEditorPlace() = {bounds, Desktop()->size};
    }
}

void TEditorWindow::ReloadTexts() {
    if (menuBar_) {
        // The pointer is cleared at once, since `InsertMenuBar` leaves it as it is when no new bar
        // can be loaded. The new bar's items carry no marks for this text yet, so `ShowOptions`
        // must follow.
        menuBar_->Destroy();
        menuBar_ = nullptr;
    }
    InsertMenuBar();
    ShowOptions();
    title = editor_->WindowTitle();
    DrawView();
}

std::string TEditorWindow::GetTitle(int maxSize) const {
    std::string text = editor_ ? editor_->WindowTitle() : title;
    // Cuts bytes from the end: a title of 14 with a `maxSize` of 10 keeps its first 10. A negative
    // `maxSize` gives an empty title instead of a huge size after the cast.
    if (static_cast<int>(text.size()) > maxSize) text.resize(static_cast<std::size_t>(std::max(maxSize, 0)));
    return text;
}

std::unique_ptr<TView> NewEditorWindow(const app::EditRequest& request) {
    std::unique_ptr<TEditorWindow> window = TEditorWindow::Open(request.bounds, EditorRole::File, request.path);
    if (!window) return nullptr;
    TEditor& editor = *window->Editor();
    // Code pages outside 1 to 3 are ignored, and the text keeps the one it has after loading.
    if (request.codePage && *request.codePage >= 1 && *request.codePage <= 3) {
        editor.Text().codePage = static_cast<core::CodePage>(*request.codePage);
    }
    if (request.earlier) editor.TakeEditState(*request.earlier);
    // A copy of something else is edited without a name, so that a save asks where to.
    if (request.unnamed) editor.ForgetFileName();
    return window;
}

void RegisterEditorTypes() {
    RegisterEditorStyleViews();
    RegisterType<TEditorKeyTableLoader>(12335);
    RegisterType<TEditorIndicator>(6341);
    RegisterType<TEditorWindow>(6342);
    RegisterType<TBookmarkIndicator>(6345);
    RegisterType<TEditor>(6346);
}

}  // namespace editor
