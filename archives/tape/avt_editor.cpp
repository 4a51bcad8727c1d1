/*
 * Edits a tape catalog in place, in a file of fixed-size records where each directory is a
 * height-balanced binary tree of names. Links are 32-bit file positions, and 0 means none. The
 * public operations seek the catalog to a directory, let a recursive method change its tree, hang
 * the returned root back with StoreRoot, and seek back to where they began. The recursion hands
 * back only a root; its other results travel in members such as insertion_ and deleted_. Records
 * are worked on as copies, so a change must be written before another method reads that position
 * again.
 */
#include "archives/tape/avt_editor.h"

#include <algorithm>
#include <limits>
#include <unordered_set>
#include <vector>

#include "core/files/paths.h"
#include "core/streams/bytes.h"
#include "core/streams/stream.h"
#include "core/text/code_pages.h"
#include "core/text/letter_case.h"

using namespace core;

namespace archives {
namespace {

// How far the tape block moves each time the record area runs into it.
constexpr std::uint32_t kTrailStep = 512;
// Positions and sizes are stored in 32 bits, so nothing beyond 4294967295 can be linked to or
// recorded.
constexpr std::uint32_t kMaxPosition = std::numeric_limits<std::uint32_t>::max();

// A doubled separator is caught here too: the middle component of "A\\B" is empty. Wildcards and
// the colon would make a name that a path could not address again.
bool IsBadComponent(std::string_view name) {
    return name.empty() || IsDotName(name) || name.find_first_of("?*:") != std::string_view::npos;
}

// Both an empty directory and "\" stand for the root, so each gives "\X" for the name "X". An
// empty name gives the directory with a final "\", which AddEntry uses to build its prefix.
std::string Joined(std::string_view dir, std::string_view name) {
    if (dir.empty() || dir == "\\") return "\\" + std::string(name);
    return std::string(dir) + (dir.ends_with('\\') ? "" : "\\") + std::string(name);
}

// "\A" is not inside "\AB": whole components, ignoring case.
bool IsInsideOrSame(std::string_view path, std::string_view dir) {
    const std::string p = UpStrCopy(path);
    const std::string d = UpStrCopy(dir);
    // With "\A" as the directory, "\A\B" passes because the character at index 2 is a separator,
    // and "\AB" fails there. The root ends with its separator and so contains every absolute path.
    return p.starts_with(d) && (p.size() == d.size() || p[d.size()] == '\\' || d.ends_with('\\'));
}

}  // namespace

// For steps within one directory's tree; nesting of directories is checked against its own limit
// through the other overload.
bool TAvtEditor::TooDeep(int depth) { return TooDeep(depth, kMaxTreeDepth); }

// Stops recursion on a damaged file, where links may form a loop. A depth equal to the limit still
// passes; the first one beyond it marks the catalog damaged, and the caller must then turn back.
bool TAvtEditor::TooDeep(int depth, int limit) {
    if (depth <= limit) return false;
    catalog_.MarkDamaged();
    return true;
}

// An unreadable record counts as balanced, which makes Insert take the subtree as not grown and
// leave the nodes above it alone.
std::uint16_t TAvtEditor::BalanceAt(std::uint32_t position) {
    AvtRecord record;
    return catalog_.ReadAvtRecord(position, record) ? record.Balance() : avt::kBalanced;
}

// Gives the position of a record to fill, or 0 when there is none to be had. Freed records are
// used first, and the area grows only when that list is empty. The record's old bytes are not
// cleared, so the caller must write it whole.
std::uint32_t TAvtEditor::AllocRecord() {
    AvtRecord record;
    if (const std::uint32_t head = catalog_.AvtHeaderValue(avt::kFreeList); head != 0) {
        if (!catalog_.ReadAvtRecord(head, record)) return 0;
        // A free record keeps the position of the next free one in its first 4 bytes; that becomes
        // the new head.
        catalog_.SetAvtHeaderValue(avt::kFreeList, record.Get32(0));
        return head;
    }
    const std::uint32_t end = catalog_.AvtHeaderValue(avt::kAreaEnd);
    // Tested by subtraction, as the sum itself could wrap round to a small position and overwrite
    // the start of the file.
    if (end > kMaxPosition - avt::kRecordSize) return 0;
    const std::uint32_t newEnd = end + avt::kRecordSize;
    const std::uint32_t dataPos = catalog_.DataPos();
    if (dataPos != 0 && newEnd >= dataPos) {
        // The tape program's block moves up, whole and unchanged, to make room.
        AvtRecord tape;
        const std::uint32_t tapeAt = catalog_.AvtHeaderValue(avt::kTapeRecord);
        if (!catalog_.ReadAvtRecord(tapeAt, tape)) return 0;
        const std::uint32_t length = tape.Get32(avt::kTapeTrailLength);
        // The first test keeps the subtraction in the second from wrapping. Together they ensure
        // that the moved block also ends within 32 bits.
        if (dataPos > kMaxPosition - kTrailStep || length > kMaxPosition - dataPos - kTrailStep) return 0;
        // A length that the file does not hold is damage, and no reason to take that much memory.
        if (std::int64_t{dataPos} + length > catalog_.stream_->GetSize()) {
            catalog_.MarkDamaged();
            return 0;
        }
        std::vector<std::uint8_t> block(length);
        // The block is read whole before any of it is written: the new place may overlap the old
        // one, as when 2000 bytes at 10000 move to 10512.
        if (!catalog_.ReadBytes(dataPos, block)) return 0;
        const std::uint32_t moved = dataPos + kTrailStep;
        if (!catalog_.WriteBytes(moved, block)) return 0;
        // The tape record is pointed at the new place only once the copy is written, so a failed
        // write leaves it pointing where it did.
        tape.Set32(avt::kTapeTrailAt, moved);
        if (!catalog_.WriteAvtRecord(tapeAt, tape)) return 0;
        catalog_.dataPos_ = moved;
    }
    // The area grows last, after the room is certain; each failure above returns with the old end
    // still in force.
    catalog_.SetAvtHeaderValue(avt::kAreaEnd, newEnd);
    return end;
}

// Puts the record at the head of the free list. The rest of it is overwritten with a blank record,
// so whatever is still needed from it, such as its links, must be read before.
void TAvtEditor::FreeRecord(std::uint32_t position) {
    if (position == 0) return;
    AvtRecord record;
    record.Set32(0, catalog_.AvtHeaderValue(avt::kFreeList));
    // The head changes only after the link is on file. If that write fails, the list stays as it
    // was and the record is merely not reused.
    if (catalog_.WriteAvtRecord(position, record)) catalog_.SetAvtHeaderValue(avt::kFreeList, position);
}

// Stores a text as a chain of records and gives the position of the first. The result 0 means
// either an empty text or a failure, so a caller that must know compares it with the text, as
// SetDescription does.
std::uint32_t TAvtEditor::WriteText(std::string_view text) {
    if (text.empty()) return 0;
    const std::uint32_t first = AllocRecord();
    std::uint32_t at = first;
    while (at != 0) {
        AvtRecord piece;
        const std::string_view part = text.substr(0, avt::kPieceChars);
        std::copy(part.begin(), part.end(), piece.bytes.begin() + avt::kPieceText);
        text.remove_prefix(part.size());
        // The next record is allocated before this one is written, because this one must hold its
        // position. The last piece gets 0, which ends the chain.
        const std::uint32_t next = text.empty() ? 0 : AllocRecord();
        // A text that does not fit whole is not written at all: a cut one would say another thing.
        if (!text.empty() && next == 0) return 0;
        piece.Set32(avt::kPieceNext, next);
        if (!catalog_.WriteAvtRecord(at, piece)) return 0;
        at = next;
    }
    return first;
}

// Frees the records of a text one by one; position 0 does nothing.
void TAvtEditor::FreeChain(std::uint32_t position) {
    std::unordered_set<std::uint32_t> seen;
    AvtRecord piece;
    // A damaged chain may lead back into itself. The set ends the walk at the first position met
    // twice, so no record enters the free list a second time.
    while (position != 0 && seen.insert(position).second && catalog_.ReadAvtRecord(position, piece)) {
        // Taken before the record is freed, since freeing overwrites the link.
        const std::uint32_t next = piece.Get32(avt::kPieceNext);
        FreeRecord(position);
        position = next;
    }
}

// Frees one entry with its texts, but neither its subtrees nor a directory's contents; those are
// the work of FreeTree.
void TAvtEditor::FreeEntry(std::uint32_t position) {
    AvtRecord record;
    if (!catalog_.ReadAvtRecord(position, record)) return;
    const std::uint16_t form = record.NameForm();
    if (form == avt::kName12Desc || form == avt::kNameChain) FreeChain(record.Get32(avt::kDescChain));
    // Only in this form does the name area hold a position. In the others it holds characters,
    // which must not be followed as a link.
    if (form == avt::kNameChain) FreeChain(record.Get32(avt::kNameArea));
    FreeRecord(position);
}

// Frees a whole tree, including the contents of the directories in it. The set is shared by the
// entire walk, as a stray link may lead from one directory into another.
void TAvtEditor::FreeTree(std::uint32_t tree, int depth) {
    // A record that two links reach is freed once: freed twice, it would be handed out twice.
    std::unordered_set<std::uint32_t> freed;
    FreeTreeOnce(tree, depth, 0, freed);
}

// The depth counts within one directory's tree; the nesting counts directories.
void TAvtEditor::FreeTreeOnce(std::uint32_t tree, int depth, int nesting, std::unordered_set<std::uint32_t>& freed) {
    AvtRecord record;
    if (tree == 0 || TooDeep(depth) || TooDeep(nesting, kMaxDirDepth) || !catalog_.ReadAvtRecord(tree, record)) return;
    if (!freed.insert(tree).second) {
        catalog_.MarkDamaged();
        return;
    }
    // The contents are a tree of their own, so the depth begins at 0 again while the nesting goes
    // up by one.
    if (record.IsDirectory()) FreeTreeOnce(record.SizeOrTree(), 0, nesting + 1, freed);
    FreeTreeOnce(record.Left(), depth + 1, nesting, freed);
    FreeTreeOnce(record.Right(), depth + 1, nesting, freed);
    // The entry goes last, because FreeEntry reads it again from the file to find its texts.
    FreeEntry(tree);
}

// Lifts the right child above the node and gives the position of the new top, which the caller
// must store in the link that led here. If a record cannot be read, the old position comes back.
std::uint32_t TAvtEditor::RotateLeft(std::uint32_t at) {
    AvtRecord n;
    AvtRecord r;
    if (!catalog_.ReadAvtRecord(at, n)) return at;
    std::uint32_t right = n.Right();
    if (!catalog_.ReadAvtRecord(right, r)) return at;
    // A right child that leans left is first turned the other way; a single rotation would only
    // carry the excess height over to the other side.
    if (r.Balance() == avt::kLeftHigher) {
        right = RotateRight(right);
        n.Set32(avt::kRight, right);
        if (!catalog_.ReadAvtRecord(right, r)) return at;
    }
    // The child's left subtree holds names between the two nodes, so it fits exactly where the
    // child hung and the order of names is kept.
    n.Set32(avt::kRight, r.Left());
    r.Set32(avt::kLeft, at);
    // For the outer rotation these balances are provisional: Insert and RebalanceLeft both
    // overwrite them for the top and the lowered node.
    n.SetBalance(r.Balance() == avt::kBalanced ? avt::kBalanced : avt::kLeftHigher);
    r.SetBalance(avt::kLeftHigher);
    catalog_.WriteAvtRecord(at, n);
    catalog_.WriteAvtRecord(right, r);
    return right;
}

// The mirror of RotateLeft: the left child rises, and its right subtree passes to the lowered
// node. The result must be linked by the caller in the same way.
std::uint32_t TAvtEditor::RotateRight(std::uint32_t at) {
    AvtRecord n;
    AvtRecord l;
    if (!catalog_.ReadAvtRecord(at, n)) return at;
    std::uint32_t left = n.Left();
    if (!catalog_.ReadAvtRecord(left, l)) return at;
    if (l.Balance() == avt::kRightHigher) {
        left = RotateLeft(left);
        n.Set32(avt::kLeft, left);
        if (!catalog_.ReadAvtRecord(left, l)) return at;
    }
    n.Set32(avt::kLeft, l.Right());
    l.Set32(avt::kRight, at);
    n.SetBalance(l.Balance() == avt::kBalanced ? avt::kBalanced : avt::kRightHigher);
    l.SetBalance(avt::kRightHigher);
    catalog_.WriteAvtRecord(at, n);
    catalog_.WriteAvtRecord(left, l);
    return left;
}

// Builds the record for the component described in insertion_ and gives its position, or 0 with
// the failure noted there. Linking it into the tree is left to the caller.
std::uint32_t TAvtEditor::NewRecord() {
    Insertion& in = insertion_;
    const bool isDir = in.needDirectory;
    AvtRecord record;
    const std::uint16_t attr = in.entry.attr;
    // The kind is recorded both as an attribute bit and as a flag. Both follow needDirectory, so
    // the attributes passed in cannot contradict the flag, and a directory made on the way gets
    // the bit although the entry may be a file.
    record.Set16(avt::kAttr, isDir ? (attr | kAttrDirectory) : (attr & ~kAttrDirectory));
    // A directory made on the way starts empty: the size given is the last component's.
    record.Set32(avt::kSizeOrTree, in.final ? static_cast<std::uint32_t>(in.entry.size) : 0);
    record.Set32(avt::kTime, in.entry.time);
    record.Set32(avt::kLocation, in.final && !isDir ? in.entry.location : 0);
    const std::uint32_t description = in.final ? WriteText(DosToWin(in.entry.description)) : 0;
    record.Set32(avt::kDescChain, description);
    std::uint16_t flags = isDir ? avt::kDirectoryFlag : 0;
    // A name that fits is kept in the record itself. A longer one goes into a chain, and the same
    // area then holds the position of its first piece.
    if (in.name.size() <= avt::kInlineName) {
        flags |= avt::kName12Desc;
        std::copy(in.name.begin(), in.name.end(), record.bytes.begin() + avt::kNameArea);
    } else {
        flags |= avt::kNameChain;
        record.Set32(avt::kNameArea, WriteText(in.name));
    }
    record.Set16(avt::kFlags, flags);
    const std::uint32_t at = AllocRecord();
    if (at == 0 || !catalog_.WriteAvtRecord(at, record)) {
        in.failed = true;
        return 0;
    }
    // A position other than 0 tells AddEntry that something was made. foundTree is set along with
    // it, so that the descent into a new directory needs no second read.
    in.created = at;
    in.foundTree = record.SizeOrTree();
    return at;
}

// Inserts the component of insertion_ below this node and gives the subtree's root, which differs
// from the one passed in when the tree was empty or a rotation took place. A name already there
// changes nothing and is reported through insertion_.
std::uint32_t TAvtEditor::Insert(std::uint32_t at, int depth) {
    Insertion& in = insertion_;
    if (TooDeep(depth)) {
        in.failed = true;
        return at;
    }
    if (at == 0) return NewRecord();
    AvtRecord n;
    if (!catalog_.ReadAvtRecord(at, n)) {
        in.failed = true;
        return at;
    }
    if (catalog_.GetAvtName(n) == in.name) {
        in.found = true;
        in.foundIsDirectory = n.IsDirectory();
        in.foundTree = n.SizeOrTree();
        in.created = 0;
        return at;
    }
    // Equal names in another case go right, and so become a second entry.
    const bool left = CompareAvtNames(in.name, catalog_.GetAvtName(n)) < 0;
    const std::size_t link = left ? avt::kLeft : avt::kRight;
    const std::uint16_t lean = left ? avt::kLeftHigher : avt::kRightHigher;
    const std::uint16_t other = left ? avt::kRightHigher : avt::kLeftHigher;
    const std::uint32_t child = n.Get32(link);
    if (child == 0) {
        const std::uint32_t made = NewRecord();
        if (made == 0) return at;
        n.Set32(link, made);
        // The new child adds one level on its side: a node that leaned the other way becomes
        // balanced, and a balanced one now leans towards it.
        n.SetBalance(n.Balance() == other ? avt::kBalanced : lean);
        catalog_.WriteAvtRecord(at, n);
        return at;
    }
    // Heights are not stored, so growth is read from the child's balance. A subtree that was there
    // before grew only if it went from balanced to leaning; the balance must therefore be noted
    // before the recursion.
    const std::uint16_t before = BalanceAt(child);
    const std::uint32_t root = Insert(child, depth + 1);
    if (root != child) {
        // Written before any rotation, because the rotation reads this record afresh and would
        // otherwise bring back the old link.
        n.Set32(link, root);
        catalog_.WriteAvtRecord(at, n);
    }
    const std::uint16_t after = BalanceAt(root);
    if (after == before || after == avt::kBalanced) return at;
    // This side was already the higher one and has grown again. After the rotation the subtree has
    // its former height, so the nodes above see a balanced root and stop.
    if (n.Balance() == lean) {
        const std::uint32_t top = left ? RotateRight(at) : RotateLeft(at);
        AvtRecord t;
        AvtRecord old;
        if (catalog_.ReadAvtRecord(top, t) && catalog_.ReadAvtRecord(at, old)) {
            t.SetBalance(avt::kBalanced);
            old.SetBalance(avt::kBalanced);
            catalog_.WriteAvtRecord(top, t);
            catalog_.WriteAvtRecord(at, old);
        }
        return top;
    }
    n.SetBalance(n.Balance() == other ? avt::kBalanced : lean);
    catalog_.WriteAvtRecord(at, n);
    return at;
}

// Hangs a changed root back on its owner. The root directory's tree is linked from the header,
// that of another directory from its own record, and dirPos_ must follow or later steps would
// start from the old root.
void TAvtEditor::StoreRoot(std::uint32_t root) {
    if (root == catalog_.dirPos_) return;
    if (catalog_.dirRecordPos_ == 0) {
        catalog_.SetAvtHeaderValue(avt::kRootTree, root);
        catalog_.WriteHeader();
    } else {
        AvtRecord dir;
        if (catalog_.ReadAvtRecord(catalog_.dirRecordPos_, dir)) {
            dir.Set32(avt::kSizeOrTree, root);
            catalog_.WriteAvtRecord(catalog_.dirRecordPos_, dir);
        }
    }
    catalog_.dirPos_ = root;
}

// Adds a file or directory together with the missing directories on its path. True means that at
// least one record was made, even if a later component was refused; an entry that already exists
// gives false without a refusal.
bool TAvtEditor::AddEntry(std::string_view path, const AvtNewEntry& entry) {
    if (!catalog_.IsAvt() || path.empty()) return false;
    // The size field has 32 bits. A larger size is refused here, as the cast in NewRecord would
    // silently cut it.
    if (entry.size < 0 || entry.size > kMaxPosition) {
        events_.Refused(AvtRefusal::TooLarge, path);
        return false;
    }
    const std::string start = catalog_.Directory();
    const std::string cur = Joined("\\" + start, "");
    std::string full = path.starts_with('\\') ? std::string(path) : cur + std::string(path);
    const bool endsWithSeparator = full.ends_with('\\');
    while (full.ends_with('\\') && full.size() > 1) full.pop_back();
    const PathParts parts = SplitPath(full);
    std::string dirPart = parts.dir;
    while (dirPart.ends_with('\\')) dirPart.pop_back();
    catalog_.stream_->Reset();
    catalog_.SeekDirectory(dirPart);
    // What lies below the directory reached still has to be made.
    const std::string reached = catalog_.Directory().empty() ? std::string() : "\\" + catalog_.Directory();
    // With "\A\B\C" asked for and only "\A" reached, the rest is "\B\C", and the loop below then
    // works through "B\C\X.TXT" for a file X.TXT.
    std::string rest = dirPart.substr(std::min(reached.size(), dirPart.size()));
    if (rest.starts_with('\\')) rest.erase(0, 1);
    const std::string remainder = rest.empty() ? parts.name + parts.ext : rest + "\\" + parts.name + parts.ext;
    // Remembers the name directly below the current directory through which the path leads: from
    // "\A\", the path "\A\B\X" gives "B". It is noted whether or not that directory was there
    // before.
    if (IsInsideOrSame(full, cur)) {
        const std::string relative = full.substr(std::min(cur.size(), full.size()));
        if (relative.find('\\') != std::string::npos) {
            madeDirName_ = relative.substr(0, relative.find('\\'));
        } else if (entry.isDirectory && endsWithSeparator) {
            madeDirName_ = relative;
        }
    }

    bool created = false;
    int level = catalog_.dirLevel_ + 1;
    std::string_view left = remainder;
    // The second condition lets an empty remainder, as from the path "\", enter once, so that it
    // is refused as a bad name instead of being passed over.
    while (!left.empty() || remainder.empty()) {
        const std::size_t end = std::min(left.find('\\'), left.size());
        const std::string component(left.substr(0, end));
        left.remove_prefix(std::min(end + 1, left.size()));
        const std::string inside = Joined("\\" + catalog_.Directory(), component);
        if (IsBadComponent(component)) {
            events_.Refused(AvtRefusal::BadName, inside);
            // Refusals leave the loop and do not return, so that the starting directory is
            // restored below. Directories made for earlier components stay.
            break;
        }
        insertion_ = Insertion{};
        insertion_.name = DosToWin(component);
        insertion_.final = left.empty();
        insertion_.needDirectory = !insertion_.final || entry.isDirectory;
        insertion_.entry = entry;
        // The descent of an insertion may pass by an entry of exactly this name that lies on the other side of
        // one equal but for case: it is looked for first.
        std::uint32_t root = catalog_.dirPos_;
        AvtRecord existing;
        if (const std::uint32_t at = catalog_.FindExactAvtName(root, insertion_.name);
            at != 0 && catalog_.ReadAvtRecord(at, existing)) {
            insertion_.found = true;
            insertion_.foundIsDirectory = existing.IsDirectory();
            insertion_.foundTree = existing.SizeOrTree();
        } else {
            root = Insert(root, 0);
        }
        if (insertion_.failed) {
            events_.Refused(AvtRefusal::Damaged, inside);
            break;
        }
        // A file cannot serve as a directory on the way, nor can a file and a directory share
        // exactly the same name in one directory.
        if (insertion_.found && insertion_.foundIsDirectory != insertion_.needDirectory) {
            events_.Refused(insertion_.needDirectory ? AvtRefusal::NeedDirectory : AvtRefusal::FileExists, inside);
            break;
        }
        // Must come before the descent: it writes to the directory the catalog stands in, which
        // changes in the next step.
        StoreRoot(root);
        created = created || insertion_.created != 0;
        if (insertion_.final || !insertion_.needDirectory) break;
        // Descend into the directory found or made.
        std::uint32_t record = insertion_.created;
        if (record == 0) {
            // The one found: look it up again, as its position is not kept by the insertion.
            const std::string below =
                catalog_.Directory().empty() ? component : catalog_.Directory() + "\\" + component;
            catalog_.SeekDirectory(below);
            level = catalog_.dirLevel_ + 1;
            continue;
        }
        std::string dir = catalog_.Directory().empty() ? component : catalog_.Directory() + "\\" + component;
        // The new directory becomes the current one together with its record, so that the next
        // StoreRoot writes the first root of its tree into that record.
        catalog_.SetAvtPosition(insertion_.foundTree, record, level++, std::move(dir));
    }
    catalog_.SeekDirectory(start);
    return created;
}

// Decides whether a directory may go with its contents. An empty one passes unasked, and the
// answer for all is kept in dirYesToAll, so later directories are not asked about either.
bool TAvtEditor::MayErase(const AvtRecord& record) {
    if (dirYesToAll || !confirmNonEmpty) return true;
    const std::uint32_t tree = record.SizeOrTree();
    AvtRecord root;
    if (tree == 0 || !catalog_.ReadAvtRecord(tree, root)) return true;
    // A lone entry needs no question, unless it is a directory that holds more: that would go unasked.
    const bool lone = root.Left() == 0 && root.Right() == 0 && !(root.IsDirectory() && root.SizeOrTree() != 0);
    if (lone || catalog_.GetAvtName(root) == "..") return true;
    switch (events_.AskEraseDirectory(WinToDos(catalog_.GetAvtName(record)))) {
        case AvtEraseAnswer::All: dirYesToAll = true; return true;
        case AvtEraseAnswer::Yes: return true;
        default: return false;
    }
}

bool TAvtEditor::HoldsExactName(std::uint32_t at, std::string_view name, int depth) {
    return catalog_.FindExactAvtName(at, name, depth) != 0;
}

// Removes deleteName_ from this subtree and gives its new root. Whether anything went is told by
// deleted_, since the root may stay the same after a deletion.
std::uint32_t TAvtEditor::Delete(std::uint32_t at, int depth) {
    if (at == 0 || TooDeep(depth)) return at;
    AvtRecord n;
    if (!catalog_.ReadAvtRecord(at, n)) return at;
    const std::string stored = catalog_.GetAvtName(n);
    int order = CompareAvtNames(deleteName_, stored);
    // Names that differ only in case coexist: go on to the one with exactly these letters when it is there.
    if (order == 0 && deleteExact_ && stored != deleteName_) {
        // Rotations can bring names that differ only in case to either side of each other. The
        // left subtree is searched for the exact letters, and if they are not there they must be
        // on the right.
        order = HoldsExactName(n.Left(), deleteName_, depth + 1) ? -1 : 1;
    }
    if (order != 0) {
        const bool left = order < 0;
        const std::size_t link = left ? avt::kLeft : avt::kRight;
        const std::uint32_t child = n.Get32(link);
        if (child == 0) return at;
        const std::uint16_t before = BalanceAt(child);
        const std::uint32_t root = Delete(child, depth + 1);
        if (root != child) {
            n.Set32(link, root);
            catalog_.WriteAvtRecord(at, n);
        }
        return left ? RebalanceLeft(at, before) : RebalanceRight(at, before);
    }
    if (n.IsDirectory()) {
        // A refusal returns the same root with deleted_ still false, and the nodes above find
        // nothing changed.
        if (!MayErase(n)) return at;
        FreeTree(n.SizeOrTree(), 0);
    }
    deleted_ = true;
    std::uint32_t result = n.Left();
    if (n.Right() != 0) {
        std::uint32_t taken = 0;
        AvtRecord s;
        // The replacement is the nearest name from the higher side, or from the right when both
        // are equal. Taking it there evens the node out or tilts it by one, and so calls for no
        // rotation at this node itself.
        if (n.Balance() != avt::kLeftHigher) {
            const std::uint16_t before = BalanceAt(n.Right());
            const std::uint32_t right = TakeLeftmost(n.Right(), taken, depth + 1);
            if (catalog_.ReadAvtRecord(taken, s)) {
                s.Set32(avt::kLeft, n.Left());
                s.Set32(avt::kRight, right);
                // The replacement stands in the deleted node's place and so takes over its balance
                // as well. It must be written before RebalanceRight, which reads it again and
                // corrects that balance for the shortened side.
                s.SetBalance(n.Balance());
                catalog_.WriteAvtRecord(taken, s);
            }
            result = RebalanceRight(taken, before);
        } else {
            const std::uint16_t before = BalanceAt(n.Left());
            const std::uint32_t left = TakeRightmost(n.Left(), taken, depth + 1);
            if (catalog_.ReadAvtRecord(taken, s)) {
                s.Set32(avt::kLeft, left);
                s.Set32(avt::kRight, n.Right());
                s.SetBalance(n.Balance());
                catalog_.WriteAvtRecord(taken, s);
            }
            result = RebalanceLeft(taken, before);
        }
    }
    // Freed last, when nothing in the tree links to it any more.
    FreeEntry(at);
    return result;
}

// Unhooks the smallest name of a subtree, puts its position in taken, and gives the root of what
// remains. The record itself is neither freed nor changed, as Delete puts it to new use.
std::uint32_t TAvtEditor::TakeLeftmost(std::uint32_t at, std::uint32_t& taken, int depth) {
    AvtRecord r;
    if (TooDeep(depth) || !catalog_.ReadAvtRecord(at, r)) return at;
    if (r.Left() == 0) {
        taken = at;
        // The smallest node can still have a right subtree, which moves up into its place.
        return r.Right();
    }
    const std::uint32_t child = r.Left();
    const std::uint16_t before = BalanceAt(child);
    const std::uint32_t root = TakeLeftmost(child, taken, depth + 1);
    if (root != child) {
        r.Set32(avt::kLeft, root);
        catalog_.WriteAvtRecord(at, r);
    }
    return RebalanceLeft(at, before);
}

// The mirror of TakeLeftmost, for the largest name; its left subtree, if there is one, moves up.
std::uint32_t TAvtEditor::TakeRightmost(std::uint32_t at, std::uint32_t& taken, int depth) {
    AvtRecord r;
    if (TooDeep(depth) || !catalog_.ReadAvtRecord(at, r)) return at;
    if (r.Right() == 0) {
        taken = at;
        return r.Left();
    }
    const std::uint32_t child = r.Right();
    const std::uint16_t before = BalanceAt(child);
    const std::uint32_t root = TakeRightmost(child, taken, depth + 1);
    if (root != child) {
        r.Set32(avt::kRight, root);
        catalog_.WriteAvtRecord(at, r);
    }
    return RebalanceRight(at, before);
}

// Restores the balance of a node after something was removed on its left. It takes the left
// child's balance from before the removal and gives the root of the subtree, which is a new one
// after a rotation.
std::uint32_t TAvtEditor::RebalanceLeft(std::uint32_t at, std::uint16_t before) {
    AvtRecord n;
    if (!catalog_.ReadAvtRecord(at, n)) return at;
    // A left side that is now empty has certainly lost a level. Otherwise it shrank only if its
    // root went from leaning to balanced; in any other case the heights above are unaffected.
    if (n.Left() != 0) {
        const std::uint16_t now = BalanceAt(n.Left());
        if (now == before || now != avt::kBalanced) return at;
    }
    if (n.Balance() != avt::kRightHigher) {
        // A balanced node now leans right and keeps its height. One that leaned left becomes
        // balanced and is one level lower, which the node above recognises by the same test.
        n.SetBalance(n.Balance() == avt::kBalanced ? avt::kRightHigher : avt::kBalanced);
        catalog_.WriteAvtRecord(at, n);
        return at;
    }
    // Read before the rotation, which overwrites it.
    const bool rightBalanced = BalanceAt(n.Right()) == avt::kBalanced;
    const std::uint32_t top = RotateLeft(at);
    AvtRecord t;
    AvtRecord old;
    if (catalog_.ReadAvtRecord(top, t) && catalog_.ReadAvtRecord(at, old)) {
        // With heights 1 on the left and 3 on the right, whose two subtrees are both 2 high, the
        // lowered node ends with 1 and 2 and the top with 3 and 2. The whole stays 4 high, and the
        // leaning top tells the node above that nothing shrank.
        t.SetBalance(rightBalanced ? avt::kLeftHigher : avt::kBalanced);
        old.SetBalance(rightBalanced ? avt::kRightHigher : avt::kBalanced);
        catalog_.WriteAvtRecord(top, t);
        catalog_.WriteAvtRecord(at, old);
    }
    return top;
}

// The mirror of RebalanceLeft, after a removal on the right; the balance passed in is the right
// child's from before the removal.
std::uint32_t TAvtEditor::RebalanceRight(std::uint32_t at, std::uint16_t before) {
    AvtRecord n;
    if (!catalog_.ReadAvtRecord(at, n)) return at;
    if (n.Right() != 0) {
        const std::uint16_t now = BalanceAt(n.Right());
        if (now == before || now != avt::kBalanced) return at;
    }
    if (n.Balance() != avt::kLeftHigher) {
        n.SetBalance(n.Balance() == avt::kBalanced ? avt::kLeftHigher : avt::kBalanced);
        catalog_.WriteAvtRecord(at, n);
        return at;
    }
    const bool leftBalanced = BalanceAt(n.Left()) == avt::kBalanced;
    const std::uint32_t top = RotateRight(at);
    AvtRecord t;
    AvtRecord old;
    if (catalog_.ReadAvtRecord(top, t) && catalog_.ReadAvtRecord(at, old)) {
        t.SetBalance(leftBalanced ? avt::kRightHigher : avt::kBalanced);
        old.SetBalance(leftBalanced ? avt::kLeftHigher : avt::kBalanced);
        catalog_.WriteAvtRecord(top, t);
        catalog_.WriteAvtRecord(at, old);
    }
    return top;
}

// Deletes one entry by its path, absolute or relative to the current directory, and gives true
// only if it is gone. The catalog returns to its starting directory in either case.
bool TAvtEditor::DeletePath(std::string_view path) {
    if (!catalog_.IsAvt() || path.empty()) return false;
    const std::string start = catalog_.Directory();
    const std::string full = path.starts_with('\\') ? std::string(path) : Joined("\\" + start, path);
    const PathParts parts = SplitPath(full);
    std::string dirPart = parts.dir;
    while (dirPart.ends_with('\\')) dirPart.pop_back();
    catalog_.SeekDirectory(dirPart);
    bool done = false;
    // The seek can stop short when part of the path does not exist. Without this comparison, an
    // entry of the same name in a directory higher up would be deleted instead.
    if (UpStrCopy("\\" + catalog_.Directory()) == UpStrCopy(dirPart.empty() ? "\\" : dirPart)) {
        deleteName_ = DosToWin(parts.name + parts.ext);
        // When no entry has exactly these letters, the first one that matches regardless of case
        // is deleted.
        deleteExact_ = HoldsExactName(catalog_.dirPos_, deleteName_, 0);
        deleted_ = false;
        catalog_.stream_->Reset();
        StoreRoot(Delete(catalog_.dirPos_, 0));
        done = deleted_;
    }
    catalog_.SeekDirectory(start);
    return done;
}

// Replaces an entry's description; an empty text removes it. The entry keeps its position, so the
// tree is not touched.
bool TAvtEditor::SetDescription(std::uint32_t position, std::string_view text) {
    AvtRecord record;
    if (!catalog_.ReadAvtRecord(position, record)) return false;
    const std::uint16_t form = record.NameForm();
    const bool hasChain = form == avt::kName12Desc || form == avt::kNameChain;
    const std::uint32_t old = hasChain ? record.Get32(avt::kDescChain) : 0;
    // The new text is written before the old one goes: a file that cannot grow keeps its description whole.
    const std::uint32_t chain = WriteText(DosToWin(text));
    if (chain == 0 && !text.empty()) return false;
    // These two forms have no field for a description chain. The name is read out, its area
    // cleared, and the entry changed to a form that has one.
    if (form == avt::kName16 || form == avt::kName12) {
        const std::string name = catalog_.GetAvtName(record);
        std::fill(record.bytes.begin() + avt::kNameArea, record.bytes.begin() + avt::kDescChain, 0);
        std::uint16_t flags = record.Flags() & ~avt::kNameFormMask;
        if (name.size() <= avt::kInlineName) {
            flags |= avt::kName12Desc;
            std::copy(name.begin(), name.end(), record.bytes.begin() + avt::kNameArea);
        } else {
            flags |= avt::kNameChain;
            const std::uint32_t nameChain = WriteText(name);
            if (nameChain == 0) return false;
            record.Set32(avt::kNameArea, nameChain);
        }
        record.Set16(avt::kFlags, flags);
    }
    record.Set32(avt::kDescChain, chain);
    if (!catalog_.WriteAvtRecord(position, record)) return false;
    // The old text is freed only when the record no longer points to it. Done earlier, a failed
    // write would leave the entry linked to records on the free list.
    FreeChain(old);
    return true;
}

// Adds up the files of a tree and of the directories in it, which count nothing themselves: a file
// of 100 beside a directory holding 20 and 30 gives 150. The list of pending positions replaces
// recursion, and the set ends loops, so no depth limit is needed.
std::int64_t TAvtEditor::SumSizes(std::uint32_t tree) {
    std::int64_t total = 0;
    std::unordered_set<std::uint32_t> seen;
    std::vector<std::uint32_t> pending{tree};
    while (!pending.empty()) {
        const std::uint32_t at = pending.back();
        pending.pop_back();
        AvtRecord record;
        if (at == 0 || !seen.insert(at).second || !catalog_.ReadAvtRecord(at, record)) continue;
        if (record.IsDirectory()) {
            pending.push_back(record.SizeOrTree());
        } else {
            total += record.SizeOrTree();
        }
        pending.push_back(record.Left());
        pending.push_back(record.Right());
    }
    return total;
}

bool TAvtEditor::CopyTree(std::uint32_t tree, const std::string& dest, int depth) {
    // Each record is copied once: a tree that two links reach would be copied again and again.
    std::unordered_set<std::uint32_t> copied;
    return CopyTreeOnce(tree, dest, depth, 0, copied);
}

// Copies a tree into dest through AddEntry, node first, then contents, then siblings. The source
// must lie outside dest's tree, as the insertions may rotate the tree they go into; CopyInside
// sees to that. Failures are reported as events, and the result is true on every path.
bool TAvtEditor::CopyTreeOnce(std::uint32_t tree, const std::string& dest, int depth, int nesting,
                              std::unordered_set<std::uint32_t>& copied) {
    AvtRecord record;
    if (tree == 0 || TooDeep(depth) || TooDeep(nesting, kMaxDirDepth) || !catalog_.ReadAvtRecord(tree, record)) {
        return true;
    }
    if (!copied.insert(tree).second) {
        catalog_.MarkDamaged();
        return true;
    }
    const std::string name = WinToDos(catalog_.GetAvtName(record));
    const std::string path = Joined(dest, name);
    AvtNewEntry entry;
    entry.description = WinToDos(catalog_.GetAvtDescription(record));
    entry.isDirectory = record.IsDirectory();
    // A copied directory starts empty and gets its own records. With the old tree's position here,
    // two directories would share one tree, and deleting one would free the other's contents.
    entry.size = entry.isDirectory ? 0 : record.SizeOrTree();
    entry.time = record.Time();
    entry.location = record.Location();
    entry.attr = record.Attr();
    // A record that cannot be copied is skipped with its contents; its siblings still go.
    if (AddEntry(path, entry)) {
        if (entry.isDirectory) CopyTreeOnce(record.SizeOrTree(), path, 0, nesting + 1, copied);
    } else {
        events_.Refused(AvtRefusal::NotCopied, path);
    }
    CopyTreeOnce(record.Left(), dest, depth + 1, nesting, copied);
    CopyTreeOnce(record.Right(), dest, depth + 1, nesting, copied);
    return true;
}

// Copies or moves selected entries of the current directory to another place in the same catalog.
// Each is handled by itself, so a refused one does not hold up the rest.
void TAvtEditor::CopyInside(std::span<const TTapeEntry> entries, std::string_view target, std::string_view nameMask,
                            bool move) {
    const std::string from = "\\" + catalog_.Directory();
    for (const TTapeEntry& selected : entries) {
        AvtRecord record;
        if (!catalog_.ReadAvtRecord(selected.position, record)) continue;
        const std::string source = Joined(from, selected.name);
        const std::string dest = Joined(target, WildRenameTarget(selected.name, nameMask));
        // A directory placed inside itself would be cut off from the root when moved, and copied
        // while it grows when copied. The same path in another case is refused as well.
        if (IsInsideOrSame(dest, source)) {
            events_.Refused(AvtRefusal::IntoItself, dest);
            continue;
        }
        AvtNewEntry entry;
        // The description is read out as text now, since deleting the source in a move frees its
        // chain.
        entry.description = WinToDos(catalog_.GetAvtDescription(record));
        entry.isDirectory = record.IsDirectory();
        entry.time = record.Time();
        entry.location = record.Location();
        entry.attr = record.Attr();
        if (move) {
            // The directory's contents go with it: the record is emptied so that deleting it frees nothing below.
            entry.size = record.SizeOrTree();
            record.Set32(avt::kSizeOrTree, 0);
            catalog_.WriteAvtRecord(selected.position, record);
            if (!DeletePath(source)) {
                // Left where it was, with its contents.
                record.Set32(avt::kSizeOrTree, static_cast<std::uint32_t>(entry.size));
                catalog_.WriteAvtRecord(selected.position, record);
                events_.Refused(AvtRefusal::NotCopied, dest);
                continue;
            }
            // For a directory the size here is the position of its old tree. NewRecord stores it
            // as the link, and the whole contents hang under the new name without being copied.
            if (!AddEntry(dest, entry)) {
                // The source is already deleted, so the entry is added again under its old path,
                // with the same link to its contents.
                AddEntry(source, entry);
                events_.Refused(AvtRefusal::NotCopied, dest);
            }
            continue;
        }
        entry.size = entry.isDirectory ? 0 : record.SizeOrTree();
        if (!AddEntry(dest, entry)) {
            events_.Refused(AvtRefusal::NotCopied, dest);
            continue;
        }
        if (entry.isDirectory) CopyTree(record.SizeOrTree(), dest, 0);
    }
}

// Adds what the lister returns for one disk directory and goes down into its subdirectories. The
// path on disk and the path in the catalog grow side by side, and the depth limit ends a nesting
// without end.
void TAvtEditor::AddDiskContents(const std::string& below, const std::string& dest, const AvtDiskLister& list,
                                 int depth) {
    if (TooDeep(depth, kMaxDirDepth)) return;
    for (const AvtDiskEntry& item : list(below)) {
        if (IsDotName(item.name)) continue;
        const std::string path = Joined(dest, item.name);
        AvtNewEntry entry = item.entry;
        if (entry.isDirectory) entry.size = 0;
        const bool made = AddEntry(path, entry);
        // Goes down only when the entry was newly made; a subdirectory that the catalog already
        // has is not read further.
        if (made && entry.isDirectory) {
            AddDiskContents(below.empty() ? item.name : below + "\\" + item.name, path, list, depth + 1);
        }
    }
}

// Adds the selected disk entries to the current directory, with the contents of the directories
// among them.
void TAvtEditor::AddFromDisk(std::span<const AvtDiskEntry> selected, const AvtDiskLister& list) {
    const std::string here = "\\" + catalog_.Directory();
    for (const AvtDiskEntry& item : selected) {
        if (IsDotName(item.name)) continue;
        const std::string dest = Joined(here, item.name);
        AvtNewEntry entry = item.entry;
        if (entry.isDirectory) entry.size = 0;
        AddEntry(dest, entry);
        // The result of AddEntry is not asked for here, so a selected directory that is already in
        // the catalog still takes in entries it lacks.
        if (entry.isDirectory) AddDiskContents(item.name, dest, list, 0);
    }
}

}  // namespace archives
