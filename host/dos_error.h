#pragma once

#include <cstdint>

namespace host {

// Why a file operation failed, in the codes that DOS and its run time use.
enum class DosError : std::uint16_t {
    None = 0,
    InvalidFunction = 1,
    FileNotFound = 2,
    PathNotFound = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    InvalidHandle = 6,
    OutOfMemory = 8,
    InvalidDrive = 15,
    CurrentDirectory = 16,
    OtherFileSystem = 17,
    NoMoreFiles = 18,
    WriteProtected = 19,
    NotReady = 21,
    SeekFault = 25,
    WriteFault = 29,
    ReadFault = 30,
    GeneralFailure = 31,
    SharingViolation = 32,
    FileExists = 80,
    DiskFull = 101,
    NotOpen = 103,
    InvalidName = 123,
    NameTooLong = 206,
};

}  // namespace host
