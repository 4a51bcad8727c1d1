#include "app/run/typed_commands.h"

#include <algorithm>
#include <cctype>

#include "app/desktop/layout.h"
#include "app/history/histories.h"
#include "app/open/associations.h"
#include "app/run/command_line.h"
#include "app/run/hand_over.h"
#include "app/run/name_macros.h"
#include "app/run/os2_session.h"
#include "app/run/run_command.h"
#include "app/settings/system_settings.h"
#include "core/clipboard/clipboard.h"
#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/system/system_info.h"
#include "core/text/letter_case.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "host/process/shell_text.h"
#include "host/version.h"
#include "resources/app/commands.h"
#include "resources/app/run.h"
#include "resources/app/typed_commands.h"
#include "resources/tui/commands.h"
#include "tui/events/keyboard.h"
#include "tui/history/history_list.h"
#include "tui/program/desktop.h"
#include "tui/program/input_box.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/resources/strings.h"
#include "tui/settings.h"

namespace app {
namespace {

using namespace core;
using namespace tui;

constexpr int kAskedCommandLimit = 128;
constexpr HistoryId kCommandHistory = 142;

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

// A session prefix: the kind of session, and whether it waits for a key at the end.
struct SessionPrefix {
    char mark;
    SessionKind kind;
    bool pause;
};

constexpr std::array kSessionPrefixes{
    SessionPrefix{'>', SessionKind::FullScreen, true},
    SessionPrefix{'<', SessionKind::FullScreen, false},
    SessionPrefix{']', SessionKind::Windowed, true},
    SessionPrefix{'[', SessionKind::Windowed, false},
};

void Record(TCommandLine& line, std::string_view text) {
    AddCommandHistory(text);
    GetHistories().browsing.position = static_cast<int>(GetHistories().commands.size());
    line.Clear();
}

// "C:" or "*:", which change the active panel's drive.
bool IsDriveChange(std::string_view text) {
    return text.size() == 2 && text[1] == ':' && (text[0] == '*' || std::isalpha(static_cast<unsigned char>(text[0])));
}

// The characters that a name keeps as they are in a word for the shell. Before any other a "\" is the shell's escape,
// and so it is before a name of digits alone, which would otherwise name a descriptor.
bool KeptBare(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code >= 0x80 || std::isalnum(code) || std::string_view("_./+-:@\\").find(c) != std::string_view::npos;
}

bool IsEscapedNumber(std::string_view word) {
    return word.size() > 1 && word.front() == '\\' && std::all_of(word.begin() + 1, word.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c));
           });
}

// A word as the shell reads it, where that differs from a DOS path: an escaping "\" keeps the character after it,
// single quotes keep everything up to the next, and within double quotes a "\" keeps "$", "`", a double quote or
// itself. A "\" before a letter or a digit stays the separator of directories.
std::string ShellReading(std::string_view word) {
    if (IsEscapedNumber(word)) return std::string(word.substr(1));
    constexpr std::string_view kEscapedInDoubleQuotes = "$`\"\\";
    std::string read;
    char quote = '\0';
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        const bool hasNext = i + 1 < word.size();
        const bool escapes = c == '\\' && hasNext &&
                             ((quote == '\0' && !KeptBare(word[i + 1])) ||
                              (quote == '"' && kEscapedInDoubleQuotes.find(word[i + 1]) != std::string_view::npos));
        if (escapes) {
            read += word[++i];
        } else if ((c == '\'' || c == '"') && (quote == '\0' || quote == c)) {
            quote = quote == c ? '\0' : c;
        } else {
            read += c;
        }
    }
    return read;
}

// "~", "~/x", "~user" or "~user/x", which the shell reads as a home directory, a path of the host.
bool NamesAHome(std::string_view word) {
    if (!word.starts_with('~')) return false;
    const std::string_view user =
        word.substr(1, word.find('/') == std::string_view::npos ? word.npos : word.find('/') - 1);
    return std::all_of(user.begin(), user.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-';
    });
}

// "cd dir", which the active panel follows; "cd /x" is the shell's, whose directory comes back with it. A typed
// directory is read as the program writes names, where "\\" parts directories and a double quote only groups (no name
// holds one); where that is no directory, the shell's reading is tried, for one typed in single quotes. A name that a
// panel put into the line is a word for the shell ("with\\ blank", "it\\'s", "\\$HOME"), and the shell's reading comes
// first, since the other can name another directory ("'s" in "it", "$HOME" in the root). One that the shell reads as
// "/x" or as a home directory ("~") is the shell's.
std::optional<std::string> DirectoryChange(std::string_view text, std::size_t insertedLength) {
    constexpr std::string_view kCd = "cd ";
    if (text.size() <= kCd.size() || !EqualsNoCase(text.substr(0, kCd.size()), kCd)) return std::nullopt;
    const std::string typed = TrimCopy(text.substr(kCd.size()));
    if (insertedLength >= typed.size()) {
        std::string asShellWord = ShellReading(typed);
        if (asShellWord.starts_with('/')) return std::nullopt;
        if (!asShellWord.empty() && DirUsable(ExpandPath(asShellWord))) return asShellWord;
    }
    std::string target = UnquoteName(typed);
    if (target.empty() || target.front() == '/') return std::nullopt;
    if (!DirUsable(ExpandPath(target))) {
        std::string asShellWord = ShellReading(typed);
        if (asShellWord.starts_with('/') || NamesAHome(typed)) return std::nullopt;
        if (!asShellWord.empty() && asShellWord != target && DirUsable(ExpandPath(asShellWord))) {
            target = std::move(asShellWord);
        }
    }
    return target;
}

