#pragma once

// The commands that change how a panel orders and lays out its entries.

namespace panels {

class TFilePanel;

void SortMenu(TFilePanel& panel);
void ViewModeMenu(TFilePanel& panel);
void ColumnSetup(TFilePanel& panel);

void ToggleDescriptionColumn(TFilePanel& panel);
void ToggleLongNames(TFilePanel& panel);
// Between view mode 2, which shows everything, and the one before it.
void ToggleFullView(TFilePanel& panel);

}  // namespace panels
