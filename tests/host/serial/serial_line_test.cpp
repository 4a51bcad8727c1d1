/*
 * Checks which device stands for a COM port, what opens as a serial line and what port reads give
 * without a device. The tests work on the global host settings, which the fixture saves before
 * each one and restores after it.
 */
#include "host/serial/serial_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/files/host_settings.h"
#include "host/serial/io_ports.h"

namespace {

class SerialLineTest : public testing::Test {
protected:
    void SetUp() override { saved_ = host::TheHostSettings(); }
    void TearDown() override {
        host::ResetIoPorts();
        host::TheHostSettings() = saved_;
    }

    host::HostSettings saved_;
};

TEST_F(SerialLineTest, ComPortsAreTheirMappedDevicesElseTheStandardOnes) {
    host::TheHostSettings() = host::ParseHostSettings("[Ports]\nCOM1=/dev/ttyUSB0\n", "/home/someone");
    EXPECT_EQ(host::ComPortDevice(0), "/dev/ttyUSB0");
    // Ports count from zero: 1 is COM2, which has no mapping here and so gets ttyS1.
    EXPECT_EQ(host::ComPortDevice(1), "/dev/ttyS1");
    EXPECT_EQ(host::ComPortDevice(7), "/dev/ttyS7");
}

TEST_F(SerialLineTest, OnlyATtyOpensAsALine) {
    const auto file = std::filesystem::temp_directory_path() / "korvalith-not-a-line";
    std::ofstream(file) << "text";
    EXPECT_FALSE(host::OpenSerialLine(file.string()));
    EXPECT_FALSE(host::OpenSerialLine("/nonexistent/korvalith-line"));
    std::filesystem::remove(file);
}

TEST_F(SerialLineTest, AUartWhoseDeviceIsMissingOrAnAddressWithoutOneReadsFFh) {
    host::TheHostSettings().ports["COM2"] = "/nonexistent/korvalith-line";
    host::ResetIoPorts();
    // 2F8h is the base address of COM2, and a port that nothing answers reads as all ones.
    EXPECT_EQ(host::TheIoPorts().In(0x2F8 + 7), 0xFF);
    EXPECT_EQ(host::TheIoPorts().In(0x2E0), 0xFF);
    EXPECT_EQ(host::TheIoPorts().UartAt(0x2E0), nullptr);
}

}  // namespace
