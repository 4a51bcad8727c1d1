/*
 * Orders records by rank, then by what the sort mode looks at, then by long name, directory and
 * exact spelling. RecordOrder::Compare applies these steps to two records, while Sort first packs
 * the leading bytes of the rank and the mode's criteria into a fixed-size key per record and falls
 * back on Compare where two keys are equal. Keys and full comparison therefore have to agree: a
 * change to CompareByMode needs its match in AddModeKey, or std::sort gets contradictory answers.
 */
#include "panels/records/record_order.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "core/text/letter_case.h"
#include "panels/records/busy_glyph.h"

namespace panels {
namespace {

using namespace core;
using app::PanelOption;

// The extension starts at this byte of the fixed-width short name field, so the field must be at
// least this long.
constexpr std::size_t kExtensionPlace = 9;
// Behind every group with a lower number; it must stay below 256, since AddModeKey stores the
// place in one byte.
constexpr int kUngroupedPlace = 100;

enum RankValue { kParentRank, kDirectoryRank, kFirstFileRank };

template <class T>
int Ascending(const T& left, const T& right) {
    // For 3 and 5 this is 0 - 1 = -1; unlike a subtraction of the values, it cannot overflow.
    return (right < left) - (left < right);
}

std::string_view FieldOf(const TFileRec& rec) { return {rec.shortName.data(), rec.shortName.size()}; }
std::string_view FieldExtension(const TFileRec& rec) { return FieldOf(rec).substr(kExtensionPlace); }
int GroupPlace(const TFileRec& rec) { return rec.group == DisplayGroup::None ? kUngroupedPlace : int(rec.group); }

int ByField(const TFileRec& left, const TFileRec& right) {
    return std::memcmp(left.shortName.data(), right.shortName.data(), left.shortName.size());
}

int ByLongName(const TFileRec& left, const TFileRec& right) { return CompareNames(left.longName, right.longName); }

int ByDirectory(const TFileRec& left, const TFileRec& right) {
    return left.owner == right.owner ? 0 : left.Directory().compare(right.Directory());
}

int ByDescription(const TFileRec& left, const TFileRec& right) {
    const int describedFirst = Ascending(left.DescriptionText().empty(), right.DescriptionText().empty());
    return describedFirst != 0 ? describedFirst : CompareNames(left.DescriptionText(), right.DescriptionText());
}

// The first bytes of all that decides a record's place. Sorting these, which lie side by side, is several times
// quicker than visiting the records; only equal keys have to be compared in full.
class SortKey {
public:
    void AddByte(unsigned value) {
        // Further bytes are dropped without notice; keys that tie for that reason are settled by
        // RecordOrder::Compare.
        if (used_ == kCapacity) return;
        // The first byte takes the highest bits, so comparing whole words gives the same order as
        // comparing byte by byte. With used_ at 9, the byte goes to words_[1], shifted by 8 * (7 -
        // 1) = 48.
        words_[used_ / kWordSize] |= std::uint64_t{value & 0xFF} << 8 * (kWordSize - 1 - used_ % kWordSize);
        ++used_;
    }

    void AddText(std::string_view text) {
        for (char c : text) AddByte(static_cast<std::uint8_t>(c));
    }

    // With a zero byte after it, so that a shorter text comes first.
    void AddUpperCase(std::string_view text) {
        const XlatTable& upper = UpCaseTable();
        for (char c : text.substr(0, kCapacity)) AddByte(upper[static_cast<std::uint8_t>(c)]);
        AddByte(0);
    }

    // Inverts the value and adds its high byte first, so that larger values come first: in one
    // byte, 5 becomes 0xFA and 3 becomes 0xFC.
    void AddDescending(std::uint64_t value, int bytes) {
        while (bytes-- > 0) AddByte(static_cast<unsigned>(~value >> 8 * bytes));
    }

    int Compare(const SortKey& other) const {
        for (std::size_t i = 0; i < words_.size(); ++i) {
            if (words_[i] != other.words_[i]) return words_[i] < other.words_[i] ? -1 : 1;
        }
        return 0;
    }

    std::uint32_t index = 0;

private:
    static constexpr std::uint32_t kWordSize = 8;
    static constexpr std::uint32_t kCapacity = 4 * kWordSize;

