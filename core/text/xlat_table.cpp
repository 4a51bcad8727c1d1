/*
 * Replaces bytes by their table images; 256 entries cover any byte, so the lookup needs no range
 * check.
 */
#include "core/text/xlat_table.h"

#include "core/streams/bytes.h"

namespace core {

void XlatBuffer(std::span<std::uint8_t> bytes, const XlatTable& table) {
    for (std::uint8_t& byte : bytes) byte = table[byte];
}

std::string XlatStr(std::string_view text, const XlatTable& table) {
    std::string image(text);
    XlatBuffer(AsWritableBytes(image), table);
    return image;
}

}  // namespace core
