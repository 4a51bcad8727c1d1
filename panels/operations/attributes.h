#pragma once

namespace panels {

class TFilePanel;

// Asks for the attributes, date and time of the selected files, or of the current one, and sets them.
void EditAttributes(TFilePanel& panel, bool currentOnly);

}  // namespace panels
