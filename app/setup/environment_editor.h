#pragma once

namespace app {

// Lets the user edit the variables that commands get. Only those that were changed are written, and only on OK.
void EditEnvironment();

}  // namespace app
