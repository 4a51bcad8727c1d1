/*
 * Edits the process's own environment through the dialog and compares the complete list of
 * variables afterwards. The fixture swaps in three known variables for each test and puts the real
 * ones back at the end.
 */
#include "app/setup/environment_editor.h"

#include "host/environment.h"
#include "tests/support/app/app_test.h"

namespace app {
namespace {

using Variables = std::vector<host::EnvironmentVariable>;

class EnvironmentTest : public test::AppTest {
protected:
    EnvironmentTest() { Become(start); }
    ~EnvironmentTest() override { Become(real_); }

    static void Become(const Variables& variables) {
        for (const auto& variable : host::ListEnvironment()) host::UnsetEnv(variable.name);
        for (const auto& variable : variables) host::SetEnv(variable.name, variable.value);
    }

    const Variables start{{"long", std::string(4000, 'p')}, {"ONE", "1"}, {"TWO", "2"}};

private:
    // Members are initialised before the constructor's body runs, so this holds the real
    // environment before Become clears it.
    const Variables real_ = host::ListEnvironment();
};

TEST_F(EnvironmentTest, ALongValueIsNeverCut) {
    terminal.Press("Down Up Tab End").Type(":x").Press("Enter");
    EditEnvironment();
    EXPECT_EQ(host::GetEnv("long"), start[0].value + ":x");
    EXPECT_EQ(host::GetEnv("ONE"), "1");
}

TEST_F(EnvironmentTest, AddsRenamesAndDeletesOnlyOnOk) {
    const auto edit = [&](std::string_view lastKey) {
        // Deletes "long", adds a variable and renames ONE. The typed text is split at its first
        // equals sign: the name loses its outer space, while the value keeps " v=w" whole.
        terminal.Press("Del Enter Alt+A").Type("new = v=w").Press("Enter Down Alt+R").Type("uno").Press("Enter");
        terminal.Press(lastKey);
        EditEnvironment();
    };
    edit("Esc");
    EXPECT_EQ(host::ListEnvironment(), start);
    edit("Enter");
    EXPECT_EQ(host::ListEnvironment(), (Variables{{"TWO", "2"}, {"new", " v=w"}, {"uno", "1"}}));
}

TEST_F(EnvironmentTest, RefusesANameThatIsTakenOrEmpty) {
    terminal.Press("Alt+R").Type("TWO").Press("Enter");
    ExpectMessage("TWO already").Press("Esc Ins").Type("=3").Press("Enter");
    ExpectMessage("needs a name").Press("Esc Enter");
    EditEnvironment();
    // The last Enter accepts the dialog, so the unchanged list shows that neither refused name
    // left a trace.
    EXPECT_EQ(host::ListEnvironment(), start);
}

}  // namespace
}  // namespace app
