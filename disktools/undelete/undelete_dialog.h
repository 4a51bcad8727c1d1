#pragma once

namespace disktools {

// The dialog that lists the erased entries of the current directory of an image drive and brings them back; on a
// host directory it says how to map an image. Panels that show a changed drive read it again afterwards.
void RunUndelete();

}  // namespace disktools
