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
    core::TMemoryStream stream(ReadLanguageFile(".LNG"));
    auto table = stream.Get<TStringTable>();
    if (!table) FailForResourceFile("reading " + GetActiveLanguage() + ".LNG");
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
