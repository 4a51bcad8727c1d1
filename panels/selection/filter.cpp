#include "panels/selection/filter.h"

#include "app/dialog_list.h"
#include "core/files/name_column.h"
#include "panels/drives/list_drive.h"
#include "panels/panel/file_panel.h"
#include "panels/selection/filter_mask.h"
#include "resources/panels/selection.h"
#include "resources/tui/commands.h"
#include "tui/dialogs/control.h"
#include "tui/lists/list_box.h"
#include "tui/resources/dialogs.h"

namespace panels {
namespace {

using namespace core;
using namespace tui;

constexpr int kColumns = 3;
constexpr char kMark = '\xFB';  // the check mark of code page 866
// What a column holds besides the mask: the marker's cell, the check mark and the divider, and the marker that
// closes the focused item where markers show.
constexpr int kEdges = 3;
constexpr int kEdgesWithMarkers = 4;

// The extensions, in three columns, each of which can be marked.
class TExtFilterList : public TListBoxOf<FilterItem> {
public:
    TExtFilterList(const TRect& bounds, TScrollBar* bar)
        : TListBoxOf(bounds, kColumns, bar, [this](const FilterItem& item) { return ItemText(item); }) {}

    bool IsSelected(int item) const override { return item < Count() && Items()[item].marked; }

    void HandleEvent(TEvent& event) override {
        if (event.what == EventKind::MouseDown && event.buttons.Has(host::MouseButton::Right)) {
            TListBoxOf::HandleEvent(event);
            Toggle();
            return;
        }
        if (event.IsKey(Key::Space) || event.IsKey(Key::Ins)) {
            Toggle();
            event = TEvent::OfKey(Key::Down);
        } else if (const char key = event.what == EventKind::KeyDown ? event.CharCode() : '\0';
                   key == '*' || key == '+' || key == '-') {
            Edit([key](std::vector<FilterItem>& items) {
                for (FilterItem& item : items) item.marked = key == '*' ? !item.marked : key == '+';
            });
            ClearEvent(event);
            return;
        }
        TListBoxOf::HandleEvent(event);
    }

private:
    // A mask too long for its column shows where it was cut, so that it cannot be taken for another.
    std::string ItemText(const FilterItem& item) const {
        const int room = ColumnWidth() - (ShowMarkers() ? kEdgesWithMarkers : kEdges);
        const bool fits = static_cast<int>(item.mask.size()) <= room;
        return (item.marked ? std::string(1, kMark) : std::string(" ")) +
               (fits ? item.mask : FormatNameColumn(item.mask, room));
    }

    void Toggle() {
        if (FilterItem* item = FocusedItem()) {
            item->marked = !item->marked;
            DrawView();
        }
    }
};

// Reads the directory with all its files. Nothing when there are none, or not all could be read.
std::vector<FilterItem> ReadExtensions(TFilePanel& panel) {
    TDrive& drive = panel.Drive();
    auto* list = typeid(drive) == typeid(TListDrive) ? static_cast<TListDrive*>(&drive) : nullptr;
    const bool trimmable = list && list->trimmable;
    if (list) list->trimmable = false;
    const DirectoryContents contents = drive.ReadDirectory(panel.sortMode, panel.panelOptions, kAllFiles);
    if (list) list->trimmable = trimmable;
    if (drive.incomplete) return {};
    return ExtensionItems(contents.files, drive.displayFlags.Has(DisplayFlag::LongName));
}

// The answer of one round of the dialog; empty when it is closed.
std::string AskExtensions(TFilePanel& panel, int& focused) {
    std::vector<FilterItem> items = ReadExtensions(panel);
    if (items.empty()) return {};
    auto dialog = LoadDialog(Dlg::Filter);
    if (!dialog) return {};
    auto* list = app::InsertList<TExtFilterList>(*dialog, Dlg::FilterData::kExtensions);
    list->NewList(std::move(items), focused);
    const CommandId answer = dialog.Exec();
    if (answer != Cmd::Ok && answer != Cmd::No) return {};
    focused = list->focused;
    return FilterAnswer(list->Items(), list->focused, answer == Cmd::No);
}

}  // namespace

void EditFilter(TFilePanel& panel) {
    int focused = 0;
    for (std::string answer; !(answer = AskExtensions(panel, focused)).empty();) {
        panel.fileMask = CombineFilter(panel.fileMask, answer);
        panel.Reread();
        panel.DrawAll();
        if (panel.Drive().incomplete) break;
    }
}

}  // namespace panels
