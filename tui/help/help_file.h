#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/streams/stream.h"
#include "tui/help/help_topic.h"

namespace tui {

// Where the topics of a help file are.
class THelpIndex : public core::TObject {
public:
    static constexpr std::uint16_t kObjType = 10001;

    THelpIndex() = default;
    explicit THelpIndex(core::TStream& stream);
    void Store(core::TStream& stream) const override;

    // That of the first context that is not below this one; 0 or less for none.
    std::int32_t Position(HelpId context) const;

private:
    std::vector<HelpId> contexts_;
    std::vector<std::int32_t> positions_;
};

// A help file: "FBHF", its size less 8, the position of the index, the topics, and the index.
class THelpFile {
public:
    // A stream without the signature is a file without topics.
    explicit THelpFile(std::unique_ptr<core::TStream> stream);

    // The file of the help language; null when there is none, or its index is damaged.
    static std::unique_ptr<THelpFile> Open();

    // Never null: a missing or damaged topic is one that says there is no help.
    std::unique_ptr<THelpTopic> GetTopic(HelpId context);

private:
    std::unique_ptr<core::TStream> stream_;
    std::unique_ptr<THelpIndex> index_;
};

}  // namespace tui
