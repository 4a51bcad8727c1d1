#pragma once

#include "host/dos_error.h"

namespace host {

// The DOS code for an `errno` value. `otherwise` answers for input/output errors and whatever DOS has no word for.
DosError FromErrno(int error, DosError otherwise = DosError::GeneralFailure);

// The same for the call that has just failed.
DosError LastError(DosError otherwise = DosError::GeneralFailure);

}  // namespace host
