#pragma once

#include <string_view>

#include "app/desktop/trash_can.h"
#include "panels/records/file_rec_list.h"
#include "tui/events/event.h"

// Dragging files with the mouse. The `files` of an `app::DroppedFiles` are read by `Get<const TFileRecList>()`.

namespace panels {

class TFilePanel;

// Drags the selected records if the one at the index is among them, else that one alone.
void StartDrag(TFilePanel& panel, int index, const tui::TEvent& mouse);
// Moves a label with the mouse until its button is released, and drops the files on the view that lies there.
void DragFiles(tui::TView& source, const TFileRecList& files, std::string_view title, const tui::TEvent& mouse);

// Takes files that were dropped on the panel, if the point is the panel's and its drive takes any. True if so.
bool DropFiles(TFilePanel& panel, const app::DroppedFiles& drop);

}  // namespace panels
