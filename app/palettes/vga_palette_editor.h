#pragma once

namespace app {

// Lets the user mix the 16 colours. The screen follows at once, and Cancel puts the user's earlier ones back.
void EditVgaPalette();

}  // namespace app
