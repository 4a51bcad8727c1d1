#pragma once

namespace comm {

// Lets data on the open ports end the program's sleep again. Whoever reads a port calls it after reading, so that a
// port that nobody reads does not keep the program awake.
void WatchPort();

}  // namespace comm
