#include "main/desktop_file.h"

#include <utility>

#include "app/desktop/clock_view.h"
#include "app/desktop/editor_place.h"
#include "app/desktop/keyboard_macros.h"
#include "app/desktop/layout.h"
#include "app/desktop/trash_can.h"
#include "app/directories.h"
#include "app/own_files.h"
#include "app/palettes/palette_file.h"
#include "app/run/batch_file.h"
#include "app/run/hand_over.h"
#include "app/run/pending_open.h"
#include "app/settings/configuration.h"
#include "app/settings/interface_settings.h"
#include "app/settings/panel_settings.h"
#include "app/settings/system_settings.h"
#include "core/files/file_utils.h"
#include "core/objects/registry.h"
#include "core/streams/memory_stream.h"
#include "core/system/memory.h"
#include "host/environment.h"
#include "main/desktop_state.h"
#include "resources/app/commands.h"
#include "resources/app/desktop.h"
#include "resources/tui/commands.h"
#include "tui/menus/menu_bar.h"
#include "tui/program/all_views.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"

namespace korvalith {
namespace {

using namespace core;
using namespace tui;

constexpr std::string_view kSignature{"QV YRB Desktop\x1A\xC8\0", 17};
constexpr std::string_view kNoCache{"\0\0\0", 3};
constexpr int kReservedStrings = 2;

enum class FileRole { Desktop, Swap };

std::string DesktopFileName() { return MatchCase(app::StartDirectory() + "QV" + host::GetEnv("QVDSK") + ".DSK"); }

// Not a dialog that is waiting for an answer, and nothing without a stored form, such as the help or a message window.
bool IsKept(const TView& view) {
    const bool isFurniture = &view == Desktop()->background || &view == app::TrashCan();
    return !isFurniture && !view.GetState(State::Modal) && FindRegistration(typeid(view));
}

void StoreDesktopViews(TStream& stream) {
    stream.Put(TDesktopStateView());
    Desktop()->ForEach([&stream](TView& view) {
        if (!IsKept(view)) return;
        // A window whose path is too long to be stored is left out, rather than keep every command from running.
        TMemoryStream window;
        window.Put(view);
        if (window.Ok()) stream.Write(window.Bytes());
    });
    stream.Put(nullptr);
}

void StoreDesktop(TStream& stream, FileRole role) {
    const app::RunState& run = app::GetRunState();
    stream.WriteChars(kSignature);
    stream.WriteStr(kNoCache);
    stream.WriteStr(role == FileRole::Swap ? run.returnDirectory : "");
    stream.WriteStr(role == FileRole::Swap ? run.pendingOpen : "");
    stream.WriteZeros(kReservedStrings);
    stream.Write(GetScreenMode());
    stream.WritePoint(Application()->size);
    stream.WritePoint(Desktop()->size);
    app::WritePaletteExtension(stream);
    StoreDesktopViews(stream);

    const TView& trashCan = *app::TrashCan();
    stream.WriteRect(app::GetEditorPlace().bounds);
    stream.Write(trashCan.GetState(State::Visible));
    app::Macros().Store(stream);
    stream.WriteRect(app::ClockView()->WideBounds());
    if (trashCan.GetState(State::Visible)) stream.WriteRect(trashCan.GetBounds());
    if (app::GetInterfaceSettings().preserveMenuPositions) StoreMenuPositions(*MenuBar()->menu, stream);
}

bool WriteDesktopFile(const std::string& path, FileRole role) {
    TMemoryStream stream;
    StoreDesktop(stream, role);
    if (stream.Ok()) {
        const std::string_view contents = AsText(stream.Bytes());
        const host::Status saved =
            role == FileRole::Swap ? app::CreateInstanceFile(path, contents) : app::SaveOwnFile(path, contents);
        if (saved) return true;
        if (saved.Error() == host::DosError::DiskFull) {
            if (role == FileRole::Swap) app::ReportCannotCreate(path, saved.Error());
            return false;
        }
        stream.Error(StreamStatus::WriteError, static_cast<int>(saved.Error()));
    }
    app::ReportCannotCreate(path);
    MessageBoxStr("S^.Status    = %d\rS^.ErrorInfo = %d", {static_cast<int>(stream.Status()), stream.ErrorInfo()},
                  kWarningBox);
    return false;
}

bool IsPossibleSize(TPoint size) {
    return size.x > 0 && size.y > 0 && size.x <= host::kLargestScreen.width && size.y <= host::kLargestScreen.height;
}

bool LiesWithin(const TRect& bounds, TPoint size) {
    return !bounds.Empty() && bounds.a.x >= 0 && bounds.a.y >= 0 && bounds.b.x <= size.x && bounds.b.y <= size.y;
}

// Reads one file into the application.
class DesktopReader {
public:
    explicit DesktopReader(std::string_view contents) : stream_(AsBytes(contents)) {}

