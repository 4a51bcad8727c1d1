#include "app/run/batch_file.h"

#include <array>

#include "app/directories.h"
#include "app/run/hand_over.h"
#include "core/files/file_utils.h"
#include "core/files/search.h"
#include "core/streams/bytes.h"
#include "core/system/system_info.h"
#include "core/text/numbers.h"
#include "core/time/dates.h"
#include "host/process/instance_number.h"
#include "host/process/process.h"
#include "host/process/script_writer.h"
#include "host/process/shell_text.h"
#include "resources/app/run.h"
#include "tui/program/message_box.h"

namespace app {
namespace {

using namespace core;

constexpr std::array kStaleMasks{"QV*.SWP", "$QV*.*", "$$QV*.*", "$$$QV*.*"};

bool AppendList(host::ShellText& command, const std::string& list) {
    command.Append(list.empty() ? " -" : " ");
    return list.empty() || command.AppendPath(list);
}

bool IsOurs(const FileInfo& file) { return !file.permissions || file.permissions->user == host::CurrentUser(); }

// The number that follows "QV" in one of those names.
int InstanceOf(std::string_view name) {
    name.remove_prefix(name.find_first_of("Vv") + 1);
    return StrToInt(name.substr(0, name.find_first_not_of("0123456789")));
}

bool IsAbandoned(std::string_view name) {
    const int instance = InstanceOf(name);
    return instance == LoaderInstance() || !host::InstanceNumber::IsLive(instance);
}

}  // namespace

std::string_view BatchExtension() {
    return OsFlags().Has(OsFlag::WindowsNt) || SystemInfo().os2Sessions ? ".CMD" : ".BAT";
}

std::string InstanceFileName(std::string_view extension) {
    return SwapDirectory() + "$QV" + IntToStr(LoaderInstance()) + '$' + std::string(extension);
}

std::string SwapFileName() { return SwapDirectory() + "QV" + IntToStr(LoaderInstance()) + ".SWP"; }

host::Status CreateInstanceFile(std::string_view path, std::string_view contents) {
    EraseQuiet(path);
    auto file = OpenFile(path, OpenMode::CreatePrivate);
    if (!file) return file.Error();
    host::Status status = (*file)->WriteAt(0, AsBytes(contents));
    if (status) status = (*file)->Close();
    if (!status) EraseQuiet(path);
    return status;
}

bool WriteInstanceFile(std::string_view path, std::string_view contents) {
    if (CreateInstanceFile(path, contents)) return true;
    ReportCannotCreate(path);
    return false;
}

void ReportCannotCreate(std::string_view path) {
    constexpr int kShownWidth = 60;
    tui::ShowError(Text::CannotCreateFile, tui::FitName(path, kShownWidth));
}

std::optional<std::string> LoadInstanceFile(std::string_view path) {
    const auto info = GetFileInfo(path, Links::Keep);
    if (!info || info->kind != FileKind::Regular || !IsOurs(*info)) return std::nullopt;
    auto contents = LoadFile(path);
    EraseQuiet(path);
    return contents ? std::optional(*std::move(contents)) : std::nullopt;
}

std::optional<std::string> WriteBatchFile(std::string_view batch, const BatchArguments& arguments) {
    const std::string path = InstanceFileName(BatchExtension());
    host::ShellText command;
    command.Append("set --");
    bool reachable = AppendList(command, arguments.activeList) && AppendList(command, arguments.otherList);
    command.Append(" '");
    command.AppendValue(arguments.parameter);
    command.Append("'; . ");
    reachable = reachable && command.AppendPath(path);

    if (!reachable) tui::ShowError(Text::OutOfReach);
    if (reachable && WriteInstanceFile(path, host::BatchToScript(batch))) return command.Text();
    CancelRun();
    return std::nullopt;
}

void EraseInstanceFiles() {
    for (std::string_view extension : {BatchExtension(), std::string_view(".MNU"), std::string_view(".LST")}) {
        EraseQuiet(InstanceFileName(extension));
    }
    EraseQuiet(SwapDirectory() + "$QV" + IntToStr(LoaderInstance()) + ".LST");
}

void CleanStaleTempFiles() {
    const host::CalendarTime now = host::LocalNow();
    const PackedTime midnight = PackTime({.year = now.year, .month = now.month, .day = now.day});
    (void)SetFileAttr(SwapDirectory() + "QV.FLG", {});
    for (const char* mask : kStaleMasks) {
        LongSearchRec file;
        for (auto found = FindFirstEx(SwapDirectory() + mask, FileAttr::Archive, file); found;
             found = FindNextEx(file)) {
            if (file.time < midnight && IsAbandoned(file.longName)) EraseQuiet(SwapDirectory() + file.longName);
        }
    }
}

}  // namespace app
