// One simulated overlay board with its own field clock, opened as the program's output
// device with the playout engine over it. Frames are read from the board's scan-out.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "app/common/effect_icons.h"
#include "app/frame/app_context.h"
#include "app/onair_events.h"
#include "app/qt_application.h"
#include "devices/frame_geometry.h"
#include "devices/runtime_state.h"
#include "devices/trimova_device.h"
#include "devices/working_folders.h"
#include "playout/playback.h"
#include "support/device_on_board_fixture.h"
#include "support/temp_folder.h"

constexpr int kFrameWidth = 720, kFrameHeight = 486;

class BoardOutputTest : public DeviceOnBoardTest {
protected:
    void SetUp() override {
        TestApplication();
        if (g_effectIcons.empty()) LoadEffectBitmaps();
        DeviceOnBoardTest::SetUp();
        SetFrameGeometry(kFrameWidth, kFrameHeight, 0);
        m_savedTemp = g_tempDir;
        g_tempDir = m_temp.Path();
        OpenOnBoard(RealTimeBoard());
        if (HasFatalFailure()) return;
        m_staging.assign(static_cast<size_t>(m_device.m_nPitch) * m_device.m_nLines, 0);
        g_outputDevice = &m_device;
        g_sysState.nDeviceKind = 1;
        g_sysState.pFrameBuffer32 = m_staging.data();
        g_playback.CreateEngine();
    }
    // The windows that use the device are gone by now.
    void TearDown() override {
        g_appContext.SetActiveView(nullptr);
        g_appContext.SetPlayDocument(nullptr);
        g_playback.DestroyEngine();
        g_outputDevice = nullptr;
        g_sysState.nDeviceKind = 0;
        g_sysState.pFrameBuffer32 = nullptr;
        g_tempDir = m_savedTemp;
        DeviceOnBoardTest::TearDown();
    }

    // The frame on air once two more fields have been scanned out.
    std::vector<uint32_t> OnAirFrame() {
        const uint64_t field = m_sim->FieldCount();
        PumpUntil([&] { return m_sim->FieldCount() >= field + 2; });
        return m_sim->Snapshot().pixels;
    }

    TempFolder m_temp;
    std::filesystem::path m_savedTemp;
    std::vector<DWORD> m_staging;
};
