#pragma once

#include <string>

#include "tui/resources/ids.h"

namespace tui {

// The text in the active language; empty when the language file has none. A missing language file is fatal.
std::string GetString(TextId id);

// Forgets the texts read so far, so that the next one comes from the file of the language that is active then.
void ResetStringCache();

}  // namespace tui
