/*
 * Searches tape catalogues and gathers the hits of all calls in one list. An AVT catalogue is
 * walked as a tree, one directory listing at a time, on an explicit stack; a TDR catalogue is
 * scanned as a flat list of directory records whose level numbers give the nesting. Both walks
 * keep the current directory's text and position in members and pass each hit to Add, which puts
 * the headings in front when they are due. A walk that moves to another directory must therefore
 * update those members and the heading flag before it adds anything.
 */
#include "archives/tape/tape_search.h"

#include <algorithm>
#include <array>

#include "archives/tape/tape_catalog.h"
#include "archives/tape/tape_layout.h"
#include "core/files/masks.h"
#include "core/files/paths.h"
#include "core/files/search.h"
#include "core/streams/bytes.h"
#include "core/streams/file_stream.h"
#include "core/text/letter_case.h"

using namespace core;

namespace archives {
namespace {

constexpr std::size_t kCatalogBuffer = 2048;
constexpr std::array<std::string_view, 2> kCatalogMasks = {"*.TDR", "*.AVT"};

std::string PathOf(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += "\\" + part;
    return text.empty() ? "\\" : text;
}

}  // namespace

bool IsWellFormedTdrHeader(std::span<const std::uint8_t> header, std::int64_t fileSize) {
    // Widened to 64 bits so that the sums of two 32-bit fields below cannot wrap. It may be called
    // only after the size check.
    auto at = [&](std::size_t offset) { return std::int64_t{GetLittleEndian<std::uint32_t>(header, offset)}; };
    if (header.size() < tdr::kHeaderSize) return false;
    // The trailing block starts at the next multiple of 512 after the used descriptions: an area
    // at 1000 with 100 bytes used ends at 1100, so the block must be at 1536.
    return at(tdr::kMagic) == tdr::kMagicValue && at(tdr::kTableAt) == tdr::kHeaderSize &&
           at(tdr::kDirListAt) == at(tdr::kTableAt) + at(tdr::kTableSize) &&
           at(tdr::kDirListAt) + at(tdr::kDirListSize) <= at(tdr::kDescAreaAt) &&
           at(tdr::kTrailAt) == (at(tdr::kDescAreaAt) + at(tdr::kDescUsed) + 511) / 512 * 512 &&
           GetLittleEndian<std::uint16_t>(header, tdr::kTapeSeconds) >=
               GetLittleEndian<std::uint16_t>(header, tdr::kUsedSeconds) &&
           at(tdr::kTableSize) % tdr::kEntrySize == 0 && at(tdr::kTrailAt) <= fileSize;
}

TTapeSearch::TTapeSearch(TapeFindCriteria criteria) : criteria_(std::move(criteria)) {
    if (criteria_.mask.empty()) criteria_.mask = "*.*";
    // Raised once here, because Fits raises only the description before it looks for the text.
    UpStr(criteria_.text);
}

// Headings share the list with the hits, so the size of the list would count too many.
std::size_t TTapeSearch::FileCount() const {
    return static_cast<std::size_t>(std::ranges::count(results_, TapeFindKind::File, &TTapeFindItem::kind));
}

// Headings are added only with the first hit below them, so a catalogue or directory without hits
// leaves no trace in the results.
void TTapeSearch::Add(TTapeFindItem item) {
    if (!catalogHeadingAdded_) {
        results_.push_back({TapeFindKind::Catalog, catalogName_});
        catalogHeadingAdded_ = true;
    }
    if (!dirHeadingAdded_) {
        results_.push_back({TapeFindKind::Directory, curDirText_, curDirPos_});
        dirHeadingAdded_ = true;
    }
    results_.push_back(std::move(item));
}

bool TTapeSearch::Fits(std::string_view field, std::string_view description, std::uint32_t time, std::int64_t size,
                       std::uint16_t attr, bool testAttr) const {
    if (!MatchShortFilterList(field, criteria_.mask)) return false;
    if (!criteria_.text.empty() && UpStrCopy(description).find(criteria_.text) == std::string::npos) return false;
    // Without ranges the attribute mask is ignored too. With them both ends are included, and one
    // common attribute bit is enough.
    if (!criteria_.ranges) return true;
    if (time < criteria_.newerThan || time > criteria_.olderThan) return false;
    if (size < criteria_.minSize || size > criteria_.maxSize) return false;
    return !testAttr || criteria_.attrMask == 0 || (attr & criteria_.attrMask) != 0;
}

void TTapeSearch::SearchCatalog(TStream& stream, std::string_view name) {
    catalogName_ = name;
    catalogHeadingAdded_ = false;
    curDirText_ = "\\";
    TTapeCatalog catalog(stream);
    if (catalog.Open() != TapeCatalogError::None) return;
    if (catalog.IsAvt()) {
        // Tree numbers mean something only within one catalogue, so those of the last one must not
        // count as loops here.
        seenTrees_.clear();
        dirHeadingAdded_ = false;
        curDirPos_ = 0;
        std::vector<std::string> parts;
        // Directories are walked one listing at a time; the listing guards each tree against loops.
        struct Level {
            std::vector<TTapeEntry> entries;
            std::size_t next = 0;
            // This and dirPos hold the parent's heading state, put back when the level ends;
            // resultsBefore tells whether anything was added meanwhile.
            bool headingAdded = false;
            std::uint32_t dirPos = 0;
            std::size_t resultsBefore = 0;
        };
        std::vector<Level> stack;
        auto enter = [&](std::uint32_t tree) {
            catalog.SetAvtPosition(tree, 0, 0, {});
            stack.push_back({catalog.ListDirectory().entries, 0, dirHeadingAdded_, curDirPos_, results_.size()});
        };
        enter(catalog.AvtHeaderValue(avt::kRootTree));
        while (!stack.empty()) {
            Level& level = stack.back();
            if (level.next == level.entries.size()) {
                // What the directory below added stands under its own heading: the parent's next entry needs its
                // heading again.
                dirHeadingAdded_ = level.headingAdded && results_.size() == level.resultsBefore;
                curDirPos_ = level.dirPos;
                stack.pop_back();
                // The root has a level but no name, so parts is one shorter than the stack and
                // already empty when the root ends.
                if (!parts.empty()) parts.pop_back();
                curDirText_ = PathOf(parts);
                continue;
            }
            // Copied, and next advanced, before the directory is entered: enter pushes onto the
            // stack, which may move the levels and leave the reference dangling.
            const TTapeEntry entry = level.entries[level.next++];
            if (entry.isDirectory) {
                const bool loops = seenTrees_.contains(entry.tree);
                if (entry.tree == 0) continue;
                // A tree met before or nested too deeply is passed over and marks the catalogue as
                // damaged; the rest of the listing is still searched.
                if (loops || stack.size() >= kMaxDirDepth) {
                    catalog.MarkDamaged();
                    continue;
                }
                seenTrees_.insert(entry.tree);
                const bool kept = dirHeadingAdded_;
                const std::uint32_t keptPos = curDirPos_;
                dirHeadingAdded_ = false;
                curDirPos_ = entry.position;
                parts.push_back(entry.name);
                curDirText_ = PathOf(parts);
                enter(entry.tree);
                // enter has stored the values just set for the child, so the parent's, kept above,
                // must replace them.
                stack.back().headingAdded = kept;
                stack.back().dirPos = keptPos;
                continue;
            }
            // Only files can be hits in an AVT catalogue, and their attributes are not tested;
            // SearchTdr matches directories as well and tests both.
            if (Fits(entry.name, entry.description, entry.time, entry.size, entry.attr, false)) {
                Add({TapeFindKind::File, {}, 0, entry.name, entry.size, entry.time});
            }
        }
        if (catalog.Damaged()) damagedCatalogs_.push_back(catalogName_);
        return;
    }
    std::array<std::uint8_t, tdr::kHeaderSize> header{};
    stream.Reset();
    // Open has already used this stream, so its position cannot be relied on.
    stream.Seek(0);
    stream.Read(header);
    if (stream.Ok() && IsWellFormedTdrHeader(header, stream.GetSize())) SearchTdr(stream, header);
}

void TTapeSearch::SearchTdr(TStream& stream, std::span<const std::uint8_t> header) {
    TTapeCatalog catalog(stream);
    if (catalog.Open() != TapeCatalogError::None) return;
    const std::uint32_t table = GetLittleEndian<std::uint32_t>(header, tdr::kTableAt);
    const std::uint32_t first = GetLittleEndian<std::uint32_t>(header, tdr::kDirListAt);
    // The header check has shown that the list ends no later than the 32-bit offset of the
    // description area, so this sum does not wrap.
    const std::uint32_t end = first + GetLittleEndian<std::uint32_t>(header, tdr::kDirListSize);
    std::vector<std::string> parts;
    int previous = 0;
    bool rootSeen = false;
    // The stored name has no dot between its first eight characters and the extension; one is put
    // in for the mask and for FormatShortName.
    auto field = [](std::span<const std::uint8_t> entry) {
        const std::string_view stored = AsText(entry.subspan(tdr::kEntryName, tdr::kEntryNameLength));
        return std::string(stored.substr(0, 8)) + '.' + std::string(stored.substr(8));
    };
    std::array<std::uint8_t, tdr::kDirRecordSize> record{};
    for (curDirPos_ = first; curDirPos_ + tdr::kDirRecordSize <= end; curDirPos_ += tdr::kDirRecordSize) {
        if (!catalog.ReadBytes(curDirPos_, record)) break;
        const int level = GetLittleEndian<std::uint16_t>(record, tdr::kDirLevel);
        const auto entry = std::span<const std::uint8_t>(record).subspan(tdr::kDirEntry, tdr::kEntrySize);
        if (level == 0) {
            // Only one root record is expected; a second one ends the scan.
            if (rootSeen) break;
            rootSeen = true;
            parts.clear();
        } else {
            if (level <= previous) {
                // Drops the names down to the new record's parent. After \A\B\C at level 3, a
                // record D at level 2 removes C and B, and the path becomes \A\D.
                while (level <= previous && !parts.empty()) {
                    parts.pop_back();
                    --previous;
                }
            }
            parts.push_back(FormatShortName(field(entry)));
        }
        previous = level;
        curDirText_ = PathOf(parts);
        dirHeadingAdded_ = false;
        const std::string description =
            catalog.ReadTdrDescription(GetLittleEndian<std::uint32_t>(entry, tdr::kEntryDesc));
        if (level != 0 &&
            Fits(field(entry), description, GetLittleEndian<std::uint32_t>(entry, tdr::kEntryTime),
                 GetLittleEndian<std::int32_t>(entry, tdr::kEntrySizeField), entry[tdr::kEntryAttr], true)) {
            // The matching directory is its own heading. With the flag set first, Add does not put
            // a second one before it, and its files follow directly.
            dirHeadingAdded_ = true;
            Add({TapeFindKind::Directory, curDirText_, curDirPos_});
        }
        // Held in 32 bits although stored in 16, so that adding the file number cannot wrap past
        // 65,535.
        const std::uint32_t firstFile = GetLittleEndian<std::uint16_t>(record, tdr::kDirFirstFile);
        const std::uint16_t count = GetLittleEndian<std::uint16_t>(record, tdr::kDirFileCount);
        std::array<std::uint8_t, tdr::kEntrySize> file{};
        for (std::uint32_t i = 0; i < count; ++i) {
            // An unreadable entry ends only this directory's files; the scan goes on with the next
            // directory record.
            if (!catalog.ReadBytes(table + (firstFile + i) * tdr::kEntrySize, file)) break;
            const std::string text = catalog.ReadTdrDescription(GetLittleEndian<std::uint32_t>(file, tdr::kEntryDesc));
            const std::int32_t size = GetLittleEndian<std::int32_t>(file, tdr::kEntrySizeField);
            const std::uint32_t time = GetLittleEndian<std::uint32_t>(file, tdr::kEntryTime);
            if (Fits(field(file), text, time, size, file[tdr::kEntryAttr], true)) {
                Add({TapeFindKind::File, {}, 0, FormatShortName(field(file)), size, time});
            }
        }
    }
}

void TTapeSearch::SearchDirectory(std::string_view dir, bool showHidden) {
    FileAttrs admitted{FileAttr::ReadOnly, FileAttr::Archive, FileAttr::System};
    if (showHidden) admitted = admitted | FileAttr::Hidden;
    for (const std::string_view mask : kCatalogMasks) {
        LongSearchRec search;
        for (auto found = FindFirstEx(MakePath(dir, mask), admitted, search); found; found = FindNextEx(search)) {
            TBufStream stream(MakePath(dir, search.longName), StreamMode::Read, kCatalogBuffer);
            // A file that cannot be opened is passed over without a result or a note of damage.
            if (stream.Ok()) SearchCatalog(stream, search.longName);
        }
    }
}

}  // namespace archives
