/*
 * Names, writes, reads and clears away the files that an instance keeps in the swap directory. The
 * loader's number is part of each name, which keeps running instances apart and lets the clean-up
 * tell whose a leftover is. WriteBatchFile turns a batch into a script and returns the shell
 * command that runs it with its arguments. Files are read back or erased only after checks on
 * their kind and owner where their origin is in doubt.
 */
#include "app/run/batch_file.h"

#include <array>
#include <optional>

#include "app/directories.h"
#include "app/run/hand_over.h"
#include "core/files/file_utils.h"
#include "core/files/search.h"
#include "core/streams/bytes.h"
#include "core/system/system_info.h"
#include "core/text/numbers.h"
#include "host/process/instance_number.h"
#include "host/process/process.h"
#include "host/process/script_writer.h"
#include "host/process/shell_text.h"
#include "resources/app/run.h"
#include "tui/program/message_box.h"

namespace app {
namespace {

using namespace core;

constexpr std::array kStaleMasks{"QV*.SWP", "$QV*.*"};

// A "-" stands for an empty list, so the arguments behind it keep their positions. False means
// that the list's path cannot be put into the command.
bool AppendList(host::ShellText& command, const std::string& list) {
    command.Append(list.empty() ? " -" : " ");
    return list.empty() || command.AppendPath(list);
}

// A file that has no permissions to show counts as the user's own.
bool IsOurs(const FileInfo& file) { return !file.permissions || file.permissions->user == host::CurrentUser(); }

// The instance of a name that the program gives its files: "QV<n>.SWP", "$QV<n>$.<extension>" or "$QV<n>.LST".
std::optional<int> InstanceOf(std::string_view name) {
    // For "$QV12$.BAT" the digits are "12" and the rest is "$.BAT", so the instance is 12;
    // "QV12.SWP" goes the same way without the first sign.
    const bool swap = !name.starts_with('$');
    if (!swap) name.remove_prefix(1);
    if (!name.starts_with("QV")) return std::nullopt;
    name.remove_prefix(2);
    const std::size_t digits = name.find_first_not_of("0123456789");
    // Refuses "QV.SWP", which has no number, and "QV12", which has nothing behind it.
    if (digits == 0 || digits == std::string_view::npos) return std::nullopt;
    const std::string_view rest = name.substr(digits);
    if (swap ? rest != ".SWP" : !rest.starts_with("$.") && rest != ".LST") return std::nullopt;
    return StrToInt(name.substr(0, digits));
}

// A number is held for as long as its loader runs, so an instance that holds it may still use the files.
bool IsAbandoned(const std::string& path, std::string_view name) {
    const std::optional<int> instance = InstanceOf(name);
    // Files with this loader's own number count as left over although the number is live. The
    // clean-up must therefore come before this instance writes files that it still needs.
    if (!instance || (*instance != LoaderInstance() && host::InstanceNumber::IsLive(*instance))) return false;
    const auto info = GetFileInfo(path, Links::Keep);
    return info && info->kind == FileKind::Regular && IsOurs(*info);
}

}  // namespace

std::string_view BatchExtension() {
    return OsFlags().Has(OsFlag::WindowsNt) || SystemInfo().os2Sessions ? ".CMD" : ".BAT";
}

// Instance 3 and ".MNU" give "$QV3$.MNU".
std::string InstanceFileName(std::string_view extension) {
    return SwapDirectory() + "$QV" + IntToStr(LoaderInstance()) + '$' + std::string(extension);
}

std::string SwapFileName() { return SwapDirectory() + "QV" + IntToStr(LoaderInstance()) + ".SWP"; }

host::Status CreateInstanceFile(std::string_view path, std::string_view contents) {
    EraseQuiet(path);
    auto file = OpenFile(path, OpenMode::CreatePrivate);
    if (!file) return file.Error();
    host::Status status = (*file)->WriteAt(0, AsBytes(contents));
    // Closing can fail as well, so its result counts as part of the write. After a failure the
    // incomplete file is erased.
    if (status) status = (*file)->Close();
    if (!status) EraseQuiet(path);
    return status;
}

bool WriteInstanceFile(std::string_view path, std::string_view contents) {
    const host::Status created = CreateInstanceFile(path, contents);
    if (created) return true;
    ReportCannotCreate(path, created.Error());
    return false;
}

void ReportCannotCreate(std::string_view path, host::DosError error) {
    constexpr int kShownWidth = 60;
    const tui::TextId text = error == host::DosError::DiskFull ? Text::CannotCreateDiskFull : Text::CannotCreateFile;
    tui::ShowError(text, tui::FitName(path, kShownWidth));
}

// Contents can be fetched once: the file is erased even when loading it failed. One that is not a
// regular file of this user is neither read nor erased.
std::optional<std::string> LoadInstanceFile(std::string_view path) {
    const auto info = GetFileInfo(path, Links::Keep);
    if (!info || info->kind != FileKind::Regular || !IsOurs(*info)) return std::nullopt;
    auto contents = LoadFile(path);
    EraseQuiet(path);
    return contents ? std::optional(*std::move(contents)) : std::nullopt;
}

// With no lists and the parameter x the command is "set -- - - 'x'; . " and the script's path. The
// dot runs the script in the same shell, where it finds the lists as $1 and $2 and the parameter
// as $3. A failure is shown to the user and cancels the run.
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
    // This name has no second "$", so InstanceFileName cannot build it: "$QV3.LST" beside
    // "$QV3$.LST".
    EraseQuiet(SwapDirectory() + "$QV" + IntToStr(LoaderInstance()) + ".LST");
}

void CleanStaleTempFiles() {
    (void)SetFileAttr(SwapDirectory() + "QV.FLG", {});
    // The masks only narrow the search, and IsAbandoned decides: "QVNOTES.SWP" fits the first mask
    // but holds no number, so it stays.
    for (const char* mask : kStaleMasks) {
        LongSearchRec file;
        for (auto found = FindFirstEx(SwapDirectory() + mask, FileAttr::Archive, file); found;
             found = FindNextEx(file)) {
            const std::string path = SwapDirectory() + file.longName;
            if (IsAbandoned(path, file.longName)) EraseQuiet(path);
        }
    }
}

}  // namespace app
