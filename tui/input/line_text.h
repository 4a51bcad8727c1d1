#pragma once

#include <string>
#include <string_view>

namespace tui {

// The text of an input line with its cursor and selection, and the edits that need no view. Positions lie between
// characters, from 0 to the length.
struct LineText {
    using Conversion = std::string (*)(std::string_view);

    int Length() const { return static_cast<int>(data.size()); }
    bool HasSelection() const { return selStart < selEnd; }
    std::string Selection() const { return data.substr(selStart, selEnd - selStart); }

    // The two ends may come in either order.
    void Select(int from, int to);
    void Deselect() { Select(curPos, curPos); }
    // Brings the cursor and the selection inside the text.
    void Clamp();

    // Where the word before the cursor starts, and where the one after it does.
    int WordLeft() const;
    int WordRight() const;

    // These leave the cursor at the gap, and nothing selected.
    void Erase(int from, int to);
    void DeleteSelect();
    // Erases the word, or else the run of delimiters, that ends at the cursor.
    void EraseRunLeft();

    // Puts the text in place of the selection and selects it, with the cursor before it.
    void InsertSelected(std::string_view text);

    // A conversion keeps the length.
    void Convert(int from, int to, Conversion conversion);
    void ConvertSelection(Conversion conversion) { Convert(selStart, selEnd, conversion); }
    void ConvertWord(Conversion conversion);
    // Changes the case of the character at the cursor, and steps over it.
    void ToggleCase();

    std::string data;
    int curPos = 0;
    int firstPos = 0;  // of the first character that shows
    int selStart = 0;
    int selEnd = 0;
};

}  // namespace tui
