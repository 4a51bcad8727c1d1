// The stream types of the layers below the shell.

#include "app/main/tool.h"
#include "core/objects/string_collections.h"
#include "tui/colors/color_dialog.h"
#include "tui/dialogs/stream_types.h"
#include "tui/views/stream_types.h"

namespace app_main {

Tool FrameworkTool() {
    return {.registerTypes = [] {
        core::RegisterCollections();
        tui::RegisterViews();
        tui::RegisterDialogs();
        tui::RegisterColorViews();
    }};
}

}  // namespace app_main
