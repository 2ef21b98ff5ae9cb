// Simulated capture boards for one test: their own runtime and settings folders, lock
// names of their own, no settling pauses; the field clock runs unless a test stops it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "boardlib/qx710_board.h"
#include "platform/atomic_file.h"
#include "platform/drivers/capture_driver.h"
#include "platform/drivers/sim_config.h"

namespace drv = platform::drivers;

class CaptureTest : public ::testing::Test {
protected:
    // Each test gets its own folder, named by process id and test name and wiped first so
    // leftovers of an earlier run do not leak in. The library's runtime and home folders are
    // pointed into it through the environment.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = std::filesystem::temp_directory_path() /
                ("tovik-qx710-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir / "run");
        std::filesystem::create_directories(m_dir / "home");
        ::setenv("TOVIK_RUNTIME_DIR", (m_dir / "run").c_str(), 1);
        ::setenv("TOVIK_HOME", (m_dir / "home").c_str(), 1);
        m_config = drv::SimDriverConfig{};
        // The process id keeps the board locks of test processes running at the same time apart.
        m_config.lockPrefix = "test-" + std::to_string(::getpid()) + "-board";
        // The lambda captures this, so TearDown unhooks the sink before the fixture goes away.
        SetQX710MessageSink([this](const std::string& text) { m_messages.push_back(text); });
    }
    void TearDown() override {
        SetQX710MessageSink(nullptr);
        // An empty configuration leaves the driver with no simulated boards for the next test.
        drv::ConfigureSimDriver({});
        std::filesystem::remove_all(m_dir);
    }

    static drv::SimCaptureConfig Board(uint16_t id = 0x1103) {
        drv::SimCaptureConfig c;
        c.boardId = id;
        c.realTiming = false;
        return c;
    }
    // Returns the entry's index; the driver sees it only after Apply.
    int AddBoard(drv::SimCaptureConfig c, int standard = 0) {
        drv::SimBoardEntry e;
        e.family = drv::BoardFamily::Capture;
        e.standard = standard;
        e.capture = c;
        m_config.boards.push_back(e);
        return static_cast<int>(m_config.boards.size()) - 1;
    }
    void Apply() { drv::ConfigureSimDriver(m_config); }
    // One board configured and opened in process.
    std::unique_ptr<CQX710Board> OpenOne(drv::SimCaptureConfig c = Board(), int standard = 0) {
        // The board is always opened as index 0 and m_sim is bound to board 0, so this relies on
        // m_config holding no boards before.
        AddBoard(c, standard);
        Apply();
        auto board = std::make_unique<CQX710Board>(0, 1);
        m_sim = drv::SimCaptureBoardAt(0);
        return board;
    }
    uint32_t Reg(uint32_t offset) { return m_sim->Read32(offset); }
    std::filesystem::path SettingsFolder() const { return m_dir / "home" / "Boards"; }
    // The board library's parameter file as the next open finds it.
    void WriteParameterFile(const std::vector<uint8_t>& bytes) const {
        std::filesystem::create_directories(SettingsFolder());
        // Written atomically, so a board opened afterwards reads the whole file or none of it.
        platform::WriteFileAtomically(SettingsFolder() / "QX710.ini", bytes);
    }

    std::filesystem::path m_dir;
    drv::SimDriverConfig m_config;
    std::shared_ptr<drv::SimCaptureBoard> m_sim;
    std::vector<std::string> m_messages;
};
