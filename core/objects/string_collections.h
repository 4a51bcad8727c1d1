#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/objects/collection.h"

namespace core {

// Strings stored with a 16-bit length.
struct LongStringForm {
    static std::string GetItem(TStream& stream) { return stream.StrRead(); }
    static void PutItem(TStream& stream, const std::string& item) { stream.StrWrite(item); }
};

struct DeeperPathFirst {
    bool operator()(std::string_view left, std::string_view right) const;
};

using TObjectCollection = TCollection<std::unique_ptr<TObject>>;
using TUnsortedStringCollection = TCollection<std::string>;
// Both are sorted by byte values.
using TStringCollection = TSortedCollection<std::string>;
using TPCharCollection = TSortedCollection<std::string, std::less<>, LongStringForm>;

// Paths with the deepest first, and among equally deep ones the newest: the order in which directories can be removed.
class TDepthSortedPaths : public TSortedCollection<std::string, DeeperPathFirst> {
public:
    TDepthSortedPaths() { duplicates = true; }
};

// Gives the four collection types above their stream type numbers.
void RegisterCollections();

}  // namespace core
