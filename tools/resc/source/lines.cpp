/*
 * Cuts a source file into blocks, each a line in the first column with the lines below it, and
 * converts the text on the way.
 */
#include "tools/resc/source/lines.h"

#include <algorithm>

#include "tools/resc/source/encoding.h"

namespace resc {
namespace {

Line ReadLine(const Location& where, std::string_view utf8) {
    const std::string text = FromUtf8(where, utf8);
    const std::size_t first = text.find_first_not_of(' ');
    // A blank line gets indent 0 and no text, so callers must look at the text before they trust
    // the indent.
    if (first == std::string::npos) return {where};
    return {where, static_cast<int>(first), text.substr(first, text.find_last_not_of(' ') - first + 1)};
}

}  // namespace

std::vector<Block> SplitIntoBlocks(const std::string& fileName, std::string_view utf8) {
    std::vector<Block> blocks;
    for (int number = 1; !utf8.empty(); ++number) {
        const std::string_view raw = utf8.substr(0, utf8.find('\n'));
        // The last line may lack a line break, and then there is no extra character to remove.
        utf8.remove_prefix(std::min(raw.size() + 1, utf8.size()));
        // Such a comment still counts in the line numbers, but is never decoded.
        if (raw.starts_with('#')) continue;

        Line line = ReadLine({fileName, number}, raw);
        if (line.indent == 0 && !line.text.empty()) {
            blocks.push_back({std::move(line)});
        } else if (!blocks.empty()) {
            blocks.back().body.push_back(std::move(line));
        } else if (!line.text.empty()) {
            Fail(line.where, "a declaration starts in the first column");
        }
    }
    return blocks;
}

}  // namespace resc
