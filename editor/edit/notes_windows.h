#pragma once

#include <cstdint>
#include <string>

#include "editor/text/editor_text.h"

// The notes pad and the clipboard window, one of each, and the prompt for a file to edit.

namespace editor {

class TEditorWindow;
enum class EditorRole : std::uint8_t;

void OpenJotterixWindow();
// A notes pad or clipboard window that the desktop brought back is the one that the commands find.
void AdoptNotesWindow(TEditorWindow* window, EditorRole role);
void OpenClipboardWindow();
void PromptEditFile();

// The file of the notes pad: Jotterix.QV in the directory that JOTTERIX names, else in the start directory.
std::string JotterixFileName();

// Adds the dated line below the notes, replacing one to which nothing was added, and an empty line after it.
void InsertJotterixDate(TEditorText& text, const std::string& dateAndTime);

}  // namespace editor
