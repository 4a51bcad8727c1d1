#pragma once

#include <cstdint>
#include <string>

// The calls of the NetWare DOS shell, on interrupt 21h. Without a shell they answer with empty tables, and the callers
// show nothing.

namespace disktools {

inline constexpr int kMaxServers = 8;

struct FileServerInfo {
    std::string name;  // up to 47 characters
    int version = 0;
    int subVersion = 0;
    int maxConnections = 0;
    int connectionsInUse = 0;
    int maxVolumes = 0;
    int revision = 0;
    int sftLevel = 0;
    int ttsLevel = 0;
    int peakConnections = 0;
};

struct ConnectionInfo {
    std::string userName;  // empty when the object id is 0
    std::string objectId;  // hexadecimal, without leading zeros
    int objectType = 0;
    std::string loginTime;  // as "07-MAR-97 09:05"
    int status = 0;
};

// A drive outside 1 to 32 (A = 1) is looked up as drive 1. The server number is 1 to 8, 0 for a local drive.
int GetDriveConnectionId(int& drive);
int GetDriveHandle(int& drive);
// A number outside 1 to 8 is taken as 1. Empty when the shell has no server of that number.
std::string GetFileServerName(int& number);
// The path of a directory handle on its server, as "SYS:USERS/ME".
std::string GetNetDirPath(std::uint8_t handle, int& status);
void SetPreferredConnection(std::uint8_t number);
int GetConnectionNumber();
FileServerInfo GetFileServerInformation();
ConnectionInfo GetConnectionInformation(std::uint8_t connection);

// The login time as the view shows it, from the reply's year, month, day, hour and minute.
std::string FormatLoginTime(int year, int month, int day, int hour, int minute);

}  // namespace disktools
