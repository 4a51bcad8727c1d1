/*
 * Holds the text of a help topic and lays it out for a given width. Paragraphs and stored
 * references are what the stream keeps; SetWidth works out the lines and cross references from
 * them, and has to be called again after a paragraph is added or the width changes. Stored
 * references count characters through the whole text, so a CR counts in the offsets although it is
 * not shown.
 */
#include "tui/help/help_topic.h"

#include <algorithm>

#include "core/streams/stream.h"

namespace tui {
namespace {

constexpr std::size_t kMaxLineLength = 255;

// How much of the text goes into its first line. The blank or the CR that ends the line stays on it.
std::size_t WrapText(std::string_view text, std::size_t width, bool wrap) {
    // When wrapping, a CR right after the last column still belongs to this line, hence width + 1.
    const std::size_t end = text.substr(0, wrap ? width + 1 : text.size()).find('\r');
    if (end != text.npos) return end + 1;
    if (!wrap || text.size() <= width) return text.size();

    const std::size_t blank = text.find_last_of(" \n", width);
    // At width 10, "hello world" breaks after the blank at 5, so 6 characters are taken. A blank
    // at the very start would make a line of nothing else, so the text is cut at the width
    // instead.
    return blank == text.npos || blank == 0 ? width : blank + 1;
}

}  // namespace

THelpTopic::THelpTopic(core::TStream& stream) {
    // Testing the stream each time keeps a false count from running on after the data has ended.
    for (int count = stream.Read<std::uint16_t>(); count > 0 && stream.Ok(); --count) {
        const auto size = stream.Read<std::uint16_t>();
        const bool wrap = stream.Read<bool>();
        AddParagraph({stream.ReadChars(size), wrap});
    }
    for (int count = stream.Read<std::uint16_t>(); count > 0 && stream.Ok(); --count) {
        // Braces fix the order of the three reads from left to right, as Store wrote them.
        storedRefs_.push_back({stream.Read<HelpId>(), stream.Read<std::uint16_t>(), stream.Read<std::uint8_t>()});
    }
}

void THelpTopic::Store(core::TStream& stream) const {
    stream.WriteChecked<std::uint16_t>(paragraphs_.size());
    for (const Paragraph& paragraph : paragraphs_) {
        stream.WriteChecked<std::uint16_t>(paragraph.text.size());
        stream.Write(paragraph.wrap);
        stream.WriteChars(paragraph.text);
    }
    stream.WriteChecked<std::uint16_t>(storedRefs_.size());
    for (const StoredRef& ref : storedRefs_) {
        stream.Write(ref.topic);
        stream.Write<std::uint16_t>(ref.offset);
        stream.Write<std::uint8_t>(ref.length);
    }
}

std::unique_ptr<THelpTopic> THelpTopic::NoHelp() {
    auto topic = std::make_unique<THelpTopic>();
    // The leading CR makes an empty line above the text.
    topic->AddParagraph({"\r No help available in this context."});
    return topic;
}

void THelpTopic::SetWidth(int width) {
    lines_.clear();
    std::size_t offset = 0;
    for (const Paragraph& paragraph : paragraphs_) {
        for (std::string_view rest = paragraph.text; !rest.empty();) {
            // A width of 0 would take nothing off the rest, and the loop would never end.
            const std::size_t length = WrapText(rest, static_cast<std::size_t>(std::max(width, 1)), paragraph.wrap);
            const std::size_t shown = rest[length - 1] == '\r' ? length - 1 : length;
            lines_.push_back({offset, std::string(rest.substr(0, std::min(shown, kMaxLineLength)))});
            rest.remove_prefix(length);
            offset += length;
        }
    }

    crossRefs_.clear();
    for (const StoredRef& ref : storedRefs_) {
        // A reference outside the text is dropped, so Locate can count on a line that begins at or
        // before it.
        if (ref.offset >= 1 && ref.offset <= offset) crossRefs_.push_back(Locate(ref));
    }
}

CrossRef THelpTopic::Locate(const StoredRef& ref) const {
    // With lines that start at 0 and 6, offset 8 becomes 7, which is column 1 of the second line.
    const std::size_t start = ref.offset - 1U;
    const auto line = std::prev(
        std::partition_point(lines_.begin(), lines_.end(), [&](const Line& each) { return each.offset <= start; }));
    return {{static_cast<int>(start - line->offset), static_cast<int>(line - lines_.begin())}, ref.length, ref.topic};
}

}  // namespace tui
