#include "editor/edit/notes_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace editor {
namespace {

std::vector<std::string> Lines(const TEditorText& text) {
    std::vector<std::string> lines;
    for (std::int32_t index = 0; index < text.LineCount(); ++index) lines.push_back(text.GetLine(index));
    return lines;
}

TEST(JotterixTest, OpeningTwiceWithoutNotesLeavesOneSeparatorWithTheLaterDate) {
    TEditorText text;
    text.TypeText("a note");
    InsertJotterixDate(text, "01.02.2026 10:00:00");
    InsertJotterixDate(text, "01.02.2026 11:30:00");
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "a note");
    EXPECT_EQ(lines[1], "");
    EXPECT_NE(lines[2].find("< 01.02.2026 11:30:00 >"), std::string::npos);
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(text.Cursor(), (core::TPoint{0, 3}));

    text.TypeText("more");
    InsertJotterixDate(text, "02.02.2026 09:00:00");
    EXPECT_EQ(text.LineCount(), 7);
    EXPECT_NE(text.GetLine(2).find("11:30:00"), std::string::npos);  // it has notes now
}

TEST(JotterixTest, WithoutTheDateOnlyAnEmptyLineIsAdded) {
    app::GetEditorSettings().jotterixInsertDate = false;
    TEditorText text;
    text.TypeText("x");
    InsertJotterixDate(text, "01.02.2026 10:00:00");
    EXPECT_EQ(Lines(text), (std::vector<std::string>{"x", ""}));
    app::GetEditorSettings().jotterixInsertDate = true;
}

}  // namespace
}  // namespace editor
