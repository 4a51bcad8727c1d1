#pragma once

namespace panels {

// The tool that answers one of this folder's interfaces. The application sets it; while it is null, the feature is
// absent.
//
//     if (auto* tool = Wired<EraseTool>()) tool->EraseFileCollection(files);
template <class Interface>
Interface*& Wired() {
    static Interface* tool = nullptr;
    return tool;
}

}  // namespace panels
