#include "fileops/rename/rename_tool.h"

#include <algorithm>
#include <memory>

#include "core/files/directories.h"
#include "core/files/paths.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"
#include "fileops/job/failure_text.h"
#include "fileops/rename/rename_entry.h"
#include "panels/panel/file_panel.h"
#include "resources/fileops/rename.h"
#include "resources/panels/drives.h"
#include "resources/panels/panel_operations.h"
#include "resources/tui/commands.h"
#include "resources/tui/message_box.h"
#include "tui/history/history_list.h"
#include "tui/input/in_place_lines.h"
#include "tui/input/validators.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"
#include "tui/text/format.h"

using namespace core;
using namespace tui;

namespace fileops {
namespace {

constexpr int kShortNameWidth = 12;
constexpr std::size_t kShortNameDot = 8;
constexpr char kPanelEdge = '\xBA';
constexpr char kColumnEdge = '\xB3';

// What may be typed over a name where it stands: no wildcards, no separators, nothing that names cannot hold.
CharSet LongNameChars() { return CharSet::Printable().Without(kBadNameChars).Without("*/?\\"); }
CharSet ShortNameChars() { return CharSet::Printable().Without("*+<>?[]|"); }

// The entries that a rename may touch: real files of a disk or a list, not "..", not inside an archive.
bool Renamable(const panels::TFileRec& rec) { return !rec.IsParent() && !HasColonAfterDrive(rec.Directory()); }

void Rename(panels::TFileRec& rec, const std::string& newName) {
    const std::string oldName = rec.longName;
    const RenameOutcome outcome = RenameEntry(rec, newName);
    if (!outcome.renamed) {
        ShowFailure(std::string(kCentred) + GetString(Text::CannotRename) + std::string(kNextLine) +
                        ShownName(oldName) + std::string(kNextLine) + TrimCopy(GetString(Text::RenameTo)) +
                        std::string(kNextLine) + ShownName(newName),
                    ReasonText(outcome.renamed.Error()));
    } else if (!outcome.descriptions) {
        ShowFailure(Format(Text::CannotWriteFile, ShownName(MakePath(rec.Directory(), oldName))),
                    ReasonText(outcome.descriptions.Error()));
    }
    NotifyDirChanged(WithSeparator(rec.Directory()));
}

// A long name is edited where it is drawn, in the entry's own colours, between borders on the column lines on either
// side of it: at most one cell beyond the panel.
void DressLikeTheEntry(TLongNameEditLine& line, const panels::TFilePanel& panel, const panels::TFileRec& rec) {
    const int panelEnd = panel.origin.x + panel.size.x;
    line.SetBounds(
        {line.origin.x - 1, line.origin.y, std::min(line.origin.x + line.size.x, panelEnd + 1), line.origin.y + 1});
    line.normalAttr = line.focusedAttr = panel.ItemColor(rec);
    line.selectAttr = panel.CursorColor();
    line.leftAttr = line.rightAttr = panel.SeparatorColor();
    const auto border = [&](int x) { return x < panel.origin.x || x >= panelEnd ? kPanelEdge : kColumnEdge; };
    line.leftChar = border(line.origin.x);
    line.rightChar = border(line.origin.x + line.size.x - 1);
}

// The field fills the entry's twelve columns as the panel draws them, with no cells kept for scroll arrows.
void DressLikeTheEntry(TShortNameEditLine& line, const panels::TFilePanel&, const panels::TFileRec&) {
    line.margin = 0;
}

// Runs a line over the entry's cell, and hands on the key that left it, so that the panel's cursor moves too.
template <class Line>
std::optional<std::string> EditInPlace(panels::TFilePanel& panel, const panels::TFileRec& rec, std::string_view text,
                                       int width, int maxLength, const CharSet& allowed) {
    if (!panel.owner) return std::nullopt;
    const TPoint cell = panel.origin + panel.CurrentCell();
    auto line = std::make_unique<Line>(TRect{cell.x, cell.y, cell.x + width, cell.y + 1}, maxLength);
    DressLikeTheEntry(*line, panel, rec);
    line->SetText(text);
    line->SetValidator(std::make_unique<TFilterValidator>(allowed));
    line->helpCtx = Help::Renaming;
    const CommandId answer = panel.owner->ExecView(*line);
    std::string typed = line->GetText();
    const host::Key endKey = line->endKey;
    line.reset();
    if (answer == Cmd::Cancel) return std::nullopt;
    if (answer != Cmd::Ok && endKey != host::Key::None) {
        panel.PutEvent(TEvent::OfKey(endKey));
    }
    return typed;
}

}  // namespace

void TRenameTool::RenameDialog(panels::TFilePanel& /*panel*/, panels::TFileRec& rec) {
    if (!Renamable(rec)) return;
    Dlg::RenameData data{.name = rec.longName};
    const CommandId answer = ExecResource(Dlg::Rename, data);
    if (answer == Cmd::Cancel) return;
    std::string name = TidyNewName(data.name);
    if (answer == Cmd::Yes) name = UpStrCopy(name);
    if (answer == Cmd::No) name = LowStrCopy(name);
    if (name.empty() || name == rec.longName) return;
    Rename(rec, name);
}

void TRenameTool::QuickRenameLong(panels::TFilePanel& panel, panels::TFileRec& rec) {
    if (!Renamable(rec)) return;
    const auto typed = EditInPlace<TLongNameEditLine>(panel, rec, rec.longName, panel.ItemWidth(), host::kMaxPathLength,
                                                      LongNameChars());
    if (!typed) return;
    const std::string name = TidyNewName(*typed);
    // Only an exact match is no change: a new case is a new name.
    if (name.empty() || name == rec.longName) return;
    HistoryAdd(Dlg::RenameData::kNameHistory, name);
    Rename(rec, name);
}

void TRenameTool::QuickRenameShort(panels::TFilePanel& panel, panels::TFileRec& rec) {
    if (!Renamable(rec)) return;
    const panels::NameField shown = rec.ShownShortField();
    // The field with the dot in the column between the name and the extension, where the line keeps it.
    std::string field(shown.begin(), shown.end());
    if (field.size() > kShortNameDot) field[kShortNameDot] = '.';
    const auto typed =
        EditInPlace<TShortNameEditLine>(panel, rec, field, kShortNameWidth, kShortNameWidth, ShortNameChars());
    if (!typed) return;
    const std::string name = TidyNewName(FormatShortName(*typed));
    if (name.empty() || UpStrCopy(name) == UpStrCopy(rec.ShortName())) return;
    HistoryAdd(Dlg::RenameData::kNameHistory, name);
    // The entry's own directory, also in a list of found files, whose entries lie in many.
    Rename(rec, name);
}

}  // namespace fileops
