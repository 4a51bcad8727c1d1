#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/text/xlat_table.h"

namespace core {

enum class CodePage : std::uint8_t { Dos = 1, Windows = 2, Koi8 = 3 };

// From cp866 to Windows-1251 and KOI8-R, and back. Characters that the other side lacks take its free places, so every
// text survives the round trip.
extern const XlatTable kDosWinTable;
extern const XlatTable kWinDosTable;
extern const XlatTable kDosKoiTable;
extern const XlatTable kKoiDosTable;
// Swaps the characters that share a key on the US and the Russian keyboard.
extern const XlatTable kLayoutTable;

[[nodiscard]] inline std::string DosToWin(std::string_view text) { return XlatStr(text, kDosWinTable); }
[[nodiscard]] inline std::string WinToDos(std::string_view text) { return XlatStr(text, kWinDosTable); }
[[nodiscard]] inline std::string DosToKoi(std::string_view text) { return XlatStr(text, kDosKoiTable); }
[[nodiscard]] inline std::string KoiToDos(std::string_view text) { return XlatStr(text, kKoiDosTable); }
[[nodiscard]] inline std::string SwapKeyboardLayout(std::string_view text) { return XlatStr(text, kLayoutTable); }

// The table from a code page to cp866; none for cp866 itself.
std::optional<XlatTable> MakeInverseXlat(CodePage codePage);

// Guesses the code page of Russian text from where its small letters and its vowels lie.
class TCodePageStats {
public:
    void AddLine(std::string_view line);
    CodePage Guess() const;

private:
    std::int64_t koiSmall_ = 0;  // C0h-DFh, which are the capitals of Windows-1251
    std::int64_t koiVowels_ = 0;
    std::int64_t winSmall_ = 0;  // E0h-FFh, which are the capitals of KOI8-R
    std::int64_t winVowels_ = 0;
    std::int64_t lastRow_ = 0;  // F0h-FFh, where cp866 has next to no letters
};

}  // namespace core
