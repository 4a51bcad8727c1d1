/*
 * Cuts the text into single characters, copies ASCII unchanged and hands the others one at a time
 * to the name mapping. Thus "a:b" keeps its colon, which a file name would have to escape.
 */
#include "host/text/escaped_text.h"

#include "host/text/cp866.h"
#include "host/text/names.h"

namespace host {
namespace {

bool IsAscii(char byte) { return static_cast<unsigned char>(byte) < 0x80; }

}  // namespace

std::string ToProgramText(std::string_view hostBytes) {
    std::string text;
    while (!hostBytes.empty()) {
        const auto character = DecodeUtf8(hostBytes);
        // An invalid byte forms a piece of its own, which ToProgramName then writes as a raw-byte
        // escape.
        const std::string_view piece = hostBytes.substr(0, character ? character->length : 1);
        text += IsAscii(piece.front()) ? std::string(piece) : ToProgramName(piece);
        hostBytes.remove_prefix(piece.size());
    }
    return text;
}

std::string ToHostText(std::string_view text) {
    std::string bytes;
    while (!text.empty()) {
        const std::string_view piece = text.substr(0, CharLength(text));
        // The letter keeps an escaped dot from being refused as the name ".".
        bytes += IsAscii(piece.front()) ? std::string(piece) : ToHostName('x' + std::string(piece)).substr(1);
        text.remove_prefix(piece.size());
    }
    return bytes;
}

}  // namespace host
