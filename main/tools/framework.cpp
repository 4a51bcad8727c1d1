// The stream types of the layers below the shell.

#include "core/objects/string_collections.h"
#include "main/tool.h"
#include "tui/colors/color_dialog.h"
#include "tui/dialogs/stream_types.h"
#include "tui/views/stream_types.h"

namespace korvalith {

Tool FrameworkTool() {
    return {.registerTypes = [] {
        core::RegisterCollections();
        tui::RegisterViews();
        tui::RegisterDialogs();
        tui::RegisterColorViews();
    }};
}

}  // namespace korvalith
