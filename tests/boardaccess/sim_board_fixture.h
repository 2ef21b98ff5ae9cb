// Configures simulated overlay boards for one test: its own EEPROM files and lock names,
// no bus settling waits, vertical syncs by hand.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "boardaccess/trimova_board.h"
#include "platform/drivers/sim_config.h"
#include "platform/drivers/sim_driver.h"

namespace drv = platform::drivers;

class SimBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = std::filesystem::temp_directory_path() /
                ("tovik-board-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        m_config = drv::SimDriverConfig{};
        m_config.lockPrefix = "test-" + std::to_string(::getpid()) + "-board";
    }
    void TearDown() override {
        drv::ConfigureSimDriver({});
        std::filesystem::remove_all(m_dir);
    }

    static drv::SimOverlayConfig Board(int type, int standard = 0, int revision = 0) {
        drv::SimOverlayConfig c;
        c.typeByte = type;
        c.standard = standard;
        c.revision = revision;
        c.realTiming = false;
        c.manualVSync = true;
        return c;
    }
    // Adds an overlay board whose EEPROM lives in this test's folder; returns its index.
    int AddBoard(drv::SimOverlayConfig c) {
        int index = static_cast<int>(m_config.boards.size());
        if (c.eepromFile.empty()) c.eepromFile = m_dir / ("eeprom" + std::to_string(index));
        drv::SimBoardEntry e;
        e.standard = c.standard;
        e.overlay = c;
        m_config.boards.push_back(e);
        return index;
    }
    void Apply() { drv::ConfigureSimDriver(m_config); }
    // An NTSC overlay board that runs on its own field clock.
    static drv::SimOverlayConfig RealTimeBoard() {
        drv::SimOverlayConfig c = Board(0, 0);
        c.manualVSync = false;
        return c;
    }
    // Configures one board and opens it.
    void OpenOne(int type, int standard = 0, int revision = 0) {
        AddBoard(Board(type, standard, revision));
        Apply();
        int error = -1;
        ASSERT_EQ(m_board.Open(0, &error), 1) << "error " << error;
        m_sim = drv::SimOverlayBoardAt(0);
    }

    std::filesystem::path m_dir;
    drv::SimDriverConfig m_config;
    CTrimovaBoard m_board;
    std::shared_ptr<drv::SimOverlayBoard> m_sim;
};

// Closes the fixture's board before the configuration goes away.
class OpenBoardTest : public SimBoardTest {
protected:
    void TearDown() override {
        m_board.StopOutput();
        m_board.Close();
        m_sim.reset();
        SimBoardTest::TearDown();
    }
};
