#pragma once

#include <cstdint>
#include <string>

#include "app/settings/window_reuse.h"
#include "host/flags.h"

namespace app {

// What holds for all editors alike.
enum class EditorSetupFlag : std::uint16_t {
    MakeBackup = 0x01,
    PersistentBlocks = 0x02,
    TypingReplacesBlock = 0x04,  // only without PersistentBlocks
    LockFile = 0x08,
    SkipMemoryCheck = 0x30,  // either of the two bits: ask with HasAny
};

// What a new editor starts with and then keeps for itself.
enum class EditorOption : std::uint16_t {
    BackUnindent = 0x0001,
    AutoBrackets = 0x0002,
    AutoIndent = 0x0004,
    AutoWrap = 0x0008,
    AutoJustify = 0x0010,
    ColumnBlock = 0x0020,
    TabsOnSave = 0x0040,
    CursorLineColor = 0x0080,
    CursorColumnMark = 0x0100,
    TabsAsSpaces = 0x0200,
    Highlighting = 0x0400,
    SmartTab = 0x0800,
};

enum class LineEnd : std::uint16_t { CrLf, Cr, Lf, LfCr };

// The settings of the text editor and of the notes pad.
struct EditorSettings {
    host::Flags<EditorSetupFlag> setupFlags = EditorSetupFlag::TypingReplacesBlock;
    host::Flags<EditorOption> options{EditorOption::BackUnindent, EditorOption::AutoIndent, EditorOption::Highlighting,
                                      EditorOption::SmartTab};
    LineEnd defaultLineEnd = LineEnd::Lf;
    int leftMargin = 0;
    int rightMargin = 78;
    int paragraphIndent = 5;
    int tabSize = 8;  // a stored 0 counts as 8

    // From QV.INI.
    WindowReuse reuseEditors = WindowReuse::Never;
    bool unlimitUnindent = false;
    bool koi8rKeyMap = true;
    bool drawRShift = false;
    bool autoScopeDetect = true;
    bool showBookmarks = true;
    bool fastBookmark = true;
    std::string defCodePage = "Dos";  // of the viewer too
    std::int32_t fastSearchDeep = 0;
    std::string autoBracketPairs = "()[]{}<>";
    bool recombineLongLines = true;
    bool jotterixInsertDate = true;
    char jotterixLineChar = '\xC4';
};

EditorSettings& GetEditorSettings();

}  // namespace app
