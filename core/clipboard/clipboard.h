#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The program's clipboard, its record of earlier clips, and the exchange with the outside clipboard: the terminal's.
namespace core {

using ClipLines = std::vector<std::string>;

struct Clipboard {
    std::int32_t maxClipboardSize = 4096;  // Setting: the size to which the stream is trimmed.

    ClipLines lines;
    // The lines copied so far, exactly as CLIPBOAR.QV holds them: each with a length byte, the oldest first, and an
    // empty string at the end. It may be loaded with any bytes, or cleared.
    std::string stream;
};

Clipboard& TheClipboard();
inline ClipLines& ClipboardLines() { return TheClipboard().lines; }
inline std::string& ClipboardStream() { return TheClipboard().stream; }

// Appends lines to the stream, in the place of its end mark, and drops the oldest ones that no longer fit.
void CopyLinesToClipboard(const ClipLines& lines);
// Every line of the stream, the oldest first and blank ones kept, as far back as the size limit reaches: the record
// that the clipboard window edits.
ClipLines ClipboardStreamToLines();
// Makes the lines the stream's only entry.
void ReplaceClipboardStream(const ClipLines& lines);

// False for no lines.
bool CollectionToWinClipboard(const ClipLines& lines);
void CopyClipboardToWindows();

bool WinClipboardHasText();
// Replaces the lines by the outside text, broken into lines of at most 250 characters. With `addToStream`, those that
// are new are appended to the stream. False, with nothing changed, when there is no text.
bool WinClipboardToLines(ClipLines& lines, bool addToStream);
void PasteFromWindows(bool addToStream);

void ZerosToBlanks(std::string& text);

}  // namespace core
