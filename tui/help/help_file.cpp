/*
 * Reads a help file: finds the index through the header, then loads topics on demand. THelpFile
 * keeps the stream open and moves about in it for each topic, while THelpIndex turns contexts into
 * stream positions. A topic that cannot be found or read is replaced by the no-help topic, so a
 * viewer has something to show.
 */
#include "tui/help/help_file.h"

#include <algorithm>

#include "core/objects/registry.h"
#include "core/streams/memory_stream.h"
#include "tui/resources/language.h"

namespace tui {
namespace {

constexpr std::string_view kSignature = "FBHF";
constexpr std::int64_t kIndexPosOffset = 8;

}  // namespace

THelpIndex::THelpIndex(core::TStream& stream) {
    const auto used = stream.Read<std::uint16_t>();
    const auto size = stream.Read<std::uint16_t>();
    if (used > size) stream.Reject();

    contexts_.resize(size);
    positions_.resize(size);
    // The unused places have to be read too, since the positions follow all the contexts: with 3
    // used of 10, ten of each are read and three kept.
    for (HelpId& context : contexts_) context = stream.Read<HelpId>();
    for (std::int32_t& position : positions_) position = stream.Read<std::int32_t>();
    contexts_.resize(used);
    positions_.resize(used);
    // Position searches by halves, which needs ascending contexts.
    if (!std::is_sorted(contexts_.begin(), contexts_.end())) stream.Reject();
}

void THelpIndex::Store(core::TStream& stream) const {
    stream.WriteChecked<std::uint16_t>(contexts_.size());
    stream.WriteChecked<std::uint16_t>(contexts_.size());
    for (const HelpId context : contexts_) stream.Write(context);
    for (const std::int32_t position : positions_) stream.Write<std::int32_t>(position);
}

std::int32_t THelpIndex::Position(HelpId context) const {
    // With contexts 10 and 20, a search for 15 gives the position of 20, and one for 21 gives 0.
    const auto found = std::lower_bound(contexts_.begin(), contexts_.end(), context);
    return found == contexts_.end() ? 0 : positions_[found - contexts_.begin()];
}

THelpFile::THelpFile(std::unique_ptr<core::TStream> stream) : stream_(std::move(stream)) {
    // The stream makes objects by their registered types, so this must come before the first Get.
    core::RegisterType<THelpTopic>(THelpTopic::kObjType);
    core::RegisterType<THelpIndex>(THelpIndex::kObjType);

    if (stream_->GetSize() <= std::ssize(kSignature) || stream_->ReadChars(std::ssize(kSignature)) != kSignature)
        return;
    // The signature and the size, 4 bytes each, stand before the position.
    stream_->Seek(kIndexPosOffset);
    stream_->Seek(stream_->Read<std::int32_t>());
    index_ = stream_->Get<THelpIndex>();
}

// A damaged file of the user's gives way to the one beside the program.
std::unique_ptr<THelpFile> THelpFile::Open() {
    std::unique_ptr<THelpFile> file;
    LoadHelpFile([&](std::vector<std::uint8_t> bytes) {
        file = std::make_unique<THelpFile>(std::make_unique<core::TMemoryStream>(std::move(bytes)));
        if (file->stream_->Ok() && file->index_) return true;
        // Without this, a rejected last file would be returned instead of null.
        file.reset();
        return false;
    });
    return file;
}

std::unique_ptr<THelpTopic> THelpFile::GetTopic(HelpId context) {
    const std::int32_t position = index_ ? index_->Position(context) : 0;
    if (position <= 0) return THelpTopic::NoHelp();

    // One damaged topic must not spoil the others.
    stream_->Reset();
    stream_->Seek(position);
    auto topic = stream_->Get<THelpTopic>();
    // The move is needed: the conditional would otherwise copy the pointer, which a unique_ptr
    // does not allow.
    return topic ? std::move(topic) : THelpTopic::NoHelp();
}

}  // namespace tui
