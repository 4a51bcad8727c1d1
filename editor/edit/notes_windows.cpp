/*
 * Opens the notes pad and the clipboard as windows of which there is one each, remembered in two
 * shared references. A request first looks for the window that is there and shows it again, else
 * opens a new one. Both ways depend on whether a modal view is running: if so, the window runs
 * modally in front of it, otherwise it lives on the desktop. The notes pad also gets a separator
 * line with date and time each time it is opened, when the settings ask for it.
 */
#include "editor/edit/notes_windows.h"

#include <algorithm>

#include "app/directories.h"
#include "app/history/histories.h"
#include "app/open/open_file.h"
#include "app/settings/system_settings.h"
#include "core/clipboard/clipboard.h"
#include "core/time/date_text.h"
#include "editor/edit/editor_window.h"
#include "host/environment.h"
#include "resources/app/commands.h"
#include "resources/editor/common.h"
#include "resources/editor/editor.h"
#include "tui/files/file_dialog.h"
#include "tui/program/application.h"
#include "tui/program/desktop.h"
#include "tui/resources/strings.h"
#include "tui/views/group.h"
#include "tui/views/view_ref.h"

namespace editor {

using namespace core;
using namespace tui;

namespace {

constexpr HistoryId kEditHistory = 114;
constexpr int kDesktopMargin = 2;
constexpr std::size_t kLeadChars = 6;
constexpr std::size_t kTrailChars = 36;
// An earlier separator is known by its first 7 characters and by characters 29 to 65.
constexpr std::size_t kHeadLength = 7;
// Counted from 0. With a stamp of 19 characters the separator has 6 + 2 + 19 + 2 + 36 = 65, and
// the part from 28 on is the ">" and the 36 trailing characters. The stamp itself lies outside
// both compared parts, so separators of different times are alike.
constexpr std::size_t kTailStart = 28;
constexpr std::size_t kTailLength = 37;

ViewRef<TEditorWindow>& JotterixWindow() {
    static ViewRef<TEditorWindow> window;
    return window;
}

ViewRef<TEditorWindow>& ClipboardWindow() {
    static ViewRef<TEditorWindow> window;
    return window;
}

bool SameForm(std::string_view line, std::string_view separator) {
    // Anything under 65 characters is never taken for a separator; the check also keeps `substr`
    // within the line.
    if (line.size() < kTailStart + kTailLength || separator.size() < kTailStart + kTailLength) return false;
    return line.substr(0, kHeadLength) == separator.substr(0, kHeadLength) &&
           line.substr(kTailStart, kTailLength) == separator.substr(kTailStart, kTailLength);
}

// Whether a dialog or another modal view has the events to itself, so that a window on the desktop would get none.
bool MustRunModally() { return TheTopView() != nullptr; }

// A window of the desktop runs in front of the modal view, then goes back to the desktop behind it.
void RunOverModalView(TEditorWindow& window) {
    TDesktop* desktop = Desktop();
    TView* noted = TheTopView();
    if (!desktop || window.owner != desktop) return;
    // `Delete` hands over ownership, so `taken` keeps the window alive while it runs modally, and
    // `Insert` gives it back to the desktop with its text and state.
    std::unique_ptr<TView> taken = desktop->Delete(&window);
    desktop->ExecView(*taken);
    desktop->Insert(std::move(taken));
    if (noted && noted->owner == desktop) {
        // The window has just been inserted anew, so the view that was on top before has to be
        // brought to the front and selected again.
        noted->MakeFirst();
        noted->Select();
    }
}

// Whether the modal view is the window's own, such as its menu: the window is in front already.
bool RunsInside(const TView* view, const TEditorWindow& window) {
    while (view && view != &window) view = view->owner;
    // The walk up the owners stops at the window or runs out at null; a view that is the window
    // itself counts as inside.
    return view != nullptr;
}

void Show(TEditorWindow* window) {
    if (!window) return;
    if (!MustRunModally()) return window->Select();
    // Run over its own menu, the window would take the events that the menu waits for, and neither could close.
    if (!RunsInside(TheTopView(), *window)) RunOverModalView(*window);
}

// A new window runs modally over the modal view and is gone afterwards; else it joins the desktop.
void Place(std::unique_ptr<TEditorWindow> window, ViewRef<TEditorWindow>& reference) {
    if (!MustRunModally()) {
        reference = ViewRef<TEditorWindow>(Application()->InsertWindow(std::move(window)));
        return;
    }
    // The reference is set before `ExecView`, which returns only when the window closes, so that a
    // request made meanwhile finds the window running. `window` still owns it and destroys it on
    // return.
    reference = ViewRef<TEditorWindow>(window.get());
    Desktop()->ExecView(*window);
}

// Lets a request for a window that is already running modally end without doing anything.
bool RunsModally(const TEditorWindow* window) { return window && window->GetState(State::Modal); }

}  // namespace

// Takes in windows read from a stream, which do not come through `Place`. Any role but `Jotterix`
// is filed as the clipboard, so a file's window must not be passed.
void AdoptNotesWindow(TEditorWindow* window, EditorRole role) {
    (role == EditorRole::Jotterix ? JotterixWindow() : ClipboardWindow()) = ViewRef<TEditorWindow>(window);
}

std::string JotterixFileName() {
    std::string directory = host::GetEnv("JOTTERIX");
    // Blanks go from the whole value, so one made of blanks alone counts as unset. `D:\NOTES`
    // gives `D:\NOTES\Jotterix.QV`; the start directory gets no backslash added here and has to
    // bring its own.
    std::erase(directory, ' ');
    if (directory.empty()) return app::StartDirectory() + "Jotterix.QV";
    if (directory.back() != '\\') directory += '\\';
    return directory + "Jotterix.QV";
}

void InsertJotterixDate(TEditorText& text, const std::string& dateAndTime) {
    const app::EditorSettings& settings = app::GetEditorSettings();
    std::int32_t last = text.LineCount() - 1;
    if (settings.jotterixInsertDate) {
        const char c = settings.jotterixLineChar;
        const std::string separator =
            std::string(kLeadChars, c) + "< " + dateAndTime + " >" + std::string(kTrailChars, c);
        const std::int32_t cursorLine = text.Cursor().y;
        if (last >= 1 && SameForm(text.GetLine(last - 1), separator) && text.GetLine(last).empty() &&
            !(cursorLine > last - 1 && !text.GetLine(cursorLine).empty())) {
            // The last visit left a separator with nothing written under it, so both lines go and
            // a fresh stamp takes their place. Otherwise each opening would add another unused
            // separator.
            text.ReplaceLines(last - 1, 2, {});
            last = text.LineCount() - 1;
        }
        std::vector<std::string> added;
        const std::string lastLine = text.GetLine(last);
        // A blank line sets the separator off from earlier notes: a text ending in "abc" goes on
        // with an empty line, the separator and an empty line to write on. A text whose last line
        // is empty already needs no further one.
        if (!lastLine.empty() && !SameForm(lastLine, separator)) added.emplace_back();
        added.push_back(separator);
        added.emplace_back();
        // An empty text is a single empty line; it is replaced, so that the separator becomes the
        // first line.
        if (text.LineCount() == 1 && lastLine.empty()) {
            text.ReplaceLines(0, 1, added);
        } else {
            // Replacing no lines just behind the last one appends.
            text.ReplaceLines(last + 1, 0, added);
        }
    } else if (!text.GetLine(last).empty()) {
        // With the date switched off, the text still gets an empty last line for the cursor.
        text.ReplaceLines(last + 1, 0, {std::string()});
    }
    text.SetCursor({0, text.LineCount() - 1});
}

void OpenJotterixWindow() {
    TDesktop* desktop = Desktop();
    if (!desktop || !Application()) return;
    const std::string stamp = CurrentDateStr() + " " + CurrentTimeStr();
    if (RunsModally(JotterixWindow().Get())) return;
    if (TEditorWindow* window = JotterixWindow().Get()) {
        // The window is there already, so only the new stamp is added, and the scroll bars and
        // view are brought up to date before it is shown.
        InsertJotterixDate(window->Editor()->Text(), stamp);
        window->Editor()->UpdateScrollBars();
        window->Editor()->DrawView();
        Show(window);
        return;
    }
    TRect bounds = desktop->GetExtent();
    bounds.Grow(-kDesktopMargin, -kDesktopMargin);
    std::unique_ptr<TEditorWindow> window = TEditorWindow::Open(bounds, EditorRole::Jotterix, JotterixFileName());
    if (!window) return;
    TEditor& editor = *window->Editor();
    if (const app::EditHistoryEntry* entry = app::FindEditHistory(editor.FileName())) {
        // The stored bounds belong to a desktop of the stored size and are fitted to the present
        // one. Taking up the earlier state comes before the date is inserted, so that the cursor
        // ends on the new last line and not at its old place.
        window->Locate(FitBoundsToDesktop(entry->place.bounds, entry->place.desktopSize));
        editor.TakeEditState(entry->state);
    }
    InsertJotterixDate(editor.Text(), stamp);
    editor.SetDelta({0, std::max(0, editor.Text().Cursor().y - editor.size.y / 2)});
    editor.UpdateScrollBars();
    Place(std::move(window), JotterixWindow());
}

void OpenClipboardWindow() {
    // Done before either early return, so a clipboard window that is already open gets the outside
    // text too.
    if (app::GetSystemSettings().flags.Has(app::SystemFlag::OutsideClipboard)) PasteFromWindows(true);
    if (RunsModally(ClipboardWindow().Get())) return;
    if (TEditorWindow* window = ClipboardWindow().Get()) return Show(window);
    TDesktop* desktop = Desktop();
    if (!desktop || !Application()) return;
    std::unique_ptr<TEditorWindow> window = TEditorWindow::Open(desktop->GetExtent(), EditorRole::Clipboard, {});
    if (window) Place(std::move(window), ClipboardWindow());
}

void PromptEditFile() {
    const std::string chosen = ExecFileDialog("*.*", GetString(Text::PromptEditTitle), GetString(Text::OpenNameLabel),
                                              kOpenFileButtons, kEditHistory);
    // An empty name means that no file was chosen, and nothing is opened.
    if (!chosen.empty()) app::OpenBuiltInEditor(chosen);
}

}  // namespace editor
