#include "fileops/print/print_tool.h"

#include <array>

#include "app/settings/configuration.h"
#include "app/settings/file_op_settings.h"
#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/name_column.h"
#include "core/text/strings.h"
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
#include "tui/program/desktop.h"
#include "tui/program/input_box.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"
#include "tui/views/draw_buffer.h"
#include "tui/views/view.h"
#include "tui/views/view_ref.h"

using namespace core;
using namespace tui;

namespace fileops {
namespace {

using app::PrinterDevice;

constexpr int kFileNameLength = 80;
constexpr HistoryId kPrintFileHistory = 133;
constexpr int kQueueGrowth = 10;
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
    std::string deviceName;     // a port, NUL, or the file that is printed to
    bool reopenDevice = false;  // taken up from the desktop file, the device is opened on the first idle pass
    ViewRef<TDialog> window;    // the print manager
    bool windowOpen = false;    // the window is being opened while this is false, and may not be set yet
    std::vector<std::string> shownQueue;
    std::string shownProgress;
};

constexpr Control<TPrintProgress> kProgressLine{Dlg::PrintManagerData::kProgress.position};

Spooler& TheSpooler() {
    static Spooler spooler;
    return spooler;
}

bool IsPortName(std::string_view name) {
    return !name.empty() && std::ranges::find(kDeviceNames, name) != kDeviceNames.end();
}

// A port or NUL by its name, else the file of that name. Printing to a file adds to it, so that a restart or a
// command run in between loses nothing printed.
std::unique_ptr<DeviceTarget> OpenNamedDevice(std::string_view name) {
    return IsPortName(name) ? OpenPortDevice(name) : OpenAppendedFile(name);
}

// The device of the setup, and its name; for a file, the name is asked. Null, after a message, when it does not open.
std::unique_ptr<DeviceTarget> OpenPrintDevice(std::string& deviceName) {
    const app::PrinterSetupRecord& setup = app::GetFileOpSettings().printer;
    const auto index = static_cast<std::size_t>(setup.device);
    std::string name;
    if (index < kDeviceNames.size() && !kDeviceNames[index].empty()) {
        name = kDeviceNames[index];
    } else {
        if (InputBox(GetString(Text::PrintToFileTitle), GetString(Text::FileNameLabel), name, kFileNameLength,
                     kPrintFileHistory) != Cmd::Ok ||
            TrimCopy(name).empty())
            return nullptr;
        name = ExpandPath(TrimCopy(name));
    }
    auto device = OpenNamedDevice(name);
    if (!device) {
        ShowError(Text::CannotOpenPrinter);
        return nullptr;
    }
    deviceName = std::move(name);
    return device;
}

// The print manager window. Printing opens it on the desktop behind the other windows, so that work goes on where it
// was while the files print; asked for, it comes in front.
void OpenManager(Spooler& state, bool inFront) {
    if (state.window) {
        if (inFront) state.window->Select();
        return;
    }
    // Opening the window passes through an idle pass, which must not take the window for closed.
    state.windowOpen = false;
    state.shownQueue.clear();
    state.shownProgress.clear();
    auto dialog = LoadDialog(Dlg::PrintManager);
    TProgram* program = Application();
    if (dialog && program) {
        // The progress lines take the place of the dialog file's text, and carry the queue through a restart.
        TStaticText& label = dialog.Find(Dlg::PrintManagerData::kProgress);
        dialog->InsertBefore(std::make_unique<TPrintProgress>(label.GetBounds()), &label);
        dialog->Delete(&label);
        TDesktop* desktop = Desktop();
        if (inFront) {
            state.window = program->InsertWindow(dialog.Release());
        } else if (auto window = program->ValidView(dialog.Release()); window && desktop) {
            state.window = desktop->InsertBefore(std::move(window), desktop->background);
        }
    }
    state.windowOpen = true;  // without a window, the next pass stops printing
}

constexpr char kSentMark = '\xDB';
constexpr char kUnsentMark = '\xB1';
constexpr int kPercentColumns = 6;  // a blank, the percentage and "%" beside the bar

// The first line: what is being printed, or why nothing is.
std::string ProgressText(const Spooler& state, int width) {
    if (!state.spooler) return GetString(Text::PrintQueueEmpty);
    const TPrintSpooler& spooler = *state.spooler;
    if (spooler.Paused() || spooler.Queue().empty()) return GetString(Text::PrintQueueEmpty);
    const std::string heading = GetString(Text::PrintingNow);
    const int room = std::max(1, width - static_cast<int>(heading.size()));
    return heading + FormatNameColumn(spooler.Queue().front(), room);
}

// The second line, while a file that is not empty is printed: a bar of what has been sent, and the percentage.
std::string ProgressBar(const Spooler& state, int width) {
    if (!state.spooler) return {};
    const TPrintSpooler& spooler = *state.spooler;
    if (spooler.Paused() || spooler.Queue().empty() || spooler.Size() <= 0) return {};
    const int bar = std::max(0, width - kPercentColumns);
    const auto sent = static_cast<int>(std::min(spooler.Sent(), spooler.Size()) * bar / spooler.Size());
    const std::string percent = std::to_string((spooler.Sent() + 1) * 100 / (spooler.Size() + 1));
    return std::string(static_cast<std::size_t>(sent), kSentMark) +
           std::string(static_cast<std::size_t>(bar - sent), kUnsentMark) + ' ' +
           std::string(percent.size() < 2 ? 1 : 0, ' ') + percent + '%';
}

std::string ProgressLines(const Spooler& state, int width) {
    return ProgressText(state, width) + '\n' + ProgressBar(state, width);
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
    auto* line = FindControl(window, kProgressLine);
    if (!line) return;
    std::string progress = ProgressLines(state, line->size.x);
    if (progress == state.shownProgress) return;
    state.shownProgress = std::move(progress);
    line->DrawView();
}

}  // namespace

