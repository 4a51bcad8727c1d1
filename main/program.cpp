#include "main/program.h"

#include <cstdlib>
#include <memory>

#include "app/desktop/layout.h"
#include "app/desktop/old_resources.h"
#include "app/desktop/saved_clipboard.h"
#include "app/directories.h"
#include "app/history/histories.h"
#include "app/history/history_file.h"
#include "app/open/unfinished_saves.h"
#include "app/own_files.h"
#include "app/palettes/palette_file.h"
#include "app/run/batch_file.h"
#include "app/run/hand_over.h"
#include "app/run/pending_open.h"
#include "app/run/run_command.h"
#include "app/settings/configuration.h"
#include "app/settings/ini_settings.h"
#include "app/settings/system_settings.h"
#include "core/screen/vga_palette.h"
#include "core/screen/window.h"
#include "core/system/memory.h"
#include "core/system/parameters.h"
#include "core/system/run_error.h"
#include "core/system/system_info.h"
#include "disktools/sysinfo/memory_map.h"
#include "host/files/drives.h"
#include "host/process/loader_link.h"
#include "host/process/process.h"
#include "host/terminal/terminal.h"
#include "main/desktop_file.h"
#include "main/main_application.h"
#include "main/tool.h"
#include "resources/app/commands.h"
#include "tui/program/all_views.h"
#include "tui/program/system_error.h"

namespace korvalith {
namespace {

using namespace core;
using namespace tui;

constexpr std::size_t kLeastMemory = 100'000;
constexpr int kHandedOver = 1;

// The colours go black only now, so that a message during the start can be read.
void FadeInIfWanted() {
    if (Screen().fadeDelay == 0) return;
    BlackPalette();
    FadeIn();
}

// One run of the program, which ends either for good or in a hand-over to the loader.
class Program final : private app::HandOverTarget {
public:
    explicit Program(std::span<const char* const> arguments) {
        MeetLoader(arguments);
        CallTools(&Tool::registerTypes);
        CallTools(&Tool::connect);
        LoadConfiguration();
        app::SetHandOverTarget(this);
    }

    ~Program() { app::SetHandOverTarget(nullptr); }

    void Run() {
        Furnish();
        Greet();
        application_->Run();

        MessageAllViews(EventKind::Command, Cmd::ProgramClosing);
        app::GetRunState().programEnding = true;
        SaveState();
        ShutDown();
        app::EraseAllTempCopies();
    }

private:
    void MeetLoader(std::span<const char* const> arguments) {
        host::LoaderLink& loader = host::TheLoader();
        loader.Connect();
        if (!app::InitStartDirs()) FatalExit("QVHOST.INI cannot be read, so it is not known which drives there are.");
        app::FinishUnfinishedSaves();
        // The diskette drives of the machine are the images that QVHOST.INI maps, known only now.
        InitSystemInfo();
        loader.RestoreDirectory();
        arguments_ = host::ParseArguments(arguments);
        DescribeInMemory();
        if (loader.Present()) Screen().startupScreen = std::move(loader.welcome.screen);
    }

    // The memory map shows the program's own block as DOS would have recorded it.
    void DescribeInMemory() const {
        std::string commandLine;
        for (const auto* words : {&arguments_.switches, &arguments_.files}) {
            for (const std::string& word : *words) commandLine += (commandLine.empty() ? "" : " ") + word;
        }
        const std::string file = host::ExecutablePath();
        // Outside every drive the program is known by its name alone.
        const auto path = host::TheDrives().DosPathOf(file);
        disktools::RecordProgramStart(path.value_or(file.substr(file.rfind('/') + 1)), commandLine);
    }

    void LoadConfiguration() const {
        app::LoadConfig();
        // Either is saved once there is a screen to report a failure on.
        if (app::LoadIniCached()) app::MarkConfigChanged();
        app::ConvertOldConfig();
        ApplySettings();
        app::InitSwapDir(arguments_.switches);
        app::EraseInstanceFiles();
        if (app::IsFirstStart()) app::CleanStaleTempFiles();
    }

