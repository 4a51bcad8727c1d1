#include "panels/panel/panel_info_line.h"

#include "app/settings/panel_settings.h"
#include "core/files/name_column.h"
#include "tests/support/panels/panels_test.h"

namespace panels {
namespace {

class FitLongNameTest : public test::PanelsTest {
protected:
    ~FitLongNameTest() override { app::GetPanelSettings().lfnCutSide = app::CutSide::Start; }
};

TEST_F(FitLongNameTest, ALongNameIsCutAtTheChosenSideWithTheCutMark) {
    const std::string name = "abcdefghij0123456789ABCDEFGHIJ";  // 30 characters
    const char mark = core::TheNameMarks().cut;

    app::GetPanelSettings().lfnCutSide = app::CutSide::Start;
    EXPECT_EQ(FitLongName(name, 20), mark + name.substr(11));

    app::GetPanelSettings().lfnCutSide = app::CutSide::End;
    const std::string end = FitLongName(name, 20);
    EXPECT_EQ(end.size(), 20u);
    EXPECT_EQ(end.back(), mark);
    EXPECT_TRUE(end.starts_with("abcdefghij"));

    EXPECT_EQ(FitLongName("short.txt", 20), "short.txt");
}

}  // namespace
}  // namespace panels
