/*
 * Keeps the histories between runs. LoadHistories parses the file into a local Histories, which
 * replaces the live one only when every read has worked; SaveHistories builds the whole image in
 * memory before it touches the file. ReadHistories and WriteHistories must take the parts in the
 * same order, because the commands and the directories share one stored type and only their order
 * tells them apart.
 */
#include "app/history/history_file.h"

#include "app/directories.h"
#include "app/history/histories.h"
#include "app/own_files.h"
#include "core/files/files.h"
#include "core/objects/registry.h"
#include "core/streams/memory_stream.h"
#include "host/environment.h"
#include "resources/app/commands.h"
#include "resources/app/histories.h"
#include "tui/history/history_list.h"
#include "tui/program/message_box.h"
#include "tui/program/program.h"
#include "tui/settings.h"

using namespace core;
using namespace tui;

// The file holds its header, the input lines' histories behind their 16-bit length, and four stored objects: the
// commands, the directories, the edited and the viewed files. A history that is switched off is a stored null.

namespace app {
namespace {

using TEditHistory = TCollection<EditHistoryEntry>;
using TViewHistory = TCollection<ViewHistoryEntry>;

constexpr std::uint16_t kHistoryStringsType = 17455;
constexpr std::uint16_t kEditHistoryType = 17570;
constexpr std::uint16_t kViewHistoryType = 17571;

// Written and compared byte for byte, so a change here makes existing files count as damaged. A
// zero byte in the literal would cut the view short.
constexpr std::string_view kHeader = "QV YRB History file\r\n\x1A\x01\x33\x05";

constexpr int kStringsGrowth = 40;
constexpr int kRecordsGrowth = 30;

// Only pins let the commands grow to this many, and then only the newest are saved.
constexpr std::size_t kTooManyCommands = 50;
constexpr std::size_t kCommandsKept = 40;

std::vector<HistoryEntry> GetStrings(TStream& stream) {
    std::vector<HistoryEntry> entries;
    if (const auto stored = stream.Get<THistoryStrings>()) {
        for (const std::string& text : *stored) entries.push_back(HistoryEntry::FromStored(text));
    }
    return entries;
}

template <class Entry>
std::vector<Entry> GetRecords(TStream& stream) {
    // A stored null gives an empty list. The collection is dropped on return, so its items are
    // moved out.
    const auto stored = stream.Get<TCollection<Entry>>();
    return stored ? std::move(stored->Items()) : std::vector<Entry>();
}

// An entry that does not fit its stored form is left out of the file and stays in memory. With
// `kept` false a null is still written, since the reader expects an object in each place.
void PutStrings(TStream& stream, const std::vector<HistoryEntry>& entries, bool kept) {
    THistoryStrings stored(kStringsGrowth, kStringsGrowth);
    for (const HistoryEntry& entry : entries) {
        if (entry.FitsStoredForm()) stored.Insert(entry.ToStored());
    }
    stream.Put(kept ? &stored : nullptr);
}

template <class Entry>
void PutRecords(TStream& stream, const std::vector<Entry>& entries, bool kept) {
    TCollection<Entry> stored(kRecordsGrowth, kRecordsGrowth);
    for (const Entry& entry : entries) {
        if (entry.FitsStoredForm()) stored.Insert(entry);
    }
    stream.Put(kept ? &stored : nullptr);
}

bool ReadHistories(TStream& stream) {
    if (stream.ReadChars(kHeader.size()) != kHeader) return false;
    const std::vector<std::uint8_t> block = stream.ReadBytes(stream.Read<std::uint16_t>());
    // Braces evaluate their initializers from left to right, so these four reads follow the file's
    // order.
    Histories histories{.commands = GetStrings(stream),
                        .dirs = GetStrings(stream),
                        .edits = GetRecords<EditHistoryEntry>(stream),
                        .views = GetRecords<ViewHistoryEntry>(stream)};
    // One check after all the reads is enough, as nothing live has changed yet.
    if (!stream.Ok()) return false;

    // One past the newest command: with 12 commands the position is 12, which stands on none of
    // them.
    histories.browsing.position = static_cast<int>(histories.commands.size());
    GetHistories() = std::move(histories);
    SetHistoryBlock(block);
    return true;
}

void WriteHistories(TStream& stream) {
    stream.WriteChars(kHeader);
    const std::vector<std::uint8_t> block = HistoryBlock();
    stream.WriteChecked<std::uint16_t>(block.size());
    stream.Write(block);

    const Histories& histories = GetHistories();
    PutStrings(stream, histories.commands, true);
    PutStrings(stream, histories.dirs, UiSettings().Has(InterfaceOption::DirHistory));
    PutRecords(stream, histories.edits, UiSettings().Has(InterfaceOption::EditHistory));
    PutRecords(stream, histories.views, UiSettings().Has(InterfaceOption::ViewHistory));
}

}  // namespace

void RegisterHistoryTypes() {
    RegisterType<THistoryStrings>(kHistoryStringsType);
    RegisterType<TEditHistory>(kEditHistoryType);
    RegisterType<TViewHistory>(kViewHistoryType);
}

std::string GetHistoryFileName() { return MatchCase(StartDirectory() + "QV" + host::GetEnv("QVDSK") + ".HIS"); }

void LoadHistories() {
    const host::Result<std::string> contents = LoadFile(GetHistoryFileName());
    if (!contents) return;
    TSpanStream stream(AsBytes(*contents));
    if (!ReadHistories(stream)) return ShowError(Text::CannotLoadHistories);
    if (TView* line = CommandLine()) line->DrawView();
}

void SaveHistories() {
    // Comes first, so that a line it enters is in the list before the trimming and the writing.
    SendCommand(CommandLine(), Cmd::ExecuteCommandLine);
    std::vector<HistoryEntry>& commands = GetHistories().commands;
    // With 50 commands the 10 oldest go and 40 stay; 49 are left alone. The live list is cut too.
    if (commands.size() >= kTooManyCommands) commands.erase(commands.begin(), commands.end() - kCommandsKept);

    TMemoryStream stream;
    WriteHistories(stream);
    // The program is on its way out, and a history is not worth stopping it for; only a full disk is told.
    if (stream.Ok()) static_cast<void>(SaveOwnFile(GetHistoryFileName(), AsText(stream.Bytes())));
}

}  // namespace app
