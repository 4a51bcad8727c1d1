// Copying, moving, erasing and renaming the files that a panel hands over, splitting and joining, UUE, and finding
// files.

#include "core/objects/registry.h"
#include "fileops/copy/copy_files.h"
#include "fileops/erase/erase_files.h"
#include "fileops/find/find_files.h"
#include "fileops/find/find_settings.h"
#include "fileops/job/port_devices.h"
#include "fileops/lists/file_list_tool.h"
#include "fileops/print/print_tool.h"
#include "fileops/rename/rename_tool.h"
#include "fileops/split/split_tool.h"
#include "fileops/uue/uu_tool.h"
#include "main/tool.h"
#include "panels/tools/wired.h"
#include "resources/app/commands.h"
#include "resources/fileops/print.h"

namespace korvalith {
namespace {

// One object for each kind of work, shared by all panels. They last until the process ends, so the
// pointers wired below never outlive them, and whatever state they keep carries over from one use
// to the next.
fileops::TCopyTool copyTool;
fileops::TEraseTool eraseTool;
fileops::TRenameTool renameTool;
fileops::TSplitTool splitTool;
fileops::TUuTool uuTool;
fileops::TFileListTool fileListTool;
fileops::TPrintTool printTool;
fileops::TPortDevices portDevices;

// Runs as the connect hook, before there is any view, so a panel finds its tools in place from the
// start. A new tool needs both an object above and a line here.
void ConnectFileOps() {
    panels::Wired<panels::CopyTool>() = &copyTool;
    panels::Wired<panels::EraseTool>() = &eraseTool;
    panels::Wired<panels::RenameTool>() = &renameTool;
    panels::Wired<panels::SplitTool>() = &splitTool;
    panels::Wired<panels::UuTool>() = &uuTool;
    panels::Wired<panels::FileListTool>() = &fileListTool;
    panels::Wired<panels::PrintTool>() = &printTool;
    // Unlike the others, this one answers an interface of the file operations themselves, not one
    // of the panels.
    panels::Wired<fileops::DeviceTargetTool>() = &portDevices;
}

}  // namespace

Tool FileOpsTool() {
    return {
        .commands = {{Cmd::FindFiles, fileops::FindFiles},
                     {Cmd::FindAdvancedOptions, fileops::FindAdvancedOptions},
                     {Cmd::PrinterSetup, fileops::PrinterSetup},
                     {Cmd::OpenPrintManager, fileops::OpenPrintManager},
                     {Cmd::PrintFile, [](tui::TEvent& event) { fileops::PrintFile(event.info.Text()); }},
                     {Cmd::PrintRemove, fileops::RemoveFromPrintQueue},
                     {Cmd::PrintPause, fileops::PausePrinting}},
        .registerTypes =
            [] {
                // Print queue and progress views are registered before the desktop is restored, so
                // that their types are known when it is read.
                core::RegisterType<fileops::TPrintQueue>(fileops::TPrintQueue::kObjType);
                core::RegisterType<fileops::TPrintProgress>(fileops::TPrintProgress::kObjType);
            },
        .connect = ConnectFileOps,
        .idle = fileops::PrintIdle,
    };
}

}  // namespace korvalith
