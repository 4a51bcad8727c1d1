#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace core {
class TStream;
}

// The search over tape catalogues: the entries of one catalogue, or of every catalogue in a directory, whose names
// fit a mask list and, when asked, whose descriptions hold a text and whose dates, sizes and attributes lie in
// ranges. Results come grouped: a catalogue heading, then a directory heading, then its entries.

namespace archives {

struct TapeFindCriteria {
    std::string mask = "*.*";
    std::string text;  // upper case; empty for any description
    bool ranges = false;
    std::uint32_t newerThan = 0;
    std::uint32_t olderThan = std::numeric_limits<std::int32_t>::max();
    std::int64_t minSize = 0;
    std::int64_t maxSize = std::numeric_limits<std::int32_t>::max();
    std::uint16_t attrMask = 0;  // 0 for no attribute test
};

enum class TapeFindKind : std::uint8_t { Catalog, Directory, File };

struct TTapeFindItem {
    TapeFindKind kind = TapeFindKind::File;
    std::string text;  // a catalogue's name, a directory's path inside it
    std::uint32_t position = 0;
    std::string name;  // a file's
    std::int64_t size = 0;
    std::uint32_t time = 0;
};

// True of a TDR header whose parts follow each other as a sound catalogue lays them out.
bool IsWellFormedTdrHeader(std::span<const std::uint8_t> header, std::int64_t fileSize);

class TTapeSearch {
public:
    explicit TTapeSearch(TapeFindCriteria criteria);

    // Searches one catalogue; a TDR one that is not well formed is skipped.
    void SearchCatalog(core::TStream& stream, std::string_view name);
    // Searches every ".TDR" and then every ".AVT" file of the directory (a DOS path).
    void SearchDirectory(std::string_view dir, bool showHidden);

    const std::vector<TTapeFindItem>& Results() const { return results_; }
    std::size_t FileCount() const;
    // The catalogues whose links looped or led past their end; what was found in them before stays.
    const std::vector<std::string>& DamagedCatalogs() const { return damagedCatalogs_; }
    bool Damaged() const { return !damagedCatalogs_.empty(); }

private:
    void SearchTdr(core::TStream& stream, std::span<const std::uint8_t> header);
    void SearchAvt(core::TStream& stream, std::uint32_t tree, int depth);
    bool Fits(std::string_view field, std::string_view description, std::uint32_t time, std::int64_t size,
              std::uint16_t attr, bool testAttr) const;
    void Add(TTapeFindItem item);

    TapeFindCriteria criteria_;
    std::vector<TTapeFindItem> results_;
    std::string catalogName_;
    bool catalogHeadingAdded_ = false;
    bool dirHeadingAdded_ = false;
    std::string curDirText_;
    std::uint32_t curDirPos_ = 0;
    std::vector<std::string> damagedCatalogs_;
    // Looked up once a directory: a catalogue of a whole disk holds many thousands.
    std::unordered_set<std::uint32_t> seenTrees_;
};

}  // namespace archives
