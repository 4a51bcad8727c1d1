#include "disktools/sysinfo/system_info.h"
#include "disktools/sysinfo/memory_map.h"
#include "main/tool.h"
#include "resources/app/commands.h"

namespace korvalith {

Tool SystemInfoTool() {
    return {
        .commands =
            {
                {Cmd::ShowSystemInfo, disktools::ShowSystemInfo},
                {Cmd::ShowMemoryMap, disktools::ShowMemoryMap},
            },
    };
}

}  // namespace korvalith
