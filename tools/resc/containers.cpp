/*
 * Packs numbered byte blocks into two kinds of container. A language file groups consecutive
 * numbers into runs that point into shared text data, while a dialog file gives every number up to
 * the highest a position.
 */
#include "tools/resc/containers.h"

#include <vector>

#include "tools/resc/stored_view.h"

namespace resc {

Bytes LanguageFile(const std::map<int, Bytes>& texts) {
    struct Run {
        int first;
        int count;
        std::int64_t offset;
    };
    std::vector<Run> runs;
    Bytes data;
    for (const auto& [number, text] : texts) {
        // Numbers 3, 4 and 7 give the runs {3, 2} and {7, 1}; the second offset is the size of
        // texts 3 and 4.
        if (runs.empty() || runs.back().first + runs.back().count != number) runs.push_back({number, 0, data.Size()});
        ++runs.back().count;
        data.Raw(text);
    }
    if (data.Size() > 0xFFFF)
        Fail({"resources"}, "the texts take more than the 65535 bytes that a language file holds");

    Bytes table;
    table.Word(data.Size()).Raw(data).Word(std::ssize(runs));
    for (const Run& run : runs) table.Word(run.first).Word(run.count).Word(run.offset);
    return Bytes().Object(type::StringTable, table);
}

Bytes DialogFile(const std::map<int, Bytes>& entries) {
    const int count = entries.empty() ? 0 : entries.rbegin()->first + 1;
    // Positions count from the start of the file, so the size of the index comes first: with 3
    // entries the objects begin at 14.
    const int indexSize = 2 + 4 * count;
    Bytes index, objects;
    index.Word(count);
    for (int number = 0; number < count; ++number) {
        index.Long(indexSize + objects.Size());
        objects.Raw(entries.contains(number) ? entries.at(number) : Bytes().NullObject());
    }
    return index.Raw(objects);
}

}  // namespace resc
