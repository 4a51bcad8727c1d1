#pragma once

#include <string>

#include "core/objects/collection.h"

namespace app {

// The stored form of a list of texts: the command and directory histories, and the chosen screen savers.
class THistoryStrings : public core::TCollection<std::string> {
public:
    using TCollection::TCollection;
};

// Gives the histories' collections their stream type numbers. Loading the configuration needs them too.
void RegisterHistoryTypes();

std::string GetHistoryFileName();

// A missing file leaves the histories empty; so does a damaged one, with a message.
void LoadHistories();

// Also enters a line that was typed on the command line and not run. The old file stays if the new one fails.
void SaveHistories();

}  // namespace app