    void Furnish() {
        application_ = std::make_unique<TMainApplication>();
        if (!Screen().active) FatalExit("Korvalith needs a terminal.");
        LoadKeyNames();
        app::LoadHistories();
        app::LoadClipboard();
        CallTools(&Tool::furnish);
        opensPendingFile_ = RestoreDesktop();
        application_->OrderFurniture();
    }

    void Greet() {
        if (app::IsFirstStart()) {
            OpenFirstWindows();
            FadeInIfWanted();
            app::ReportIniErrors();
            app::ReportPassedOverResourceFiles();
        }
        app::ReportHeldSaveFailures();
        app::ReportFailedJob();
        app::ReportUnfinishedSaves();
        app::CheckOldResourceFiles();
        if (app::ConfigChanged()) app::SaveConfig();

        const bool wantsUserMenu = app::GetSystemSettings().startup.Has(app::StartupOption::UserMenu);
        if (wantsUserMenu && !opensPendingFile_) application_->PutCommand(Cmd::LocalUserMenu);
        if (app::ElapsedTime() > 0) application_->PutCommand(Cmd::ShowElapsedTime);
        CallTools(&Tool::start);
    }

    // The panels come first, so that a file named on the command line lies in front of them.
    void OpenFirstWindows() const {
        if (app::GetSystemSettings().startup.Has(app::StartupOption::ClearHistories)) app::ClearUnpinnedHistories();
        if (!Broadcast(application_.get(), Cmd::FindPanelWindow)) SendCommand(application_.get(), Cmd::NewPanelWindow);
        for (const std::string& file : arguments_.files) SendCommand(application_.get(), Cmd::EditFile, file);
        if (const auto palette = FindParam(arguments_.switches, "/P")) app::LoadPalette(*palette);
    }

    // While there is still a screen to report a failure on.
    static void SaveState() {
        app::SaveClipboard();
        if (app::ConfigChanged()) app::SaveConfig();
        if (app::GetSystemSettings().shutdown.Has(app::ShutdownOption::SaveDesktop)) SaveDesktop();
        app::SaveHistories();
        host::TheLoader().welcome.memo.commandLineHidden = CommandLine() && !app::CommandLineShown();
    }

    void ShutDown() {
        application_.reset();
        CallTools(&Tool::shutDown);
    }

    bool PrepareToLeave() override { return WriteSwapFile() && app::KeepClipboardForHandOver(); }

    // The calls that led here belong to views that are now destroyed, so there is no way back through them.
    void Leave(host::messages::RunRequest request) override {
        SaveState();
        ShutDown();
        const bool heard = host::TheLoader().Request(std::move(request));
        if (!heard)
            host::TheTerminal().Print("Commands can be run only when the program was started as \"korvalith\".\n");
        host::Halt(kHandedOver);
    }

    host::Arguments arguments_;
    std::unique_ptr<TMainApplication> application_;
    bool opensPendingFile_ = false;
};

}  // namespace

int RunProgram(std::span<const char* const> arguments) {
    if (!MemAlloc(kLeastMemory)) {
        host::TheTerminal().Print("\n\rNot enough memory for Korvalith.\nPlease check if 400K memory is available\n");
        return static_cast<int>(RunErrorCode::OutOfMemory);
    }
    SessionTitleInit();
    InitSystemInfo();
    Program(arguments).Run();
    return EXIT_SUCCESS;
}

void ApplySettings() {
    app::InitTempDir();
    app::PublishSettings();
    SetBlinking(Screen().blinking);
    EnableWinClose();
    CallTools(&Tool::applySettings);
}

void FatalExit(std::string_view text) {
    DoneVideo();
    host::TheTerminal().Print(std::string(text) + '\n');
    host::Halt(EXIT_FAILURE);
}

}  // namespace korvalith
