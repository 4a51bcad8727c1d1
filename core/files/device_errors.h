#pragma once

#include <cstdint>

#include "host/files/file.h"

// When a device fails, rather than a file, the user may set it right and have the operation tried again. Tests of
// whether a file exists, and other mere questions, fail without asking.

namespace core {

// The codes of DOS's critical errors, and four of the program's own.
enum class DeviceError : std::uint8_t {
    WriteProtected,
    UnknownUnit,
    NotReady,
    UnknownCommand,
    DataError,
    BadRequest,
    SeekError,
    UnknownMedia,
    SectorNotFound,
    OutOfPaper,
    WriteFault,
    ReadFault,
    GeneralFailure,
    BadFat,
    CharacterDevice,
    InsertDiskette,
    SharingViolation,
};

// An ignored error is still an error to the caller, since the data was not moved. It only leaves later ones to be
// asked about.
enum class ErrorAction : std::uint8_t { Ignore = 0, Retry = 1, Fail = 3 };

inline constexpr char kNoDrive = 0;

struct DeviceErrorState {
    // Asks the user; null while there is no screen to ask on.
    ErrorAction (*sysErrorFunc)(DeviceError error, char drive) = nullptr;
    // The user has given up, so further errors fail unasked. The user's next key or click clears it.
    bool diskErrorFlag = false;
};

DeviceErrorState& DeviceErrors();

ErrorAction AskAboutDeviceError(DeviceError error, char drive);

// Whether this is a failure of the device, and the user wants another try.
bool ShouldRetry(host::DosError error, char drive);

// Repeats an operation that gives a `Status` or a `Result` for as long as the user wants.
template <class Operation>
auto Retrying(char drive, Operation operation) {
    for (;;) {
        auto outcome = operation();
        if (!ShouldRetry(outcome.Error(), drive)) return outcome;
    }
}

// The same file, with its reading and writing repeated in this way.
host::FilePtr WithRetries(host::FilePtr file, char drive);

}  // namespace core
