/*
 * Hands the desk's screen savers to the shell when the tools are connected.
 */
#include "app/main/tool.h"
#include "app/savers/screen_savers.h"
#include "desk/savers/saver_factory.h"

namespace app_main {

Tool SaversTool() {
    return {
        .connect = [] { app::SetSaverSource(&desk::Savers()); },
    };
}

}  // namespace app_main
