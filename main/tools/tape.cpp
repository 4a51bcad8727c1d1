// Tape catalogues: their drive's stream type, entering a catalogue from a panel, and copy targets inside one.

#include "archives/tape/tape_drive.h"
#include "core/objects/registry.h"
#include "fileops/copy/special_targets.h"
#include "main/tool.h"
#include "panels/tools/tape_tool.h"

namespace korvalith {
namespace {

class TapeCatalogs final : public panels::TapeTool, public fileops::TapeTargetTool {
public:
    std::unique_ptr<panels::TDrive> OpenCatalog(std::string_view path, int viewMode) override {
        return archives::OpenTapeCatalog(path, viewMode);
    }

    bool CopyToTapeCatalog(std::string_view target, const panels::CopyRequest& request) override {
        return archives::CopyToTapeCatalog(target, request.files, request.move, request.panel);
    }
};

TapeCatalogs tapeCatalogs;

void RegisterTapeDrive() { core::RegisterType<archives::TTapeDrive>(archives::TTapeDrive::kObjType); }

void ConnectTapeCatalogs() {
    panels::Wired<panels::TapeTool>() = &tapeCatalogs;
    panels::Wired<fileops::TapeTargetTool>() = &tapeCatalogs;
}

}  // namespace

Tool TapeCatalogsTool() {
    return {
        .registerTypes = RegisterTapeDrive,
        .connect = ConnectTapeCatalogs,
    };
}

}  // namespace korvalith
