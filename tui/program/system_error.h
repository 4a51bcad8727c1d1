#pragma once

#include <string_view>

#include "core/files/device_errors.h"

namespace tui {

// Loads the national letter row of the Alt keys and the texts of the system-error box, which must not need the disk
// when it shows. From then on the box answers the file layer's device errors.
void LoadKeyNames();

// Asks what to do about a failing device. It draws straight on the screen and reads the input by itself, since any view
// may be in the middle of something.
core::ErrorAction SystemError(core::DeviceError error, char drive);

// Tells what is wrong with drive `drive` (a letter) when it is a damaged disk image; false when it is none.
bool ShowImageDamage(char drive);
// Tells what is wrong with the image when its damage is why the directory (a full path) cannot be read; false when the
// directory fails for another reason, such as not being there, or is read.
bool ShowDirectoryDamage(std::string_view directory);

}  // namespace tui
