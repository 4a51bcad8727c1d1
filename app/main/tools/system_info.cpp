/*
 * Offers the system information and the memory map as two commands, with no types to register and
 * nothing to connect.
 */
#include "disktools/sysinfo/system_info.h"
#include "app/main/tool.h"
#include "disktools/sysinfo/memory_map.h"
#include "resources/app/commands.h"

namespace app_main {

Tool SystemInfoTool() {
    return {
        .commands =
            {
                {Cmd::ShowSystemInfo, disktools::ShowSystemInfo},
                {Cmd::ShowMemoryMap, disktools::ShowMemoryMap},
            },
    };
}

}  // namespace app_main
