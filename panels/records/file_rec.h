#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host/clock.h"
#include "host/files/listing.h"

namespace core {
class TStream;
}

namespace panels {

// A path that many records have in common.
using SharedPath = std::shared_ptr<const std::string>;
inline SharedPath SharePath(std::string_view path) { return std::make_shared<const std::string>(path); }

// What gives an entry its colour. The groups of `app::FileTypeGroup` are 3 to 13.
enum class DisplayGroup : std::uint8_t {
    None = 0,
    Directory = 1,
    Executable = 2,
    Archive = 3,
    Parent = 14,
};

// The local time of a file's last change. Such values order as the moments do.
struct TFileRecTime {
    std::uint16_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;

    static TFileRecTime FromUnix(std::int64_t seconds);
    // 0, which stands for no time, gives 1980-01-01 01:01:01.
    static TFileRecTime FromPacked(std::uint32_t packed);
    // For display: within 1980 to 2107.
    host::CalendarTime Clamped() const;
    // False for the time that stands for none.
    bool Known() const;

    auto operator<=>(const TFileRecTime&) const = default;
};

struct TDescriptionRef {
    SharedPath fileName;  // null for an entry of a tape catalogue
    std::string text;
    std::int64_t lineNo = 0;  // or the entry's position in a tape catalogue
};

// "name    ext": eight characters, a blank or the mark of a hidden or system entry, and three more.
using NameField = std::array<char, 12>;

// One entry of a directory, an archive or a list. A panel may hold a million of them, so it is kept small.
struct TFileRec {
    std::int64_t size = 0;
    std::int64_t altSize = 0;  // an archive's packed size; otherwise the size again
    SharedPath owner;          // the directory that it lives in; "C:\a.zip:\dir" for an archived entry of a list
    std::unique_ptr<TDescriptionRef> description;
    std::string longName;   // the real name; change it with `SetName`
    NameField shortName{};  // for display and sort order only: it names no file
    TFileRecTime time;
    host::FileAttrs attr;
    DisplayGroup group = DisplayGroup::None;
    host::FileKind kind = host::FileKind::Regular;
    bool selected : 1 = false;
    bool sizeCounted : 1 = false;   // a directory whose `size` is that of its tree
    bool executable : 1 = false;    // by the host's execute bit
    bool hasShortName : 1 = false;  // its drive knows real 8.3 names, and ignores case

    // A link to a directory counts, since Enter enters it. A walk descends only where `IsSubdirectory`.
    bool IsDirectory() const { return attr.Has(host::FileAttr::Directory); }
    bool IsSubdirectory() const { return kind == host::FileKind::Directory && !IsParent(); }
    bool IsParent() const { return group == DisplayGroup::Parent; }

    std::string_view Directory() const { return owner ? *owner : std::string_view(); }
    std::string FullName() const;
    // The 8.3 field as it is shown. A host drive's field is the long name cut to 8.3 and folded for the sort order;
    // the shown one keeps the letters as they are, since `File` and `file` are two files there.
    NameField ShownShortField() const;
    // The shown 8.3 field as name, dot and extension.
    std::string ShortName() const;
    std::string_view DescriptionText() const { return description ? description->text : std::string_view(); }

    // Sets the 8.3 field and the group too, so the attributes come first. `realShortName` is empty on a host drive.
    void SetName(std::string_view name, std::string_view realShortName = {});
    void SetName(std::string_view name, std::string_view realShortName, DisplayGroup knownGroup);
};

// Records are shared between a panel's list and the lists that are handed to a job.
using FileRecPtr = std::shared_ptr<TFileRec>;

DisplayGroup FileGroup(std::string_view name, host::FileAttrs attr, bool executable = false);
std::uint32_t PackFileRecTime(const TFileRec& rec);

// `shortName` is empty where a file has only one name. For a whole directory `FileRecFactory` is quicker.
FileRecPtr NewFileRecFromSearch(std::string_view longName, std::string_view shortName, std::int64_t size,
                                std::uint32_t packedTime, host::FileAttrs attr, SharedPath owner);
FileRecPtr NewFileRecFromSearch(const host::DirEntry& entry, SharedPath owner);
FileRecPtr NewParentRec(SharedPath owner);
// Looks the exact name up. A file that is not there still gives a record, with only its name and directory.
FileRecPtr NewFileRecByName(std::string_view path);
// The same entry for another list: not selected, and without its description.
FileRecPtr CloneFileRec(const TFileRec& rec, SharedPath owner);

// Takes size, time and attributes from the disk again; false when the file is gone.
bool RefreshFileRec(TFileRec& rec);

// The stored form has room for a name of 254 characters and a directory of 255; ask before writing a record.
bool FitsStoredForm(const TFileRec& rec);
void StoreFileRec(core::TStream& stream, const TFileRec& rec, bool withOwner);
// Null when the stream fails. A record stored without its directory has no `owner`.
FileRecPtr LoadFileRec(core::TStream& stream);

}  // namespace panels
