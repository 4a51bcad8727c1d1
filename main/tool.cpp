/*
 * Includes the tool list twice, first to declare each tool's function, then to call it, so the two
 * always agree.
 */
#include "main/tool.h"

namespace korvalith {

#define TOOL(name) Tool name();
#include "main/tools/list.inc"
#undef TOOL

const std::vector<Tool>& Tools() {
    static const std::vector<Tool> tools{
#define TOOL(name) name(),
#include "main/tools/list.inc"
#undef TOOL
    };
    return tools;
}

void CallTools(void (*Tool::*hook)()) {
    for (const Tool& tool : Tools()) {
        // A hook left null is skipped; tools run in list order.
        if (tool.*hook) (tool.*hook)();
    }
}

}  // namespace korvalith