    // True when a file is about to be opened.
    bool Load() {
        if (LowMemory()) {
            Application()->OutOfMemory();
            return false;
        }
        ReadHeader();
        if (stream_.Ok()) Restore();
        if (!stream_.Ok()) ShowError(Text::DamagedFile);
        return opensFile_;
    }

private:
    void ReadHeader() {
        if (stream_.ReadChars(kSignature.size()) != kSignature) stream_.Reject();
        if (stream_.ReadStr() != kNoCache) stream_.Reject();
        returnDirectory_ = stream_.ReadStr();
        pendingOpen_ = stream_.ReadStr();
        for (int i = 0; i < kReservedStrings; ++i) stream_.ReadStr();
        mode_ = stream_.Read<ScreenMode>();
        screenSize_ = stream_.ReadPoint();
        desktopSize_ = stream_.ReadPoint();
        if (!IsPossibleSize(screenSize_) || !IsPossibleSize(desktopSize_)) stream_.Reject();
        if (stream_.Ok()) app::ReadPaletteExtension(stream_);
    }

    void Restore() {
        if (!returnDirectory_.empty()) (void)ChDirPath(returnDirectory_);
        opensFile_ = app::CarryOutPendingOpen(pendingOpen_);
        Desktop()->CloseAllWindows();
        RestoreScreenMode();
        {
            // The windows are placed on a desktop of the size that they knew, and then follow it to the present one.
            const DrawLock lock(Application());
            Desktop()->ChangeBounds({Desktop()->origin, Desktop()->origin + desktopSize_});
            LoadDesktopViews();
            LoadFurniture();
            Desktop()->ChangeBounds(app::DesktopBounds(Application()->size, app::CommandLineShown()));
            Application()->Redraw();
        }
        ConvertOldDesktop();
        MessageAllViews(EventKind::Command, Cmd::DesktopLoaded);
    }

    void RestoreScreenMode() const {
        const bool wanted = app::GetSystemSettings().startup.Has(app::StartupOption::RestoreScreenMode);
        if (wanted && screenSize_ != Application()->size)
            Application()->ReinitScreen(mode_, ScreenSize{screenSize_.x, screenSize_.y});
    }

    void LoadDesktopViews() {
        TView* const behindAll = Desktop()->First();
        while (stream_.Ok()) {
            // A window may decline to be loaded, so only the stored null ends the list.
            const std::int64_t start = stream_.GetPos();
            std::unique_ptr<TView> view = stream_.Get<TView>();
            if (!view && stream_.GetPos() - start == NullObjectSize()) break;
            if (auto valid = Application()->ValidView(std::move(view)))
                Desktop()->InsertBefore(std::move(valid), behindAll);
        }
        Desktop()->ResetCurrent();
    }

    static std::int64_t NullObjectSize() {
        TMemoryStream stream;
        stream.Put(nullptr);
        return stream.GetSize();
    }

    void LoadFurniture() {
        const TRect editorBounds = stream_.ReadRect();
        const bool trashCanShown = stream_.Read<bool>();
        app::Macros().Load(stream_);
        const TRect clockBounds = stream_.ReadRect();
        const TRect trashCanBounds = trashCanShown ? stream_.ReadRect() : TRect();
        if (!stream_.Ok()) return;

        app::GetEditorPlace() = {LiesWithin(editorBounds, desktopSize_) ? editorBounds : TRect(), desktopSize_};
        app::ClockView()->SetWideBounds(clockBounds, screenSize_);
        app::TTrashCan& trashCan = *app::TrashCan();
        if (LiesWithin(trashCanBounds, desktopSize_)) trashCan.MoveTo(trashCanBounds.a.x, trashCanBounds.a.y);
        if (trashCanShown != trashCan.GetState(State::Visible)) trashCan.Toggle();
        // The setting may have been off when the file was written.
        if (app::GetInterfaceSettings().preserveMenuPositions && !stream_.Eof())
            LoadMenuPositions(*MenuBar()->menu, stream_);
    }

    void ConvertOldDesktop() const {
        if (stream_.Ok() && app::ConfigIsOld() && app::GetPanelSettings().showLongName != app::ShowLongName::Never)
            SaveDesktopExplicitly();
    }

    TSpanStream stream_;
    std::string returnDirectory_;
    std::string pendingOpen_;
    ScreenMode mode_{};
    TPoint screenSize_;
    TPoint desktopSize_;
    bool opensFile_ = false;
};

}  // namespace

bool WriteSwapFile() { return WriteDesktopFile(app::SwapFileName(), FileRole::Swap); }

void SaveDesktop() { WriteDesktopFile(DesktopFileName(), FileRole::Desktop); }

void SaveDesktopExplicitly() {
    app::GetRunState().explicitSave = true;
    SaveDesktop();
    app::GetRunState().explicitSave = false;
}

void LoadDesktop() {
    const auto contents = LoadFile(DesktopFileName());
    if (!contents) return ShowError(Text::NoSavedDesktop);
    if (Desktop()->Valid(Cmd::Close)) DesktopReader(*contents).Load();
}

bool RestoreDesktop() {
    // At a first start it is what an instance that had this number did not live to read.
    const auto swapped = app::LoadInstanceFile(app::SwapFileName());
    if (swapped && !app::IsFirstStart()) return DesktopReader(*swapped).Load();
    const auto saved = LoadFile(DesktopFileName());
    return saved && DesktopReader(*saved).Load();
}

}  // namespace korvalith
