#include "tui/resources/strings.h"

#include <unordered_map>
#include <vector>

#include "core/objects/registry.h"
#include "tui/resources/language.h"
#include "tui/resources/string_table.h"

namespace tui {
namespace {

// The user's own table first, then the one beside the program, which gives the texts that the user's lacks: one made
// for an earlier version, or a few texts only.
struct Texts {
    std::vector<std::unique_ptr<TStringTable>> tables;
    std::unordered_map<TextId, std::string> cache;
};

Texts& TheTexts() {
    static Texts texts;
    return texts;
}

std::vector<std::unique_ptr<TStringTable>> OpenLanguageFiles() {
    core::RegisterType<TStringTable>(TStringTable::kObjType);
    std::vector<std::unique_ptr<TStringTable>> tables;
    LoadEveryLanguageFile(".LNG", [&](std::vector<std::uint8_t> bytes) {
        core::TMemoryStream stream(std::move(bytes));
        std::unique_ptr<TStringTable> table = stream.Get<TStringTable>();
        if (!table) return false;
        tables.push_back(std::move(table));
        return true;
    });
    return tables;
}

}  // namespace

std::string GetString(TextId id) {
    Texts& texts = TheTexts();
    if (texts.tables.empty()) texts.tables = OpenLanguageFiles();
    const auto [entry, isNew] = texts.cache.try_emplace(id);
    for (auto table = texts.tables.begin(); isNew && entry->second.empty() && table != texts.tables.end(); ++table) {
        entry->second = (*table)->Get(id);
    }
    return entry->second;
}

void ResetStringCache() { TheTexts() = {}; }

}  // namespace tui
