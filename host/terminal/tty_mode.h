#pragma once

#include <functional>
#include <string_view>

// The modes of the process's terminal, which is its standard input and output.
namespace host {

// Saves the modes and the title, and switches to raw input with mouse and paste reports on a screen of our own. False
// when there is no terminal.
bool EnterFullScreen();

// Undoes that, if it was done. A signal handler may call it.
void LeaveFullScreen();

// Gives the terminal back to the shell for a stop, but stays the holder, so that ResumeFullScreen takes it over again.
// A signal handler may call it.
void SuspendFullScreen();

// Sets the modes again after the process was stopped, during which the shell had the terminal.
void ResumeFullScreen();

bool InFullScreen();

// Whether the terminal was set up to erase with BS rather than DEL.
bool ErasesWithControlH();

// Runs the reader with each byte given as it is typed, without echo, and with Ctrl+C a signal. The loader keeps the
// signal keys off even between two full screens.
void WithKeyInput(const std::function<void()>& read);

// Writes all of it, unless the terminal has gone. A signal handler may call it.
void WriteToTerminal(std::string_view bytes);

}  // namespace host
