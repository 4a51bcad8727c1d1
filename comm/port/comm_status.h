#pragma once

#include <cstdint>

namespace comm {

// The codes of `CommStatus`. A code above 10000 is the same condition reported through a port's `GotError`.
namespace Status {
inline constexpr std::uint16_t Ok = 0;
inline constexpr std::uint16_t NoMemory = 8;
inline constexpr std::uint16_t NoSlot = 2900;
inline constexpr std::uint16_t Overrun = 2901;
inline constexpr std::uint16_t ParityError = 2902;
inline constexpr std::uint16_t FramingError = 2903;
inline constexpr std::uint16_t BufferFull = 2921;
inline constexpr std::uint16_t BufferEmpty = 2922;
inline constexpr std::uint16_t TimedOut = 2923;
inline constexpr std::uint16_t StringIncomplete = 2924;
inline constexpr std::uint16_t StringTooLong = 2925;
inline constexpr std::uint16_t UserAbort = 2926;
inline constexpr std::uint16_t NoFossil = 2950;
inline constexpr std::uint16_t BadPort = 8900;
inline constexpr std::uint16_t BadBufferSize = 8901;
inline constexpr std::uint16_t BadSpeed = 8903;
inline constexpr std::uint16_t FossilFlowLines = 8904;
inline constexpr std::uint16_t NoUart = 8906;
inline constexpr std::uint16_t BadParity = 8907;
inline constexpr std::uint16_t Reported = 10000;
inline constexpr std::uint16_t BiosSendTimeOut = 12910;
inline constexpr std::uint16_t BiosReceiveError = 12911;
inline constexpr std::uint16_t ShortBlock = 12920;
inline constexpr std::uint16_t BadFlowLevels = 18901;
inline constexpr std::uint16_t SpeedOutOfRange = 18903;
inline constexpr std::uint16_t BadArgument = 18904;
inline constexpr std::uint16_t NeedsBuffered = 18910;
inline constexpr std::uint16_t Unsupported = 18911;
}  // namespace Status

// The status word of the port, modem, protocol and link operations: 0 for success.
std::uint16_t& CommStatus();

}  // namespace comm