    std::uint32_t used_ = 0;
    std::array<std::uint64_t, kCapacity / kWordSize> words_{};
};

void AddLongExtension(SortKey& key, std::string_view name) {
    const std::size_t dot = name.rfind('.');
    // A leading dot starts no extension: ".profile" is all name, while "a.tar.gz" gives "GZ" and
    // then "A.TAR".
    const bool hasExtension = dot != name.npos && dot > 0;
    key.AddUpperCase(hasExtension ? name.substr(dot + 1) : std::string_view());
    key.AddUpperCase(hasExtension ? name.substr(0, dot) : name);
}

void AddModeKey(SortKey& key, const TFileRec& rec, SortMode mode, std::size_t sharedPrefix) {
    constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
    const TFileRecTime& time = rec.time;
    switch (mode) {
        // The shared beginning would fill the key without telling names apart. If "IMG_0001" and
        // "IMG_0200" are the only names, the prefix is "IMG_0", which leaves "001" and "200".
        case SortMode::LongName: return key.AddUpperCase(std::string_view(rec.longName).substr(sharedPrefix));
        case SortMode::LongExtension: return AddLongExtension(key, rec.longName);
        case SortMode::Description:
            key.AddByte(rec.DescriptionText().empty());
            key.AddUpperCase(rec.DescriptionText());
            return key.AddUpperCase(rec.longName);
        case SortMode::Extension: key.AddText(FieldExtension(rec)); break;
        // Flipping the top bit lets signed sizes compare as unsigned ones, with negative below
        // zero.
        case SortMode::Size: key.AddDescending(static_cast<std::uint64_t>(rec.size) ^ kSignBit, sizeof rec.size); break;
        case SortMode::Date:
            key.AddDescending(time.year, sizeof time.year);
            for (auto part : {time.month, time.day, time.hour, time.minute, time.second}) key.AddDescending(part, 1);
            break;
        case SortMode::Group: key.AddByte(GroupPlace(rec)); break;
        case SortMode::Name:
        case SortMode::Lookup: break;
        // The key holds only the rank here, so records of equal rank go through the full
        // comparison.
        default: return;
    }
    key.AddText(FieldOf(rec));
    key.AddUpperCase(rec.longName);
}

// How many characters all the names, but for "..", begin with.
std::size_t SharedPrefix(const std::vector<FileRecPtr>& records) {
    std::optional<std::string_view> prefix;
    for (const FileRecPtr& rec : records) {
        if (rec->IsParent()) continue;
        const std::string_view name = rec->longName;
        if (!prefix) prefix = name;
        const auto end = std::mismatch(prefix->begin(), prefix->end(), name.begin(), name.end()).first;
        prefix = std::string_view(prefix->begin(), end);
        if (prefix->empty()) break;
    }
    return prefix ? prefix->size() : 0;
}

}  // namespace

// With both groups set to come first, ExecutablesBeforeArchives decides which of them gets 0 and
// which 1; everything else gets 2.
int RecordOrder::GroupPriority(DisplayGroup group) const {
    const bool executablesLead = options_.Has(PanelOption::ExecutablesBeforeArchives);
    if (group == DisplayGroup::Executable && options_.Has(PanelOption::ExecutablesFirst))
        return executablesLead ? 0 : 1;
    if (group == DisplayGroup::Archive && options_.Has(PanelOption::ArchivesFirst)) return executablesLead ? 1 : 0;
    return 2;
}

int RecordOrder::Rank(const TFileRec& rec) const {
    if (rec.IsParent()) return kParentRank;
    // Unsorted mode ranks directories by their group, along with the files.
    if (rec.IsDirectory() && mode_ != SortMode::Unsorted) return kDirectoryRank;
    // By size or date, the files are not split by group.
    if (mode_ == SortMode::Size || mode_ == SortMode::Date) return kFirstFileRank;
    return kFirstFileRank + GroupPriority(rec.group);
}

int RecordOrder::CompareByMode(const TFileRec& left, const TFileRec& right) const {
    const auto orByField = [&](int order) { return order != 0 ? order : ByField(left, right); };
    switch (mode_) {
        case SortMode::Name:
        case SortMode::Lookup: return ByField(left, right);
        case SortMode::LongName: return 0;
        case SortMode::Extension: return orByField(FieldExtension(left).compare(FieldExtension(right)));
        case SortMode::LongExtension: return CompareNamesByExt(left.longName, right.longName);
        case SortMode::Size: return orByField(Ascending(right.size, left.size));
        case SortMode::Date: return orByField(Ascending(right.time, left.time));
        case SortMode::Description: return ByDescription(left, right);
        case SortMode::Group: return orByField(GroupPlace(left) - GroupPlace(right));
        default: return ByDirectory(left, right);
    }
}

int RecordOrder::Compare(const TFileRec& left, const TFileRec& right) const {
    if (const int order = Rank(left) - Rank(right)) return order;
    if (const int order = CompareByMode(left, right)) return order;
    if (const int order = ByLongName(left, right)) return order;
    if (const int order = ByDirectory(left, right)) return order;
    // Reached by names that CompareNames takes as equal; only an identical spelling gives 0.
    return left.longName.compare(right.longName);
}

void RecordOrder::Sort(std::vector<FileRecPtr>& records) const {
    const std::size_t sharedPrefix = mode_ == SortMode::LongName ? SharedPrefix(records) : 0;
    std::vector<SortKey> keys(records.size());
    for (std::uint32_t index = 0; index < keys.size(); ++index) {
        const TFileRec& rec = *records[index];
        keys[index].index = index;
        keys[index].AddByte(Rank(rec));
        // The parent's key is its rank alone. SharedPrefix passes over it, so its name may be
        // shorter than the prefix, and substr would then throw.
        if (!rec.IsParent()) AddModeKey(keys[index], rec, mode_, sharedPrefix);
    }

    BusyGlyph busy;
    std::sort(keys.begin(), keys.end(), [&](const SortKey& left, const SortKey& right) {
        busy.Turn();
        const int order = left.Compare(right);
        return (order != 0 ? order : Compare(*records[left.index], *records[right.index])) < 0;
    });

    std::vector<FileRecPtr> sorted;
    sorted.reserve(records.size());
    // Moved only now, since the comparison above still reads the records through their old
    // positions. Each index occurs once, so no pointer is moved twice.
    for (const SortKey& key : keys) sorted.push_back(std::move(records[key.index]));
    records = std::move(sorted);
}

}  // namespace panels
