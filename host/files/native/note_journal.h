#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/descriptor.h"

namespace host {

// The file in which one process keeps the notes of its unfinished writes, one in each slot of a fixed size, so that
// noting a write costs a write of a few hundred bytes and never a new file. It is named "<instance>-<process>-<n>" in
// the directory of notes, and goes when its process lets go of it with every slot free.
class NoteJournal {
public:
    static constexpr std::size_t kSlotSize = 16384;

    // The journal of this process in the directory, made at the first call; null when it cannot be made.
    static std::shared_ptr<NoteJournal> Of(const std::string& directory);
    // The next call of `Of` makes a new journal; this one goes once no write holds it.
    static void LetGo();
    NoteJournal(const NoteJournal&) = delete;
    NoteJournal& operator=(const NoteJournal&) = delete;
    ~NoteJournal();

    std::optional<std::size_t> Take();
    // A note longer than a slot is not written.
    void Write(std::size_t slot, std::string_view note, bool sync);
    void Free(std::size_t slot);
    // Leaves the note for the next start: the journal stays when this process lets go of it.
    void Keep(std::size_t slot);

    // "<instance>-<process>" and whatever follows, or nothing for a name that is no journal's.
    struct Owner {
        int instance = 0;
        pid_t process = 0;
    };
    static std::optional<Owner> OwnerOf(std::string_view name);
    // Notes are written and believed only in a directory that nobody else may change.
    static bool IsOwnDirectory(const std::string& directory);

private:
    enum class SlotState : unsigned char { Free, Used, Kept };

    NoteJournal(std::string path, Descriptor file) : path_(std::move(path)), file_(std::move(file)) {}

    std::string path_;
    Descriptor file_;
    pid_t process_ = 0;
    std::string directory_;
    std::mutex mutex_;
    std::vector<SlotState> slots_;
};

}  // namespace host
