#pragma once

namespace fileops {

// Asks what to look for, and shows what is found in the active panel while the search runs.
void FindFiles();

}  // namespace fileops
