// Simulated overlay and capture boards for one panel test, with their own runtime, settings
// and user-settings folders; messages are taken instead of shown.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QSettings>
#include <cstdio>
#include <filesystem>
#include <string>

#include "controlpanel/panel_dialog.h"
#include "platform/drivers/capture_driver.h"
#include "platform/drivers/sim_config.h"
#include "platform/drivers/sim_driver.h"

namespace drv = platform::drivers;

// One QApplication for the whole test process, created on the first call and kept until the
// process ends. argc and argv are static because QApplication needs them to stay valid for its
// lifetime.
inline QApplication& PanelApp() {
    static int argc = 1;
    static char name[] = "tests_controlpanel";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        PanelApp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder name holds the process id and the test name, so separate processes and tests
        // get separate folders. remove_all clears anything left from an earlier run with the same
        // pid.
        m_dir = std::filesystem::temp_directory_path() /
                ("tovik-panel-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(m_dir);
        for (const char* sub : {"run", "home", "config"}) std::filesystem::create_directories(m_dir / sub);
        ::setenv("TOVIK_RUNTIME_DIR", (m_dir / "run").c_str(), 1);
        ::setenv("TOVIK_HOME", (m_dir / "home").c_str(), 1);
        ::setenv("TOVIK_PATTERN_DIR", (m_dir / "home").c_str(), 1);
        // Both QSettings formats are pointed at the test's config folder, so user-scope settings
        // written by the panel land there and are removed with it.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString((m_dir / "config").string()));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString((m_dir / "config").string()));
        // Panel messages are pushed into m_messages instead of being shown, so tests can count and
        // read them.
        SetPanelMessageHook([this](const QString& text) { m_messages.push_back(text); });
    }
    void TearDown() override {
        // The hook captures this, so it is cleared before the fixture goes away; the empty
        // configuration then removes every simulated board.
        SetPanelMessageHook(nullptr);
        drv::ConfigureSimDriver({});
        std::filesystem::remove_all(m_dir);
    }

    void AddOverlay(int type, int standard = 0, int revision = 0) {
        drv::SimBoardEntry e;
        e.standard = standard;
        e.overlay.typeByte = type;
        e.overlay.standard = standard;
        e.overlay.revision = revision;
        e.overlay.realTiming = false;
        e.overlay.manualVSync = true;
        // Each overlay board gets its own EEPROM file, named by its index before the push: the
        // first is eeprom0, the second eeprom1.
        e.overlay.eepromFile = m_dir / ("eeprom" + std::to_string(m_config.boards.size()));
        m_config.boards.push_back(e);
    }
    void AddCapture(uint16_t id = 0x1103, int standard = 0) {
        drv::SimBoardEntry e;
        e.family = drv::BoardFamily::Capture;
        e.standard = standard;
        e.capture.boardId = id;
        e.capture.realTiming = false;
        m_config.boards.push_back(e);
    }
    // Must follow the Add calls and come before any board is opened; later Add calls take effect
    // only after another Apply.
    void Apply() { drv::ConfigureSimDriver(m_config); }
    // Runs the helper that holds a board from another process; returns once it holds it.
    FILE* HoldElsewhere(const std::string& kind, int index, int ms) {
        // fgets blocks until the helper prints its open result, which it does right after opening,
        // so the board is held when this returns. m_heldResult stays -1 if no line arrives. The
        // caller's pclose waits for the helper to end.
        std::string command = std::string("TOVIK_BOARDS=") + (kind == "overlay" ? "trimova:ntsc" : "qx710:ntsc") +
                              " " + PANEL_PROBE_PATH + " " + kind + " " + std::to_string(index) + " " + std::to_string(ms);
        FILE* p = ::popen(command.c_str(), "r");
        char line[32] = {};
        if (p && std::fgets(line, sizeof line, p)) m_heldResult = std::atoi(line);
        return p;
    }

    std::filesystem::path m_dir;
    drv::SimDriverConfig m_config;  // default lock names: shared with the helper
    std::vector<QString> m_messages;
    // The open result printed by the helper, or -1 until one has been read.
    int m_heldResult = -1;
};
