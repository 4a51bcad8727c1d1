#include "tui/resources/resource_file.h"

#include <vector>

#include "core/system/run_error.h"
#include "tui/program/desktop.h"
#include "tui/program/message_box.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/language.h"

namespace tui {
namespace {

using namespace core;

// In English, like the fatal line, since the language's own files are in doubt.
[[noreturn]] void StopForDamage() {
    RunError(RunErrorCode::BadResource, "The dialog file " + GetActiveLanguage() + ".DLG is damaged.");
}

void StopIfFailed(const TStream& stream) {
    if (!stream.Ok()) StopForDamage();
}

// The user's own file first, then the one beside the program, which gives the entries that an older file of the
// user's lacks.
std::vector<TResourceFile>& TheFiles() {
    static std::vector<TResourceFile> files;
    return files;
}

std::vector<std::int32_t> ReadIndex(TStream& stream) {
    std::vector<std::int32_t> index(stream.Read<std::uint16_t>());
    for (std::int32_t& position : index) position = stream.Read<std::int32_t>();
    return index;
}

// Whether the index is whole and every entry it gives reads as one object, of a type that is known.
bool IsSound(const std::vector<std::uint8_t>& bytes) {
    TSpanStream stream(bytes);
    for (const std::int32_t position : ReadIndex(stream)) {
        if (!stream.Ok()) break;
        stream.Seek(position);
        stream.Get();
    }
    return stream.Ok();
}

}  // namespace

TResourceFile::TResourceFile(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {
    TSpanStream stream(bytes_);
    index_ = ReadIndex(stream);
    StopIfFailed(stream);
}

std::unique_ptr<TObject> TResourceFile::Get(DialogId id) const {
    if (Number(id) >= Count()) return nullptr;
    TSpanStream stream(bytes_);
    stream.Seek(index_[Number(id)]);
    std::unique_ptr<TObject> object = stream.Get();
    if (stream.Ok()) return object;
    if (!Desktop()) StopForDamage();
    // In English, like the fatal line, since the language's own files are in doubt.
    MessageBoxStr(
        "\x03Korvalith cannot show this window:\r\x03"
        "entry %d of %s.DLG is damaged.",
        {Number(id), GetActiveLanguage()}, kErrorBox);
    return nullptr;
}

const TResourceFile& OpenResourceFile() {
    std::vector<TResourceFile>& files = TheFiles();
    if (files.empty()) {
        for (std::vector<std::uint8_t>& bytes : ReadLanguageFiles(".DLG", IsSound))
            files.emplace_back(std::move(bytes));
    }
    return files.front();
}

void CloseResourceFile() { TheFiles().clear(); }

std::unique_ptr<TObject> LoadShippedResource(DialogId id) {
    OpenResourceFile();
    const std::vector<TResourceFile>& files = TheFiles();
    if (files.size() < 2 || Number(id) >= files.back().Count()) return nullptr;
    return files.back().Get(id);
}

std::unique_ptr<TObject> LoadResource(DialogId id) {
    OpenResourceFile();
    for (const TResourceFile& file : TheFiles()) {
        if (Number(id) < file.Count()) return file.Get(id);
    }
    return nullptr;
}

}  // namespace tui
