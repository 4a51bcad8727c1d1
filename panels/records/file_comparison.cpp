/*
 * Decides whether two entries are counterparts, going from cheap tests to dear ones: name and
 * kind, then whichever of size, time and attributes the criteria ask for, and contents last. Files
 * are therefore opened only when all else agrees. Their contents are read side by side in equal
 * blocks until a difference, a failed read, a stop or the end.
 */
#include "panels/records/file_comparison.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/files/files.h"
#include "core/text/letter_case.h"

namespace panels {
namespace {

using namespace core;

constexpr std::int64_t kSmallestBlock = 4096;
constexpr std::int64_t kLargestBlock = 256 * 1024;

bool EitherOnFat(const TFileRec& left, const TFileRec& right) { return left.hasShortName || right.hasShortName; }

// FAT keeps only even seconds.
bool SameTime(const TFileRec& left, const TFileRec& right) {
    return EitherOnFat(left, right) ? PackFileRecTime(left) == PackFileRecTime(right) : left.time == right.time;
}

}  // namespace

bool SameName(const TFileRec& left, const TFileRec& right) {
    return EitherOnFat(left, right) ? EqualsNoCase(left.longName, right.longName) : left.longName == right.longName;
}

bool RecordsMatch(const TFileRec& left, const TFileRec& right, CompareCriteria criteria, const StopTest& stop) {
    if (!SameName(left, right) || left.IsDirectory() != right.IsDirectory()) return false;
    if (left.IsDirectory()) return true;
    if (criteria.Has(CompareCriterion::Size) && left.size != right.size) return false;
    if (criteria.Has(CompareCriterion::Time) && !SameTime(left, right)) return false;
    if (criteria.Has(CompareCriterion::Attributes) && left.attr != right.attr) return false;
    return !criteria.Has(CompareCriterion::Contents) || SameFileContents(left.FullName(), right.FullName(), stop);
}

bool SameFileContents(std::string_view first, std::string_view second, const StopTest& stop) {
    const auto left = OpenFile(first, OpenMode::Read);
    const auto right = OpenFile(second, OpenMode::Read);
    if (!left || !right) return false;
    const auto leftInfo = (*left)->Info();
    const auto rightInfo = (*right)->Info();
    if (!leftInfo || !rightInfo || leftInfo->size != rightInfo->size) return false;

    // One byte more than the size lets a small file be finished by one short read: 5,000 bytes
    // give a block of 5,001, and the first read returns 5,000. The block grows no further than
    // 262,144, so a file of just that size needs a second read, of 0 bytes.
    const auto blockSize = static_cast<std::size_t>(std::clamp(leftInfo->size + 1, kSmallestBlock, kLargestBlock));
    std::vector<std::uint8_t> leftBlock(blockSize);
    std::vector<std::uint8_t> rightBlock(blockSize);
    for (std::int64_t position = 0;; position += std::ssize(leftBlock)) {
        const auto leftCount = (*left)->ReadAt(position, leftBlock);
        const auto rightCount = (*right)->ReadAt(position, rightBlock);
        if (!leftCount || !rightCount || *leftCount != *rightCount) return false;
        if (std::memcmp(leftBlock.data(), rightBlock.data(), *leftCount) != 0) return false;
        if (*leftCount < blockSize) return true;
        // Asked only after a full and equal block, so a file that ends in its first block is never
        // interrupted.
        if (stop && stop()) return false;
    }
}

}  // namespace panels
