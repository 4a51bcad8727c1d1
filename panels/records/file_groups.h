#pragma once

#include <map>
#include <string>
#include <string_view>

#include "panels/records/file_rec.h"

namespace panels {

// `FileGroup` for many names in a row, which tries the masks only once for each extension.
class FileGroupCache {
public:
    FileGroupCache();

    DisplayGroup GroupOf(std::string_view name, host::FileAttrs attr, bool executable);

private:
    bool masksSpanDots_;  // as "tar.gz" does
    std::map<std::string, DisplayGroup, std::less<>> byExtension_;
};

}  // namespace panels
