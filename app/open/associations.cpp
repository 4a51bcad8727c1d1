/*
 * Finds what QV.EXT says for a file and carries it out. RunFileUnderCursor tries the file as a
 * program, then picks a bracket from the shift keys and searches the QV.EXT files through
 * AssociationFile and FindAssociation. The lines found go to RunAsMenu for "[" and to RunBlock for
 * the other brackets.
 */
#include "app/open/associations.h"

#include "app/directories.h"
#include "app/run/batch_file.h"
#include "app/run/hand_over.h"
#include "app/run/run_command.h"
#include "app/usermenu/menu_file.h"
#include "app/usermenu/metachars.h"
#include "app/usermenu/panel_files.h"
#include "app/usermenu/trusted_files.h"
#include "app/usermenu/user_menu.h"
#include "core/files/files.h"
#include "core/files/masks.h"
#include "core/files/paths.h"
#include "core/text/strings.h"
#include "host/process/shell_text.h"
#include "resources/app/run.h"
#include "tui/events/keyboard.h"
#include "tui/program/message_box.h"

namespace app {
namespace {

using namespace core;

char ClosingOf(char bracket) { return bracket == '{' ? '}' : bracket == '(' ? ')' : ']'; }

// The mask text of a header, when the line is one for this bracket.
std::optional<std::string_view> HeaderMasks(std::string_view line, char bracket) {
    if (line.empty() || line.front() == ' ' || line.front() == '\t') return std::nullopt;
    // The first bracket of any kind decides: "txt {less (x)}" is a header for "{" and never for
    // "(".
    const std::size_t open = line.find_first_of("{([");
    if (open == std::string_view::npos || line[open] != bracket) return std::nullopt;
    // A doubled bracket is text and opens no block.
    if (open + 1 < line.size() && line[open + 1] == bracket) return std::nullopt;
    const std::string_view masks = line.substr(0, open);
    if (TrimCopy(masks).empty() || TrimCopy(masks).front() == ';') return std::nullopt;
    return masks;
}

}  // namespace

bool MatchesFileMasks(std::string_view masks, std::string_view name) {
    const std::string text = TrimCopy(masks);
    if (text.find_first_of("*?.") != std::string::npos && MatchFilterList(name, text)) return true;
    const PreparedMaskList list = PrepareMaskList(text);
    if (MatchPreparedMaskList(name, list)) return true;
    // A name without an extension gets a second try with a dot added, "README" as "README.". The
    // search starts at 1, so the leading dot of ".profile" does not count as an extension.
    return name.find('.', 1) == std::string_view::npos && MatchPreparedMaskList(std::string(name) + '.', list);
}

PanelFile PanelFileOf(std::string_view path) {
    PanelFile file{.directory = GetDirPart(path), .name = GetFileName(path)};
    // Without file information the size, attributes and time keep their defaults. A link is
    // described by its target.
    if (const auto info = GetFileInfo(path, Links::Follow)) {
        file.size = file.packedSize = info->size;
        file.attr = info->attr;
        file.time = host::ToLocalTime(info->modified.seconds);
    }
    return file;
}

namespace {

std::optional<std::string> AssociationFile(const std::string& path, std::string_view name, char bracket,
                                           Association& found) {
    // A line that begins with a blank is never a header, so the lines stay as they are until a block is read.
    const auto lines = ReadTextLines(path);
    if (!lines) return std::nullopt;
    auto association = FindAssociation(*lines, name, bracket);
    if (!association) return std::nullopt;
    // Set only on a match, so a failed search leaves the caller's association as it was.
    found = std::move(*association);
    return path;
}

// A "[]" block is a user menu of its own, which the user menu expands.
bool RunAsMenu(const Association& association) {
    std::string text;
    for (const std::string& line : association.lines) text += line + '\n';
    const std::string path = InstanceFileName(".MNU");
    // False makes RunFileUnderCursor report that there was nothing to run.
    if (!WriteInstanceFile(path, text)) return false;
    UserMenuFromFile(path);
    return true;
}

// Returns true on every path, since a block was found and the key is dealt with, even when the
// command is refused or fails.
bool RunBlock(const Association& association, const std::string& source, std::string_view path) {
    PanelFilesQuery files = AskPanelFiles();
    files.active = PanelFileOf(path);

    host::ShellText batch;
    std::string firstLine;
    for (const std::string& line : association.lines) {
        if (batch.Text().empty() && !line.starts_with("/*") && !line.starts_with("#")) batch.Append("@echo off\n");
        host::ShellText one;
        // Each line is expanded twice: alone, to get the text for the command line, and into the
        // batch that is run.
        if (!ExpandMetachars(one, line, files) || !ExpandMetachars(batch, line, files)) {
            tui::ShowError(Text::OutOfReach);
            return true;
        }
        batch.Append("\n");
        if (firstLine.empty()) firstLine = one.Text();
    }
    if (!MayRunCommandFrom(source, firstLine, true)) return true;

    const auto command = WriteBatchFile(batch.Text());
    // The editors are closed only once the batch file is written, so a failed write leaves them
    // open.
    if (!command || !CloseDiskEditors()) return true;
    PutCommandLineText(firstLine, true);
    ExecCommandLine(*command);
    return true;
}

}  // namespace

char AssociationBracket(host::Modifiers modifiers) {
    // Alt is tested first, so Alt+Shift gives "[".
    if (modifiers.Has(host::Modifier::Alt)) return '[';
    if (modifiers.HasAny(host::kAnyShift)) return '(';
    return '{';
}

std::optional<Association> FindAssociation(const std::vector<std::string>& lines, std::string_view name, char bracket) {
    const char closing = ClosingOf(bracket);
    const std::string doubled(2, closing);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto masks = HeaderMasks(lines[i], bracket);
        if (!masks || !MatchesFileMasks(*masks, name)) continue;

        Association association{.bracket = bracket};
        // The masks start at column 0, so their length is the bracket's position: in "txt,diz
        // {less #.#}" that is 8, and the block's text starts at 9.
        std::string line = lines[i].substr(masks->size() + 1);
        for (std::size_t next = i + 1;; ++next) {
            // A doubled bracket is the bracket itself, and never ends the block.
            std::string text = TrimCopy(line);
            std::string single;
            bool ends = false;
            for (std::size_t at = 0; at < text.size(); ++at) {
                // Pairs are taken before single brackets, so "}}}" gives one "}" and then ends the
                // block.
                if (text.compare(at, 2, doubled) == 0) {
                    single += closing;
                    ++at;
                } else if (text[at] == closing && at + 1 == text.size()) {
                    // A single closing bracket ends the block only as the last character;
                    // elsewhere it is plain text.
                    ends = true;
                } else {
                    single += text[at];
                }
            }
            single = TrimCopy(single);
            if (!single.empty()) association.lines.push_back(single);
            // A block that is never closed takes all the remaining lines.
            if (ends || next >= lines.size()) break;
            line = lines[next];
        }
        return association;
    }
    return std::nullopt;
}

bool RunFileUnderCursor(std::string_view path) {
    if (RunProgramFile(path)) return true;

    const host::Modifiers modifiers = GetRunState().shiftState | tui::ShiftState();
    const char bracket = AssociationBracket(modifiers);
    const std::string name = GetFileName(path);
    Association association;
    std::optional<std::string> source = AssociationFile(MatchCase("QV.EXT"), name, bracket, association);
    // The start directory's file is also tried when the current directory's one exists but has no
    // matching block.
    if (!source) source = AssociationFile(MatchCase(StartDirectory() + "QV.EXT"), name, bracket, association);
    if (!source) return false;
    if (bracket == '[') return RunAsMenu(association);
    return RunBlock(association, *source, path);
}

}  // namespace app
