/*
 * Asks for a list name, patterns and options, and writes the lines of the selected files to one
 * file. MakeFileList runs the whole job: FlowFileFor tells an ordinary path from a FidoNet
 * address, for which FidoSetting supplies the own address and the outbound directory. The text is
 * gathered in memory, in the order old content, header, file lines, footer, and saved in one go at
 * the end. Flow files get no header or footer, ask for full paths, and are added to without a
 * question.
 */
#include "fileops/lists/file_list_tool.h"

#include <set>

#include "app/run/batch_file.h"
#include "app/settings/configuration.h"
#include "app/settings/file_op_settings.h"
#include "app/settings/panel_settings.h"
#include "app/usermenu/metachars.h"
#include "core/files/directories.h"
#include "core/files/file_utils.h"
#include "core/files/files.h"
#include "core/files/paths.h"
#include "core/files/text_reader.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"
#include "fileops/job/failure_text.h"
#include "fileops/lists/file_list.h"
#include "fileops/split/volume_header.h"
#include "resources/editor/common.h"
#include "resources/fileops/lists.h"
#include "resources/fileops/split.h"
#include "resources/panels/commands.h"
#include "resources/panels/drives.h"
#include "resources/tui/commands.h"
#include "resources/tui/message_box.h"
#include "tui/history/history_list.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/progress/progress_box.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"
#include "tui/text/format.h"
#include "tui/views/view.h"

using namespace core;
using namespace tui;

