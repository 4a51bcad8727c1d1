#pragma once

#include <cstdint>
#include <string>

#include "panels/records/file_rec_list.h"
#include "panels/tools/wired.h"

namespace tui {
class TView;
}

namespace panels {

enum class CopySource : std::uint8_t {
    Directory = 0,
    ListCopy = 1,  // a copy, not a move, of a list's entries
    List = 2,
};

struct CopyRequest {
    const TFileRecList& files;
    tui::TView* panel = nullptr;  // where they come from; it is told of each file that is done
    bool move = false;
    CopySource source = CopySource::Directory;
    bool reflect = false;  // the progress bars run from right to left
};

class CopyTool {
public:
    virtual ~CopyTool() = default;

    // Asks for the target, unless `GetCopyPreset` has it, and returns when the job is over.
    virtual void CopyFileCollection(const CopyRequest& request) = 0;
};

// Where a drop sends its files. Whoever drops sets it; whoever copies takes it, and leaves it empty.
struct CopyPreset {
    std::string target;
    bool skipDialog = false;
};
CopyPreset& GetCopyPreset();

// Hands files to the copy tool, with the direction in which they go on the screen.
void CopyFileCollection(const TFileRecList& files, tui::TView* panel, bool move,
                        CopySource source = CopySource::Directory);

}  // namespace panels
