#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/process/job.h"
#include "panels/records/file_rec_list.h"
#include "panels/tools/wired.h"

namespace panels {

enum class UnpackAction : std::uint8_t { Extract, ExtractWithPaths, Test };

struct UnpackRequest {
    std::string archive;
    // Of one directory of the archive, which `GetInnerPath` of their `owner` gives.
    const TFileRecList& entries;
    UnpackAction action = UnpackAction::Extract;
    std::string target;  // an existing directory
    std::string password;
    // The target is a directory of the program's own, which holds nothing of the user's: the archiver unpacks there
    // itself. Elsewhere it unpacks beside the target, and the program puts what it wrote in place afterwards.
    bool direct = false;
};

// What the lists need of the archivers, for their entries that lie inside archives.
class UnpackTool {
public:
    virtual ~UnpackTool() = default;

    // Adds the archiver's steps to the job, each name as an argument or a list line of its own. False, after a
    // message, when the file is no archive that can be unpacked.
    virtual bool AddUnpackSteps(host::Job& job, const UnpackRequest& request) = 0;
};

}  // namespace panels
