#pragma once

// The Find command of a panel that shows a tape catalogue: it asks what to look for, searches this catalogue or all
// catalogues of its directory, lists what it found, and takes the panel to the line chosen.

namespace archives {

class TTapeDrive;

void FindInTapeCatalogs(TTapeDrive& drive);

}  // namespace archives
