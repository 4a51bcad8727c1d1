/*
 * Builds, refreshes, copies and stores the records of directory entries. Records made from a
 * search result, a directory entry or a path get their attributes first and their name last,
 * because `SetName` works out the 8.3 field and the group from the attributes and the execute bit.
 * Times are kept as local calendar fields and packed only on demand. `StoreFileRec` and
 * `LoadFileRec` must agree field for field, since the stream is read back purely by position.
 */
#include "panels/records/file_rec.h"

#include <algorithm>

#include "core/files/files.h"
#include "core/files/name_column.h"
#include "core/files/paths.h"
#include "core/streams/stream.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"
#include "core/time/dates.h"
#include "panels/records/file_groups.h"

namespace panels {
namespace {

using namespace core;

constexpr std::string_view kParentName = "..";
constexpr std::size_t kStemLength = 8;
constexpr std::size_t kExtLength = 3;
// Shares the stored 16-bit word with the attributes, which `LoadFileRec` takes from the low byte
// alone.
constexpr std::uint16_t kSizeCountedBit = 0x8000;

constexpr TFileRecTime kNoTime{1980, 1, 1, 1, 1, 1};
constexpr TFileRecTime kFirstShown{1980, 1, 1, 0, 0, 0};
constexpr TFileRecTime kLastShown{2107, 12, 31, 23, 59, 59};
// Both bounds lie a day inside the UTC years 1 to 9999, so that the shift to local time cannot
// leave those years.
constexpr std::int64_t kStartOfYear1 = -62'135'510'400;
constexpr std::int64_t kEndOfYear9999 = 253'402'214'399;

TFileRecTime FromCalendar(const host::CalendarTime& time) {
    const auto byte = [](int value) { return static_cast<std::uint8_t>(value); };
    return {static_cast<std::uint16_t>(time.year),
            byte(time.month),
            byte(time.day),
            byte(time.hour),
            byte(time.minute),
            byte(time.second)};
}

char FieldMark(FileAttrs attr) {
    const NameSeparator separator = SeparatorFor(attr);
    return separator == NameSeparator::Dot ? ' ' : SeparatorChar(separator);
}

// Without `letters`, the name's own case is kept.
NameField MakeNameField(std::string_view name, FileAttrs attr, const XlatTable* letters) {
    // The parent has no extension: its last dot, at 1, would else leave "." as the stem. A leading
    // dot starts none either, so ".profile" fills the stem whole.
    const std::size_t dot = name == kParentName ? name.npos : name.rfind('.');
    const bool hasExtension = dot != name.npos && dot > 0;

    NameField field;
    field.fill(' ');
    const auto put = [&](std::string_view text, std::size_t at) {
        for (char c : text) field[at++] = letters ? static_cast<char>((*letters)[static_cast<std::uint8_t>(c)]) : c;
    };
    // "readme.text" gives "readme" and two blanks, then the mark or a blank, then "tex".
    put(name.substr(0, hasExtension ? std::min(dot, kStemLength) : kStemLength), 0);
    if (hasExtension) put(name.substr(dot + 1, kExtLength), kStemLength + 1);
    field[kStemLength] = FieldMark(attr);
    if (letters && attr.Has(FileAttr::System)) field.front() = UpCase(field.front());
    return field;
}

NameField MakeNameField(std::string_view name, FileAttrs attr) {
    return MakeNameField(name, attr, attr.Has(FileAttr::Directory) ? &UpCaseTable() : &LowCaseTable());
}

std::string FieldName(const NameField& field) {
    const std::string_view text(field.data(), field.size());
    const std::string stem = TrimRightCopy(text.substr(0, kStemLength));
    const std::string extension = TrimRightCopy(text.substr(kStemLength + 1));
    return extension.empty() ? stem : stem + '.' + extension;
}

std::string_view AsView(const NameField& field) { return {field.data(), field.size()}; }

void TakeInfo(TFileRec& rec, const FileInfo& info) {
    rec.size = rec.altSize = info.size;
    rec.time = TFileRecTime::FromUnix(info.modified.seconds);
    rec.attr = info.attr;
    rec.kind = info.kind;
    rec.executable = info.executable;
    // The size is now the entry's own again, no longer that of a counted tree.
    rec.sizeCounted = false;
}

}  // namespace

TFileRecTime TFileRecTime::FromUnix(std::int64_t seconds) {
    return FromCalendar(host::ToLocalTime(std::clamp(seconds, kStartOfYear1, kEndOfYear9999)));
}

TFileRecTime TFileRecTime::FromPacked(std::uint32_t packed) {
    return packed == 0 ? kNoTime : FromCalendar(UnpackTime(packed));
}

host::CalendarTime TFileRecTime::Clamped() const {
    // Compares the time as a whole, year first, so 2110-03-05 becomes 2107-12-31 23:59:59 and
    // keeps no part of its own.
    const TFileRecTime shown = std::clamp(*this, kFirstShown, kLastShown);
    return {shown.year, shown.month, shown.day, shown.hour, shown.minute, shown.second};
}

// Two values stand for none: the one made from a packed 0, and the all-zero default of a record
// whose file was not found.
bool TFileRecTime::Known() const { return *this != kNoTime && *this != TFileRecTime{}; }

std::string TFileRec::FullName() const { return MakePath(Directory(), longName); }

NameField TFileRec::ShownShortField() const {
    return hasShortName ? shortName : MakeNameField(longName, attr, nullptr);
}

std::string TFileRec::ShortName() const { return FieldName(ShownShortField()); }

void TFileRec::SetName(std::string_view name, std::string_view realShortName) {
    SetName(name, realShortName, FileGroup(name, attr, executable));
}

void TFileRec::SetName(std::string_view name, std::string_view realShortName, DisplayGroup knownGroup) {
    hasShortName = !realShortName.empty();
    shortName = MakeNameField(hasShortName ? realShortName : name, attr);
    group = knownGroup;
    // Comes last, and through a copy, because `name` may be a view of `longName` itself, as in
    // `RefreshFileRec`.
    longName = std::string(name);
}

std::uint32_t PackFileRecTime(const TFileRec& rec) { return PackTime(rec.time.Clamped()); }

FileRecPtr NewFileRecFromSearch(std::string_view longName, std::string_view shortName, std::int64_t size,
                                std::uint32_t packedTime, FileAttrs attr, SharedPath owner) {
    auto rec = std::make_shared<TFileRec>();
    rec->size = rec->altSize = size;
    rec->owner = std::move(owner);
    rec->time = TFileRecTime::FromPacked(packedTime);
    rec->attr = attr;
    rec->kind = rec->IsDirectory() ? FileKind::Directory : FileKind::Regular;
    rec->SetName(GetFileName(longName), shortName);
    return rec;
}

FileRecPtr NewFileRecFromSearch(const DirEntry& entry, SharedPath owner) {
    auto rec = std::make_shared<TFileRec>();
    TakeInfo(*rec, {.kind = entry.kind,
                    .attr = entry.attr,
                    .executable = entry.executable,
                    .size = entry.size,
                    .modified = {entry.modified}});
    rec->owner = std::move(owner);
    rec->SetName(entry.name, entry.shortName);
    return rec;
}

FileRecPtr NewParentRec(SharedPath owner) {
    // The packed time 0 becomes the time that stands for none, and the name ".." makes the group
    // `Parent`.
    return NewFileRecFromSearch(kParentName, {}, 0, 0, FileAttr::Directory, std::move(owner));
}

FileRecPtr NewFileRecByName(std::string_view path) {
    const std::string full = GetLongName(WithoutSeparator(FExpandEx(path)));
    const std::string name = GetFileName(full);
    const std::string shortName = GetFileName(GetShortName(full));

    auto rec = std::make_shared<TFileRec>();
    rec->owner = SharePath(WithoutSeparator(GetDirPart(full)));
    // Without the file, size, time and attributes keep their defaults, and `SetName` still finds a
    // group by the name.
    if (const auto info = GetFileInfo(full, Links::Keep)) TakeInfo(*rec, *info);
    // A short name equal to the long one counts as none, which leaves `hasShortName` false.
    rec->SetName(name, shortName == name ? "" : shortName);
    return rec;
}

FileRecPtr CloneFileRec(const TFileRec& rec, SharedPath owner) {
    // `description` is a `unique_ptr`, so the record cannot be copied whole. A field not listed
    // takes its default: one added to `TFileRec` is lost here unless it is listed too.
    return std::make_shared<TFileRec>(TFileRec{.size = rec.size,
                                               .altSize = rec.altSize,
                                               .owner = std::move(owner),
                                               .longName = rec.longName,
                                               .shortName = rec.shortName,
                                               .time = rec.time,
                                               .attr = rec.attr,
                                               .group = rec.group,
                                               .kind = rec.kind,
                                               .executable = rec.executable,
                                               .hasShortName = rec.hasShortName});
}

bool RefreshFileRec(TFileRec& rec) {
    const auto info = GetFileInfo(rec.FullName(), Links::Keep);
    if (!info) return false;
    // Must be found before `TakeInfo` overwrites the old values. Besides the name, the 8.3 field
    // and the group depend on these two alone, so a new size or time does not call for `SetName`.
    const bool sameKind = info->attr == rec.attr && info->executable == rec.executable;
    TakeInfo(rec, *info);
    if (!sameKind) rec.SetName(rec.longName, rec.hasShortName ? rec.ShortName() : "");
    return true;
}

bool FitsStoredForm(const TFileRec& rec) {
    // The name must be one shorter because it is stored with a closing NUL: 254 and 1 make 255.
    return rec.longName.size() < TStream::kMaxStrLength && rec.Directory().size() <= TStream::kMaxStrLength;
}

void StoreFileRec(TStream& stream, const TFileRec& rec, bool withOwner) {
    stream.Write<std::int64_t>(rec.size);
    stream.Write<std::int64_t>(rec.altSize);
    stream.WriteFixedStr(AsView(rec.shortName), rec.shortName.size());
    stream.WriteStr(rec.longName.empty() ? std::string() : rec.longName + '\0');
    stream.Write<std::uint16_t>(rec.time.year);
    stream.Write(rec.group);
    stream.Write<std::uint16_t>(rec.attr.Bits() | (rec.sizeCounted ? kSizeCountedBit : 0));
    stream.Write<std::uint8_t>(rec.time.second);
    stream.Write<bool>(rec.selected);
    for (std::uint8_t field : {rec.time.minute, rec.time.hour, rec.time.day, rec.time.month}) {
        stream.Write<std::uint8_t>(field);
    }
    stream.Write(withOwner);
    if (withOwner) stream.WriteStr(rec.Directory());
}

FileRecPtr LoadFileRec(TStream& stream) {
    auto rec = std::make_shared<TFileRec>();
    rec->size = stream.Read<std::int64_t>();
    rec->altSize = stream.Read<std::int64_t>();
    const std::size_t fieldLength = stream.Read<std::uint8_t>();
    const std::string field = stream.ReadChars(rec->shortName.size());
    rec->shortName.fill(' ');
    // `copy` takes no more than `field` holds, so a length byte of 200 cannot write past the 12
    // characters; it is rejected below.
    field.copy(rec->shortName.data(), fieldLength);
    rec->longName = stream.ReadStr();
    if (rec->longName.ends_with('\0')) rec->longName.pop_back();

    rec->time.year = stream.Read<std::uint16_t>();
    rec->group = stream.Read<DisplayGroup>();
    const std::uint16_t attr = stream.Read<std::uint16_t>();
    rec->attr = FileAttrs::FromBits(static_cast<std::uint8_t>(attr));
    rec->sizeCounted = (attr & kSizeCountedBit) != 0;
    // The kind is not stored, nor are `executable` and `hasShortName`, which stay false.
    rec->kind = rec->IsDirectory() ? FileKind::Directory : FileKind::Regular;
    rec->time.second = stream.Read<std::uint8_t>();
    rec->selected = stream.Read<bool>();
    for (std::uint8_t* part : {&rec->time.minute, &rec->time.hour, &rec->time.day, &rec->time.month}) {
        *part = stream.Read<std::uint8_t>();
    }
    if (stream.Read<bool>()) rec->owner = SharePath(stream.ReadStr());

    // The group is a raw byte from the stream. It must not pass 14, and `Parent` must go with the
    // name ".." both ways, since `IsParent` asks the group alone.
    const bool soundGroup = rec->group <= DisplayGroup::Parent && rec->IsParent() == (rec->longName == kParentName);
    if (fieldLength > rec->shortName.size() || !soundGroup) stream.Reject();
    return stream.Ok() ? rec : nullptr;
}

}  // namespace panels
