#include "tui/resources/strings.h"

#include <unordered_map>

#include "core/objects/registry.h"
#include "tui/resources/language.h"
#include "tui/resources/string_table.h"

namespace tui {
namespace {

struct Texts {
    std::unique_ptr<TStringTable> table;
    std::unordered_map<TextId, std::string> cache;
};

Texts& TheTexts() {
    static Texts texts;
    return texts;
}

std::unique_ptr<TStringTable> OpenLanguageFile() {
    core::RegisterType<TStringTable>(TStringTable::kObjType);
    std::unique_ptr<TStringTable> table;
    LoadLanguageFile(".LNG", [&](std::vector<std::uint8_t> bytes) {
        core::TMemoryStream stream(std::move(bytes));
        table = stream.Get<TStringTable>();
        return table != nullptr;
    });
    return table;
}

}  // namespace

std::string GetString(TextId id) {
    Texts& texts = TheTexts();
    if (!texts.table) texts.table = OpenLanguageFile();
    const auto [entry, isNew] = texts.cache.try_emplace(id);
    if (isNew) entry->second = texts.table->Get(id);
    return entry->second;
}

void ResetStringCache() { TheTexts() = {}; }

}  // namespace tui
