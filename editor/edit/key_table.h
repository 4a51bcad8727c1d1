#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/objects/object.h"
#include "host/keys.h"
#include "tui/resources/ids.h"

namespace editor {

// One line of the editor's key table: a command, two keys and two sequences of Ctrl characters, each of one or two
// characters (a second character of 0 makes a one-key sequence).
struct TEditorKeyRecord {
    tui::CommandId command = tui::kNoCommand;
    host::Key keys[2] = {};
    std::uint8_t sequences[2][2] = {};
};

inline constexpr std::size_t kMaxKeyRecords = 110;

// The key table of every editor, read once from the dialog file.
std::vector<TEditorKeyRecord>& EditorKeyTable();
void LoadEditorKeyTable();

// The stored form of the table: a count, then ten bytes a record. Loading it fills the table; the object itself is of
// no further use.
class TEditorKeyTableLoader : public core::TObject {
public:
    explicit TEditorKeyTableLoader(core::TStream& stream);
};

// What a key means to the table. A key that begins a sequence needs the next key, which `second` gives.
struct KeyMatch {
    tui::CommandId command = tui::kNoCommand;
    char second = 0;  // the sequence's second character, for the command's information
};

// Whether the key's character begins a two-key sequence of the table.
bool BeginsSequence(const std::vector<TEditorKeyRecord>& table, host::Key key);
// The first record that the key, or the key and the one after it, names. A letter as the second key stands for its
// Ctrl character, so Ctrl+K B and Ctrl+K Ctrl+B are one.
std::optional<KeyMatch> MatchKey(const std::vector<TEditorKeyRecord>& table, host::Key key,
                                 std::optional<host::Key> next = {});

}  // namespace editor
