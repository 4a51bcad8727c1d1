#pragma once

#include "app/savers/screen_savers.h"

namespace desk {

// Makes the built-in savers, and runs the outside ones of the SSAVERS directory.
app::SaverSource& Savers();

}  // namespace desk
