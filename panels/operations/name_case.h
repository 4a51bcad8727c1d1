#pragma once

#include <string>
#include <string_view>

#include "app/settings/panel_settings.h"

namespace panels {

class TFilePanel;

// The name with its two parts in the wanted case.
std::string WithNameCase(std::string_view name, app::CaseChangeModes modes);

// Asks for the case, and renames the selected files or the current one.
void ChangeNameCase(TFilePanel& panel);

}  // namespace panels
