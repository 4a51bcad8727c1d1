#pragma once

namespace tui {

// Loads the national letter row of the Alt keys and the texts of the system-error box, which must not need the disk
// when it shows. From then on the box answers the file layer's device errors.
void LoadKeyNames();

}  // namespace tui
