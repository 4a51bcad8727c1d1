#pragma once

#include <string_view>

#include "fileops/copy/copy_plan.h"
#include "panels/tools/copy_tool.h"

// The targets of the copy dialog that other tools serve. Each is set through `panels::Wired`.

namespace fileops {

class ArchiveTargetTool {
public:
    virtual ~ArchiveTargetTool() = default;

    // False, without a word, when the text names no place in an archive.
    virtual bool CopyToArchive(std::string_view target, const panels::CopyRequest& request) = 0;
};

class TapeTargetTool {
public:
    virtual ~TapeTargetTool() = default;

    // False, without a word, when the text names no place in a tape catalogue.
    virtual bool CopyToTapeCatalog(std::string_view target, const panels::CopyRequest& request) = 0;
};

class LinkTargetTool {
public:
    virtual ~LinkTargetTool() = default;

    // `dir` is what follows "LINK:". The mask has wildcards or is empty; a plain name stays at the end of `dir`.
    // `mode` is the dialog's choice for targets that exist.
    virtual void CopyFilesOverLink(const panels::CopyRequest& request, std::string_view dir, std::string_view mask,
                                   CopyMode mode) = 0;
};

}  // namespace fileops