namespace fileops {
namespace {

using Data = Dlg::FileListData;

// Marks one entry of a setting parted by ";"; its value is the own address, a comma and the
// outbound directory.
constexpr std::string_view kFidoKey = "/FIDO=";
constexpr core::TRect kBoxBounds{0, 0, 36, 8};

// The own address and the outbound directory, from the description-file list setting.
std::optional<std::string> FidoSetting() {
    // A reference, so the edits below change the live setting.
    std::string& list = app::GetPanelSettings().descriptionFiles;
    // Each pass looks the entry up afresh: once a new one is stored, the next pass finds and
    // returns it. A stored value without a comma leads to the dialog too.
    for (;;) {
        const std::size_t at = list.find(kFidoKey);
        if (at != std::string::npos) {
            const std::size_t from = at + kFidoKey.size();
            // When no ";" follows, the count is huge, and substr stops at the end of the text.
            const std::string value = list.substr(from, list.find(';', from) - from);
            if (value.find(',') != std::string::npos) return value;
        }
        Dlg::FidoAddressData data;
        if (ExecResource(Dlg::FidoAddress, data) == Cmd::Cancel) return std::nullopt;
        if (data.setting.find(',') == std::string::npos) continue;
        if (at != std::string::npos) {
            // The old entry goes together with its ";", and the new one is added at the end:
            // "a;/FIDO=x;b" becomes "a;b;/FIDO=" and the typed text.
            const std::size_t end = list.find(';', at);
            list.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
        }
        if (!list.empty() && !list.ends_with(';')) list += ';';
        list += std::string(kFidoKey) + TrimCopy(data.setting);
        app::MarkConfigChanged();
        app::AnnounceSettingsChanged();
    }
}

// The flow file that a list name such as "/2:5020/100.5" stands for; none when it is no address.
std::optional<std::string> FlowFileFor(std::string_view listName) {
    // There are three results: none for an ordinary list name, an empty string for an address that
    // came to nothing, after a cancel or a message, and otherwise the path of the flow file.
    if (listName.empty() || std::string_view("/+%").find(listName.front()) == std::string_view::npos)
        return std::nullopt;
    // Tested on an all-zero base before the setting is needed, so that a path such as "/tmp/list"
    // does not bring up the address dialog.
    if (!ParseFidoAddress(listName.substr(1), {})) return std::nullopt;
    const auto setting = FidoSetting();
    if (!setting) return std::string();
    // FidoSetting returns only values with a comma, so both parts can be cut without a test.
    const std::string own = setting->substr(0, setting->find(','));
    const std::string outbound = TrimCopy(setting->substr(setting->find(',') + 1));
    const auto ownAddress = ParseFidoAddress(own, {});
    // Parsed again, now on the own address: with 2:5020/100 as the own one, "/200" stands for
    // 2:5020/200.
    const auto to = ownAddress ? ParseFidoAddress(listName.substr(1), *ownAddress) : std::nullopt;
    if (!to) {
        ShowFailure(GetString(Text::NotAFidoAddress) + ShownName(ownAddress ? listName : own));
        return std::string();
    }
    return FlowFileName(ExpandPath(outbound), *ownAddress, *to, listName.front());
}

// Header and footer items: texts, or files whose lines are copied.
void WriteItems(std::string& out, std::string_view field, Data::HeaderMode mode) {
    const std::string items = TrimCopy(field);
    if (items.empty()) return;
    std::vector<std::string> names;
    // Parts the field at each ";" outside quotes, so a quoted name may hold one; the quotes come
    // off after the cut.
    for (std::size_t at = 0; at < items.size();) {
        while (at < items.size() && (items[at] == ' ' || items[at] == ';')) ++at;
        std::size_t end = at;
        bool quoted = false;
        while (end < items.size() && (quoted || items[end] != ';')) quoted ^= items[end++] == '"';
        if (end > at) names.push_back(UnquoteName(TrimCopy(items.substr(at, end - at))));
        at = end;
    }
    const bool anyFile = std::any_of(names.begin(), names.end(), [](const std::string& n) { return FileExists(n); });
    // Text goes in unsplit, as one item. Automatic does this only when none of the names is a
    // file; if even one is, all are taken as files, and those that do not open are passed over
    // without a message.
    if (mode == Data::HeaderMode::Text || (mode == Data::HeaderMode::Automatic && !anyFile)) {
        (out += items) += '\n';
        return;
    }
    for (const std::string& name : names) {
        auto reader = TTextReader::Open(name);
        if (!reader) {
            if (mode == Data::HeaderMode::Files) ShowFailure(GetString(Text::CannotOpenFile) + ShownName(name));
            continue;
        }
        // Copied line by line, so that a file whose last line is unfinished still gets a line end,
        // and the next item starts on a line of its own.
        for (std::string line; reader->ReadLn(line);) (out += line) += '\n';
    }
}

}  // namespace

void TFileListTool::MakeFileList(TView& panel, const panels::TFileRecList& files) {
    if (files.Empty()) return;
    app::FileOpSettings& settings = app::GetFileOpSettings();
    // The newest list name and patterns come back, so that a list made once is made again with a key.
    Data data{.listName = HistoryStr(Data::kListNameHistory, 0), .templates = HistoryStr(Data::kTemplatesHistory, 0)};
    if (data.listName.empty()) data.listName = "QVLIST" + std::string(app::BatchExtension());
    std::set<std::string> dirs;
    for (const panels::FileRecPtr& rec : files) dirs.insert(std::string(rec->Directory()));
    // Starts ticked only when the option is stored and the files come from more than one
    // directory.
    data.options.Set(Data::Options::FullPaths,
                     settings.fileList.Has(app::FileListOption::FullPaths) && dirs.size() > 1);
    data.options.Set(Data::Options::PathsOutside, settings.fileList.Has(app::FileListOption::PathsOutsideOnly));
    data.options.Set(Data::Options::ShortNames, settings.fileList.Has(app::FileListOption::ShortNames));
    if (ExecResource(Dlg::FileList, data) != Cmd::Ok) return;
    settings.fileList.Set(app::FileListOption::FullPaths, data.options.Has(Data::Options::FullPaths));
    settings.fileList.Set(app::FileListOption::PathsOutsideOnly, data.options.Has(Data::Options::PathsOutside));
    settings.fileList.Set(app::FileListOption::ShortNames, data.options.Has(Data::Options::ShortNames));

    std::string listName = TrimCopy(data.listName);
    if (listName.empty()) return;
    const auto flow = FlowFileFor(listName);
    // FlowFileFor has already told the user, or the user cancelled, so this ends without a
    // message.
    if (flow && flow->empty()) return;
    const bool fido = flow.has_value();
    if (fido) listName = *flow;
    const std::string path = ExpandPath(listName);
    // The directory may be new, such as the ".PNT" one for a FidoNet point, and has to be there
    // before the save.
    if (const host::Status made = MakeDirectories(GetDirPart(path)); !made) {
        ShowFailure(GetString(Text::CannotOpenFile) + ShownName(path), ReasonText(made.Error()));
        return;
    }

    std::string existing;
    if (GetFileInfo(path, Links::Keep)) {
        // Ok stands for adding to the file. Yes leaves `existing` empty, so that the save replaces
        // the old content. A flow file keeps this first value, and so the entries already in it
        // stay.
        CommandId answer = Cmd::Ok;
        if (!fido)
            answer = MessageBoxId(Text::AskReplaceFile, {ShownName(path)}, {BoxKind::Confirmation, kYesAppendCancel});
        if (answer == Cmd::Cancel) return;
        if (answer == Cmd::Ok) {
            auto old = LoadFile(path);
            // Going on with `existing` empty would overwrite content that could not be read.
            if (!old) {
                ShowFailure(GetString(Text::CannotOpenFile) + ShownName(path), ReasonText(old.Error()));
                return;
            }
            existing = std::move(*old);
        }
    }

    const std::string templatesField = TrimCopy(data.templates);
    FileListPlan plan{.templates = SplitListTemplates(templatesField),
                      .listDir = GetDirPart(path),
                      .fullPaths = fido || data.options.Has(Data::Options::FullPaths),
                      .pathsOutside = data.options.Has(Data::Options::PathsOutside),
                      .shortNames = data.options.Has(Data::Options::ShortNames)};
    const ListLineExpander expand = ListExpander(ListQuotesNames(path, templatesField, fido));

    std::string out = existing;
    // Otherwise the first new line would be joined to an unfinished last line of the old content.
    if (!out.empty() && !out.ends_with('\n')) out += '\n';
    if (!fido) WriteItems(out, data.header, data.headerMode);
    {
        BusyScope busy;
        TProgressBox box(kBoxBounds, GetString(Text::Working));
        box.OpenAfter(1);
        for (const panels::FileRecPtr& rec : files) {
            // The question comes only after a cancel, and not when QuitAgreed() already holds.
            // Stopping ends just the loop: the lines gathered so far are still saved, with the
            // footer.
            if (box.CheckCancel() && (QuitAgreed() || Confirm(Text::StopOperation))) break;
            const auto lines = FileListLines(plan, *rec, expand);
            if (!lines) {
                ShowFailure(GetString(Text::NameWithLineBreak) + ShownName(rec->longName));
                // Only this file is left out; the panel gets no FileDone for it.
                continue;
            }
            for (const std::string& line : *lines) (out += line) += '\n';
            Message(&panel, EventKind::Command, Cmd::FileDone, rec.get());
        }
    }
    // The cast needs the footer's modes to be numbered like those of the header.
    if (!fido) WriteItems(out, data.footer, static_cast<Data::HeaderMode>(data.footerMode));
    if (const host::Status saved = SaveFile(path, out); !saved) {
        ShowFailure(Format(Text::CannotWriteFile, ShownName(path)), ReasonText(saved.Error()));
        return;
    }
    NotifyDirChanged(path);
}

}  // namespace fileops
