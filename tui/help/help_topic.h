#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/geometry.h"
#include "core/objects/object.h"
#include "tui/resources/ids.h"

namespace tui {

// References to this context and above mark words, and lead nowhere.
inline constexpr HelpId kFirstMarking{65520};

// A link or a marking, where it stands at the topic's present width.
struct CrossRef {
    core::TPoint at;  // Both count from 0.
    int length = 0;
    HelpId topic = kNoHelp;

    bool IsMarking() const { return topic >= kFirstMarking; }
    bool IsLink() const { return topic != kNoHelp && !IsMarking(); }
};

// Paragraphs of text with cross references, wrapped to a width.
class THelpTopic : public core::TObject {
public:
    static constexpr std::uint16_t kObjType = 10000;

    struct Paragraph {
        std::string text;  // A CR ends a line.
        bool wrap = false;
    };

    THelpTopic() = default;
    explicit THelpTopic(core::TStream& stream);
    void Store(core::TStream& stream) const override;

    // What a context without a topic shows.
    static std::unique_ptr<THelpTopic> NoHelp();

    // There are no lines or references until this has been called.
    void SetWidth(int width);
    void AddParagraph(Paragraph paragraph) { paragraphs_.push_back(std::move(paragraph)); }

    int NumLines() const { return static_cast<int>(lines_.size()); }
    // Lines count from 0; those past the end are empty.
    std::string GetLine(int line) const { return line >= 0 && line < NumLines() ? lines_[line].text : std::string(); }
    const std::vector<CrossRef>& CrossRefs() const { return crossRefs_; }

private:
    struct StoredRef {
        HelpId topic;
        std::uint16_t offset;  // From 1, over all paragraphs.
        std::uint8_t length;
    };

    struct Line {
        std::size_t offset;
        std::string text;
    };

    CrossRef Locate(const StoredRef& ref) const;

    std::vector<Paragraph> paragraphs_;
    std::vector<StoredRef> storedRefs_;
    std::vector<Line> lines_;
    std::vector<CrossRef> crossRefs_;
};

}  // namespace tui
