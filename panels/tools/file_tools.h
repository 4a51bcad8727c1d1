#pragma once

#include <string_view>

#include "panels/records/file_rec_list.h"
#include "panels/tools/wired.h"

namespace tui {
class TView;
}

// The tools that a panel hands its files to. Each asks its own questions, and tells `panel` of the files that are done.

namespace panels {

class FileListTool {
public:
    virtual ~FileListTool() = default;

    virtual void MakeFileList(tui::TView& panel, const TFileRecList& files) = 0;
};

class PrintTool {
public:
    virtual ~PrintTool() = default;

    virtual void PrintSelectedFiles(const TFileRecList& files, tui::TView& panel) = 0;
};

class SplitTool {
public:
    virtual ~SplitTool() = default;

    virtual void SplitOrJoinFile(std::string_view path) = 0;
};

class PackTool {
public:
    virtual ~PackTool() = default;

    // `archiveName` is a proposal, without an extension.
    virtual void RunArchiverOnFiles(std::string_view archiveName, const TFileRecList& files, tui::TView& panel) = 0;
};

}  // namespace panels
