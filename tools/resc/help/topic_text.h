#pragma once

#include "tools/resc/help/help_book.h"

namespace resc {

// The stored topic: its title, its paragraphs, and the cross references of its links and marked words.
Bytes CompileTopic(const HelpBook::Topic& topic, HelpBook& book);

}  // namespace resc
