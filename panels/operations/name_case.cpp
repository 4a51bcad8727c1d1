#include "panels/operations/name_case.h"

#include <map>
#include <set>
#include <utility>

#include "app/settings/configuration.h"
#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/name_column.h"
#include "core/files/paths.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"
#include "core/time/tick_timer.h"
#include "host/text/names.h"
#include "panels/descriptions/descriptions.h"
#include "panels/drives/drive.h"
#include "panels/panel/file_panel.h"
#include "panels/selection/selection.h"
#include "resources/app/commands.h"
#include "resources/panels/commands.h"
#include "resources/panels/drives.h"
#include "resources/panels/panel_operations.h"
#include "tui/program/message_box.h"
#include "tui/progress/progress_box.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"

namespace panels {

using namespace core;
using namespace tui;
using app::CaseChange;

namespace {

constexpr int kShownNameWidth = 20;

// The box that shows while names change, small and centred; Esc or its button stops the walk.
constexpr TRect kProgressBounds{0, 0, 20, 7};
constexpr std::int64_t kFirstCancelCheck = 18;
constexpr std::int64_t kCancelCheckSecs = 2;

// Words end where the input line's words do: the apostrophe and the underscore belong to a word.
bool IsDelimiter(char ch) { return IsWordSeparator(ch); }

// An escape stands for a character that the case tables do not know, and its digits are no letters of the name: read in
// either case, they would name the same file again.
std::string KeepEscapes(std::string changed, std::string_view original) {
    for (std::size_t at = 0; at < original.size();) {
        const std::size_t length = host::CharLength(original.substr(at));
        if (length > 1) changed.replace(at, length, original.substr(at, length));
        at += length;
    }
    return changed;
}

std::string Changed(std::string_view text, CaseChange mode) {
    std::string result(text);
    switch (mode) {
        case CaseChange::None: break;
        case CaseChange::Lower: result = LowStrCopy(result); break;
        case CaseChange::Upper: result = UpStrCopy(result); break;
        case CaseChange::Capital: {
            bool first = true;
            for (char& ch : result) {
                if (first && IsDelimiter(ch)) continue;
                ch = first ? UpCase(ch) : LowCase(ch);
                first = false;
            }
            break;
        }
        case CaseChange::CapitalWords: {
            bool wordStart = true;
            for (char& ch : result) {
                if (IsDelimiter(ch)) {
                    wordStart = true;
                    continue;
                }
                ch = wordStart ? UpCase(ch) : LowCase(ch);
                wordStart = false;
            }
            break;
        }
    }
    return KeepEscapes(std::move(result), text);
}

}  // namespace

std::string WithNameCase(std::string_view name, app::CaseChangeModes modes) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return Changed(name, modes.name);
    // The dot belongs to both parts, so that a name that is all extension gets both modes.
    const std::string base = Changed(name.substr(0, dot + 1), modes.name);
    return base.substr(0, dot) + Changed(name.substr(dot), modes.extension);
}

void ChangeNameCase(TFilePanel& panel) {
    const TFileRecList files = CollectFiles(panel);
    if (files.Empty()) return;
    app::CaseChangeModes& modes = app::GetPanelSettings().caseChangeModes;
    Dlg::NameCaseData data{.name = static_cast<Dlg::NameCaseData::Name>(modes.name),
                           .extension = static_cast<Dlg::NameCaseData::Extension>(modes.extension)};
    if (ExecResource(Dlg::NameCase, data) != Cmd::Ok) return;
    const app::CaseChangeModes chosen{static_cast<CaseChange>(data.name), static_cast<CaseChange>(data.extension)};
    if (chosen != modes) {
        modes = chosen;
        app::MarkConfigChanged();
    }
    if (chosen == app::CaseChangeModes{}) return;

    TProgressBox box(kProgressBounds);
    box.SetLine(1, GetString(Text::Working));
    box.Open();
    TTickTimer untilCheck = NewTimer(kFirstCancelCheck);

    // Description entries follow their files, one rewrite for each directory.
    std::map<std::string, std::vector<DescriptionChange>> descriptions;
    // Names are case-exact, so the other panels that show a directory must learn its new names.
    std::set<std::string> renamedIn;
    for (const FileRecPtr& rec : files) {
        if (TimerExpired(untilCheck)) {
            if (box.CheckCancel()) break;
            untilCheck = NewTimerSecs(kCancelCheckSecs);
        }
        if (HasColonAfterDrive(rec->Directory())) continue;
        const std::string newName = WithNameCase(rec->longName, chosen);
        const std::string dir(rec->Directory());
        if (newName != rec->longName) {
            // Never over another file: a rename answers that the name is taken.
            if (const host::Status status = RenameEx(MakePath(dir, rec->longName), MakePath(dir, newName)); !status) {
                box.Hide();
                MessageBoxStr("\x03%s%s %s\r\x03%s%s",
                              {GetString(Text::CannotRename), GetString(Text::File),
                               FormatNameColumn(rec->longName, kShownNameWidth), GetString(Text::RenameTo),
                               FormatNameColumn(newName, kShownNameWidth)},
                              kErrorBox);
                break;
            }
            if (GetDescriptionFileName(1).size() > 0) {
                descriptions[dir].push_back({.name = rec->longName, .newName = newName});
            }
            rec->SetName(newName, {}, rec->group);
            renamedIn.insert(dir);
        }
        SendCommand(&panel, Cmd::FileDone, static_cast<const TFileRec*>(rec.get()));
    }
    for (const auto& [dir, changes] : descriptions) {
        const std::string descFile = LocateDescriptionFile(dir);
        if (!descFile.empty() && FileExists(descFile)) static_cast<void>(RewriteDescriptions(descFile, changes));
    }
    for (const std::string& dir : renamedIn) RereadPanelsForPath(dir);
    SendCommand(&panel, Cmd::Reread);
}

}  // namespace panels
