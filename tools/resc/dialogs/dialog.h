#pragma once

#include <string>
#include <vector>

#include "tools/resc/catalog.h"
#include "tools/resc/dialogs/record.h"
#include "tools/resc/source/statement.h"

namespace resc {

struct CompiledDialog {
    Bytes stored;
    Record record;
    std::string sketch;
};

// Lays a dialog out. `head` stands at the title, and `body` holds the controls.
CompiledDialog CompileDialog(Statement& head, std::vector<Statement>& body, const Catalog& catalog);

}  // namespace resc
