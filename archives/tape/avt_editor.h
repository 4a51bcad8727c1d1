#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "archives/tape/tape_catalog.h"

// Changes to an AVT catalogue: records taken from and given back to the free list, text chains, and each
// directory's height-balanced tree, kept by insertion and deletion by path. Everything changed is written at once;
// the caller writes the header copy back at the end.

namespace archives {

enum class AvtEraseAnswer : std::uint8_t { All, Yes, No, Cancel };

enum class AvtRefusal : std::uint8_t {
    BadName,        // ".", "..", a wildcard, a colon or an empty component
    NeedDirectory,  // a file stands where a directory is needed
    FileExists,     // a directory stands where a file was to be added
    IntoItself,     // a directory copied or moved into itself
    NotCopied,      // a copy or move made nothing, as the target has the name already or refused it
    TooLarge,       // a size or a position beyond the 32-bit fields
    Damaged,        // a link leads back to a record already passed, or the file cannot be read or grow
};

// What the editing asks of its user.
class TAvtEditEvents {
public:
    virtual ~TAvtEditEvents() = default;
    // A non-empty directory is to be erased; its name in cp866.
    virtual AvtEraseAnswer AskEraseDirectory(std::string_view name) = 0;
    // Why a path inside the catalogue (cp866, from its root) was not added.
    virtual void Refused(AvtRefusal why, std::string_view path) = 0;
};

struct AvtNewEntry {
    std::string description;  // cp866
    bool isDirectory = false;
    std::int64_t size = 0;  // a directory's tree when it is moved whole
    std::uint32_t time = 0;
    std::uint32_t location = 0;
    std::uint16_t attr = 0;
};

// An entry of a disk directory to add to a catalogue that belongs to no tape.
struct AvtDiskEntry {
    std::string name;  // cp866
    AvtNewEntry entry;
};
// Lists a directory below the source directory ("" for itself, else "SUB\\DEEPER").
using AvtDiskLister = std::function<std::vector<AvtDiskEntry>(std::string_view below)>;

class TAvtEditor {
public:
    TAvtEditor(TTapeCatalog& catalog, TAvtEditEvents& events) : catalog_(catalog), events_(events) {}

    // Asked before a non-empty directory is erased, unless turned off.
    bool confirmNonEmpty = true;
    // Set by the answer "all"; cleared at the start of each erase operation.
    bool dirYesToAll = false;

    // Adds the path (cp866, relative to the current directory unless it begins with "\"), making the directories on
    // the way. True when a record was made; false when the entry existed or was refused.
    bool AddEntry(std::string_view path, const AvtNewEntry& entry);
    // The first directory of the last added path below the directory it started in, when there was one.
    const std::string& MadeDirName() const { return madeDirName_; }

    // Erases the entry (cp866 path), asking first for a non-empty directory. True when it went.
    bool DeletePath(std::string_view path);

    // Rewrites the description of the entry record at the position.
    bool SetDescription(std::uint32_t position, std::string_view text);

    // The sizes of all files of a tree and of the trees of its directories.
    std::int64_t SumSizes(std::uint32_t tree);

    // Copies or moves entries of the current directory to a directory inside the catalogue (cp866, from its root).
    // Each entry whose copy is refused is reported and skipped, with its contents alone.
    void CopyInside(std::span<const TTapeEntry> entries, std::string_view target, std::string_view nameMask, bool move);

    // Adds disk entries to the current directory: a selected directory with all its contents, a directory met on
    // the way only when it was made here.
    void AddFromDisk(std::span<const AvtDiskEntry> selected, const AvtDiskLister& list);

    std::uint32_t AllocRecord();
    void FreeRecord(std::uint32_t position);
    std::uint32_t WriteText(std::string_view text);

private:
    struct Insertion {
        std::string name;  // Windows-1251
        bool needDirectory = false;
        bool final = false;
        AvtNewEntry entry;
        bool found = false;
        bool foundIsDirectory = false;
        std::uint32_t foundTree = 0;
        std::uint32_t created = 0;
        bool failed = false;
    };

    std::uint32_t Insert(std::uint32_t at, int depth);
    std::uint32_t NewRecord();
    std::uint32_t Delete(std::uint32_t at, int depth);
    std::uint32_t TakeLeftmost(std::uint32_t at, std::uint32_t& taken, int depth);
    std::uint32_t TakeRightmost(std::uint32_t at, std::uint32_t& taken, int depth);
    std::uint32_t RebalanceLeft(std::uint32_t at, std::uint16_t before);
    std::uint32_t RebalanceRight(std::uint32_t at, std::uint16_t before);
    std::uint32_t RotateLeft(std::uint32_t at);
    std::uint32_t RotateRight(std::uint32_t at);
    bool MayErase(const AvtRecord& record);
    bool HoldsExactName(std::uint32_t at, std::string_view name, int depth);
    void FreeChain(std::uint32_t position);
    void FreeEntry(std::uint32_t position);
    void FreeTree(std::uint32_t tree, int depth);
    void FreeTreeOnce(std::uint32_t tree, int depth, int nesting, std::unordered_set<std::uint32_t>& freed);
    void StoreRoot(std::uint32_t root);
    bool TooDeep(int depth);
    bool TooDeep(int depth, int limit);
    bool CopyTree(std::uint32_t tree, const std::string& dest, int depth);
    bool CopyTreeOnce(std::uint32_t tree, const std::string& dest, int depth, int nesting,
                      std::unordered_set<std::uint32_t>& copied);
    void AddDiskContents(const std::string& below, const std::string& dest, const AvtDiskLister& list, int depth);
    std::uint16_t BalanceAt(std::uint32_t position);

    TTapeCatalog& catalog_;
    TAvtEditEvents& events_;
    Insertion insertion_;
    std::string deleteName_;  // Windows-1251
    bool deleteExact_ = false;
    bool deleted_ = false;
    std::string madeDirName_;
};

}  // namespace archives
