#include "app/desktop/saved_clipboard.h"

#include "app/directories.h"
#include "app/own_files.h"
#include "app/run/batch_file.h"
#include "app/run/hand_over.h"
#include "app/settings/system_settings.h"
#include "core/clipboard/clipboard.h"
#include "core/files/file_utils.h"
#include "core/streams/memory_stream.h"

namespace app {
namespace {

using namespace core;

std::string LastingFile() { return MatchCase(StartDirectory() + "CLIPBOAR.QV"); }

std::string HandOverFile() { return InstanceFileName(".CLP"); }

// The stream and then each of the current lines, every one after its 32-bit length.
bool SaveForHandOver() {
    if (ClipboardStream().empty() && ClipboardLines().empty()) return true;
    TMemoryStream file;
    const auto add = [&file](const std::string& text) {
        file.WriteChecked<std::uint32_t>(text.size());
        file.WriteChars(text);
    };
    add(ClipboardStream());
    for (const std::string& line : ClipboardLines()) add(line);
    return WriteInstanceFile(HandOverFile(), AsText(file.Bytes()));
}

void LoadAfterHandOver() {
    const auto contents = LoadInstanceFile(HandOverFile());
    if (!contents) return;
    TSpanStream file(AsBytes(*contents));
    const auto take = [&file] { return file.ReadChars(file.Read<std::uint32_t>()); };
    ClipboardStream() = take();
    // A stream stands still at its first failure, so a file cut short ends the loop, and its cut piece is no line.
    while (!file.Eof()) {
        std::string line = take();
        if (!file.Ok()) break;
        ClipboardLines().push_back(std::move(line));
    }
}

}  // namespace

void LoadClipboard() {
    if (!IsFirstStart()) return LoadAfterHandOver();
    if (GetSystemSettings().saveClipboardOnExit) ClipboardStream() = LoadFile(LastingFile()).ValueOr("");
}

bool KeepClipboardForHandOver() { return SaveForHandOver(); }

void SaveClipboard() {
    if (GetRunState().handingOver) return;
    if (!GetSystemSettings().saveClipboardOnExit || LoadFile(LastingFile()).ValueOr("") == ClipboardStream()) return;
    (void)SaveOwnFile(LastingFile(), ClipboardStream());
}

}  // namespace app
