/*
 * Prints queued files in small steps, so that the caller can do other work between them. Step is a
 * state machine: Idle opens the first file, Before sends the opening text, Data copies the file,
 * After sends the closing text, and Finish drops the entry; Remove turns off into FormFeed
 * instead. The phases share pending_, which SendPending empties, and move on only once all of it
 * is taken.
 */
#include "fileops/print/print_spooler.h"

#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/masks.h"
#include "core/files/paths.h"

using namespace core;

namespace fileops {

bool IsSpoolFile(std::string_view path) { return MatchSingleMask(GetFileName(path), "$QV????$.PRN"); }

void TPrintSpooler::Remove(std::size_t index) {
    if (index >= queue_.size()) return;
    if (index == 0 && phase_ != Phase::Idle) {
        // The unsent rest of the piece is dropped. The emptied entry must stay, since Step does
        // nothing on an empty queue and the form feed would not go out. Finish is not run, so a
        // removed spool file is not erased.
        input_.reset();
        pending_.assign(1, '\f');
        pendingSent_ = 0;
        phase_ = Phase::FormFeed;
        queue_.front().clear();  // still first, until the form feed is out
        return;
    }
    queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(index));
}

bool TPrintSpooler::SendPending() {
    while (pendingSent_ < pending_.size()) {
        const std::size_t piece = std::min(kPiece, pending_.size() - pendingSent_);
        const auto taken = device_ ? device_->Write(std::span(pending_).subspan(pendingSent_, piece))
                                   : host::Result<std::size_t>(host::DosError::NotReady);
        // A device that fails, or takes nothing, is tried again on later steps, but not for ever.
        if (!taken || *taken == 0) {
            // The 21st refusal in a row pauses printing; a missing device counts as one that
            // refuses. The bytes stay pending, so printing later goes on at the same place.
            // failed_ stays set for the rest of this file, which keeps a spool file from being
            // erased.
            if (++refusals_ > kPatience) {
                refusals_ = 0;
                failed_ = true;
                paused_ = true;
                observer_.PrinterNotReady();
            }
            return false;
        }
        refusals_ = 0;
        pendingSent_ += *taken;
        return pendingSent_ == pending_.size();  // one piece a step
    }
    return true;
}

void TPrintSpooler::Step() {
    if (paused_ || queue_.empty()) return;
    auto load = [this](std::string_view text) {
        pending_.assign(text.begin(), text.end());
        pendingSent_ = 0;
    };
    switch (phase_) {
        case Phase::Idle: {
            auto file = OpenFile(queue_.front(), OpenMode::Read);
            const auto info = file ? (*file)->Info() : host::Result<host::FileInfo>(file.Error());
            if (!info) {
                observer_.CannotReadPrintFile(queue_.front());
                // Set before Finish, which would otherwise erase a spool file that was never
                // printed.
                failed_ = true;
                Finish();
                return;
            }
            input_ = std::move(*file);
            size_ = info->size;
            sent_ = 0;
            failed_ = false;
            load(before_);
            phase_ = Phase::Before;
            return;
        }
        case Phase::Before:
            if (!SendPending()) return;
            pending_.clear();
            pendingSent_ = 0;
            phase_ = Phase::Data;
            return;
        case Phase::Data: {
            if (!SendPending()) return;
            pending_.resize(kPiece);
            const auto read = input_->ReadAt(sent_, pending_);
            if (!read) {
                observer_.CannotReadPrintFile(queue_.front());
                failed_ = true;
            }
            // A file of 300 bytes is read as 128, 128, 44 and 0; the empty read, or a failed one,
            // leads to the closing text.
            const std::size_t count = read ? *read : 0;
            pending_.resize(count);
            pendingSent_ = 0;
            sent_ += static_cast<std::int64_t>(count);
            if (count == 0) {
                load(after_);
                phase_ = Phase::After;
            }
            return;
        }
        case Phase::After:
            if (SendPending()) Finish();
            return;
        case Phase::FormFeed:
            if (SendPending()) {
                queue_.erase(queue_.begin());
                phase_ = Phase::Idle;
            }
            return;
    }
}

void TPrintSpooler::Resume(std::vector<std::string> queue, std::int64_t delivered) {
    std::erase_if(queue, [](const std::string& path) { return path.empty(); });
    queue_ = std::move(queue);
    input_.reset();
    phase_ = Phase::Idle;
    pending_.clear();
    pendingSent_ = 0;
    if (queue_.empty() || delivered <= 0) return;
    auto file = OpenFile(queue_.front(), OpenMode::Read);
    const auto info = file ? (*file)->Info() : host::Result<host::FileInfo>(file.Error());
    if (!info || info->size < delivered) return;
    input_ = std::move(*file);
    size_ = info->size;
    // Data begins with nothing pending, so the next step reads on from here, and the opening text
    // is not sent twice.
    sent_ = delivered;
    failed_ = false;
    phase_ = Phase::Data;
}

std::int64_t TPrintSpooler::Delivered() const {
    switch (phase_) {
        // Bytes read but not yet taken do not count: with 256 read and 78 still pending, this
        // gives 178.
        case Phase::Data: return sent_ - static_cast<std::int64_t>(pending_.size() - pendingSent_);
        case Phase::After: return sent_;
        case Phase::Idle:
        case Phase::Before:
        case Phase::FormFeed: break;
    }
    return 0;
}

void TPrintSpooler::Finish() {
    // Closes the file before it may be erased below.
    input_.reset();
    const std::string path = queue_.front();
    // A spool file is erased only once all of it is out.
    if (!failed_ && IsSpoolFile(path)) EraseQuiet(path);
    queue_.erase(queue_.begin());
    phase_ = Phase::Idle;
    pending_.clear();
    pendingSent_ = 0;
}

}  // namespace fileops
