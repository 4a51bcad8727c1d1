#pragma once

namespace panels {

class TFilePanel;

// Lets the user build the panel's filter from the extensions in its directory.
void EditFilter(TFilePanel& panel);

}  // namespace panels
