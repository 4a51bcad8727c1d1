/*
 * Stores and reloads list records field by field, and compares them by upper-cased name.
 */
#include "archives/arc_file_list.h"

#include "core/text/letter_case.h"

namespace archives {

// Members initialise in declaration order, so `text` must stay declared before `name` to match
// Store.
ArcFileRecord::ArcFileRecord(core::TStream& stream) : text(stream.ReadStr()), name(stream.ReadStr()) {
    stream.Read(data);
}

void ArcFileRecord::Store(core::TStream& stream) const {
    stream.WriteStr(text);
    stream.WriteStr(name);
    stream.Write(data);
}

bool LargerNameFirst::operator()(const ArcFileRecord& left, const ArcFileRecord& right) const {
    std::string a = left.name;
    std::string b = right.name;
    core::UpStr(a);
    core::UpStr(b);
    return a > b;
}

}  // namespace archives
