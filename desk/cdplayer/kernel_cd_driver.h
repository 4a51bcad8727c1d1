#pragma once

#include <map>
#include <memory>
#include <vector>

#include "desk/cdplayer/cd_requests.h"
#include "host/cdrom/cd_rom.h"

// The CD-ROM extensions as the player sees them, answered by the kernel's CD-ROM drives that QVHOST.INI maps to
// drive letters. Each request block is done as the extensions would do it.

namespace desk {

class TKernelCdDriver : public CdDriver {
public:
    // Looks for the mapped drives once.
    TKernelCdDriver();
    // Over given devices, by drive number (0 = A).
    explicit TKernelCdDriver(std::map<int, std::unique_ptr<host::CdRomDevice>> devices);

    int InstallCheck(int& firstDrive) override;
    void SendRequest(int drive, CdRequest& request) override;
    std::vector<int> Drives() override;

private:
    std::map<int, std::unique_ptr<host::CdRomDevice>> devices_;
};

// The driver that the player uses, or the one that stands in for it.
CdDriver& TheCdDriver();
// Makes another driver stand in, or none with null. Returns the one that stood in before.
CdDriver* SubstituteCdDriver(CdDriver* driver);

}  // namespace desk
