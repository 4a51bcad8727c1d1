#pragma once

#include <cstdint>

#include "comm/port/comm_status.h"

namespace comm::Status {

// The codes that file transfers leave in `CommStatus`. A warning is the code plus `Reported`.
inline constexpr std::uint16_t NotOpen = 103;
inline constexpr std::uint16_t ReceiverCancelled = 9901;
inline constexpr std::uint16_t TransferCancelled = 9902;
inline constexpr std::uint16_t DuplicateBlock = 9903;
inline constexpr std::uint16_t BlockOutOfSequence = 9904;
inline constexpr std::uint16_t NothingToSend = 9906;
inline constexpr std::uint16_t SubpacketTooLong = 9907;
inline constexpr std::uint16_t EndOfFile = 9908;
inline constexpr std::uint16_t TransferStarting = 9909;
inline constexpr std::uint16_t StoredUnderOtherName = 9910;
inline constexpr std::uint16_t FileExists = 9911;
inline constexpr std::uint16_t BadBatchDate = 9913;
inline constexpr std::uint16_t UnexpectedChar = 9914;
inline constexpr std::uint16_t BlockCheckError = 9915;
inline constexpr std::uint16_t NoFileMask = 9916;
inline constexpr std::uint16_t NoFileName = 9917;
inline constexpr std::uint16_t FileRefused = 9919;
inline constexpr std::uint16_t TooManyErrors = 9920;
inline constexpr std::uint16_t TooManyDataErrors = 9929;
inline constexpr std::uint16_t FileSkipped = 9930;
inline constexpr std::uint16_t SkippedByRules = 9933;
inline constexpr std::uint16_t NoResponse = 9934;
// A file of 4 GB or more, which no size field on the wire can carry.
inline constexpr std::uint16_t FileTooLarge = 9940;
// A name from the peer that would leave the receive directory, or names no ordinary file.
inline constexpr std::uint16_t UnsafeName = 9941;
// The file arrived shorter or longer than its sender announced.
inline constexpr std::uint16_t WrongLength = 9942;

}  // namespace comm::Status