// A panel answers these; without one the shell does the work.
bool TakenByPanels(TCommandLine& line, std::string_view typed) {
    const std::string text = TrimCopy(typed);
    if (IsDriveChange(text)) {
        const std::string drive = text[0] == '*' ? "TEMP:" : text;
        if (!Broadcast(Desktop(), Cmd::ChangeDrive, drive)) return false;
    } else if (const auto target = DirectoryChange(text, line.Line().size() - line.TypedLength())) {
        if (!Broadcast(Application(), Cmd::ChangeDirectory, *target)) return false;
    } else {
        return false;
    }
    Record(line, typed);
    return true;
}

}  // namespace

bool RunInSession(std::string_view text) {
    const std::string command = TrimCopy(text);
    if (command.empty()) return true;
    if (!SystemInfo().os2Sessions) return false;

    const auto prefix = std::find_if(kSessionPrefixes.begin(), kSessionPrefixes.end(),
                                     [&](const SessionPrefix& p) { return p.mark == command.front(); });
    std::string rest;
    SessionKind kind = SessionKind::FullScreen;
    bool pause = true;
    if (prefix != kSessionPrefixes.end()) {
        rest = command.substr(1);
        kind = prefix->kind;
        pause = prefix->pause;
    } else {
        TCommandLine* line = TheCommandLine();
        const PromptStyle style = line ? line->Style() : PromptStyle::Plain;
        const bool sessionStyle = style == PromptStyle::FullScreenSession || style == PromptStyle::WindowedSession;
        if (!line || line->Line().empty() || !sessionStyle) return false;
        rest = command;
        kind = style == PromptStyle::WindowedSession ? SessionKind::Windowed : SessionKind::FullScreen;
        pause = !ShiftHeld();
    }
    RunInOs2Session(rest, !pause, kind);
    if (TCommandLine* line = TheCommandLine()) line->RecordLine();
    return true;
}

bool ExecuteTypedCommand() {
    TCommandLine* line = TheCommandLine();
    if (!line) return false;
    const std::string typed = line->Line();
    if (IsBlank(typed)) return false;
    if (line->TypedLength() > kMaxTypedCommand) {
        ShowError(Text::CommandTooLong);
        return true;
    }
    if (GetSystemSettings().handleChDirCommand && TakenByPanels(*line, typed)) return true;
    if (!CloseDiskEditors()) return true;
    if (RunInSession(typed)) return true;
    ExecTypedCommand(typed, typed.size() - line->TypedLength());
    // Here only when nothing was run, for a reason already shown.
    return true;
}

void AskAndRunCommand() {
    const CurrentFileNames files = AskCurrentFileNames();
    std::string command;
    if (!files.active.empty() && IsRunnable(files.active)) command = host::ShellWord(GetFileName(files.active)) + ' ';
    for (;;) {
        if (InputBox(GetString(Text::RunCommandTitle), GetString(Text::RunCommandLabel), command, kAskedCommandLimit,
                     kCommandHistory) != Cmd::Ok) {
            return;
        }
        if (command.size() <= kMaxTypedCommand) break;
        ShowError(Text::CommandTooLong);
    }
    if (RunInSession(command) || !CloseDiskEditors()) return;
    ExecTypedCommand(command);
}

void RunPanelFile(std::string_view path) {
    if (RunInSession(GetFileName(path)) || !CloseDiskEditors()) return;
    if (TCommandLine* line = TheCommandLine(); line && !IsBlank(line->Line())) {
        ExecuteTypedCommand();
        return;
    }
    (void)RunFileUnderCursor(path);
}

void RunCommandString(std::string_view command) {
    if (RunInSession(command) || !CloseDiskEditors()) return;
    ExecCommandLine(command);
}

void SetClipboardLine(std::string_view text) {
    ClipLines& lines = ClipboardLines();
    lines = {std::string(text)};
    if (GetSystemSettings().flags.Has(SystemFlag::OutsideClipboard)) CopyClipboardToWindows();
    CopyLinesToClipboard(lines);
}

std::string GetClipboardLine() {
    if (GetSystemSettings().flags.Has(SystemFlag::OutsideClipboard)) PasteFromWindows(true);
    const ClipLines& lines = ClipboardLines();
    return lines.empty() ? std::string() : lines.front();
}

void RelayoutCommandLine() {
    TView* line = CommandLine();
    TProgram* program = Application();
    if (!line || !program) return;
    // The framework shows and hides the line by this command too, so a hidden line is shown even when empty.
    const bool show = !line->GetState(State::Visible);
    Desktop()->Locate(DesktopBounds(program->size, show));
    line->Locate(CommandLineBounds(program->size, show));
    if (show) {
        line->Show();
    } else {
        line->Hide();
    }
}

std::string ElapsedTimeText(std::int64_t t) {
    constexpr std::int64_t kHour = 360000;
    constexpr std::int64_t kMinute = 6000;
    constexpr std::int64_t kSecond = 100;
    const auto two = [](std::int64_t value) { return IntToStrFill(value, 2, '0'); };
    return two(t / kHour) + ':' + two(t % kHour / kMinute) + ':' + two(t % kMinute / kSecond) + '.' + two(t % kSecond);
}

void ShowElapsedTime() { ShowInformation(Text::ElapsedTime, ElapsedTimeText(ElapsedTime())); }

// Tall enough for the logo, which F2 puts into it.
void ShowAbout() {
    constexpr TPoint kAboutSize{46, 19};
    const TPoint room = Desktop()->size;
    const TPoint size{std::min(kAboutSize.x, room.x), std::min(kAboutSize.y, room.y)};
    TRect bounds({}, size);
    bounds.Move((room.x - size.x) / 2, (room.y - size.y) / 2);
    MessageBoxRect(bounds, GetString(Text::AboutKorvalith), {std::string(host::ProductVersion())},
                   {BoxKind::About, BoxButton::Ok});
}

}  // namespace app
