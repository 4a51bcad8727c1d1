/*
 * Fills the records of one directory scan and saves work between neighbours: it hands out slots of
 * a shared block, looks groups up by extension, and converts to local time only when the minute
 * changes.
 */
#include "panels/records/file_rec_factory.h"

namespace panels {
namespace {

constexpr int kSecondsPerMinute = 60;

}  // namespace

FileRecPtr FileRecFactory::Make(const host::DirEntry& entry, const SharedPath& owner) {
    FileRecPtr rec = Allocate();
    rec->size = rec->altSize = entry.size;
    rec->owner = owner;
    rec->time = LocalTime(entry.modified);
    rec->attr = entry.attr;
    rec->kind = entry.kind;
    rec->executable = entry.executable;
    rec->SetName(entry.name, entry.shortName, groups_.GroupOf(entry.name, entry.attr, entry.executable));
    return rec;
}

// The records of a block share its reference count, so it lives as long as any of them.
FileRecPtr FileRecFactory::Allocate() {
    if (used_ == kBlockSize) {
        block_ = std::make_shared<Block>();
        used_ = 0;
    }
    return {block_, block_->data() + used_++};
}

TFileRecTime FileRecFactory::LocalTime(std::int64_t seconds) {
    if (seconds < 0) return TFileRecTime::FromUnix(seconds);
    if (!minuteStart_ || seconds < *minuteStart_ || seconds - *minuteStart_ >= kSecondsPerMinute) {
        minute_ = TFileRecTime::FromUnix(seconds);
        // If 125 is shown as second 5, the minute starts at 120; 150 then gives second 30 without
        // a conversion, and 180 converts anew.
        minuteStart_ = seconds - minute_.second;
    }
    minute_.second = static_cast<std::uint8_t>(seconds - *minuteStart_);
    return minute_;
}

}  // namespace panels
