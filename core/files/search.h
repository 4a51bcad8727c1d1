#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/files/files.h"

namespace core {

// What a search admits besides plain files.
constexpr FileAttrs kAnyFile{FileAttr::ReadOnly, FileAttr::Hidden, FileAttr::System, FileAttr::Archive};
constexpr FileAttrs kAnyEntry = kAnyFile | FileAttr::Directory;

// A search of one directory, and the entry that it has reached. It holds nothing open, so it needs no closing, and the
// directory may be changed meanwhile. To read a whole directory, `ListDirectory` is simpler.
class LongSearchRec {
public:
    std::string longName;
    std::string name;  // the 8.3 name, else the first 12 characters of the long one: for display only
    FileAttrs attr;
    FileKind kind = FileKind::Regular;
    std::uint32_t time = 0;  // packed
    std::int64_t size = 0;

private:
    friend host::Status FindFirstEx(std::string_view path, FileAttrs admitted, LongSearchRec& search);
    friend host::Status FindNextEx(LongSearchRec& search);

    host::Listing listing_;
    std::size_t next_ = 0;
    std::string mask_;
    FileAttrs admitted_;
};

// The last name of the path is either exact, or a mask with "*" and "?" that ignores case. Hidden and system entries
// and directories are found only when admitted. Both answer `NoMoreFiles` when a mask matches nothing more.
//
//     for (auto found = FindFirstEx(mask, kAnyFile, search); found; found = FindNextEx(search)) ...
host::Status FindFirstEx(std::string_view path, FileAttrs admitted, LongSearchRec& search);
host::Status FindNextEx(LongSearchRec& search);

}  // namespace core
