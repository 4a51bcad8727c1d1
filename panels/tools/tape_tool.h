#pragma once

#include <memory>
#include <string_view>

#include "panels/drives/drive.h"
#include "panels/tools/wired.h"

namespace panels {

// Tape catalogues, as a file panel needs them.
class TapeTool {
public:
    virtual ~TapeTool() = default;

    // A drive on "C:\ARVID\TAPE7.AVT", or on a directory in it, "C:\ARVID\TAPE7.AVT:GAMES". Null, without a word, for
    // a file that is no catalogue by its extension; a catalogue that cannot be read is named in a message.
    virtual std::unique_ptr<TDrive> OpenCatalog(std::string_view path, int viewMode) = 0;
};

}  // namespace panels
