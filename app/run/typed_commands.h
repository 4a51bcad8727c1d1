#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The dispatcher's commands that run what the user typed, and the small shell commands around them.

namespace app {

// Cmd::ExecuteCommandLine. True when the line was taken: run, refused, or done by a panel.
bool ExecuteTypedCommand();
// Cmd::AskAndRunCommand
void AskAndRunCommand();
// Cmd::RunPanelFile: a typed command goes first, and the file is then not run.
void RunPanelFile(std::string_view path);
// Cmd::RunCommandString
void RunCommandString(std::string_view command);

// True when a separate session took the text, and also for an empty text. Only OS/2 has such sessions.
bool RunInSession(std::string_view text);

// Cmd::SetClipboardLine and Cmd::GetClipboardLine, which input lines use.
void SetClipboardLine(std::string_view text);
std::string GetClipboardLine();

// Cmd::ToggleCommandLine: hides a shown command line and shows a hidden one, with the desktop made to fit.
void RelayoutCommandLine();

// "10:20:34.56" for 3723456 hundredths.
std::string ElapsedTimeText(std::int64_t hundredths);
// Cmd::ShowElapsedTime
void ShowElapsedTime();
// Cmd::About
void ShowAbout();

}  // namespace app
