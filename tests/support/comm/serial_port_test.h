#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "comm/drivers/uart_driver.h"
#include "comm/port/port.h"
#include "comm/port/port_rec.h"
#include "host/files/host_settings.h"
#include "host/serial/io_ports.h"
#include "host/serial/serial_line.h"
#include "host/serial/serial_services.h"

namespace test {

// A fixture that gives each test fresh serial services, UART driver and port table, closes what the test opened,
// and puts the host settings back afterwards. With `blockComPorts` every COM port is mapped to a path that cannot
// open, so that only the lines a test adopts answer.
class SerialPortTest : public testing::Test {
protected:
    explicit SerialPortTest(bool blockComPorts = false) : blockComPorts_(blockComPorts) {}

    void SetUp() override {
        saved_ = host::TheHostSettings();
        if (blockComPorts_) {
            for (int com = 1; com <= host::kComPorts; ++com)
                host::TheHostSettings().ports["COM" + std::to_string(com)] = "/nonexistent/korvalith-com";
        }
        host::ResetIoPorts();
        host::ResetSerialServices();
        comm::InitUartDriver();
        comm::InitPortTable();
    }
    void TearDown() override {
        port_.reset();
        comm::ClosePortsAtExit();
        host::ResetIoPorts();
        host::ResetSerialServices();
        host::TheHostSettings() = saved_;
    }

    std::unique_ptr<comm::TPort> port_;

private:
    bool blockComPorts_;
    host::HostSettings saved_;
};

}  // namespace test
