#pragma once

// The dialogs of the Options menu. Each stores what the user accepts, and announces it.

namespace app {

// Gives the views that only these dialogs have their stream type numbers.
void RegisterSetupViews();

void SystemSetup();
void MultitaskingSetup();
void InterfaceSetup();
void ConfirmationSetup();
void MouseSetup();
void CountrySetup();
void ScreenSaverSetup();
void ColorSetup();

void FileManagerSetup();
void PanelDefaultsSetup();
void InfoPanelSetup();
void HighlightGroupsSetup();
void DrivePanelModesSetup();
void FindPanelModesSetup();
void TempPanelModesSetup();
void ArcPanelModesSetup();
void ArvidPanelModesSetup();

void EditorSetup();
void ViewerSetup();
// True when the user accepted, so that an open terminal can follow.
bool TerminalSetup();

}  // namespace app
