#pragma once

namespace comm {

class TPort;

// What the terminal asks of the file transfers: its Download and Upload menu items and the automatic Zmodem download
// call the one service registered here. The service chooses the protocol, shows its own progress and returns when
// the transfer has ended; while `Running` it owns the port, and the terminal neither reads it nor closes.
class TransferService {
public:
    virtual ~TransferService() = default;

    virtual void Download(TPort& port) = 0;
    virtual void Upload(TPort& port) = 0;
    // The peer has sent the start of a Zmodem request to receive.
    virtual void ZmodemAutoDownload(TPort& port) = 0;
    virtual bool Running() const = 0;
};

// The service stays registered until another, or null, takes its place; null leaves the menu items without effect.
void RegisterTransferService(TransferService* service);
TransferService* TheTransferService();

// Whether a transfer holds the port now.
bool TransferRunning();

}  // namespace comm
