/*
 * Shows one message for a failed save, picked by the error code; only the full disk's message has
 * the name fitted to 40 columns.
 */
#include "editor/window/write_failure.h"

#include "resources/editor/common.h"
#include "tui/program/message_box.h"
#include "tui/text/format.h"

namespace editor {
namespace {

constexpr int kNameWidth = 40;

}  // namespace

void ShowWriteFailure(std::string_view name, host::DosError error) {
    if (error == host::DosError::DiskFull) {
        tui::ShowError(Text::DiskFullNotWritten, tui::FitName(name, kNameWidth));
    } else {
        tui::FileMessageBox(name);
    }
}

}  // namespace editor
