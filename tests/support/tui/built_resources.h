#pragma once

#include <string>

namespace test {

// The host directory of the built resource files.
std::string BuiltResourceDirectory();

// Makes the directory of the built resource files the program's directory, and reads the texts and the dialogs.
//
// This is done before every test. Call it again after mounting other drives, if the test opens the help or changes the
// language.
void UseBuiltResources();

}  // namespace test
