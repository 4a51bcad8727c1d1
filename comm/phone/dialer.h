#pragma once

#include <string>

namespace comm {

// Dials a number: the open dialler puts it first and dials it at once, or a new dialler opens for it.
void Dial(const std::string& name, const std::string& number);
// Closes the dialler, as after a hang-up.
void CloseDialer();
void RegisterDialer();

}  // namespace comm
