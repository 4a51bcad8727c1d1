#pragma once

#include "core/objects/geometry.h"

namespace app {

// Where the last editor window stood, for the next one. The desktop file keeps the bounds.
struct EditorPlace {
    core::TRect bounds;        // empty for nowhere yet
    core::TPoint desktopSize;  // at that time
};

inline EditorPlace& GetEditorPlace() {
    static EditorPlace place;
    return place;
}

}  // namespace app
