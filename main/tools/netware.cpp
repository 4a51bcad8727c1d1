#include "core/objects/registry.h"
#include "disktools/netware/netware_shell.h"
#include "disktools/netware/netware_view.h"
#include "main/tool.h"
#include "panels/tools/network_tool.h"
#include "panels/window/half_views.h"

namespace korvalith {
namespace {

// The server and path behind a drive letter, for the drive menu.
class NetWareDrives : public panels::NetworkTool {
public:
    std::optional<panels::ServerPath> ServerPathOf(char letter) override {
        int drive = letter - 'A' + 1;
        int server = disktools::GetDriveConnectionId(drive);
        if (server <= 0) return std::nullopt;
        panels::ServerPath where;
        where.server = disktools::GetFileServerName(server);
        disktools::SetPreferredConnection(static_cast<std::uint8_t>(server));
        const int handle = disktools::GetDriveHandle(drive);
        int status = 0;
        where.path = disktools::GetNetDirPath(static_cast<std::uint8_t>(handle), status);
        return where;
    }
};

NetWareDrives drives;

}  // namespace

Tool NetWareTool() {
    return {
        .registerTypes = [] { core::RegisterType<disktools::TNetWareInfoView>(disktools::TNetWareInfoView::kObjType); },
        .connect =
            [] {
                panels::Wired<panels::NetworkTool>() = &drives;
                panels::MakerOf(panels::HalfMode::NetWare) = disktools::MakeNetWareInfoView;
            },
    };
}

}  // namespace korvalith
