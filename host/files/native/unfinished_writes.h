#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/files/file.h"

namespace host {

class NoteJournal;

// Notes, kept while a file's contents are being replaced, of the scratch files that the replacement has made, so that
// a start after a crash can remove them and put back old contents that a write in place left half overwritten.
//
// The notes live in one directory that every running copy of the program shares, in a journal for each process that
// is named for its instance number and the process, and nobody touches the notes of a writer that still runs.
// Setting it again lets go of this process's journal, as its end does.
void KeepUnfinishedWritesIn(std::string hostDirectory);

// The note of one replacement, removed when it is destroyed. Without a directory for notes it notes nothing.
//
// A scratch file is noted under its name before it is made, and again, as the file that it is, once it is there.
class UnfinishedWrite {
public:
    explicit UnfinishedWrite(std::string target);
    UnfinishedWrite(UnfinishedWrite&& other) noexcept;
    UnfinishedWrite& operator=(UnfinishedWrite&&) = delete;
    ~UnfinishedWrite();

    // The scratch file that is to take the target's place is about to be made under this name.
    void Creating(const std::string& scratch);
    // A copy of the old contents is about to be made under this name: the target is still untouched.
    void Keeping(const std::string& copy);
    // What `Creating` or `Keeping` named is there.
    void Made() { Write(false); }
    // The copy is whole and synced, and the target is about to be written in place. The note is synced too.
    void Overwriting();
    // The scratch and the copy are gone: the note goes too.
    void Done();
    // The copy could not be put back, so the note stays for the next start to offer it.
    void Abandon();

private:
    void Write(bool sync);

    std::shared_ptr<NoteJournal> journal_;
    std::optional<std::size_t> slot_;
    std::string phase_;
    std::string target_;
    std::string scratch_;
    std::string copy_;
};

// What became of old contents that a writer which no longer runs left in a copy.
struct LeftCopy {
    std::string target;
    std::string copy;  // where the copy is, when it could not be put back
    bool putBack = false;
};

// Removes the scratch files of writers that no longer run, and puts old contents back where the target holds only
// what the interrupted write in place made of it. A target that has changed since keeps its contents, and its copy
// stays. `onlyTarget`, when given, limits this to the notes of the file that it leads to.
std::vector<LeftCopy> FinishUnfinishedWrites(const std::string& onlyTarget = {});

// Writes `source` over `target` from the start and syncs it, cutting the target only at the end, so that putting old
// contents back needs no new room.
Status OverwriteInPlace(File& target, File& source);

}  // namespace host
