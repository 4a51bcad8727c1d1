#include "app/savers/screen_savers.h"
#include "desk/savers/saver_factory.h"
#include "main/tool.h"

namespace korvalith {

Tool SaversTool() {
    return {
        .connect = [] { app::SetSaverSource(&desk::Savers()); },
    };
}

}  // namespace korvalith
