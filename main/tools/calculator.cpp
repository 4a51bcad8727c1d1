/*
 * Joins the calculator twice: the command calls OpenCalculator, while input lines reach
 * RunCalculator through a pointer set at connect.
 */
#include "desk/calculator/calculator_window.h"
#include "main/tool.h"
#include "resources/app/commands.h"
#include "tui/input/line_tools.h"

namespace korvalith {

Tool CalculatorTool() {
    return {
        .commands = {{Cmd::Calculator, desk::OpenCalculator}},
        .registerTypes = desk::RegisterCalculator,
        .connect = [] { tui::LineTools().openCalculator = desk::RunCalculator; },
    };
}

}  // namespace korvalith
