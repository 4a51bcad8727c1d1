#pragma once

#include <string>
#include <string_view>

namespace test {

// A pseudo-terminal made by socat, whose other end runs a shell script as the peer: what the program sends is the
// script's input, and what the script prints arrives on the line. Ending the peer hangs the line up.
class PtyPeer {
public:
    explicit PtyPeer(std::string_view script);
    ~PtyPeer();
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    // The device to open; empty when socat did not make one.
    const std::string& Device() const { return device_; }
    // A host directory that the script may write into, as $PEER_DIR.
    const std::string& Directory() const { return directory_; }
    // Ends the peer with everything that its script started, and waits for socat to go.
    void End();

private:
    void StartWatcher();

    std::string directory_;
    std::string device_;
    int pid_ = -1;
    // A watcher that ends the peer's process group when this process goes without ending it (a crash, or a test
    // killed on its time-out), and the pipe whose closing tells it so.
    int watcher_ = -1;
    int watcherPipe_ = -1;
};

}  // namespace test
