/*
 * Keeps one slot for each COM port and fills it on demand. Line tries an open line first, then one
 * held by the loader, then the device itself. HoldForRestart moves open lines the other way, to
 * the loader, under the device path by which Line later asks for them.
 */
#include "host/serial/serial_devices.h"

#include <utility>

#include "host/process/loader_link.h"

namespace host {
namespace {

bool Valid(int comIndex) { return comIndex >= 0 && comIndex < kComPorts; }

std::string Describe(DosError error) {
    switch (error) {
        case DosError::FileNotFound:
        case DosError::PathNotFound: return "no such device";
        case DosError::AccessDenied: return "access denied, or not a serial line";
        case DosError::SharingViolation: return "in use";
        default: return "cannot be opened";
    }
}

}  // namespace

SerialLine* SerialDevices::Line(int comIndex) {
    if (!Valid(comIndex)) return nullptr;
    Device& device = devices_[comIndex];
    if (device.line) return device.line.get();
    // After a hand-over the loader owns the line, and opening the device again here would disturb
    // it.
    if (device.handedOver) return nullptr;
    const std::string path = ComPortDevice(comIndex);
    // A line that the loader held while a command ran is taken back as it is.
    if (Descriptor held = TheLoader().TakeHeldPort(path)) {
        device.line = AdoptSerialLine(held.Release());
        device.heldBefore = true;
        return device.line.get();
    }
    auto opened = OpenSerialLine(path);
    if (!opened) {
        // A failure is not final: the slot stays empty, so the next call to Line tries the device
        // again.
        device.failure = path + ": " + Describe(opened.Error());
        return nullptr;
    }
    device.failure.clear();
    device.line = *std::move(opened);
    return device.line.get();
}

SerialLine* SerialDevices::OpenLine(int comIndex) const {
    return Valid(comIndex) ? devices_[comIndex].line.get() : nullptr;
}

const std::string& SerialDevices::OpenFailure(int comIndex) const {
    static const std::string none;
    return Valid(comIndex) ? devices_[comIndex].failure : none;
}

bool SerialDevices::WasHeldForRestart(int comIndex) const {
    return Valid(comIndex) && devices_[comIndex].line && devices_[comIndex].heldBefore;
}

void SerialDevices::Release(int comIndex) {
    if (Valid(comIndex)) devices_[comIndex].line.reset();
}

void SerialDevices::Adopt(int comIndex, std::unique_ptr<SerialLine> line) {
    // Replaces the whole slot, which also clears the failure text and both flags, so a port that
    // was handed over is usable again.
    if (Valid(comIndex)) devices_[comIndex] = {std::move(line), {}};
}

void SerialDevices::HoldForRestart() {
    for (int com = 0; com < kComPorts; ++com) {
        Device& device = devices_[com];
        if (!device.line) continue;
        // The descriptor leaves the line before the line is destroyed; otherwise the reset below
        // would close it and drop the call.
        TheLoader().HoldPort(ComPortDevice(com), Descriptor(device.line->TakeDescriptor()));
        device.line.reset();
        device.handedOver = true;
    }
}

void SerialDevices::Reset() {
    for (Device& device : devices_) device = {};
}

SerialDevices& TheSerialDevices() {
    static SerialDevices devices;
    return devices;
}

}  // namespace host
