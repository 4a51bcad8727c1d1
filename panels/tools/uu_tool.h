#pragma once

#include <string_view>

#include "panels/records/file_rec_list.h"
#include "panels/tools/wired.h"
#include "tui/views/view.h"

namespace panels {

// UU and XX encoding. Both ask where the result is to go.
class UuTool {
public:
    virtual ~UuTool() = default;

    virtual void EncodeUUFiles(std::string_view path) = 0;
    // Each input read is handed back to the panel as done, which takes off its selection.
    virtual void DecodeUUFiles(const TFileRecList& files, tui::TView& panel) = 0;
};

}  // namespace panels
