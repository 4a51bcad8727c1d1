/*
 * Closes the descriptor on destruction, unless the object holds none.
 */
#include "host/descriptor.h"

#include <unistd.h>

namespace host {

Descriptor::~Descriptor() {
    if (number_ >= 0) close(number_);
}

}  // namespace host
