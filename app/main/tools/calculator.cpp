/*
 * Wires in the calculator: a command opens its window, and the connect hook lends RunCalculator to
 * the line tools.
 */
#include "app/main/tool.h"
#include "desk/calculator/calculator_window.h"
#include "resources/app/commands.h"
#include "tui/input/line_tools.h"

namespace app_main {

Tool CalculatorTool() {
    return {
        .commands = {{Cmd::Calculator, desk::OpenCalculator}},
        .registerTypes = desk::RegisterCalculator,
        .connect = [] { tui::LineTools().openCalculator = desk::RunCalculator; },
    };
}

}  // namespace app_main
