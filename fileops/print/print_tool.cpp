#include "fileops/print/print_tool.h"

#include <array>

#include "app/settings/configuration.h"
#include "app/settings/file_op_settings.h"
#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/time/tick_timer.h"
#include "fileops/job/failure_text.h"
#include "fileops/job/port_devices.h"
#include "fileops/print/print_spooler.h"
#include "resources/app/commands.h"
#include "resources/app/palettes.h"
#include "resources/fileops/print.h"
#include "resources/panels/drives.h"
#include "resources/tui/commands.h"
#include "tui/dialogs/dialog.h"
#include "tui/dialogs/label.h"
#include "tui/events/wake_up.h"
#include "tui/lists/list_box.h"
#include "tui/program/input_box.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"
#include "tui/views/view.h"
#include "tui/views/view_ref.h"

using namespace core;
using namespace tui;

namespace fileops {
namespace {

using app::PrinterDevice;

constexpr int kFileNameLength = 80;
// Steps of the spooler on one idle pass: enough to keep a printer busy, few enough for the keys to be heard.
constexpr int kStepsPerPass = 16;
constexpr std::array<std::string_view, 10> kDeviceNames{"LPT1", "LPT2", "LPT3", "LPT4", "",
                                                        "COM1", "COM2", "COM3", "COM4", "NUL"};

class PrintMessages final : public PrintObserver {
public:
    void PrinterNotReady() override { ShowError(Text::PrinterNotReady); }
    void CannotReadPrintFile(std::string_view path) override {
        ShowFailure(GetString(Text::CannotReadPrintFile) + ShownName(path));
    }
};

struct Spooler {
    PrintMessages messages;
    std::unique_ptr<TPrintSpooler> spooler;
    ViewRef<TDialog> window;  // the print manager
    bool windowOpen = false;  // the window is being opened while this is false, and may not be set yet
    std::vector<std::string> shownQueue;
    std::string shownProgress;
};

Spooler& TheSpooler() {
    static Spooler spooler;
    return spooler;
}

// The device of the setup; for a file, its name is asked. Null, after a message, when it does not open.
std::unique_ptr<DeviceTarget> OpenPrintDevice() {
    const app::PrinterSetupRecord& setup = app::GetFileOpSettings().printer;
    const auto index = static_cast<std::size_t>(setup.device);
    std::unique_ptr<DeviceTarget> device;
    if (index < kDeviceNames.size() && !kDeviceNames[index].empty()) {
        device = OpenPortDevice(kDeviceNames[index]);
    } else {
        std::string name;
        if (InputBox(GetString(Text::PrintToFileTitle), GetString(Text::FileNameLabel), name, kFileNameLength) !=
                Cmd::Ok ||
            name.empty())
            return nullptr;
        // Printing to a file adds to it, so that a restart or a command run in between loses nothing printed.
        device = OpenAppendedFile(ExpandPath(name));
    }
    if (!device) ShowError(Text::CannotOpenPrinter);
    return device;
}

// The print manager window, on the desktop behind the other windows while there is anything to print.
void OpenManager(Spooler& state) {
    if (state.window) return;
    // Opening the window passes through an idle pass, which must not take the window for closed.
    state.windowOpen = false;
    state.shownQueue.clear();
    state.shownProgress.clear();
    auto dialog = LoadDialog(Dlg::PrintManager);
    TProgram* program = Application();
    if (dialog && program) state.window = program->InsertWindow(dialog.Release());
    state.windowOpen = true;  // without a window, the next pass stops printing
}

void ShowQueue(Spooler& state) {
    if (!state.window || !state.spooler) return;
    TDialog& window = *state.window;
    if (state.spooler->Queue() != state.shownQueue) {
        state.shownQueue = state.spooler->Queue();
        if (auto* list = FindControl(window, Dlg::PrintManagerData::kQueue)) {
            std::vector<std::string> names;
            for (const std::string& name : state.shownQueue) names.push_back(ShownName(name));
            list->NewList(std::move(names), std::min(list->focused, static_cast<int>(state.shownQueue.size())));
        }
    }
    const TPrintSpooler& spooler = *state.spooler;
    std::string progress = GetString(Text::PrintQueueEmpty);
    if (!spooler.Paused() && !spooler.Queue().empty()) {
        progress = GetString(Text::PrintingNow) + ShownName(spooler.Queue().front());
        if (spooler.Size() > 0)
            progress += "  " + std::to_string((spooler.Sent() + 1) * 100 / (spooler.Size() + 1)) + "%";
    }
    if (progress == state.shownProgress) return;
    state.shownProgress = progress;
    if (auto* label = FindControl(window, Dlg::PrintManagerData::kProgress)) label->SetText(progress);
}

}  // namespace

void RemoveFromPrintQueue() {
    Spooler& state = TheSpooler();
    if (!state.window || !state.spooler) return;
    auto* list = FindControl(*state.window, Dlg::PrintManagerData::kQueue);
    if (!list || list->focused >= static_cast<int>(state.spooler->Queue().size())) return;
    const std::string name = state.spooler->Queue()[static_cast<std::size_t>(list->focused)];
    if (MessageBoxStr("%s%s%s",
                      {GetString(Text::RemoveFromQueue), ShownName(name), GetString(Text::RemoveFromQueueEnd)},
                      kConfirmationBox) != Cmd::Yes)
        return;
    state.spooler->Remove(static_cast<std::size_t>(list->focused));
    ShowQueue(state);
}

void PausePrinting() {
    Spooler& state = TheSpooler();
    if (!state.spooler) return;
    state.spooler->SetPaused(!state.spooler->Paused());
    ShowQueue(state);
}

void PrintFile(std::string_view path) {
    Spooler& state = TheSpooler();
    if (!state.spooler) {
        auto device = OpenPrintDevice();
        if (!device) return;
        state.spooler = std::make_unique<TPrintSpooler>(std::move(device), state.messages);
    }
    const app::PrinterSetupRecord& setup = app::GetFileOpSettings().printer;
    state.spooler->SetTexts(setup.initString, setup.resetString);
    state.spooler->SetPaused(false);
    state.spooler->Enqueue(GetLongName(ExpandPath(path)));
    OpenManager(state);
    ShowQueue(state);
}

void PrintIdle() {
    Spooler& state = TheSpooler();
    if (!state.spooler || !state.windowOpen) return;
    // Closing the window stops printing, and forgets the files that wait.
    if (!state.window) {
        state.spooler.reset();
        state.windowOpen = false;
        return;
    }
    // A busy port may keep one step for a tick: no further step then, so that the keys are heard.
    const TTickTimer pass = NewTimer(1);
    for (int step = 0; step < kStepsPerPass && !state.spooler->Paused() && !state.spooler->Queue().empty() &&
                       (step == 0 || !TimerExpired(pass));
         ++step)
        state.spooler->Step();
    ShowQueue(state);
    if (state.spooler->Paused()) return;
    if (!state.spooler->Queue().empty()) {
        WakeWithin(0);  // printing goes on in the background, not only when a key is pressed
        return;
    }
    state.spooler.reset();
    state.windowOpen = false;
    if (TView* window = state.window) Message(window, EventKind::Command, Cmd::Close);
}

void PrinterSetup() {
    app::PrinterSetupRecord& setup = app::GetFileOpSettings().printer;
    using Data = Dlg::PrinterSetupData;
    Data data{.device = static_cast<Data::Device>(setup.device),
              .initString = setup.initString,
              .resetString = setup.resetString};
    if (ExecResource(Dlg::PrinterSetup, data) != Cmd::Ok) return;
    const bool otherDevice = static_cast<Data::Device>(setup.device) != data.device;
    setup = {static_cast<PrinterDevice>(data.device), data.initString, data.resetString};
    app::MarkConfigChanged();
    if (TView* program = Application()) SendCommand(program, Cmd::SettingsChanged);
    Spooler& state = TheSpooler();
    if (otherDevice && state.spooler) {
        if (auto device = OpenPrintDevice()) state.spooler->SetDevice(std::move(device));
    }
}

void TPrintTool::PrintSelectedFiles(const panels::TFileRecList& files, TView& panel) {
    std::vector<panels::FileRecPtr> printed;
    for (const panels::FileRecPtr& rec : files) {
        if (!rec->IsDirectory()) printed.push_back(rec);
    }
    if (printed.empty()) return;
    const std::string subject = printed.size() > 1 ? std::to_string(printed.size()) + " " + GetString(Text::Files)
                                                   : GetString(Text::File) + " " + ShownName(printed.front()->longName);
    if (MessageBoxStr("%s%s?", {GetString(Text::PrintQuestion), subject}, kConfirmationBox) != Cmd::Yes) return;
    for (const panels::FileRecPtr& rec : printed) {
        Message(&panel, EventKind::Command, Cmd::FileDone, rec.get());
        PrintFile(rec->FullName());
        if (!TheSpooler().spooler) return;  // the printer did not open
    }
}

}  // namespace fileops