TPrintProgress::TPrintProgress(const TRect& bounds) : TStaticText(bounds, {}) { options.Set(Option::PostProcess); }

TPrintProgress::TPrintProgress(TStream& stream) : TStaticText(stream) {
    const auto queue = stream.Get<TPrintQueue>();
    std::string deviceName = stream.ReadStr();
    const bool paused = stream.Read<std::uint8_t>() != 0;
    const std::int64_t delivered = stream.Read<std::int64_t>();
    Spooler& state = TheSpooler();
    if (!stream.Ok() || state.spooler) {
        spare_ = true;
        return;
    }
    state.spooler = std::make_unique<TPrintSpooler>(nullptr, state.messages);
    const app::PrinterSetupRecord& setup = app::GetFileOpSettings().printer;
    state.spooler->SetTexts(setup.initString, setup.resetString);
    state.spooler->Resume(queue ? std::vector<std::string>(queue->begin(), queue->end()) : std::vector<std::string>{},
                          delivered);
    state.spooler->SetPaused(paused);
    state.deviceName = std::move(deviceName);
    // A manager that was opened before anything was printed has no device yet; the first file opens it.
    state.reopenDevice = !state.deviceName.empty();
    state.window = nullptr;
    state.windowOpen = false;
}

// The queue, the device's name, whether printing is paused, and the bytes of the first file that the device took.
void TPrintProgress::Store(TStream& stream) const {
    TStaticText::Store(stream);
    const Spooler& state = TheSpooler();
    TPrintQueue queue(kQueueGrowth, kQueueGrowth);
    if (state.spooler) {
        for (const std::string& path : state.spooler->Queue()) {
            if (!path.empty()) queue.Insert(path);
        }
    }
    stream.Put(&queue);
    stream.WriteStr(state.deviceName);
    stream.Write<std::uint8_t>(state.spooler && state.spooler->Paused() ? 1 : 0);
    stream.Write<std::int64_t>(state.spooler ? state.spooler->Delivered() : 0);
}

