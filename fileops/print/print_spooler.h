#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fileops/copy/device_target.h"
#include "host/files/file.h"

namespace fileops {

// What the spooler tells the user.
class PrintObserver {
public:
    virtual void PrinterNotReady() = 0;
    virtual void CannotReadPrintFile(std::string_view path) = 0;

protected:
    ~PrintObserver() = default;
};

// Sends queued files to a device a piece at a time, with a text before and after each.
class TPrintSpooler {
public:
    static constexpr std::size_t kPiece = 128;
    // Pieces that the device may refuse in a row before printing pauses.
    static constexpr int kPatience = 20;

    TPrintSpooler(std::unique_ptr<DeviceTarget> device, PrintObserver& observer)
        : device_(std::move(device)), observer_(observer) {}

    void SetTexts(std::string before, std::string after) {
        before_ = std::move(before);
        after_ = std::move(after);
    }
    void SetDevice(std::unique_ptr<DeviceTarget> device) { device_ = std::move(device); }
    bool HasDevice() const { return device_ != nullptr; }

    void Enqueue(std::string path) { queue_.push_back(std::move(path)); }
    // Takes a file out of the queue; the one being printed ends with a form feed.
    void Remove(std::size_t index);
    void SetPaused(bool paused) { paused_ = paused; }
    bool Paused() const { return paused_; }

    // One piece: the idle work calls it while the queue holds anything.
    void Step();

    // Takes up a queue kept earlier: the first file goes on after the bytes of it that had reached the device, or
    // starts again when it has changed so that they no longer fit.
    void Resume(std::vector<std::string> queue, std::int64_t delivered);
    // The bytes of the file being printed that the device has taken.
    std::int64_t Delivered() const;

    const std::vector<std::string>& Queue() const { return queue_; }
    std::int64_t Sent() const { return sent_; }
    std::int64_t Size() const { return size_; }

private:
    enum class Phase : std::uint8_t { Idle, Before, Data, After, FormFeed };

    // Sends what is pending; true when all of it went.
    bool SendPending();
    void Finish();

    std::unique_ptr<DeviceTarget> device_;
    PrintObserver& observer_;
    std::vector<std::string> queue_;
    std::string before_;
    std::string after_ = "\f";
    host::FilePtr input_;
    Phase phase_ = Phase::Idle;
    std::vector<std::uint8_t> pending_;
    std::size_t pendingSent_ = 0;
    std::int64_t size_ = 0;
    std::int64_t sent_ = 0;
    int refusals_ = 0;
    bool failed_ = false;  // the current file did not all reach the device
    bool paused_ = false;
};

// Whether a file is a spool file that other tools wrote for printing, "$QV1234$.PRN", which goes once printed.
bool IsSpoolFile(std::string_view path);

}  // namespace fileops
