#include "comm/terminal/colour_text.h"

#include <array>

namespace comm {
namespace {

constexpr std::array<std::string_view, 8> kForeground{"30", "34", "32", "36", "31", "35", "33", "37"};
constexpr std::array<std::string_view, 8> kBackground{";40", ";44", ";42", ";46", ";41", ";45", ";43", ";47"};
constexpr std::size_t kLongestRun = 255;
constexpr std::size_t kShortestRepeat = 4;
constexpr char kAvatarCommand = 0x16;
constexpr char kAvatarRepeat = 0x19;

bool WrapsByItself(std::size_t count) { return count == 80 || count == 132; }

// A cell that nothing was written to holds character 0, which a text file shows as a blank.
char CharOf(TermCell cell) { return (cell & 0xFF) == 0 ? ' ' : static_cast<char>(cell & 0xFF); }
std::uint8_t AttrOf(TermCell cell) { return static_cast<std::uint8_t>(cell >> 8); }

void WriteRun(std::string& out, char ch, std::size_t length) {
    if (length >= kShortestRepeat) {
        out += kAvatarRepeat;
        out += ch;
        out += static_cast<char>(length);
    } else {
        out.append(length, ch);
    }
}

}  // namespace

void WriteAnsiRow(std::string& out, std::span<const TermCell> cells, std::uint8_t& attr) {
    for (TermCell cell : cells) {
        if (AttrOf(cell) != attr) {
            attr = AttrOf(cell);
            out += attr & 0x08 ? "\033[1;" : "\033[0;";
            out += kForeground[attr & 0x07];
            if (attr & 0x80) out += ";5";
            out += kBackground[(attr >> 4) & 0x07];
            out += 'm';
        }
        out += CharOf(cell);
    }
    if (!WrapsByItself(cells.size())) out += "\r\n";
}

void WriteAvatarRow(std::string& out, std::span<const TermCell> cells, std::uint8_t& attr) {
    if (cells.empty()) {
        out += "\r\n";
        return;
    }
    char runChar = CharOf(cells.front());
    std::size_t runLength = 0;
    for (TermCell cell : cells) {
        if (AttrOf(cell) != attr) {
            out.append(runLength, runChar);
            runLength = 0;
            attr = AttrOf(cell);
            out += kAvatarCommand;
            out += '\x01';
            out += static_cast<char>(attr);
            if (attr & 0x80) {
                out += kAvatarCommand;
                out += '\x02';
            }
        }
        if (CharOf(cell) != runChar || runLength == kLongestRun) {
            WriteRun(out, runChar, runLength);
            runChar = CharOf(cell);
            runLength = 1;
        } else {
            ++runLength;
        }
    }
    WriteRun(out, runChar, runLength);
    if (!WrapsByItself(cells.size())) out += "\r\n";
}

std::string RowText(std::span<const TermCell> cells) {
    std::string text;
    for (TermCell cell : cells) text += CharOf(cell);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace comm
