/*
 * Reads a tape catalogue from one stream in either of two layouts, chosen in Open by the signature
 * at the start, and lists its directories. Open loads the header and the tape's figures and then
 * seeks the root; each later seek sets the current directory, and a listing reads whatever
 * directory the last seek left. In the TDR layout directories are a flat run of records with level
 * numbers, and files are slices of one table. In the AVT layout each directory is a binary search
 * tree of records linked by file positions, where 0 means no record, and longer texts are chains
 * of pieces. Loops in those links are stopped by sets of positions already passed or by a depth
 * limit.
 */
#include "archives/tape/tape_catalog.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/files/masks.h"
#include "core/files/paths.h"
#include "core/streams/bytes.h"
#include "core/streams/stream.h"
#include "core/text/code_pages.h"
#include "core/text/letter_case.h"

using namespace core;

namespace archives {
namespace {

constexpr std::size_t kTdrComponent = 12;

// Only these two spellings skip the matching; a list that merely contains one of them still goes
// through MatchFilterList.
bool MaskTakesAll(std::string_view mask) { return mask == "*.*" || mask == "*"; }

// Stored texts fill fixed fields padded with zeros. Only the zeros at the end go; one in the
// middle stays part of the text.
std::string WithoutTrailingZeros(std::string text) {
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

// The next component of a path, and the path after it.
std::string_view TakeComponent(std::string_view& path, std::size_t limit = std::string_view::npos) {
    std::size_t end = std::min(path.find('\\'), path.size());
    if (end > limit) end = limit;
    const std::string_view component = path.substr(0, end);
    // The backslash goes with its component, and the min covers a last component that has none:
    // "A\B" yields "A" and leaves "B", which then leaves an empty path.
    path.remove_prefix(std::min(end + 1, path.size()));
    return component;
}

}  // namespace

std::uint32_t AvtRecord::Get32(std::size_t offset) const { return GetLittleEndian<std::uint32_t>(bytes, offset); }
std::uint32_t AvtRecord::Left() const { return Get32(avt::kLeft); }
std::uint32_t AvtRecord::Right() const { return Get32(avt::kRight); }
// One field with two meanings: a file's size, or the position of the root record of a directory's
// tree. Check IsDirectory before using it.
std::uint32_t AvtRecord::SizeOrTree() const { return Get32(avt::kSizeOrTree); }
std::uint32_t AvtRecord::Time() const { return Get32(avt::kTime); }
std::uint32_t AvtRecord::Location() const { return Get32(avt::kLocation); }
std::uint16_t AvtRecord::Flags() const { return GetLittleEndian<std::uint16_t>(bytes, avt::kFlags); }
std::uint16_t AvtRecord::Attr() const { return GetLittleEndian<std::uint16_t>(bytes, avt::kAttr); }
void AvtRecord::Set32(std::size_t offset, std::uint32_t value) { PutLittleEndian<std::uint32_t>(bytes, offset, value); }
void AvtRecord::Set16(std::size_t offset, std::uint16_t value) { PutLittleEndian<std::uint16_t>(bytes, offset, value); }
// The balance shares its word with other flags, which are kept. The value is not masked, so it
// must lie within kBalanceMask or it would change them.
void AvtRecord::SetBalance(std::uint16_t balance) {
    Set16(avt::kFlags, static_cast<std::uint16_t>((Flags() & ~avt::kBalanceMask) | balance));
}

// This is the order of the records in a directory's tree, so searching and inserting must both use
// it. Case is ignored, bytes compare as unsigned, and a name that begins another comes first: "AB"
// and "abc" agree over two bytes, then the lengths 2 and 3 give -1.
int CompareAvtNames(std::string_view left, std::string_view right) {
    const std::string a = UpStrCopy(left);
    const std::string b = UpStrCopy(right);
    const int order = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    if (order != 0) return order < 0 ? -1 : 1;
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// The reset lets a read succeed after an earlier one failed, for example beyond the end. On
// success the stream stands just behind the bytes read, which ReadTdrDescription relies on.
bool TTapeCatalog::ReadBytes(std::uint32_t position, std::span<std::uint8_t> bytes) {
    stream_->Reset();
    stream_->Seek(position);
    stream_->Read(bytes);
    return stream_->Ok();
}

bool TTapeCatalog::WriteBytes(std::uint32_t position, std::span<const std::uint8_t> bytes) {
    // Unlike a read, a write does not reset the stream: after a failure further writes are refused
    // until something resets it.
    if (!stream_->Ok()) return false;
    stream_->Seek(position);
    stream_->Write(bytes);
    return stream_->Ok();
}

// A link of 0 means no record, so it is refused here instead of reading the file header as one.
bool TTapeCatalog::ReadAvtRecord(std::uint32_t position, AvtRecord& record) {
    return position != 0 && ReadBytes(position, record.bytes);
}

// Refusing position 0 keeps a missing link from overwriting the file header.
bool TTapeCatalog::WriteAvtRecord(std::uint32_t position, const AvtRecord& record) {
    return position != 0 && WriteBytes(position, record.bytes);
}

std::uint32_t TTapeCatalog::TdrHeaderValue(std::size_t offset) const {
    return GetLittleEndian<std::uint32_t>(tdrHeader_, offset);
}

std::uint32_t TTapeCatalog::AvtHeaderValue(std::size_t offset) const {
    return GetLittleEndian<std::uint32_t>(avtHeader_, offset);
}

// Changes only the copy in memory; the file keeps the old value until WriteHeader.
void TTapeCatalog::SetAvtHeaderValue(std::size_t offset, std::uint32_t value) {
    PutLittleEndian<std::uint32_t>(avtHeader_, offset, value);
}

void TTapeCatalog::SetTdrHeaderValue(std::size_t offset, std::uint32_t value) {
    PutLittleEndian<std::uint32_t>(tdrHeader_, offset, value);
}

bool TTapeCatalog::WriteHeader() {
    // Clears any earlier failure, so the answer tells of the header's write alone and not of the
    // writes before it.
    stream_->Reset();
    if (isAvt_) return WriteBytes(0, avtHeader_);
    return WriteBytes(0, tdrHeader_);
}

TapeCatalogError TTapeCatalog::Open() {
    stream_->Reset();
    const std::int64_t size = stream_->GetSize();
    // Positions in both layouts are 32-bit, so a larger file could not be addressed to its end.
    if (size > std::numeric_limits<std::uint32_t>::max()) return TapeCatalogError::TooLarge;
    if (!ReadBytes(0, avtHeader_)) return TapeCatalogError::Truncated;
    // The signature alone decides: whatever does not begin with it is opened as TDR.
    const bool opened =
        std::equal(std::begin(avt::kSignature), std::end(avt::kSignature), avtHeader_.begin()) ? OpenAvt() : OpenTdr();
    if (!opened) return TapeCatalogError::Truncated;
    SeekDirectory({});
    return TapeCatalogError::None;
}

bool TTapeCatalog::OpenTdr() {
    isAvt_ = false;
    if (!ReadBytes(0, tdrHeader_)) return false;
    const std::uint32_t trail = TdrHeaderValue(tdr::kTrailAt);
    // A position equal to the size passes: the trailing block is then absent and the used time
    // stays 0.
    if (trail > stream_->GetSize()) return false;
    recMode_ = GetLittleEndian<std::uint16_t>(tdrHeader_, tdr::kRecMode);
    tapeSeconds_ = GetLittleEndian<std::uint16_t>(tdrHeader_, tdr::kTapeSeconds);
    dataPos_ = trail;
    // The trailing block's first word counts recorded time in steps of 8 seconds; one that is not there counts 0.
    std::array<std::uint8_t, 2> word{};
    ReadBytes(trail, word);
    usedSeconds_ = static_cast<std::uint16_t>(GetLittleEndian<std::uint16_t>(word) * 8);
    return true;
}

bool TTapeCatalog::OpenAvt() {
    isAvt_ = true;
    // Leaves no values of a TDR header behind, so TdrHeaderValue gives 0 while an AVT catalogue is
    // open.
    tdrHeader_.fill(0);
    std::array<std::uint8_t, avt::kRecordSize> tape{};
    if (!ReadBytes(AvtHeaderValue(avt::kTapeRecord), tape)) return false;
    recMode_ = GetLittleEndian<std::uint16_t>(tape, avt::kTapeRecMode);
    // Without a recording mode there are no tape figures to read, so the trailing block is not
    // looked for and opening still succeeds.
    if (recMode_ == 0) {
        tapeSeconds_ = usedSeconds_ = 0;
        dataPos_ = 0;
        return true;
    }
    tapeSeconds_ = static_cast<std::uint16_t>(GetLittleEndian<std::uint16_t>(tape, avt::kTapeMinutes) * 60);
    dataPos_ = GetLittleEndian<std::uint32_t>(tape, avt::kTapeTrailAt);
    // The length of the trailing block tells how it counts time: a 16-bit word in steps of 8
    // seconds, or a 32-bit value in steps of 4. One hour is 450 in the first (450 * 8 = 3600) and
    // 900 in the second (900 * 4 = 3600). Here, unlike in OpenTdr, a block that cannot be read
    // makes opening fail.
    if (GetLittleEndian<std::uint32_t>(tape, avt::kTapeTrailLength) == avt::kShortTrailLength) {
        std::array<std::uint8_t, 2> word{};
        if (!ReadBytes(dataPos_, word)) return false;
        usedSeconds_ = static_cast<std::uint16_t>(GetLittleEndian<std::uint16_t>(word) * 8);
    } else {
        std::array<std::uint8_t, 4> value{};
        if (!ReadBytes(dataPos_, value)) return false;
        usedSeconds_ = static_cast<std::uint16_t>(GetLittleEndian<std::uint32_t>(value) * 4);
    }
    return true;
}

void TTapeCatalog::SeekDirectory(std::string_view path) {
    if (isAvt_) {
        SeekAvtDirectory(path);
    } else {
        SeekTdrDirectory(path);
    }
}

// Takes a place the caller already knows, without reading or checking anything. dirTime_ is not
// touched and keeps the value of the last seek.
void TTapeCatalog::SetAvtPosition(std::uint32_t dirPos, std::uint32_t dirRecordPos, int dirLevel,
                                  std::string directory) {
    dirPos_ = dirPos;
    dirRecordPos_ = dirRecordPos;
    dirLevel_ = dirLevel;
    directory_ = std::move(directory);
}

// Each directory's record is followed by those of everything below it, so the whole path is found
// in one forward pass that never goes back. When a component is missing, the current directory is
// the deepest one found.
void TTapeCatalog::SeekTdrDirectory(std::string_view path) {
    std::array<std::uint8_t, tdr::kDirRecordSize> record{};
    std::uint32_t position = TdrHeaderValue(tdr::kDirListAt);
    ReadBytes(position, record);
    // The first record is the root's own; its subdirectories begin right after it.
    position += tdr::kDirRecordSize;
    dirPos_ = position;
    // The search below overwrites record with each one it passes, so the last match is kept apart
    // for the time and file range taken at the end.
    std::array<std::uint8_t, tdr::kDirRecordSize> found = record;
    directory_.clear();
    dirLevel_ = 0;
    int level = 1;
    if (path.starts_with('\\')) path.remove_prefix(1);
    while (!path.empty()) {
        // A component longer than 12 characters goes on as the next one, as the stored names can hold no more.
        std::size_t end = std::min(path.find('\\'), path.size());
        const std::string_view component = path.substr(0, std::min(end, kTdrComponent));
        path.remove_prefix(std::min(std::min(end, kTdrComponent) + 1, path.size()));
        std::string key = UpStrCopy(FormatName12(component));
        // Stored names have no dot between the eight characters of the name and the extension, so
        // it is cut from the key; AddTdrEntry puts it back for display.
        key.erase(8, 1);
        bool matched = false;
        while (ReadBytes(position, record)) {
            position += tdr::kDirRecordSize;
            const int recordLevel = GetLittleEndian<std::uint16_t>(record, tdr::kDirLevel);
            // A smaller level means the parent's contents have ended. Seeking level 2 through
            // levels 2, 3, 2, 1, the search compares both records of level 2, passes over the 3
            // and stops at the 1.
            if (recordLevel < level || recordLevel == 0) break;
            const std::string stored =
                UpStrCopy(AsText(std::span(record).subspan(tdr::kDirEntry + tdr::kEntryName, tdr::kEntryNameLength)));
            if (recordLevel == level && stored == key) {
                matched = true;
                break;
            }
        }
        if (!matched) break;
        if (!directory_.empty() && !directory_.ends_with('\\')) directory_ += '\\';
        directory_ += FormatShortName(UpStrCopy(FormatName12(component)));
        // The position is already past the matched record, so it points at the first record below
        // that directory, where both the next component and a listing start.
        dirPos_ = position;
        dirLevel_ = level++;
        found = record;
    }
    dirTime_ = GetLittleEndian<std::uint32_t>(found, tdr::kDirEntry + tdr::kEntryTime);
    firstFile_ = GetLittleEndian<std::uint16_t>(found, tdr::kDirFirstFile);
    fileCount_ = GetLittleEndian<std::uint16_t>(found, tdr::kDirFileCount);
}

// Walks one tree for each component. A missing name, or one that belongs to a file, ends the walk
// at the last directory found, and directory_ then holds only the part of the path that was
// reached.
void TTapeCatalog::SeekAvtDirectory(std::string_view path) {
    dirPos_ = AvtHeaderValue(avt::kRootTree);
    std::uint32_t lastTree = dirPos_;
    directory_.clear();
    dirLevel_ = 0;
    dirRecordPos_ = 0;
    dirTime_ = 0;
    int level = 1;
    if (path.starts_with('\\')) path.remove_prefix(1);
    while (!path.empty()) {
        const std::string_view component = TakeComponent(path);
        // Paths come in the DOS code page while names are stored in the Windows one, so the key is
        // converted; directory_ keeps the component as it was given.
        const std::string key = DosToWin(component);
        bool matched = false;
        std::unordered_set<std::uint32_t> seen;
        AvtRecord record;
        for (std::uint32_t at = dirPos_; at != 0 && seen.insert(at).second;) {
            if (!ReadAvtRecord(at, record)) break;
            const std::string stored = GetAvtName(record);
            const int order = CompareAvtNames(key, stored);
            if (order == 0) {
                // Names that differ only in case coexist: the one with exactly these letters is meant when it is there.
                if (stored != key) {
                    if (const std::uint32_t exact = FindExactAvtName(at, key, 0);
                        exact != 0 && exact != at && ReadAvtRecord(exact, record)) {
                        // The position must follow the record just read, as it becomes
                        // dirRecordPos_.
                        at = exact;
                    }
                }
                if (record.IsDirectory()) {
                    dirRecordPos_ = at;
                    // An empty directory has tree 0: it can be entered and lists nothing, and any
                    // further component fails at once.
                    dirPos_ = lastTree = record.SizeOrTree();
                    dirTime_ = record.Time();
                    matched = true;
                }
                break;
            }
            at = order < 0 ? record.Left() : record.Right();
            // The loop's own condition would end quietly on a position already passed, so the
            // damage is noted here.
            if (at != 0 && seen.contains(at)) damaged_ = true;
        }
        if (!matched) {
            dirPos_ = lastTree;
            break;
        }
        if (!directory_.empty()) directory_ += '\\';
        directory_ += component;
        dirLevel_ = level++;
    }
}

// Gives the position of the record with exactly these letters, or 0. The depth limit also ends a
// walk through links that form a loop.
std::uint32_t TTapeCatalog::FindExactAvtName(std::uint32_t at, std::string_view name, int depth) {
    AvtRecord record;
    if (at == 0 || depth > kMaxTreeDepth || !ReadAvtRecord(at, record)) return 0;
    const std::string stored = GetAvtName(record);
    if (stored == name) return at;
    // Rotations may leave names equal but for case on either side.
    const int order = CompareAvtNames(name, stored);
    // An order of 0 here means equal but for case, so both sides are searched: "Abc" looked for at
    // "ABC" goes left, then right. Any other order goes down one side only.
    if (order <= 0) {
        if (const std::uint32_t found = FindExactAvtName(record.Left(), name, depth + 1)) return found;
    }
    return order >= 0 ? FindExactAvtName(record.Right(), name, depth + 1) : 0;
}

// Joins the pieces of a chain, each holding a fixed number of characters and the position of the
// next. Padding zeros are included and left to the callers to strip. A loop or a failed read ends
// the text with what was gathered, and as the length is checked before each piece, the last one
// may run past kMaxText.
std::string TTapeCatalog::ReadAvtText(std::uint32_t position) {
    std::string text;
    std::unordered_set<std::uint32_t> seen;
    std::array<std::uint8_t, avt::kRecordSize> piece{};
    while (position != 0 && text.size() < kMaxText) {
        if (!seen.insert(position).second) {
            damaged_ = true;
            break;
        }
        if (!ReadBytes(position, piece)) break;
        text += AsText(std::span(piece).subspan(avt::kPieceText, avt::kPieceChars));
        position = GetLittleEndian<std::uint32_t>(piece, avt::kPieceNext);
    }
    return text;
}

// Short names lie in the record itself; for any other form the name area begins with the position
// of a text chain. The result stays in the stored Windows code page.
std::string TTapeCatalog::GetAvtName(const AvtRecord& record) {
    const auto area = std::span(record.bytes).subspan(avt::kNameArea);
    switch (record.NameForm()) {
        case avt::kName16: return WithoutTrailingZeros(std::string(AsText(area.first(16))));
        case avt::kName12:
        case avt::kName12Desc: return WithoutTrailingZeros(std::string(AsText(area.first(avt::kInlineName))));
        default: return WithoutTrailingZeros(ReadAvtText(record.Get32(avt::kNameArea)));
    }
}

std::string TTapeCatalog::GetAvtDescription(const AvtRecord& record) {
    const std::uint16_t form = record.NameForm();
    // Only these two forms have a description link; for the others the bytes at that place must
    // not be followed as one.
    if (form != avt::kName12Desc && form != avt::kNameChain) return {};
    return WithoutTrailingZeros(ReadAvtText(record.Get32(avt::kDescChain)));
}

std::string TTapeCatalog::ReadTdrDescription(std::uint32_t offset) {
    if (offset == 0) return {};
    // Offsets count from 1 because 0 means no description: offset 1 is the first byte of the area.
    const std::uint32_t at = TdrHeaderValue(tdr::kDescAreaAt) + offset - 1;
    std::array<std::uint8_t, 2> length{};
    if (!ReadBytes(at, length)) return {};
    // The length is the first byte alone; the second is read only to be stepped over.
    std::string text(length[0], '\0');
    // Continues where ReadBytes stopped, so no seek may come between them. A text cut short by the
    // end of the file is dropped whole.
    stream_->Read(AsWritableBytes(text));
    return stream_->Ok() ? text : std::string();
}

// Lists the directory of the last seek, without what lies deeper. The mask applies to files alone,
// while hidden and system entries of both kinds are left out unless asked for.
TTapeCatalog::Listing TTapeCatalog::ListDirectory(std::string_view mask, bool showHidden) {
    Listing listing;
    if (isAvt_) {
        ListAvt(dirPos_, mask, showHidden, listing);
    } else {
        ListTdr(mask, showHidden, listing);
    }
    return listing;
}

void TTapeCatalog::ListTdr(std::string_view mask, bool showHidden, Listing& listing) {
    std::array<std::uint8_t, tdr::kDirRecordSize> record{};
    for (std::uint32_t position = dirPos_; ReadBytes(position, record); position += tdr::kDirRecordSize) {
        const int level = GetLittleEndian<std::uint16_t>(record, tdr::kDirLevel);
        // The same level rule as in the seek: with dirLevel_ 1, the levels 2, 3, 2, 1 list the two
        // records of level 2, skip the 3 and end at the 1.
        if (level == 0 || level <= dirLevel_) break;
        if (level != dirLevel_ + 1) continue;
        auto entry = std::span(record).subspan(tdr::kDirEntry, tdr::kEntrySize);
        // Marks the entry as a directory for AddTdrEntry, in the local copy only.
        entry[tdr::kEntryAttr] |= kAttrDirectory;
        AddTdrEntry(entry, position + tdr::kDirEntry, mask, showHidden, listing);
    }
    // A directory's files stand together in the table, firstFile_ being the index of the first,
    // counted from 0.
    std::uint32_t position = TdrHeaderValue(tdr::kTableAt) + firstFile_ * tdr::kEntrySize;
    listing.entries.reserve(listing.entries.size() + fileCount_);
    std::array<std::uint8_t, tdr::kEntrySize> entry{};
    for (int i = 0; i < fileCount_; ++i, position += tdr::kEntrySize) {
        if (!ReadBytes(position, entry)) {
            damaged_ = true;
            break;
        }
        AddTdrEntry(entry, position, mask, showHidden, listing);
    }
}

bool TTapeCatalog::AddTdrEntry(std::span<const std::uint8_t> entry, std::uint32_t position, std::string_view mask,
                               bool showHidden, Listing& listing) {
    const std::string_view stored = AsText(entry.subspan(tdr::kEntryName, tdr::kEntryNameLength));
    const std::string field = std::string(stored.substr(0, 8)) + '.' + std::string(stored.substr(8));
    // An entry with a control character in its name is left out. The cast is needed where char is
    // signed: letters above 0x7F would be negative and count as control characters.
    if (std::ranges::any_of(field, [](char c) { return static_cast<std::uint8_t>(c) < 0x20; })) return false;
    const std::uint16_t attr = entry[tdr::kEntryAttr];
    if (!showHidden && (attr & (kAttrHidden | kAttrSystem)) != 0) return false;
    TTapeEntry result;
    result.name = FormatShortName(field);
    result.isDirectory = (attr & kAttrDirectory) != 0;
    if (!result.isDirectory && !MaskTakesAll(mask) && !MatchFilterList(result.name, mask)) return false;
    result.attr = attr;
    result.size = GetLittleEndian<std::int32_t>(entry, tdr::kEntrySizeField);
    result.time = GetLittleEndian<std::uint32_t>(entry, tdr::kEntryTime);
    result.position = position;
    result.description = ReadTdrDescription(GetLittleEndian<std::uint32_t>(entry, tdr::kEntryDesc));
    if (!result.isDirectory) {
        ++listing.files;
        listing.bytes += result.size;
    }
    listing.entries.push_back(std::move(result));
    return true;
}

// In order, without recursion: a damaged catalogue may chain its records as deep as it is long.
void TTapeCatalog::ListAvt(std::uint32_t tree, std::string_view mask, bool showHidden, Listing& listing) {
    std::unordered_set<std::uint32_t> seen;
    // Records whose left side is being read and which are still to be listed themselves, the
    // nearest last.
    std::vector<std::pair<std::uint32_t, AvtRecord>> pending;
    std::uint32_t at = tree;
    for (;;) {
        while (at != 0) {
            if (!seen.insert(at).second) {
                damaged_ = true;
                break;
            }
            AvtRecord record;
            if (!ReadAvtRecord(at, record)) {
                damaged_ = true;  // a link beyond the end: the file was cut short
                break;
            }
            pending.emplace_back(at, record);
            at = record.Left();
        }
        // A damaged link ends only its own branch: the records still waiting here are listed with
        // their right sides.
        if (pending.empty()) return;
        const auto [position, record] = pending.back();
        pending.pop_back();
        // Set before the filters below, since their continue must skip this entry but not the
        // records to its right.
        at = record.Right();

        TTapeEntry entry;
        entry.name = WinToDos(GetAvtName(record));
        entry.isDirectory = record.IsDirectory();
        // The record's own directory flag decides, and the attribute bit is made to agree with it
        // either way.
        entry.attr = entry.isDirectory ? (record.Attr() | kAttrDirectory) : (record.Attr() & ~kAttrDirectory);
        if (!showHidden && (entry.attr & (kAttrHidden | kAttrSystem)) != 0) continue;
        if (!entry.isDirectory && !MaskTakesAll(mask) && !MatchFilterList(entry.name, mask)) continue;
        entry.size = entry.isDirectory ? 0 : record.SizeOrTree();
        entry.tree = entry.isDirectory ? record.SizeOrTree() : 0;
        entry.location = record.Location();
        entry.time = record.Time();
        entry.description = WinToDos(GetAvtDescription(record));
        entry.position = position;
        if (!entry.isDirectory) {
            ++listing.files;
            listing.bytes += entry.size;
        }
        listing.entries.push_back(std::move(entry));
    }
}

std::vector<TTapeNode> TTapeCatalog::ReadTree() {
    // A copy is needed because reading the tree moves the current directory and rewrites
    // directory_; the seek at the end returns to it.
    const std::string kept = directory_;
    std::vector<TTapeNode> nodes;
    std::unordered_set<std::uint32_t> trees;
    ReadTreeBelow({}, 0, trees, nodes);
    SeekDirectory(kept);
    return nodes;
}

void TTapeCatalog::ReadTreeBelow(std::string_view path, int depth, std::unordered_set<std::uint32_t>& trees,
                                 std::vector<TTapeNode>& nodes) {
    SeekDirectory(path);
    // A seek that fails stays at the deepest directory found; without this test that directory's
    // entries would be listed again as contents of the missing one.
    if (directory_ != path) return;
    // The listing is complete before the loop starts, so the seeks made by the recursion do not
    // disturb it.
    for (TTapeEntry& entry : ListDirectory().entries) {
        TTapeNode& node = nodes.emplace_back();
        node.entry = std::move(entry);
        if (!node.entry.isDirectory) continue;
        // Two directories of an AVT catalogue never share a tree: one that does would be read again and again. A
        // name that adds no step to the path, such as an empty one, would read this directory again.
        const std::string& name = node.entry.name;
        const bool noStep = name.empty() || name == "." || name == ".." || name.find('\\') != std::string::npos;
        // A refused directory keeps its node but gets no children. Tree 0 is exempt, as every
        // empty directory has it, and the insert comes last so that only trees about to be read
        // are recorded.
        if (noStep || depth + 1 >= kMaxDirDepth ||
            (isAvt_ && node.entry.tree != 0 && !trees.insert(node.entry.tree).second)) {
            damaged_ = true;
            continue;
        }
        const std::string below = path.empty() ? node.entry.name : std::string(path) + '\\' + node.entry.name;
        ReadTreeBelow(below, depth + 1, trees, node.children);
    }
}

}  // namespace archives
