/*
 * Holds the one key table that all editors share and looks keys up in it. `LoadEditorKeyTable`
 * loads a resource whose object, `TEditorKeyTableLoader`, fills the table while it is constructed.
 * A caller asks `BeginsSequence` whether to wait for another key, then calls `MatchKey` with one
 * key or two.
 */
#include "editor/edit/key_table.h"

#include "core/streams/stream.h"
#include "resources/editor/editor.h"
#include "tui/resources/dialogs.h"

namespace editor {
namespace {

std::uint8_t ControlCode(char c) {
    const auto byte = static_cast<std::uint8_t>(c);
    // The low five bits of a letter are its Ctrl code: 'B' (0x42) and 'b' (0x62) both give 2, as
    // Ctrl+B does already.
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) return byte & 0x1F;
    return byte;
}

}  // namespace

std::vector<TEditorKeyRecord>& EditorKeyTable() {
    static std::vector<TEditorKeyRecord> table;
    return table;
}

void LoadEditorKeyTable() {
    // A load that failed leaves the table empty, so the next editor window tries again.
    if (EditorKeyTable().empty()) tui::LoadResource(Dlg::EditorKeys);
}

TEditorKeyTableLoader::TEditorKeyTableLoader(core::TStream& stream) {
    const std::uint16_t count = stream.Read<std::uint16_t>();
    std::vector<TEditorKeyRecord> table;
    for (std::uint16_t index = 0; index < count && stream.Ok(); ++index) {
        TEditorKeyRecord record;
        record.command = static_cast<tui::CommandId>(stream.Read<std::uint16_t>());
        for (host::Key& key : record.keys) key = static_cast<host::Key>(stream.Read<std::uint16_t>());
        for (auto& sequence : record.sequences) {
            sequence[0] = stream.Read<std::uint8_t>();
            sequence[1] = stream.Read<std::uint8_t>();
        }
        // Records past the limit are still read, only not kept, so the stream ends up behind the
        // whole table.
        if (table.size() < kMaxKeyRecords) table.push_back(record);
    }
    // A broken stream leaves the earlier table untouched.
    if (stream.Ok()) EditorKeyTable() = std::move(table);
}

bool BeginsSequence(const std::vector<TEditorKeyRecord>& table, host::Key key) {
    const auto first = static_cast<std::uint8_t>(host::CharOf(key));
    if (first == 0) return false;
    for (const TEditorKeyRecord& record : table) {
        for (const auto& sequence : record.sequences) {
            // The first sequence with this character decides, so a one-key sequence placed earlier
            // hides longer ones after it.
            if (sequence[0] == first) return sequence[1] != 0;
        }
    }
    return false;
}

std::optional<KeyMatch> MatchKey(const std::vector<TEditorKeyRecord>& table, host::Key key,
                                 std::optional<host::Key> next) {
    const auto first = static_cast<std::uint8_t>(host::CharOf(key));
    // Without a next key `second` is 0, which matches one-key sequences only. Ctrl+K then 'b'
    // looks for 0x0B, 0x02.
    const std::uint8_t second = next ? ControlCode(host::CharOf(*next)) : 0;
    for (const TEditorKeyRecord& record : table) {
        // Plain keys count only when no second key is given; table order decides between records.
        if (!next && (record.keys[0] == key || record.keys[1] == key) && key != host::Key::None) {
            return KeyMatch{record.command, 0};
        }
        for (const auto& sequence : record.sequences) {
            if (first != 0 && sequence[0] == first && sequence[1] == second) {
                return KeyMatch{record.command, static_cast<char>(second)};
            }
        }
    }
    return std::nullopt;
}

}  // namespace editor
