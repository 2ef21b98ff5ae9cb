/*
 * Checks that the output probe tries each device kind in its fixed order, keeps the first device
 * whose Open succeeds and deletes every failed attempt. When nothing opens, it falls back to a
 * CNullFrameBuffer with kind 0. Only the entry flagged onChosenBoard, the overlay, is opened on
 * the requested board, and the others are tried on board 0. The preview helper tries only the
 * overlay entry, on the preview board.
 */
#include "devices/device_probe.h"

#include <gtest/gtest.h>

#include "devices/fake_devices.h"

namespace {

using Opens = std::vector<std::pair<std::string, int>>;

// Converts the fake's const char* names into strings so the log compares by value with the
// expected Opens lists.
Opens Log(const FakeBoardLog& log) {
    Opens result;
    for (auto [name, board] : log.opens) result.emplace_back(name, board);
    return result;
}

// Each fake opens only on the boards in its set. All three share one log, so the order of attempts
// across kinds can be checked.
std::vector<DeviceProbeEntry> Probe(FakeBoardLog* log, std::set<int> overlay, std::set<int> digiMix,
                                    std::set<int> ntv2) {
    return {{kDeviceKindOverlay, "CTrimova", FakeFactory("CTrimova", overlay, log), true},
            {kDeviceKindDigiMix, "CDigiMix", FakeFactory("CDigiMix", digiMix, log), false},
            {kDeviceKindNtv2, "CNtv2", FakeFactory("CNtv2", ntv2, log), false}};
}

TEST(DeviceProbe, FirstDeviceThatOpensWinsInTheFixedOrder) {
    struct Case {
        std::set<int> overlay, digiMix, ntv2;
        int board;
        int kind;
        const char* className;
        Opens opens;
    };
    // Example: in the second case the overlay opens only on board 0 but is asked for board 2, so
    // it fails. DigiMix is then tried on board 0, where it opens, giving kind 2. In the last case
    // all three fail, and the null device is returned with kind 0.
    const Case cases[] = {
        {{2}, {0}, {0}, 2, 1, "CTrimova", {{"CTrimova", 2}}},
        {{0}, {0}, {0}, 2, 2, "CDigiMix", {{"CTrimova", 2}, {"CDigiMix", 0}}},
        {{}, {}, {0}, 1, 3, "CNtv2", {{"CTrimova", 1}, {"CDigiMix", 0}, {"CNtv2", 0}}},
        {{}, {}, {}, 0, 0, "CNullFrameBuffer", {{"CTrimova", 0}, {"CDigiMix", 0}, {"CNtv2", 0}}},
    };
    for (const Case& c : cases) {
        FakeBoardLog log;
        ProbedDevice probed = ProbeOutputDevice(Probe(&log, c.overlay, c.digiMix, c.ntv2), c.board);
        ASSERT_TRUE(probed.device);
        EXPECT_EQ(probed.kind, c.kind);
        EXPECT_STREQ(probed.device->GetClassName(), c.className);
        EXPECT_TRUE(probed.device->m_bOpened);
        EXPECT_EQ(Log(log), c.opens);
        // Every device that failed was deleted at once.
        EXPECT_EQ(log.destroyed, static_cast<int>(c.opens.size()) - (c.kind ? 1 : 0));
        // CloseDevice takes the pointer by reference and clears it, which the next line relies on.
        CloseDevice(probed.device);
        EXPECT_FALSE(probed.device);
    }
}

TEST(DeviceProbe, DevicesNotBuiltInNeverOpen) {
    // The device classes in the default probe never open here, so the result is the null device at
    // its 720-wide frame.
    ProbedDevice probed = ProbeOutputDevice(DefaultDeviceProbe(), 0);
    EXPECT_EQ(probed.kind, kDeviceKindNull);
    EXPECT_EQ(probed.device->m_nWidth, 720);
    const auto probe = DefaultDeviceProbe();
    ASSERT_EQ(probe.size(), 3u);
    EXPECT_EQ(probe[0].kind, kDeviceKindOverlay);
    EXPECT_TRUE(probe[0].onChosenBoard);
    EXPECT_EQ(probe[1].kind, kDeviceKindDigiMix);
    EXPECT_EQ(probe[2].kind, kDeviceKindNtv2);
}

TEST(DeviceProbe, PreviewOpensTheOverlayDeviceOnThePreviewBoard) {
    FakeBoardLog log;
    // Only the overlay is tried, and only on board 1; the log has no DigiMix or Ntv2 attempt.
    auto preview = OpenPreviewDevice(Probe(&log, {1}, {0}, {0}), 1);
    ASSERT_TRUE(preview);
    EXPECT_STREQ(preview->GetClassName(), "CTrimova");
    EXPECT_EQ(Log(log), (Opens{{"CTrimova", 1}}));
    // The overlay opens only on board 0 here, so the preview fails even though the other kinds
    // could open on board 1.
    EXPECT_FALSE(OpenPreviewDevice(Probe(&log, {0}, {1}, {1}), 1));
    EXPECT_FALSE(OpenPreviewDevice(DefaultDeviceProbe(), 1));
}

}  // namespace