std::string TPrintProgress::GetText() const { return ProgressText(TheSpooler(), size.x); }

void TPrintProgress::Draw() {
    const Attr color = GetColor(1);
    const std::string lines[] = {ProgressText(TheSpooler(), size.x), ProgressBar(TheSpooler(), size.x)};
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer row(color);
        if (y < std::ssize(lines)) row.MoveStr(0, lines[y], color);
        WriteLine(y, row);
    }
}

void TPrintProgress::HandleEvent(TEvent& event) {
    TStaticText::HandleEvent(event);
    if (event.IsCommand(Cmd::GetWindowTitle)) event.Answer(GetString(Text::PrintManagerTitle));
}

void TPrintProgress::Awaken() {
    TStaticText::Awaken();
    if (spare_) return;
    Spooler& state = TheSpooler();
    if (state.spooler && !state.window) {
        state.window = dynamic_cast<TDialog*>(owner);
        state.windowOpen = state.window != nullptr;
        state.shownQueue.clear();
        state.shownProgress.clear();
    }
}

bool TPrintProgress::Valid(CommandId command) {
    if (command == Cmd::Valid) return !spare_;
    if (command != Cmd::Close) return true;
    const Spooler& state = TheSpooler();
    if (!state.spooler || state.spooler->Queue().empty()) return true;
    return Confirm(Text::StopPrinting);
}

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

bool PrintFile(std::string_view path) {
    Spooler& state = TheSpooler();
    if (!state.spooler || (!state.spooler->HasDevice() && !state.reopenDevice)) {
        auto device = OpenPrintDevice(state.deviceName);
        if (!device) return false;
        if (state.spooler) {
            state.spooler->SetDevice(std::move(device));
        } else {
            state.spooler = std::make_unique<TPrintSpooler>(std::move(device), state.messages);
        }
        state.reopenDevice = false;
    }
    const app::PrinterSetupRecord& setup = app::GetFileOpSettings().printer;
    state.spooler->SetTexts(setup.initString, setup.resetString);
    state.spooler->SetPaused(false);
    state.spooler->Enqueue(GetLongName(ExpandPath(path)));
    OpenManager(state, false);
    ShowQueue(state);
    return true;
}

void OpenPrintManager() {
    Spooler& state = TheSpooler();
    if (!state.spooler) {
        // Nothing to print yet: an empty queue, paused so that it stays open. The printer opens with the first file.
        state.spooler = std::make_unique<TPrintSpooler>(nullptr, state.messages);
        state.spooler->SetPaused(true);
        state.deviceName.clear();
        state.reopenDevice = false;
    }
    OpenManager(state, true);
    if (!state.window && state.spooler->Queue().empty()) {
        state.spooler.reset();
        state.windowOpen = false;
        return;
    }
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
    if (state.reopenDevice) {
        state.reopenDevice = false;
        if (auto device = OpenNamedDevice(state.deviceName)) {
            state.spooler->SetDevice(std::move(device));
        } else {
            // The queue stays, paused, for another printer setup or for closing the window.
            state.spooler->SetPaused(true);
            ShowQueue(state);
            ShowError(Text::CannotOpenPrinter);
            return;
        }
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

void ForgetPrinting() { TheSpooler() = {}; }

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
    // A manager without a device yet opens the new one with its first file.
    const bool hasDevice = state.spooler && (state.spooler->HasDevice() || state.reopenDevice);
    if ((otherDevice || state.reopenDevice) && hasDevice) {
        if (auto device = OpenPrintDevice(state.deviceName)) {
            state.spooler->SetDevice(std::move(device));
            state.reopenDevice = false;
        }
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
        if (!PrintFile(rec->FullName())) return;  // the printer did not open
    }
}

}  // namespace fileops
