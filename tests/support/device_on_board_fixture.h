// A simulated overlay board opened as the program's output device, closed again after the
// test; `m_sim` is the board behind it.
#pragma once

#include "boardaccess/sim_board_fixture.h"
#include "devices/trimova_device.h"

class DeviceOnBoardTest : public SimBoardTest {
protected:
    void TearDown() override {
        m_device.Close();
        m_sim.reset();
        SimBoardTest::TearDown();
    }
    // Configures one board of `config` and opens it as the device.
    void OpenOnBoard(const drv::SimOverlayConfig& config) {
        AddBoard(config);
        Apply();
        ASSERT_EQ(m_device.Open(0, 0), 1);
        m_sim = drv::SimOverlayBoardAt(0);
    }

    CTrimova m_device;
};
