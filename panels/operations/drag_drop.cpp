/*
 * Carries files from one view to another with the mouse. StartDrag chooses the records, DragFiles
 * lets a label follow the mouse and broadcasts the drop to the view found under it, and DropFiles
 * is the receiving side of a panel. The target directory and whether to skip the dialog travel in
 * the shared CopyPreset, which is filled just before the copying call and emptied right after it.
 */
#include "panels/operations/drag_drop.h"

#include "app/settings/confirmations.h"
#include "app/settings/panel_settings.h"
#include "core/files/files.h"
#include "core/files/name_column.h"
#include "core/files/paths.h"
#include "panels/panel/file_panel.h"
#include "panels/selection/selection.h"
#include "panels/tools/copy_tool.h"
#include "resources/app/commands.h"
#include "resources/panels/commands.h"
#include "resources/panels/file_panel.h"
#include "tui/events/keyboard.h"
#include "tui/program/program.h"
#include "tui/resources/strings.h"

namespace panels {

using namespace core;
using namespace tui;

namespace {

constexpr int kTitleWidth = 20;
constexpr Attr kDragAttr = 0x30;

// The label that follows the mouse while files are dragged.
class TDragView : public TView {
public:
    // The two extra columns are for the blanks around the title: "3 files" makes a label 9 wide
    // and 1 high.
    TDragView(TPoint where, std::string_view title)
        : TView({where, where + TPoint{static_cast<int>(title.size()) + 2, 1}}), text_(' ' + std::string(title) + ' ') {
        options.Set(Option::TopSelect);
        state.Set(State::Shadow);
    }

    void Draw() override {
        TDrawBuffer line(kDragAttr);
        line.MoveStr(0, text_, kDragAttr);
        WriteLine(0, line);
    }

private:
    std::string text_;
};

// The records that a drop may not take into one of themselves.
bool DropsIntoItself(const TFileRecList& files, std::string_view target) {
    for (const FileRecPtr& rec : files) {
        // Dropping C:\A on C:\A\B would copy the directory into a part of itself.
        if (rec->IsDirectory() && !rec->IsParent() && IsInside(target, rec->FullName())) return true;
    }
    return false;
}

}  // namespace

void DragFiles(TView& source, const TFileRecList& files, std::string_view title, const TEvent& mouse) {
    TGroup* desktop = Desktop();
    if (!desktop || files.Empty()) return;
    TView* label = desktop->Insert(std::make_unique<TDragView>(desktop->MakeLocal(mouse.where), title));
    // A drag starts on the first move with the button held, and the mouse still leads the label. Esc drops nothing.
    TEvent event = mouse;
    event.what = EventKind::MouseDown;
    const bool dropped = label->DragView(event, Drag::Move, desktop->GetExtent(), label->SizeLimits());
    // The label's top left corner is the drop point. It has to be read before the label is
    // destroyed, and the label has to be gone before the search below, which could otherwise find
    // it instead of the view beneath.
    const TPoint where = label->MakeGlobal({});
    label->Destroy();
    if (!dropped) return;

    // The files stay alive in this list until the drop is done with them.
    const app::DroppedFiles drop{.files = &files, .source = ViewRef<>(&source), .where = where};
    TView* target =
        desktop->FirstThat([&where](TView& view) { return view.GetState(State::Visible) && view.MouseInView(where); });
    if (target) Broadcast(target, Cmd::FilesDropped, EventInfo::Of(drop));
}

void StartDrag(TFilePanel& panel, int index, const TEvent& mouse) {
    const FileRecPtr& rec = panel.files.At(index);
    if (!rec) return;
    TFileRecList files;
    if (rec->selected) {
        files = CollectFiles(panel);
    } else if (!rec->IsParent()) {
        files.Append(rec);
    }
    // The list is empty when the drag began on an unselected parent entry, which cannot be dragged
    // by itself.
    if (files.Empty()) return;
    const std::string title = files.Count() > 1 ? std::to_string(files.Count()) + GetString(Text::SelectedFiles)
                                                : FormatNameColumn(files.At(0)->longName, kTitleWidth);
    DragFiles(panel, files, title, mouse);
}

bool DropFiles(TFilePanel& panel, const app::DroppedFiles& drop) {
    const DriveKind kind = panel.Kind();
    // False leaves the drop untaken. From the own-panel test on, true is returned even where
    // nothing is copied, since the drop was meant for this panel.
    if (kind == DriveKind::FoundFiles || kind == DriveKind::ListFile || kind == DriveKind::ListInArchive) return false;
    if (!panel.MouseInView(drop.where)) return false;
    const auto* files = drop.files.Get<const TFileRecList>();
    if (!files || files->Empty()) return false;
    TView* source = drop.source.Get();

    const TPoint at = panel.MakeLocal(drop.where);
    const int index = panel.IndexAt(at);
    // Header rows stand for no file: with two of them, rows 0 and 1 count as a drop on the panel's
    // directory.
    const FileRecPtr& onto = at.y >= panel.HeaderRows() ? panel.files.At(index) : FileRecPtr();
    const bool ontoDirectory = onto && onto->IsDirectory() && !onto->IsParent();
    // The files already belong to this panel, so there is something to do only if they land on one
    // of its directories.
    if (source == &panel && !ontoDirectory) return true;

    CopyPreset& preset = GetCopyPreset();
    const bool skipDialog = !app::ConfirmOptions().Has(app::ConfirmOption::DragAndDrop);
    // For an archive the source does the copying, with the directory shown in the archive as the
    // target, even if the drop lies on a subdirectory there.
    if (source && kind == DriveKind::Archive) {
        preset = {panel.Drive().GetDirectory(), skipDialog};
        Broadcast(source, Cmd::CopyDroppedFiles, files);
        // Emptied so that a later copy does not inherit this target or skip its dialog.
        preset = {};
        return true;
    }
    // The source is asked first whether it handles the drop itself; if it does, the panel's drive
    // is not involved.
    if (source && Broadcast(source, Cmd::DropFromArchive, EventInfo::Of(drop))) return true;

    const std::string target = ontoDirectory ? MakePath(panel.dirText, onto->longName) : panel.dirText;
    if (DropsIntoItself(*files, target)) return true;
    preset = {target, skipDialog};
    // Shift and Ctrl count as they are held at the drop, not when the drag began.
    panel.Drive().AcceptFiles(*files, source, ShiftHeld() || CtrlHeld());
    preset = {};
    return true;
}

}  // namespace panels
